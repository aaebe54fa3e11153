// Running external commands: exit codes, arguments, missing programs, crashes,
// attached and detached runs.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibProcess/process/hvprocess.h"
#include "LibProcess/tests/processtestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using processtest::Gate;
using processtest::ProcessTest;
using processtest::RecordingProcess;
using processtest::TerminalTest;
using processtest::wait_for_end;

// Starts real scripts and checks how each run ends through its status, return value, error text
// and the list of reported ends. A waiting run is over when run returns, an attached one reaches
// its end through the event loop, and a detached one counts as finished once it has started. In
// these tests run returns HVErrC_ok even when the command fails or is missing, so the outcome has
// to be read from the status. Where timing matters, a gate holds the script, or the script renames
// a finished file into place for the test to wait on.
class ProcessRun : public ProcessTest {
protected:
    RecordingProcess runner;
};

TEST_F(ProcessRun, ExitCodeDecidesTheEnd) {
    struct Case {
        int exitCode;
        int status;
    };
    for (const Case c : {Case{0, HVProcess::kFinished}, Case{3, HVProcess::kFailed}}) {
        const std::string program = script("exit", "echo out\nexit " + std::to_string(c.exitCode) + "\n");
        // The runner is reused and its list of ends grows with each run, so without this the
        // second pass would find two entries.
        runner.ends.clear();
        EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
        EXPECT_EQ(c.status, runner.status());
        EXPECT_EQ(c.exitCode, runner.return_value());
        // A plain non-zero exit is a failure without a message: code 3 gives kFailed and an empty
        // error text.
        EXPECT_EQ("", runner.error_text());
        EXPECT_EQ("out\n", runner.parsed_output());
        EXPECT_EQ(std::vector<int>{c.status}, runner.ends);
    }
}

TEST_F(ProcessRun, ArgumentsArriveWordForWord) {
    // printf repeats its format for each argument, so each lands on its own line. The empty last
    // argument shows as the extra line end, and "$dir" and "*" would come out changed if a shell
    // expanded them on the way.
    const std::string program = script("args", "printf '%s\\n' \"$@\"\n");
    EXPECT_EQ(HVErrC_ok, runner.run(program, {"a b", "$dir", "it's", "*", ""}, HVProcess::kAttachedWaiting, false));
    EXPECT_EQ("a b\n$dir\nit's\n*\n\n", runner.parsed_output());
}

TEST_F(ProcessRun, MissingProgramCannotBeExecuted) {
    const std::string program = dir + "/no-such-program";
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    EXPECT_EQ(HVProcess::kFailed, runner.status());
    // There is no exit code when nothing could be started, so the return value is -1.
    EXPECT_EQ(-1, runner.return_value());
    EXPECT_EQ("Could not execute " + program, runner.error_text());
    EXPECT_EQ(std::vector<int>{HVProcess::kFailed}, runner.ends);
}

TEST_F(ProcessRun, CrashEndsTheRunWithTheCommandsErrors) {
    // $$ is the script's own shell, so kill -9 ends the command by a signal instead of an exit
    // code. The second case prints an error line first, and its text takes the place of the
    // general phrase.
    const std::pair<const char*, const char*> cases[] = {
        {"kill -9 $$\n", "An error occurred in "},
        {"printf 'Error: boom\\n'\nkill -9 $$\n", "boom"},
    };
    // The list of ends is not cleared between the passes, so it must hold one kFailed for each
    // crash; a second report for the same run would add a third entry.
    for (const auto& c : cases) {
        const std::string program = script("crash", c.first);
        EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
        EXPECT_EQ(HVProcess::kFailed, runner.status());
        EXPECT_EQ(-1, runner.return_value());
        EXPECT_EQ(c.second + program, runner.error_text());
    }
    // The later end of the same run changes nothing.
    EXPECT_EQ((std::vector<int>{HVProcess::kFailed, HVProcess::kFailed}), runner.ends);
}

