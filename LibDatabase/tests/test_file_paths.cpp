// The companion folder and file names of a database, links, and what a kept session leaves.
#include <gtest/gtest.h>

#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <regex>
#include <unistd.h>

namespace {

using hvtest::thrown_detail;

// Checks where a database's companion files lie and what check_intermediate_files does with files
// left beside it. The FilePaths tests compare companion_file_path for plain, linked and not yet
// made paths, then the names an HVDatabase gives once set_file_names has run. The FileIntermediate
// tests put leftovers on disk and read the reported error through intermediate_message. The
// check's first flag lets the session files stay; its second removes leftovers instead of
// reporting them.
std::string folder_of(const std::string& path) { return directory_part(path); }

TEST(FilePaths, TheCompanionLiesInAPrivateFolderNamedAfterTheFileAndItsPath) {
    const std::string file = hvtest::fresh_dir("paths_name") + "/prayers.hvprayer";
    const std::string companion = companion_file_path(file);
    const std::string scratch = standard_scratch_dir() + "/";
    ASSERT_EQ(companion.rfind(scratch, 0), 0u) << companion;
    // regex_match has to cover the whole rest of the path, so exactly one folder lies between the
    // scratch folder and the file: the file's name, a hyphen and 16 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(companion.substr(scratch.size()),
                                 std::regex("prayers\\.hvprayer-[0-9a-f]{16}/prayers\\.hvprayer")))
        << companion;
    // Asking twice has to give the same path, or a session written under one name would not be
    // found again.
    EXPECT_EQ(companion_file_path(file), companion);
}

TEST(FilePaths, SameNamedFilesInTwoFoldersHaveTwoCompanionFolders) {
    const std::string first = hvtest::fresh_dir("paths_first") + "/prayers.hvprayer";
    const std::string second = hvtest::fresh_dir("paths_second") + "/prayers.hvprayer";
    // Only the first file is made, so the comparison also covers a path with no file behind it.
    ASSERT_TRUE(hvtest::write_file(first, "x"));
    EXPECT_NE(folder_of(companion_file_path(first)), folder_of(companion_file_path(second)));
}

TEST(FilePaths, APathThroughALinkSharesItsTargetsFolder) {
    const std::string dir = hvtest::fresh_dir("paths_link");
    const std::string target = dir + "/prayers.hvprayer";
    ASSERT_TRUE(hvtest::write_file(target, "x"));
    ASSERT_EQ(symlink(target.c_str(), (dir + "/link.hvprayer").c_str()), 0);
    ASSERT_EQ(symlink(dir.c_str(), (dir + "/folder").c_str()), 0);
    EXPECT_EQ(companion_file_path(dir + "/link.hvprayer"), companion_file_path(target));
    // The name comes from the link's target too, not only the folder: link.hvprayer gives
    // prayers.hvprayer.
    EXPECT_EQ(file_name_part(companion_file_path(dir + "/link.hvprayer")), "prayers.hvprayer");
    EXPECT_EQ(companion_file_path(dir + "/folder/prayers.hvprayer"), companion_file_path(target));
    // The dots are taken out of the text before links are followed: "folder/.." cancels to dir.
    // Following the link first would end in the parent of dir and name another file.
    EXPECT_EQ(companion_file_path(dir + "/./folder/../prayers.hvprayer"), companion_file_path(target));
    // A file not made yet takes its folder's canonical path.
    EXPECT_EQ(companion_file_path(dir + "/folder/new.hvprayer"), companion_file_path(dir + "/new.hvprayer"));
}

TEST(FilePaths, TheFileNamesOfADatabase) {
    const std::string file = hvtest::fresh_dir("paths_names") + "/prayers.hvprayer";
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(database.files()->set_file_names(file), HVErrC_ok);
    EXPECT_EQ(database.file_name(), file);
    // An empty argument stands for the database's own file; a path given, as in the next check, is
    // used in its place.
    EXPECT_EQ(database.session()->session_file_path(std::string()), companion_file_path(file) + ".bpu");
    EXPECT_EQ(database.session()->session_file_path("/other/a.hvprayer"), companion_file_path("/other/a.hvprayer") + ".bpu");
    EXPECT_FALSE(database.session()->has_session_file(std::string()));
    ASSERT_EQ(make_directory(directory_part(database.session()->session_file_path(std::string())), true), HVErrC_ok);
    // An empty file is enough, since a session counts as present by its file being there and not
    // by what it holds.
    ASSERT_TRUE(hvtest::write_file(database.session()->session_file_path(std::string()), ""));
    EXPECT_TRUE(database.session()->has_session_file(std::string()));
    EXPECT_TRUE(database.session()->has_session_file(file));
    // Clearing the name leaves the session file on disk, yet the database no longer finds it: the
    // path becomes empty, not a bare ".bpu".
    ASSERT_EQ(database.files()->set_file_names(std::string()), HVErrC_ok);
    EXPECT_EQ(database.file_name(), "");
    EXPECT_EQ(database.session()->session_file_path(std::string()), "");
    EXPECT_FALSE(database.session()->has_session_file(std::string()));
}

