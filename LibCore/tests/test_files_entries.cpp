// HVFile and HVDirectory: snapshots of entries on disk and folder listings.
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvdirectory.h"
#include "LibCore/fileutils/hvfile.h"
#include "LibDate/date/hvdate.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks HVFile, which keeps the path, size and times it read when it was built until refresh or
// set_times is called, and HVDirectory, which fills its list of children only when scanned.
// make_files lays out a small tree in a fresh folder, a scan lists it, and child_names turns the
// children into text that a test can compare in one step. The order of the calls matters: entries
// made after a snapshot or a scan stay unseen until the next refresh or rescan.
HVDate at_unix_seconds(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

// Keeps the folder's own order instead of sorting, so the comparisons also check how a scan orders
// its children. A closing slash marks a folder.
std::vector<std::string> child_names(const HVDirectory& folder) {
    std::vector<std::string> names;
    for (int i = 0; i < folder.size(); ++i) {
        const HVFile* child = folder.file_at(i);
        names.push_back(child->file_name() + (child->is_directory() ? "/" : ""));
    }
    return names;
}

class FilesEntries : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = hvtest::fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    // A name ending in a slash becomes a folder, any other a file with one byte. Names must not be
    // empty, because back() is read, and a folder is listed before what goes into it. A failed
    // ASSERT leaves only this helper, not the test.
    void make_files(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (name.back() == '/') {
                ASSERT_EQ(0, make_directory(path(name), false));
            } else {
                ASSERT_TRUE(hvtest::write_file(path(name), "x"));
            }
        }
    }

    std::string m_dir;
};

TEST_F(FilesEntries, AFileKnowsItsCleanedPathSizeAndTimes) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "12345"));
    // Three things are cleaned at once: the double slash, the back slash, and "sub/..", which
    // cancels out although no folder sub exists.
    std::string written = m_dir + "//sub/..\\a.txt";
    const HVFile file(written);
    EXPECT_EQ(path("a.txt"), file.path_name());
    EXPECT_EQ("a.txt", file.file_name());
    EXPECT_EQ(5, file.size());
    EXPECT_TRUE(file.created_time().is_valid());
    EXPECT_TRUE(file.modified_time().is_valid());
    EXPECT_FALSE(file.is_directory());
}

TEST_F(FilesEntries, AMissingFileHasEndOfTimeAndNoSize) {
    const HVFile file(path("missing"));
    EXPECT_TRUE(file.created_time().is_end_of_time());
    EXPECT_TRUE(file.modified_time().is_end_of_time());
    // An empty file has size 0 too, so it is the end-of-time dates that tell a missing file apart.
    EXPECT_EQ(0, file.size());
}

TEST_F(FilesEntries, SetTimesShowsTheTimesTheFileReallyHas) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    HVFile file(path("a.txt"));
    EXPECT_EQ(0, file.set_times(at_unix_seconds(1500000000), at_unix_seconds(1500000100)));
    // The second argument is the modification time; it is checked in the object and then on disk,
    // so neither can be right alone.
    EXPECT_EQ(1500000100, file.modified_time().to_unix_seconds());
    EXPECT_EQ(1500000100, file_modified_time(path("a.txt")).to_unix_seconds());
}

TEST_F(FilesEntries, RefreshReadsTheFileAgain) {
    HVFile file(path("later.txt"));
    ASSERT_TRUE(hvtest::write_file(path("later.txt"), "abc"));
    // The file exists by now, but the object was built before it and still holds size 0.
    EXPECT_EQ(0, file.size());
    EXPECT_EQ(0, file.refresh());
    EXPECT_EQ(3, file.size());
    EXPECT_FALSE(file.modified_time().is_end_of_time());
}

TEST_F(FilesEntries, CopiesTakeThePathTimesAndSize) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "abc"));
    const HVFile original(path("a.txt"));
    const HVFile copy(original);
    // Starts from a missing file, so its size 0 and end-of-time dates must all be replaced by the
    // assignment.
    HVFile assigned(path("missing"));
    assigned = original;
    // The cast gives both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (const HVFile* file : {&copy, static_cast<const HVFile*>(&assigned)}) {
        EXPECT_EQ(original.path_name(), file->path_name());
        EXPECT_EQ(3, file->size());
        EXPECT_EQ(original.created_time(), file->created_time());
        EXPECT_EQ(original.modified_time(), file->modified_time());
    }
}

