// Files in a folder other people can write to: what another person planted
// there (a link, a pipe, a device) is neither written through nor read, and
// nothing waits for a writer that never comes.
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/tests/savefiletestsupport.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using savetest::filled;
using savetest::mode_of;
using savetest::reported;
using savetest::Reported;
using savetest::warning;

// Checks writing and reading at a name where somebody else may have left a link or a pipe. The
// fixture keeps two folders: m_dir plays the shared one, and m_outside holds the files that a
// followed link would reach. Each test lays out its entries, runs the call inside reported() to
// get its status and message, and compares these along with what is left on disk. The write cases
// run in a loop within one test and clear m_dir each round, while each read case is a
// parameterized test with its own fixture.
class SharedFolderFile : public savetest::SaveTest {
protected:
    void SetUp() override {
        savetest::SaveTest::SetUp();
        m_outside = hvtest::fresh_dir(m_name + "-outside");
    }
    std::string outside(const std::string& name) const { return m_outside + "/" + name; }

    std::string m_outside;
};

// What someone else put at the name the program writes.
struct PlantedCase {
    const char* name;
    enum { kLinkToAFile, kDanglingLink, kRelativeLink, kPipe } entry;
    const char* message;  // {P} the path
};

TEST_F(SharedFolderFile, PlantedEntryIsNeitherWrittenThroughNorReplaced) {
    const PlantedCase cases[] = {
        {"link to a file", PlantedCase::kLinkToAFile, "{P} is a link; links in a shared folder are not followed."},
        {"dangling link", PlantedCase::kDanglingLink, "{P} is a link; links in a shared folder are not followed."},
        {"relative link", PlantedCase::kRelativeLink, "{P} is a link; links in a shared folder are not followed."},
        {"pipe", PlantedCase::kPipe, "{P} is not a regular file."},
    };
    for (const PlantedCase& c : cases) {
        // Without this the entry planted in the round before would still hold the name, and
        // symlink or mkfifo would fail with EEXIST.
        empty_dir();
        const std::string target = path("HostA@Prayer.hvprayer");
        const std::string victim = outside(".bashrc");
        ASSERT_TRUE(hvtest::write_file(victim, "the user's own\n"));
        ::chmod(victim.c_str(), 0644);
        // Never created here: a write that followed the dangling link could create it, which the
        // check for mode -1 below would catch.
        const std::string missing = outside("not-there");
        if (c.entry == PlantedCase::kLinkToAFile) {
            ASSERT_EQ(0, ::symlink(victim.c_str(), target.c_str()));
        }
        if (c.entry == PlantedCase::kDanglingLink) {
            ASSERT_EQ(0, ::symlink(missing.c_str(), target.c_str()));
        }
        // A relative link is resolved from the folder that holds it, so this works only while
        // m_dir and m_outside have the same parent.
        const std::string relative = "../" + file_name_part(m_outside) + "/.bashrc";
        if (c.entry == PlantedCase::kRelativeLink) {
            ASSERT_EQ(0, ::symlink(relative.c_str(), target.c_str()));
        }
        if (c.entry == PlantedCase::kPipe) {
            ASSERT_EQ(0, ::mkfifo(target.c_str(), 0600));
        }
        // Read before the write and compared after it, to show that the link still points to the
        // same place and was not swapped for another.
        const std::string before = savetest::link_text(target);
        const Reported result = reported([&] { return HVSaveFile::write_shared_file(target, "the whole database\n"); });
        EXPECT_EQ(warning(HVErrC_FileInvalid), result.status) << c.name;
        EXPECT_EQ(filled(c.message, {{"{P}", target}}), result.message) << c.name;
        EXPECT_EQ("the user's own\n", hvtest::read_file(victim)) << c.name;
        EXPECT_EQ(0644, mode_of(victim)) << c.name;
        EXPECT_EQ(-1, mode_of(missing)) << c.name;
        EXPECT_EQ(before, savetest::link_text(target)) << c.name;
        // The planted entry is the only one left, so the refused write leaves no temporary file
        // behind.
        EXPECT_EQ(std::vector<std::string>{"HostA@Prayer.hvprayer"}, savetest::files_below(m_dir)) << c.name;
    }
}