TEST_F(ProcessRun, ApplicationFolderEndsTheSearchPath) {
    // printf adds no line end, so the raw output can be compared with the path exactly.
    const std::string program = script("path", "printf '%s' \"$PATH\"\n");
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    // The application folder comes after the inherited path, so a program of the same name found
    // earlier in the path wins.
    EXPECT_EQ(qgetenv("PATH").toStdString() + ":" + folder, runner.output());
}

TEST_F(ProcessRun, CommandStartsInTheWorkingFolder) {
    const std::string work = hvtest::fresh_dir("process-work");
    runner.set_work_dir(work);
    EXPECT_EQ(HVErrC_ok, runner.run(script("pwd", "pwd -P\n"), {}, HVProcess::kAttachedWaiting, false));
    // pwd -P prints the path with its links resolved, so the expected folder is made canonical
    // too; a linked temporary folder would differ otherwise.
    EXPECT_EQ(QDir(QString::fromStdString(work)).canonicalPath().toStdString() + "\n", runner.output());
}

TEST_F(ProcessRun, AttachedRunReturnsAtOnceAndEndsThroughTheEventLoop) {
    Gate gate(dir + "/gate");
    const std::string program = script("held", "read go < '" + gate.path() + "'\necho done\n");
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttached, false));
    // The script cannot pass the gate yet, so the running state can be checked without a race.
    EXPECT_EQ(HVProcess::kRunning, runner.status());
    EXPECT_TRUE(runner.ends.empty());
    gate.release();
    // The checks below mean nothing for a run that has not ended, hence ASSERT, which leaves the
    // test here.
    ASSERT_TRUE(wait_for_end(runner));
    EXPECT_EQ(HVProcess::kFinished, runner.status());
    EXPECT_EQ("done\n", runner.parsed_output());
}

TEST_F(ProcessRun, WaitingRunKeepsTheEventLoopTurning) {
    Gate gate(dir + "/gate");
    runner.baseWait = true;
    // Only the event loop lets the command go on: a timer of this thread opens the gate.
    QTimer::singleShot(0, [&gate] { gate.release(); });
    const std::string program = script("held", "read go < '" + gate.path() + "'\necho done\n");
    // The timer was queued before this call and fires while run turns the event loop. If run
    // blocked the thread instead, the script would stay at the gate and the call would not return.
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    EXPECT_EQ(HVProcess::kFinished, runner.status());
    EXPECT_EQ("done\n", runner.parsed_output());
}

TEST_F(ProcessRun, RunnerGoingEndsItsCommand) {
    Gate gate(dir + "/gate");
    // The runner is held by a pointer so that the test can destroy it while its command is still
    // waiting.
    auto held = std::make_unique<RecordingProcess>();
    // The process id is written under another name and then moved, so the awaited file is complete
    // as soon as it appears.
    const std::string program = script("held", "echo $$ > '" + dir + "/pid.tmp'\nmv '" + dir + "/pid.tmp' '" + dir +
                                                   "/pid'\nread go < '" + gate.path() + "'\n");
    EXPECT_EQ(HVErrC_ok, held->run(program, {}, HVProcess::kAttached, false));
    EXPECT_TRUE(processtest::wait_for_file(dir + "/pid"));
    const std::string pid = hvtest::read_file(dir + "/pid");
    // std::stoi throws on an empty string, so the test must stop here if no id was read.
    ASSERT_FALSE(pid.empty());
    held.reset();
    // Signal 0 is not delivered; it just asks whether the process exists. An ended child that
    // nobody has waited for still exists, so the runner must have collected it as well.
    EXPECT_NE(0, ::kill(std::stoi(pid), 0));
}

TEST_F(ProcessRun, DetachedRunIsStartedAndLeft) {
    const std::string work = hvtest::fresh_dir("process-detached");
    runner.set_work_dir(work);
    const std::string program = script("left", "pwd -P > '" + dir + "/where.tmp'\nmv '" + dir + "/where.tmp' '" + dir + "/where'\n");
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kDetached, false));
    // Finished means started here: the script may still be running, and the 0 below is not its
    // exit code. That is why the test waits for the file before reading it.
    EXPECT_EQ(HVProcess::kFinished, runner.status());
    EXPECT_EQ(0, runner.return_value());
    EXPECT_EQ(std::vector<int>{HVProcess::kFinished}, runner.ends);
    EXPECT_TRUE(processtest::wait_for_file(dir + "/where"));
    EXPECT_EQ(QDir(QString::fromStdString(work)).canonicalPath().toStdString() + "\n", hvtest::read_file(dir + "/where"));
}

