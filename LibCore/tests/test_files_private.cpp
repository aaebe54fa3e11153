// The user's own files: appending (0600, folders 0700, a wide file narrowed)
// and reading a whole file (missing is no error, any other failure is, and
// no text is ever partial).
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <fstream>

namespace {

using savetest::files_below;
using savetest::filled;
using savetest::mode_of;
using savetest::reported;
using savetest::Reported;
using savetest::warning;

class PrivateFile : public savetest::SaveTest {};

TEST_F(PrivateFile, AppendMakesTheFileAndItsFoldersTheUsersOnly) {
    // With a mask of 0 the system takes no bits away, so the 0600 and 0700 found below must come
    // from append_private_file. The mask belongs to the whole process: the calls before it is put
    // back use EXPECT, since an ASSERT would leave the test with the mask still 0.
    const mode_t previousMask = ::umask(0);
    const std::string log = path("logs/named/today.log");
    EXPECT_EQ(0, append_private_file(log, "one\n"));
    EXPECT_EQ(0, append_private_file(log, "two\n", true));
    ::umask(previousMask);
    EXPECT_EQ("one\ntwo\n", hvtest::read_file(log));
    EXPECT_EQ(0600, mode_of(log));
    EXPECT_EQ(0700, mode_of(path("logs")));
    EXPECT_EQ(0700, mode_of(path("logs/named")));
}

TEST_F(PrivateFile, AppendNarrowsAFileOthersMayRead) {
    // The result is 0600 whatever was there before: the rights of others go, and so does the
    // owner's right to execute in 0700.
    const struct {
        int before;
        int after;
    } modes[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0700, 0600}, {0600, 0600}};
    for (const auto& mode : modes) {
        const std::string log = path("wide.log");
        ASSERT_TRUE(hvtest::write_file(log, "old\n"));
        ::chmod(log.c_str(), static_cast<mode_t>(mode.before));
        EXPECT_EQ(0, append_private_file(log, "new\n"));
        // Octal output lets the report show 640 for that row, where decimal would show 416.
        EXPECT_EQ(mode.after, mode_of(log)) << std::oct << mode.before;
        EXPECT_EQ("old\nnew\n", hvtest::read_file(log));
        ::unlink(log.c_str());
    }
}

TEST_F(PrivateFile, AppendToAFolderIsReported) {
    const Reported result = reported([&] { return append_private_file(m_dir, "x"); });
    EXPECT_EQ(warning(HVErrC_FileOpen), result.status);
    // A folder cannot be opened for writing, so the open itself fails. Reading a folder is
    // reported as a failed read instead, as the Folder row of read_cases() shows.
    EXPECT_EQ("Could not open " + m_dir + " (Is a directory)", result.message);
}

// Reading whole files: the status, the report and the text.
struct ReadCase {
    const char* name;
    // What the test puts at the path before reading. kBelowAFile makes a plain file and asks for a
    // name inside it, which the system answers with "Not a directory", not with a missing file.
    enum { kNothing, kFile, kFolder, kBelowAFile, kPipe } entry;
    size_t size;  // of the file made
    // The cap is the largest size still accepted: 10 bytes under a cap of 10 are read, 11 are
    // refused.
    size_t cap;
    int status;          // 0, or -1 for end of file
    int code;            // a warning of this code, when status is not 0 or -1
    const char* message;  // {P} the path
};

// The list is built on the first call, so it is ready when the suite below asks for it during
// static initialisation. A refused size is reported by its cap, not by the file's own size: 300000
// bytes against 70000 name 70000.
const std::vector<ReadCase>& read_cases() {
    static const std::vector<ReadCase> cases = {
        {"MissingIsTheEndOfTheFile", ReadCase::kNothing, 0, 100, -1, 0, ""},
        {"Empty", ReadCase::kFile, 0, 0, 0, 0, ""},
        {"AtTheCap", ReadCase::kFile, 10, 10, 0, 0, ""},
        {"OverTheCap", ReadCase::kFile, 11, 10, 1, HVErrC_FileRead,
         "Could not read {P} (the file is larger than 10 bytes)"},
        {"FarOverTheCap", ReadCase::kFile, 300000, 70000, 1, HVErrC_FileRead,
         "Could not read {P} (the file is larger than 70000 bytes)"},
        {"LargerThanABuffer", ReadCase::kFile, 300000, 1 << 20, 0, 0, ""},
        {"Folder", ReadCase::kFolder, 0, 100, 1, HVErrC_FileRead, "Could not read {P} (Is a directory)"},
        {"PipeWithoutWriterIsEmpty", ReadCase::kPipe, 0, 100, 0, 0, ""},
        {"BelowAFile", ReadCase::kBelowAFile, 0, 100, 1, HVErrC_FileOpen, "Could not open {P} (Not a directory)"},
    };
    return cases;
}

