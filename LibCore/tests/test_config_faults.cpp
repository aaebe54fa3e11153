// The configuration file under faults: unreadable files, failed saves, caps
// on outside text and two copies of the program saving at once.
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamfilelines.h"
#include "LibCore/tests/paramtestsupport.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/iosseamtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using savetest::files_below;

// The text of the one detail reported ("<none>", or "<several>" when more
// than one was); the stack is left empty.
std::string only_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string message = detail ? detail->message(0) : "<none>";
    if (detail) HVError::instance()->pop_detail();
    const bool several = HVError::instance()->has_detail();
    HVError::instance()->clear_details();
    return several ? "<several>" : message;
}

// A user's configuration file with the System group and one declared value.
struct ConfigParser {
    explicit ConfigParser(const std::string& path) : file(path, true) {
        HVParamValueGroup mode("", "Specify the file", "");
        mode.add_value(HVParamValue("prayer", "The file.", &prayer, false));
        file.add_group(mode);
        file.add_to_set(store);
    }
    const HVParamBase& system() const { return *store.find("System"); }

    HVParamFile file;
    HVParamSet store;
    std::string prayer;
};

class ConfigFaults : public ::testing::Test {
protected:
    ConfigFaults() : folder(hvtest::fresh_dir("configfaults")), path(folder + "/prog.cfg") {}
    int read_text(ConfigParser& parser, const std::string& text) {
        hvtest::write_file(path, text);
        return parser.file.read(parser.store);
    }

    paramtest::QuietUserErrors quiet;
    std::string folder;
    std::string path;
};

struct ReadFault {
    HVIosSeam::Call call;
    int error;
    int code;
    const char* verb;
};

// Only a file that does not exist has no lines: any other failure to read is
// reported (and told to the user), and the file is never replaced from what
// was read before it.
TEST_F(ConfigFaults, UnreadableFileIsReportedAndNeverReplaced) {
    const std::string present = "# mine\nSystem=A=1\nSystem=B=2\nColour=red\n";
    const ReadFault faults[] = {{HVIosSeam::Open, EACCES, HVErrC_FileOpen, "open"},
                                {HVIosSeam::Open, EIO, HVErrC_FileOpen, "open"},
                                {HVIosSeam::Open, EMFILE, HVErrC_FileOpen, "open"},
                                {HVIosSeam::Read, EIO, HVErrC_FileRead, "read"}};
    for (const ReadFault& fault : faults) {
        hvtest::write_file(path, present);
        ConfigParser parser(path);
        HVTestIosSeam seam;
        seam.fail_kind(fault.call, fault.error);
        const int status = parser.file.read(parser.store);
        EXPECT_EQ(200000 + fault.code, status);
        const std::string message =
            std::string("Could not ") + fault.verb + " " + path + " (" + std::strerror(fault.error) + ")";
        EXPECT_EQ(message, current_user_message());
        EXPECT_EQ(message, only_message());
        EXPECT_EQ(0, parser.system().value_count());
        parser.file.set_tag_value("System", "C", "3");
        ASSERT_TRUE(parser.file.modified());
        EXPECT_EQ(200000 + fault.code, parser.file.write());
        EXPECT_EQ(message, only_message());
        EXPECT_EQ(present, hvtest::read_file(path));
        EXPECT_EQ(std::vector<std::string>{"prog.cfg"}, files_below(folder));
    }
}

TEST_F(ConfigFaults, MissingFileIsTheOnlyEmptyOne) {
    ConfigParser parser(path);
    EXPECT_EQ(HVErrC_okEndOfFile, parser.file.read(parser.store));
    EXPECT_EQ("<none>", only_message());
}