// The files of one database for the intermediate check.
struct Leftovers {
    // The members are initialized in the order declared, file before database, so both are ready
    // when the body hands over the name.
    explicit Leftovers(const char* name) : file(hvtest::fresh_dir(name) + "/prayers.hvprayer") {
        database.files()->set_file_names(file);
    }
    std::string companion(const char* ending) const { return companion_file_path(file) + ending; }
    // Makes the folder first, because the companion's folder need not exist yet. Tests call this
    // several times for one folder, so a folder already there must not count as an error.
    bool make(const std::string& path) const {
        return !is_error(make_directory(directory_part(path), true)) && hvtest::write_file(path, "x");
    }

    std::string file;
    HVDatabase database{"HarvoltTest"};
};

// Gives the message of the error thrown by a check that only reports, or an empty string when
// nothing was thrown. A leftover arrives as a thrown detail, so the expectation on the return
// value is reached only when the check returns normally.
std::string intermediate_message(HVDatabase& database, bool keepSession) {
    const HVErrDetails detail =
        thrown_detail([&] { EXPECT_EQ(database.check_intermediate_files(keepSession, false), HVErrC_ok); });
    if (detail.code() != 0) {
        EXPECT_EQ(detail.code(), HVErrC_Intermediate);
    }
    return detail.message(0);
}

TEST(FileIntermediate, AWritableDatabaseWithoutAFileHasNothingToCheck) {
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(database.check_intermediate_files(false, false), HVErrC_ok);
    EXPECT_EQ(database.check_intermediate_files(false, true), HVErrC_ok);
}

TEST(FileIntermediate, TheNewFileIsNamedFirst) {
    hvtest::QuietErrors quiet;
    Leftovers files("intermediate_new");
    ASSERT_TRUE(files.make(files.file + ".old"));
    EXPECT_EQ(intermediate_message(files.database, false), "File " + files.file + ".old exists with main database.");
    // The .old file is still there, so this shows .new being reported ahead of it; keeping the
    // session excuses neither.
    ASSERT_TRUE(files.make(files.file + ".new"));
    EXPECT_EQ(intermediate_message(files.database, true), "File " + files.file + ".new exists with main database.");
}

TEST(FileIntermediate, LeftOversOfASaveThroughALinkLieBesideItsTarget) {
    hvtest::QuietErrors quiet;
    const std::string dir = hvtest::fresh_dir("intermediate_link");
    const std::string target = dir + "/real/prayers.hvprayer";
    ASSERT_EQ(make_directory(dir + "/real", true), HVErrC_ok);
    ASSERT_TRUE(hvtest::write_file(target, "x"));
    ASSERT_EQ(symlink(target.c_str(), (dir + "/link.hvprayer").c_str()), 0);
    HVDatabase database("HarvoltTest");
    database.files()->set_file_names(dir + "/link.hvprayer");
    // The leftover is put in real/, beside the target, while the database knows only the link's
    // path in the folder above.
    ASSERT_TRUE(hvtest::write_file(target + ".new", "x"));
    EXPECT_EQ(intermediate_message(database, true), "File " + target + ".new exists with main database.");
    ASSERT_EQ(database.check_intermediate_files(true, true), HVErrC_ok);
    EXPECT_FALSE(file_exists(target + ".new"));
    EXPECT_TRUE(file_exists(target));
}

TEST(FileIntermediate, TheSessionAndIndexMayStayWhenTheSessionIsKept) {
    hvtest::QuietErrors quiet;
    Leftovers files("intermediate_session");
    ASSERT_TRUE(files.make(files.companion(".hvdbindex")));
    EXPECT_EQ(intermediate_message(files.database, false),
              "File " + files.companion(".hvdbindex") + " exists with main database.");
    // The index from the step before remains, so with both present the session file is the one
    // named.
    ASSERT_TRUE(files.make(files.companion(".bpu")));
    EXPECT_EQ(intermediate_message(files.database, false),
              "File " + files.companion(".bpu") + " exists with main database.");
    // Both files are still on disk; only the flag has changed, and it excuses the two together.
    EXPECT_EQ(intermediate_message(files.database, true), "");
}

TEST(FileIntermediate, RemovingKeepsTheSessionAndItsIndexOnlyWhenAsked) {
    Leftovers files("intermediate_remove");
    for (const std::string& path : {files.file + ".new", files.file + ".old", files.companion(".bpu"),
                                    files.companion(".hvdbindex")})
        ASSERT_TRUE(files.make(path));
    // The database file itself is made as well, to show that neither removal touches it.
    ASSERT_TRUE(files.make(files.file));
    // A kept session keeps its whole journal: the index too.
    ASSERT_EQ(files.database.check_intermediate_files(true, true), HVErrC_ok);
    EXPECT_FALSE(file_exists(files.file + ".new"));
    EXPECT_FALSE(file_exists(files.file + ".old"));
    EXPECT_TRUE(file_exists(files.companion(".hvdbindex")));
    EXPECT_TRUE(file_exists(files.companion(".bpu")));
    EXPECT_TRUE(file_exists(files.file));
    // The same call without keeping the session takes away the two files the first pass spared.
    ASSERT_EQ(files.database.check_intermediate_files(false, true), HVErrC_ok);
    EXPECT_FALSE(file_exists(files.companion(".bpu")));
    EXPECT_FALSE(file_exists(files.companion(".hvdbindex")));
    EXPECT_TRUE(file_exists(files.file));
    // Nothing left: removing again succeeds.
    EXPECT_EQ(files.database.check_intermediate_files(false, true), HVErrC_ok);
}

}  // namespace