class ReadFileText : public savetest::SaveTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFileText, GivesTheWholeTextOrNone) {
    const ReadCase& c = GetParam();
    std::string content;
    // The alphabet repeats every 26 bytes, which divides no power of two. A block of 4096 bytes
    // put in the wrong place would therefore shift the letters by 14 and show in the comparison.
    for (size_t i = 0; content.size() < c.size; ++i) content += static_cast<char>('a' + i % 26);
    std::string target = path("file.txt");
    if (c.entry == ReadCase::kFile) {
        ASSERT_TRUE(hvtest::write_file(target, content));
    }
    if (c.entry == ReadCase::kFolder) target = m_dir;
    if (c.entry == ReadCase::kPipe) {
        // Nobody opens this pipe for writing. A blocking open would wait for a writer, while the
        // row expects the read to come back with status 0 and no text.
        ASSERT_EQ(0, ::mkfifo(target.c_str(), 0600));
    }
    if (c.entry == ReadCase::kBelowAFile) {
        ASSERT_TRUE(hvtest::write_file(target, "x"));
        target += "/inside.txt";
    }
    // The text starts filled, so a read that fails and leaves its argument untouched is caught by
    // the last check.
    std::string text = "left over";
    const Reported result = reported([&] { return read_file_text(target, text, c.cap); });
    const int expected = c.status == -1 ? HVErrC_okEndOfFile : c.status == 0 ? 0 : warning(c.code);
    EXPECT_EQ(expected, result.status);
    EXPECT_EQ(filled(c.message, {{"{P}", target}}), result.message);
    EXPECT_EQ(c.status == 0 ? content : "", text);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFileText, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Failures the system gives only on bad days, made by the seam.
struct ReadFault {
    HVIosSeam::Call call;
    // Counted from 1 among the calls of the same kind, so 3 with Read lets two reads succeed
    // first.
    int occurrence;
    int error;
    int code;
    const char* message;  // {P} the path
};

TEST_F(PrivateFile, ReadFailuresGiveNoTextAndTheSystemsReason) {
    const ReadFault faults[] = {
        {HVIosSeam::Open, 1, EMFILE, HVErrC_FileOpen, "Could not open {P} (Too many open files)"},
        {HVIosSeam::Open, 1, EIO, HVErrC_FileOpen, "Could not open {P} (Input/output error)"},
        {HVIosSeam::Read, 1, EIO, HVErrC_FileRead, "Could not read {P} (Input/output error)"},
        {HVIosSeam::Read, 3, EIO, HVErrC_FileRead, "Could not read {P} (Input/output error)"},
        {HVIosSeam::Read, 2, EACCES, HVErrC_FileRead, "Could not read {P} (Permission denied)"},
    };
    const std::string target = path("settings.cfg");
    // At 200000 bytes the file is meant to need several reads. The rows that fail the second or
    // third one then show that text already gathered is dropped.
    ASSERT_TRUE(hvtest::write_file(target, std::string(200000, 's')));
    for (const ReadFault& fault : faults) {
        HVTestIosSeam seam;
        seam.fail_kind(fault.call, fault.error, fault.occurrence);
        std::string text;
        const Reported result = reported([&] { return read_file_text(target, text, 1 << 20); });
        EXPECT_EQ(warning(fault.code), result.status) << result.message;
        EXPECT_EQ(filled(fault.message, {{"{P}", target}}), result.message);
        EXPECT_EQ("", text) << result.message;
        // A failed open is counted as a call but gives nothing to close, so it is taken off. With
        // one Open call that makes 1 - 1 = 0 closes when the open fails, and 1 when a read does.
        EXPECT_EQ(seam.count(HVIosSeam::Open) - (fault.call == HVIosSeam::Open ? 1 : 0), seam.count(HVIosSeam::Close));
    }
}

// A file that grows after its size was taken, between two of its reads, is still
// read whole: the room made for the size it had is no limit.
class GrowingFileSeam : public HVTestIosSeam {
public:
    GrowingFileSeam(std::string path, std::string more) : m_path(std::move(path)), m_more(std::move(more)) {}
    // Adds the extra text just before the first read goes ahead, then leaves the outcome of the
    // call to the base class. The flag matters: without it each read would make the file longer,
    // and the end would not be reached below the cap.
    int intercept(Call call, const char* path) override {
        if (call == Read && !m_grown) {
            m_grown = true;
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the read takes place.
            std::ofstream(m_path, std::ios::binary | std::ios::app) << m_more;
        }
        return HVTestIosSeam::intercept(call, path);
    }

private:
    std::string m_path;
    std::string m_more;
    bool m_grown = false;
};

TEST_F(PrivateFile, AFileThatGrowsWhileReadIsReadWhole) {
    // The largest total is 170000 bytes, well under the cap of 1048576, so the cap plays no part
    // in the result.
    for (const size_t size : {size_t(0), size_t(10), size_t(70000)}) {
        const std::string target = path("growing.txt");
        const std::string first(size, 'a');
        const std::string more(100000, 'b');
        ASSERT_TRUE(hvtest::write_file(target, first));
        GrowingFileSeam seam(target, more);
        std::string text;
        EXPECT_EQ(0, read_file_text(target, text, 1 << 20)) << size;
        // The texts are compared inside EXPECT_TRUE so that a failure prints a byte count and not
        // up to 170000 letters.
        EXPECT_TRUE(text == first + more) << size << ": " << text.size() << " bytes";
    }
}

}  // namespace
