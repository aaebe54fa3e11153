// Path texts: both separators are taken apart; cleaned paths use '/'.
#include "LibCore/fileutils/fileutils.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// One row for the four suites that split a path's text: the path handed in and the exact text that
// must come back. Both fields point at string literals, so a row owns nothing and may be copied at
// will.
struct PathCase {
    const char* path;
    const char* expected;
};

class DirectoryPart : public ::testing::TestWithParam<PathCase> {};
TEST_P(DirectoryPart, KeepsTheFinalSeparator) {
    // No test here creates the path it names, so the result has to come from the text alone.
    EXPECT_EQ(GetParam().expected, directory_part(GetParam().path));
}
// The part ends at the last separator of either kind, kept as it was written: "C:\Data/sub\a.txt"
// gives "C:\Data/sub\". Without a separator the folder is "./". The names "." and ".." count as
// folders themselves, so ".." gives "../" and not "./".
INSTANTIATE_TEST_SUITE_P(Files, DirectoryPart,
                         ::testing::Values(PathCase{"C:\\Data\\a.txt", "C:\\Data\\"},
                                           PathCase{"/home/u/a.txt", "/home/u/"},
                                           PathCase{"C:\\Data/sub\\a.txt", "C:\\Data/sub\\"},
                                           PathCase{"a/b\\c", "a/b\\"},
                                           PathCase{"dir/", "dir/"},
                                           PathCase{"a.txt", "./"},
                                           PathCase{"", "./"},
                                           PathCase{".", "./"},
                                           PathCase{"..", "../"}));

class FileNamePart : public ::testing::TestWithParam<PathCase> {};
TEST_P(FileNamePart, TakesTheTextAfterTheLastSeparator) {
    EXPECT_EQ(GetParam().expected, file_name_part(GetParam().path));
}
// The two mixed rows put each kind of separator last once. Looking for '/' first and '\' only when
// there is none would turn "a/b\c.x" into "b\c.x". A path that ends with a separator has an empty
// name.
INSTANTIATE_TEST_SUITE_P(Files, FileNamePart,
                         ::testing::Values(PathCase{"C:\\Data\\a.txt", "a.txt"},
                                           PathCase{"/home/u/a.txt", "a.txt"},
                                           PathCase{"a\\b/c.x", "c.x"},
                                           PathCase{"a/b\\c.x", "c.x"},
                                           PathCase{"a.txt", "a.txt"},
                                           PathCase{"C:\\Data\\", ""},
                                           PathCase{"/tmp/", ""}));

class FileExtension : public ::testing::TestWithParam<PathCase> {};
TEST_P(FileExtension, StartsAtTheLastDotOfTheName) {
    EXPECT_EQ(GetParam().expected, file_extension(GetParam().path));
}
// The dot is sought in the name alone: "C:\my.dir\file" has its one dot in a folder and gives "".
// The dot belongs to the extension, so "name." gives "." and ".profile" is all extension.
INSTANTIATE_TEST_SUITE_P(Files, FileExtension,
                         ::testing::Values(PathCase{"C:\\Data\\a.txt", ".txt"},
                                           PathCase{"a.tar.gz", ".gz"},
                                           PathCase{"C:\\my.dir\\file", ""},
                                           PathCase{"/my.dir/file", ""},
                                           PathCase{".profile", ".profile"},
                                           PathCase{"name.", "."},
                                           PathCase{"plain", ""}));

class RemoveExtension : public ::testing::TestWithParam<PathCase> {};
TEST_P(RemoveExtension, DropsTheNamesLastDotAndAfter) {
    EXPECT_EQ(GetParam().expected, remove_extension(GetParam().path));
}
// The cut must be the one file_extension makes, so that both results join to the path again:
// "a.tar" and ".gz". By the same rule ".profile" leaves an empty text, and a dot in a folder's
// name cuts nothing.
INSTANTIATE_TEST_SUITE_P(Files, RemoveExtension,
                         ::testing::Values(PathCase{"C:\\Data\\a.txt", "C:\\Data\\a"},
                                           PathCase{"a.tar.gz", "a.tar"},
                                           PathCase{"C:\\my.dir\\file", "C:\\my.dir\\file"},
                                           PathCase{"/my.dir/file", "/my.dir/file"},
                                           PathCase{".profile", ""},
                                           PathCase{"plain", "plain"}));