TEST_F(FilesEntries, ScanListsEntriesMatchingEitherPatternSortedByName) {
    make_files({"b.txt", "a.ini", "c.dat", "notes.txt/", "sub/", "sub/deep.txt", "Z.txt"});
    HVDirectory folder(m_dir);
    EXPECT_TRUE(folder.is_directory());
    // Patterns are separated by commas, and the blanks and the tab around them do not count.
    EXPECT_EQ(0, folder.scan(" *.txt ,\t*.ini ", false));
    // Upper case sorts before lower case, so Z.txt leads. The folder notes.txt is listed because
    // its name matches, while sub and the file in it are not.
    EXPECT_EQ((std::vector<std::string>{"Z.txt", "a.ini", "b.txt", "notes.txt/"}), child_names(folder));
    const HVDirectory* child = dynamic_cast<const HVDirectory*>(folder.file_at(3));
    ASSERT_NE(nullptr, child);
    // For a folder size() counts its listed children, and a child folder has none after a scan
    // that is not recursive.
    EXPECT_EQ(0, child->size());
}

TEST_F(FilesEntries, AnEmptyFilterListsEveryEntry) {
    make_files({"b.txt", "sub/", "a.dat"});
    HVDirectory folder(m_dir);
    EXPECT_EQ(0, folder.scan("", false));
    EXPECT_EQ((std::vector<std::string>{"a.dat", "b.txt", "sub/"}), child_names(folder));
}

TEST_F(FilesEntries, ARecursiveScanAddsMatchesOfEverySubFolderToOneList) {
    make_files({"top.txt", "one/", "one/a.txt", "one/b.dat", "one/two/", "one/two/c.txt"});
    HVDirectory folder(m_dir);
    EXPECT_EQ(0, folder.scan("*.txt", true));
    // The folder's own matches come first, then those of its sub-folders. Folders one and two are
    // searched although their names do not match, and are not listed themselves.
    EXPECT_EQ((std::vector<std::string>{"top.txt", "a.txt", "c.txt"}), child_names(folder));
}

TEST_F(FilesEntries, ARecursiveScanDoesNotFollowLinkedFolders) {
    make_files({"top.txt", "one/", "one/a.txt"});
    // This link leads back to the top, so following it would never end; the second would list
    // a.txt twice.
    ASSERT_EQ(0, ::symlink(m_dir.c_str(), path("one/up").c_str()));
    ASSERT_EQ(0, ::symlink(path("one").c_str(), path("linked").c_str()));
    HVDirectory folder(m_dir);
    EXPECT_EQ(0, folder.scan("*.txt", true));
    EXPECT_EQ((std::vector<std::string>{"top.txt", "a.txt"}), child_names(folder));
}

TEST_F(FilesEntries, ARescanReplacesThePreviousChildren) {
    make_files({"a.txt"});
    HVDirectory folder(m_dir);
    ASSERT_EQ(0, folder.scan("*.txt", false));
    make_files({"b.txt"});
    EXPECT_EQ(0, folder.rescan(false));
    // a.txt appears once, so the list was replaced and not added to.
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), child_names(folder));
}

TEST_F(FilesEntries, FileAtOutsideTheListIsNull) {
    make_files({"a.txt"});
    HVDirectory folder(m_dir);
    ASSERT_EQ(0, folder.scan("", false));
    EXPECT_NE(nullptr, folder.file_at(0));
    // With one child only index 0 is valid; the index equal to the size and a negative one both
    // give null.
    EXPECT_EQ(nullptr, folder.file_at(1));
    EXPECT_EQ(nullptr, folder.file_at(-1));
}

TEST_F(FilesEntries, DumpShowsFilterChildrenAndBaseClass) {
    make_files({"a.txt", "b.dat"});
    HVDirectory folder(m_dir);
    ASSERT_EQ(0, folder.scan("*.txt", false));
    std::ostringstream out;
    folder.dump(out, 0);
    // The stored text has @DIR@ where the folder's path belongs, as that path is known only at run
    // time.
    std::string expected = hvtest::read_file(HV_TEST_DATA("files/directory_dump.txt"));
    const std::string mark = "@DIR@";
    for (size_t at = expected.find(mark); at != std::string::npos; at = expected.find(mark))
        expected.replace(at, mark.size(), m_dir);
    EXPECT_EQ(expected, out.str());
}

}  // namespace