TEST_F(SharedFolderFile, RegularFileIsReplacedWhole) {
    const std::string target = path("HostA@Prayer.hvprayer");
    EXPECT_EQ(0, HVSaveFile::write_shared_file(target, "first\n"));
    // The file did not exist before the first write, so 0600 is the mode that the write itself
    // gives a new file.
    EXPECT_EQ(0600, mode_of(target));
    EXPECT_EQ(0, HVSaveFile::write_shared_file(target, "second\n"));
    EXPECT_EQ("second\n", hvtest::read_file(target));
    EXPECT_EQ(std::vector<std::string>{"HostA@Prayer.hvprayer"}, savetest::files_below(m_dir));
}

// What another person may leave where the program reads.
struct SharedReadCase {
    const char* name;
    enum { kFile, kLinkToAFile, kLinkToZero, kDanglingLink, kPipe, kNothing } entry;
    size_t cap;
    int status;           // 0, or -1 for end of file
    int code;             // a warning of this code, when status is not 0 or -1
    const char* message;  // {P} the path
};

// The regular file holds "B's copy\n", 9 bytes: it fits the cap of 100 and exceeds the cap of 5. A
// missing file is an end of file without a message, but a dangling link is refused as a link, so
// the two must not be confused.
const std::vector<SharedReadCase>& shared_read_cases() {
    static const std::vector<SharedReadCase> cases = {
        {"RegularFile", SharedReadCase::kFile, 100, 0, 0, ""},
        {"Missing", SharedReadCase::kNothing, 100, -1, 0, ""},
        {"OverTheCap", SharedReadCase::kFile, 5, 1, HVErrC_FileRead,
         "Could not read {P} (the file is larger than 5 bytes)"},
        {"LinkToALocalFile", SharedReadCase::kLinkToAFile, 100, 1, HVErrC_FileInvalid,
         "{P} is a link; links in a shared folder are not followed."},
        {"LinkToADevice", SharedReadCase::kLinkToZero, 100, 1, HVErrC_FileInvalid,
         "{P} is a link; links in a shared folder are not followed."},
        {"DanglingLink", SharedReadCase::kDanglingLink, 100, 1, HVErrC_FileInvalid,
         "{P} is a link; links in a shared folder are not followed."},
        {"PipeWithoutWriter", SharedReadCase::kPipe, 100, 1, HVErrC_FileInvalid, "{P} is not a regular file."},
    };
    return cases;
}

class SharedFolderRead : public SharedFolderFile, public ::testing::WithParamInterface<SharedReadCase> {};

TEST_P(SharedFolderRead, ReadsOnlyARegularFileWithinTheCap) {
    const SharedReadCase& c = GetParam();
    const std::string target = path("HostB@Prayer.hvprayer");
    const std::string local = outside("secret.txt");
    // Must never turn up in the text read: only the link leads to it.
    ASSERT_TRUE(hvtest::write_file(local, "local secret\n"));
    if (c.entry == SharedReadCase::kFile) {
        ASSERT_TRUE(hvtest::write_file(target, "B's copy\n"));
    }
    if (c.entry == SharedReadCase::kLinkToAFile) {
        ASSERT_EQ(0, ::symlink(local.c_str(), target.c_str()));
    }
    if (c.entry == SharedReadCase::kLinkToZero) {
        // This device delivers zeros without end. The expected message is the one about links, not
        // the one about size, so the link has to be refused before the cap comes into play.
        ASSERT_EQ(0, ::symlink("/dev/zero", target.c_str()));
    }
    if (c.entry == SharedReadCase::kDanglingLink) {
        ASSERT_EQ(0, ::symlink(outside("gone").c_str(), target.c_str()));
    }
    // Opened for reading with no writer, a pipe would wait for ever.
    if (c.entry == SharedReadCase::kPipe) {
        ASSERT_EQ(0, ::mkfifo(target.c_str(), 0600));
    }
    // Filled beforehand so that the last check can tell a cleared text from an untouched one:
    // whenever the read gives no content, "left over" must be gone.
    std::string text = "left over";
    const Reported result = reported([&] { return read_shared_file_text(target, text, c.cap); });
    // Turns the table's shorthand into a real status: -1 stands for end of file, 0 for success,
    // and any other value for a warning with the case's code, so the 1 in the table is only a
    // marker.
    const int expected = c.status == -1 ? HVErrC_okEndOfFile : c.status == 0 ? 0 : warning(c.code);
    EXPECT_EQ(expected, result.status);
    EXPECT_EQ(filled(c.message, {{"{P}", target}}), result.message);
    EXPECT_EQ(c.status == 0 ? "B's copy\n" : "", text);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedFolderRead, ::testing::ValuesIn(shared_read_cases()),
                         [](const ::testing::TestParamInfo<SharedReadCase>& info) { return info.param.name; });

}  // namespace