struct AbsoluteCase {
    const char* path;
    bool absolute;
};
class IsAbsolutePath : public ::testing::TestWithParam<AbsoluteCase> {};
TEST_P(IsAbsolutePath, RootOrDriveLetter) {
    // The path is added to the report because a failed comparison of two bools would show only
    // true and false.
    EXPECT_EQ(GetParam().absolute, is_absolute_path(GetParam().path)) << GetParam().path;
}
// One leading separator of either kind is enough, and so is a letter with a colon, even with
// nothing after it. A letter alone or a digit with a colon is relative.
INSTANTIATE_TEST_SUITE_P(Files, IsAbsolutePath,
                         ::testing::Values(AbsoluteCase{"/home", true}, AbsoluteCase{"\\share", true},
                                           AbsoluteCase{"C:", true}, AbsoluteCase{"c:\\x", true},
                                           AbsoluteCase{"C", false}, AbsoluteCase{"1:", false},
                                           AbsoluteCase{"rel/a", false}, AbsoluteCase{"", false}));

struct CleanCase {
    const char* path;
    // Passed on as the second argument of clean_path. It does not choose the separator of the
    // result: rows with true expect '/' as well.
    bool backSlashes;
    const char* expected;
};
class CleanPath : public ::testing::TestWithParam<CleanCase> {};
TEST_P(CleanPath, ResolvesPartsWithThePlatformSeparator) {
    EXPECT_EQ(GetParam().expected, clean_path(GetParam().path, GetParam().backSlashes)) << GetParam().path;
}
// In "C:/Data//sub/../a.txt" the doubled separator becomes one and ".." takes "sub" away, which
// leaves "C:/Data/a.txt". A ".." with nothing before it to take away stays, separators at the end
// go, and an empty path stays empty instead of becoming ".".
INSTANTIATE_TEST_SUITE_P(Files, CleanPath,
                         ::testing::Values(CleanCase{"C:/Data//sub/../a.txt", true, "C:/Data/a.txt"},
                                           CleanCase{"C:/Data//sub/../a.txt", false, "C:/Data/a.txt"},
                                           CleanCase{"C:\\Data\\\\sub\\..\\a.txt", true, "C:/Data/a.txt"},
                                           CleanCase{"/home/u/./docs//", false, "/home/u/docs"},
                                           CleanCase{"a/./b/../c", true, "a/c"},
                                           CleanCase{"../../x", true, "../../x"},
                                           CleanCase{"", true, ""}));

// A relative name is taken from the working folder, as the shell that gave it meant.
TEST(AbsoluteCleanPath, ARelativeNameStartsAtTheWorkingFolder) {
    // The expected texts are built from the folder the test runs in, so they hold wherever it is
    // started.
    const std::string here = QDir::currentPath().toStdString();
    const std::string parent = QDir::cleanPath(QDir::currentPath() + "/..").toStdString();
    EXPECT_EQ(here + "/home/data/Bad.hvprayer", absolute_clean_path("home/data/Bad.hvprayer"));
    // The folder "a" is not made by the test; ".." has to cancel it in the text.
    EXPECT_EQ(here + "/b.txt", absolute_clean_path("./a/../b.txt"));
    EXPECT_EQ(parent + "/up.txt", absolute_clean_path("../up.txt"));
    // A path from the root takes nothing from the working folder but is still cleaned: "//"
    // becomes "/" and "y/.." goes.
    EXPECT_EQ("/srv/x/a.txt", absolute_clean_path("/srv//x/y/../a.txt"));
    // An empty name must not turn into the working folder itself.
    EXPECT_EQ("", absolute_clean_path(""));
}

}  // namespace