TEST_F(ProcessRun, DetachedMissingProgramFailsAtOnce) {
    const std::string program = dir + "/no-such-program";
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kDetached, false));
    EXPECT_EQ(HVProcess::kFailed, runner.status());
    EXPECT_EQ("Could not execute " + program, runner.error_text());
    EXPECT_EQ(std::vector<int>{HVProcess::kFailed}, runner.ends);
}

TEST_F(TerminalTest, CommandRunsThroughTheWrapperScript) {
    std::string wrapper = HV_TEST_DATA_DIR;
    // Everything from the last "tests/data" on is replaced, so X/tests/data gives
    // X/process/hvterm.sh. Without that part in the path, rfind gives npos and replace throws
    // std::out_of_range.
    wrapper.replace(wrapper.rfind("tests/data"), std::string::npos, "process/hvterm.sh");
    set_terminal("\"" + wrapper + "\"");
    // No desktop: the wrapper runs the command itself.
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    RecordingProcess runner;
    const std::string program = script("args", "printf '%s\\n' \"$@\"\n");
    // "-e" is among the arguments to show that the wrapper hands it on and does not take it as an
    // option of its own.
    EXPECT_EQ(HVErrC_ok, runner.run(program, {"a b", "$dir", "-e", "it's"}, HVProcess::kAttachedWaiting, true));
    // The environment belongs to the whole test program, so it is put back before the checks. A
    // null value means that the variable was not set, and it then stays unset.
    if (!display.isNull()) qputenv("DISPLAY", display);
    if (!wayland.isNull()) qputenv("WAYLAND_DISPLAY", wayland);
    EXPECT_EQ(HVProcess::kFinished, runner.status());
    EXPECT_EQ("a b\n$dir\n-e\nit's\n", runner.parsed_output());
}

TEST_F(ProcessRun, DumpShowsTheRecord) {
    // With the clock fixed, startTime and lastTime both equal the date worked out below.
    HVFixedClock clock(HVDate::from_fields(2024, 2, 5, 10, 30, 0, 0, 0));
    runner.set_full_command("edit notes");
    runner.set_ids(7, 3);
    const std::string program = script("ask", "printf 'Prompt: Go?\\nOption: Y\\nOption: N\\nDoPrompt:\\nError: no\\n'\n");
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    std::ostringstream out;
    runner.dump(out, 0);
    std::string text = out.str();
    // The script's path depends on the test folder, so it is replaced by a fixed word. The
    // replacement does not contain the path, so the loop comes to an end.
    for (std::string::size_type at; (at = text.find(program)) != std::string::npos;) text.replace(at, program.size(), "<program>");
    const std::string date = HVDate::now().format("");
    EXPECT_FALSE(date.empty());
    // The protocol lines leave the parsed output empty. The command ended without closing its
    // prompt, so the question and options are kept and isPrompting is 1, and the further lines of
    // the output are indented to the value column.
    EXPECT_EQ("HVProcess\n"
              " fullCommand:     edit notes\n"
              " processName:     <program>\n"
              " workDir:         \n"
              " id:              7\n"
              " ownerId:         3\n"
              " blocking:        2\n"
              " processStatus:   2\n"
              " output:          Prompt: Go?\n"
              "                  Option: Y\n"
              "                  Option: N\n"
              "                  DoPrompt:\n"
              "                  Error: no\n"
              " parsedOutput:    \n"
              " dumpOutput:      0\n"
              " startTime:       " + date + "\n"
              " lastTime:        " + date + "\n"
              " returnValue:     0\n"
              " errorText:       no\n"
              " processError:    no\n"
              " prompt:          Go?\n"
              " promptOption[0]: Y\n"
              " promptOption[1]: N\n"
              " doPrompt:        0\n"
              " isPrompting:     1\n",
              text);
}

}  // namespace