// A failure at any call of a save leaves the file byte for byte as it was
// and no temporary file behind; the save after it goes through.
TEST_F(ConfigFaults, FailedSaveAtAnyCallLeavesTheFileAndNoTemporary) {
    const std::string present = "# mine\nSystem=A=1\n";
    const std::string saved = "# mine\nSystem=A=2\n";
    int calls = 0;
    {
        hvtest::write_file(path, present);
        ConfigParser parser(path);
        parser.file.read(parser.store);
        parser.file.set_tag_value("System", "A", "2");
        HVTestIosSeam counting;
        ASSERT_EQ(HVErrC_ok, parser.file.write());
        calls = counting.total();
        EXPECT_EQ(saved, hvtest::read_file(path));
    }
    ASSERT_GT(calls, 5);
    for (int number = 1; number <= calls; ++number) {
        hvtest::write_file(path, present);
        ConfigParser parser(path);
        parser.file.read(parser.store);
        parser.file.set_tag_value("System", "A", "2");
        HVTestIosSeam seam;
        seam.fail_call(number, ENOSPC);
        const int status = parser.file.write();
        const std::string call = HVIosSeam::call_name(seam.calls()[number - 1].call);
        // Either the save failed, was reported and changed nothing (but a
        // folder not synced after the rename, which leaves the new content in
        // place, not known to be on disk), or it is whole.
        const bool renamed = seam.calls()[number - 1].call == HVIosSeam::SyncFolder;
        if (is_error(status)) {
            EXPECT_EQ(renamed ? saved : present, hvtest::read_file(path)) << call;
            EXPECT_NE(std::string::npos, only_message().find("(No space left on device)")) << call;
        } else {
            EXPECT_EQ(saved, hvtest::read_file(path)) << call;
        }
        EXPECT_EQ(std::vector<std::string>{"prog.cfg"}, files_below(folder)) << call;
    }
}

TEST_F(ConfigFaults, FailedTemporaryNamesTheFileAndTheReason) {
    const std::string present = "# keep\nSystem=K=1\n";
    ConfigParser parser(path);
    read_text(parser, present);
    parser.file.set_tag_value("System", "K", "2");
    HVTestIosSeam seam;
    seam.fail_kind(HVIosSeam::MakeTemporary, ENOSPC);
    EXPECT_EQ(200000 + HVErrC_FileCreate, parser.file.write());
    EXPECT_EQ("Could not create a temporary file for " + path + " (No space left on device)", only_message());
    EXPECT_EQ(present, hvtest::read_file(path));
}

std::string repeated_lines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// Invalid lines are reported once: the first of them and how many there were.
TEST_F(ConfigFaults, InvalidLinesAreReportedOnceWithACount) {
    ConfigParser parser(path);
    EXPECT_TRUE(is_error(read_text(parser, "System=A=1\nabc\n# c\nxyz\nSystem=B=2\nlast one\n")));
    EXPECT_EQ("Invalid line abc in " + path + ":2 (3 invalid lines in all)", only_message());
    EXPECT_EQ("1", parser.system().tag_value("A"));
    EXPECT_EQ("2", parser.system().tag_value("B"));
    EXPECT_FALSE(parser.file.modified());
    ConfigParser hundred(path);
    EXPECT_TRUE(is_error(read_text(hundred, repeated_lines("bad", 100) + "System=A=1\n")));
    EXPECT_EQ("Invalid line bad in " + path + ":1 (100 invalid lines in all)", only_message());
    EXPECT_EQ("1", hundred.system().tag_value("A"));
}

TEST_F(ConfigFaults, ShownInvalidLineIsCut) {
    ConfigParser parser(path);
    const std::string line = std::string(79, 'a') + "\xc3\xa9" + std::string(5000, 'b');
    read_text(parser, line + "\n");
    EXPECT_EQ("Invalid line " + std::string(79, 'a') + "... in " + path + ":1", only_message());
    read_text(parser, std::string(HVParamFileLines::kMostLineBytes, 'c') + "\n");
    EXPECT_EQ("Invalid line " + std::string(80, 'c') + "... in " + path + ":1", only_message());
}

// Past the caps the read ends with one report, and a later save leaves the
// file as it is.
TEST_F(ConfigFaults, CapsEndTheReadWithOneReportAndTheFileIsKept) {
    struct CapCase {
        std::string text;
        std::string message;
    };
    const std::string longLine = "System=Long=" + std::string(2 << 20, 'x');
    const CapCase cases[] = {
        {repeated_lines("bad", 101) + "System=A=1\n",
         "More than 100 invalid lines in " + path + "; the file is left as it is."},
        {repeated_lines("bad", 100000), "More than 100 invalid lines in " + path + "; the file is left as it is."},
        {"System=A=1\n" + longLine + "\nSystem=B=2\n",
         "Line 2 of " + path + " is longer than 1048576 bytes; the file is left as it is."},
        {"System=A=1\r\n" + std::string(HVParamFileLines::kMostLineBytes + 1, 'y') + "\r\n",
         "Line 2 of " + path + " is longer than 1048576 bytes; the file is left as it is."},
        {std::string(50 << 20, 'z') + "\n",
         "Could not read " + path + " (the file is larger than 16777216 bytes)"}};
    for (const CapCase& c : cases) {
        ConfigParser parser(path);
        EXPECT_TRUE(is_error(read_text(parser, c.text)));
        EXPECT_EQ(c.message, only_message());
        EXPECT_EQ("", parser.system().tag_value("B"));
        EXPECT_TRUE(parser.file.modified());
        parser.file.set_tag_value("System", "New", "v");
        EXPECT_TRUE(is_error(parser.file.write()));
        EXPECT_EQ(c.message, only_message());
        EXPECT_EQ(c.text, hvtest::read_file(path));
    }
}

TEST_F(ConfigFaults, LineOfExactlyTheCapIsRead) {
    ConfigParser parser(path);
    const std::string value(HVParamFileLines::kMostLineBytes - 9, 'v');
    EXPECT_EQ(HVErrC_ok, read_text(parser, "System=K=" + value + "\r\n"));
    EXPECT_EQ(value, parser.system().tag_value("K"));
}

// Two copies of the program storing settings at once: each save replaces the
// file whole under the lock, so a reader never meets an empty, torn or
// missing file, and nothing is left beside it.
const int kKeysPerWriter = 40;
const int kRounds = 60;

std::string writer_line(char writer, int key, int round) {
    return "System=" + std::string(1, writer) + std::to_string(key) + "=" + std::to_string(round) + ":" +
           std::string(200, writer);
}

// Both writers read the file first, as a starting program does, then save
// together once both have read it.
int store_rounds(const std::string& path, char writer, int readyOut, int goIn) {
    ConfigParser parser(path);
    parser.file.read(parser.store);
    char signal = writer;
    if (::write(readyOut, &signal, 1) != 1 || ::read(goIn, &signal, 1) != 1) return 2;
    for (int round = 1; round <= kRounds; ++round) {
        for (int key = 0; key < kKeysPerWriter; ++key) {
            const std::string line = writer_line(writer, key, round);
            const std::string setting = line.substr(std::string("System=").size());
            const size_t equals = setting.find('=');
            parser.file.set_tag_value("System", setting.substr(0, equals), setting.substr(equals + 1));
        }
        if (is_error(parser.file.write())) return 1;
    }
    return 0;
}

// The file is the head comment and one writer's complete round.
bool whole_file(const std::string& text) {
    const std::vector<std::string> lines = hvtest::lines_of(text);
    if (text.empty() || text.back() != '\n' || lines.empty() || lines[0] != "# head") return false;
    if (lines.size() == 1) return true;
    if (lines.size() != 1 + kKeysPerWriter || lines[1].size() < 8) return false;
    const char writer = lines[1][7];
    const int round = std::atoi(lines[1].c_str() + lines[1].find('=', 7) + 1);
    for (int key = 0; key < kKeysPerWriter; ++key) {
        if (lines[1 + key] != writer_line(writer, key, round)) return false;
    }
    return true;
}

TEST_F(ConfigFaults, TwoProcessesSavingAtOnceNeverTearTheFile) {
    hvtest::write_file(path, "# head\n");
    int ready[2], go[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(go));
    pid_t writers[2];
    const char names[2] = {'a', 'b'};
    for (int i = 0; i < 2; ++i) {
        writers[i] = ::fork();
        ASSERT_GE(writers[i], 0);
        if (writers[i] == 0) {
            // Without the parent's ends, a writer whose parent is gone stops at once.
            ::close(ready[0]);
            ::close(go[1]);
            ::_exit(store_rounds(path, names[i], ready[1], go[0]));
        }
    }
    ::close(ready[1]);
    ::close(go[0]);
    char answer;
    int answers = 0;
    while (answers < 2 && ::read(ready[0], &answer, 1) == 1) ++answers;
    EXPECT_EQ(2, answers);
    EXPECT_EQ(2, ::write(go[1], "gg", 2));
    ::close(ready[0]);
    ::close(go[1]);
    int reads = 0, torn = 0;
    int exits[2] = {-1, -1};
    while (exits[0] < 0 || exits[1] < 0) {
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            if (exits[i] < 0 && ::waitpid(writers[i], &status, WNOHANG) == writers[i])
                exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        ++reads;
        if (!whole_file(hvtest::read_file(path))) ++torn;
    }
    EXPECT_EQ(0, exits[0]);
    EXPECT_EQ(0, exits[1]);
    EXPECT_EQ(0, torn) << "of " << reads << " reads";
    EXPECT_TRUE(whole_file(hvtest::read_file(path)));
    EXPECT_EQ(1 + kKeysPerWriter, static_cast<int>(hvtest::lines_of(hvtest::read_file(path)).size()));
    EXPECT_EQ(std::vector<std::string>{"prog.cfg"}, files_below(folder));
}

}  // namespace
