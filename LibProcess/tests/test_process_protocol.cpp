// An external command's output read for protocol lines, keywords and prompts.
#include "LibDate/date/hvduration.h"
#include "LibProcess/process/hvprocess.h"
#include "LibProcess/tests/processtestsupport.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using processtest::Gate;
using processtest::ProcessTest;
using processtest::RecordingProcess;
using Words = std::vector<std::string>;

// Feeds shell scripts with known output to a RecordingProcess and checks how the runner splits it:
// progress, errors, added keywords and prompts are taken out of the raw output, and what remains
// is the parsed output. The tests with fixed output go through run_printing, and one runner can
// serve several runs. The answered prompt needs a command that waits, so its script is held at a
// gate and released from the progress reports. The last test uses a plain HVProcess to check its
// default reports.
class ProcessProtocol : public ProcessTest {
protected:
    // Runs a command whose output is exactly these bytes, waiting for its end.
    void run_printing(const std::string& bytes, int exitCode = 0) {
        hvtest::write_file(dir + "/out", bytes);
        // The bytes reach the command through a file, since in the script's own text the shell
        // would interpret quotes, backslashes and line ends. The explicit exit replaces cat's own
        // status with the wanted code.
        program = script("print", "cat '" + dir + "/out'\nexit " + std::to_string(exitCode) + "\n");
        EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    }
    RecordingProcess runner;
    std::string program;
};

TEST_F(ProcessProtocol, ProtocolLinesAreReadOutOfTheOutput) {
    struct Case {
        std::string output;
        double progress;
        std::string parsed;
        std::string errors;
    };
    // Matching is exact: "progress:", "Errors:" and "Error" without a colon stay in the parsed
    // text. A later progress replaces an earlier one and 75.5 is read as 75, while errors are
    // trimmed and joined with a line end, giving "one\ntwo".
    const Case cases[] = {
        {"Progress: 40\nhello\nError: disk full\n", 40, "hello\n", "disk full"},
        {"Progress:abc\n", 0, "", ""},
        {"progress: 40\n", 0, "progress: 40\n", ""},
        {"Progress: 10\nProgress: 75.5\n", 75, "", ""},
        {"Error: one\nError:\t two \n", 0, "", "one\ntwo"},
        {"Errors: not one\nError\n", 0, "Errors: not one\nError\n", ""},
        {"a\r\nProgress: 5\r\nlast without end", 5, "a\r\nlast without end", ""},
    };
    // The same runner serves all cases, so each run must start afresh: the second case expects
    // progress 0 after the first one left 40.
    for (const Case& c : cases) {
        run_printing(c.output);
        EXPECT_EQ(c.output, runner.output());
        EXPECT_EQ(c.progress, runner.progress()) << c.output;
        EXPECT_EQ(c.parsed, runner.parsed_output()) << c.output;
        EXPECT_EQ(c.errors, runner.process_error()) << c.output;
        EXPECT_EQ(c.errors, runner.error_text()) << c.output;
        EXPECT_EQ(c.parsed, runner.lastText) << c.output;
    }
}

TEST_F(ProcessProtocol, ReadStopsAtANulByte) {
    // The length 6 is needed because a string built from the literal alone would end at the NUL,
    // and the file would then hold just "ab".
    run_printing(std::string("ab\0cd\n", 6));
    EXPECT_EQ("ab", runner.output());
    EXPECT_EQ("ab", runner.parsed_output());
}

TEST_F(ProcessProtocol, AddedKeywordsCollectTheirValues) {
    runner.add_keyword("Result");
    runner.add_keyword("Note");
    run_printing("Result: 7\nplain\nNote: n\nResult:8\nResults: x\n");
    // Values keep the order of the output, and the space after the colon is optional. "Results: x"
    // is no match for Result and stays in the parsed text.
    EXPECT_EQ((Words{"7", "8"}), runner.keyword_values("Result"));
    EXPECT_EQ(Words{"n"}, runner.keyword_values("Note"));
    EXPECT_EQ(Words{}, runner.keyword_values("Other"));
    EXPECT_EQ("plain\nResults: x\n", runner.parsed_output());
}

TEST_F(ProcessProtocol, PromptIsAnsweredOnTheCommandsInput) {
    Gate gate(dir + "/gate");
    // The script stops at both reads of the gate, so the question, the progress and DoPrompt
    // arrive separately. Its last read takes the answer from standard input.
    program = script("ask", "printf 'Prompt: Which one?\\nOption: A\\nOption: B\\nshown\\n'\n"
                            "read go < '" + gate.path() + "'\n"
                            "printf 'Progress: 50\\n'\n"
                            "read go < '" + gate.path() + "'\n"
                            "printf 'DoPrompt:\\n'\n"
                            "read answer\n"
                            "printf 'answer=%s\\n' \"$answer\"\n");
    // Each report lets the command print its next part, so the output is read
    // several times before the prompt opens.
    int released = 0;
    runner.onProgress = [&](const std::string& text) {
        // The count keeps a repeated report from opening the gate twice. The parsed text is still
        // "shown\n" at the second step, so that step is recognised by the progress of 50.
        const bool next = (released == 0 && text == "shown\n") || (released == 1 && runner.progress() == 50);
        if (!next) return;
        ++released;
        gate.release();
    };
    runner.answer = "B";
    EXPECT_EQ(HVErrC_ok, runner.run(program, {}, HVProcess::kAttachedWaiting, false));
    EXPECT_EQ(HVProcess::kFinished, runner.status());
    EXPECT_EQ(1, runner.prompts);
    EXPECT_EQ("Which one?", runner.shownPrompt);
    EXPECT_EQ((Words{"A", "B"}), runner.shownOptions);
    EXPECT_EQ("shown\nanswer=B\n", runner.parsed_output());
    // The raw output also holds the PromptDone line, placed between the question and the command's
    // reply; the parsed output leaves it out.
    EXPECT_NE(std::string::npos, runner.output().find("DoPrompt:\nPromptDone: \nanswer=B\n"));
    EXPECT_FALSE(runner.is_prompting());
    EXPECT_EQ("", runner.prompt());
    EXPECT_EQ(Words{}, runner.prompt_options());
}

TEST_F(ProcessProtocol, PromptClosedInTheSameOutputIsNotShown) {
    run_printing("Prompt: q\nOption: A\nDoPrompt:\nPromptDone: \nafter\n");
    EXPECT_EQ(0, runner.prompts);
    EXPECT_EQ("", runner.prompt());
    EXPECT_EQ(Words{}, runner.prompt_options());
    EXPECT_EQ("after\n", runner.parsed_output());
}

TEST_F(ProcessProtocol, PromptLeftOpenAtTheEndIsShownOnce) {
    run_printing("Prompt: q\nOption: A\nOption: B\nDoPrompt:\n");
    EXPECT_EQ(1, runner.prompts);
    EXPECT_TRUE(runner.is_prompting());
    EXPECT_EQ((Words{"A", "B"}), runner.prompt_options());
    // The answer closes it even though the command has ended.
    runner.prompt_result("A");
    EXPECT_FALSE(runner.is_prompting());
    // The output gains PromptDone with nothing after it: the answer "A" itself is not recorded
    // there.
    EXPECT_EQ("Prompt: q\nOption: A\nOption: B\nDoPrompt:\nPromptDone: \n", runner.output());
}

TEST_F(ProcessProtocol, DumpOutputWritesTheParsedOutputOnceAtTheEnd) {
    std::ostringstream captured;
    std::streambuf* former = std::cout.rdbuf(captured.rdbuf());
    runner.set_dump_output(true);
    run_printing("Progress: 3\nhello\n");
    run_printing("again\n");
    // The former buffer must be back before captured is destroyed, or std::cout would go on
    // writing to a dead buffer.
    std::cout.rdbuf(former);
    // The dump setting covers one run: "again" from the second run is not expected here, nor is
    // the progress line.
    EXPECT_EQ("hello\n", captured.str());
}

TEST(ProcessProgress, DefaultReportGoesToTheStandardOutput) {
    std::ostringstream captured;
    std::streambuf* former = std::cout.rdbuf(captured.rdbuf());
    HVProcess runner;
    runner.show_progress(40, HVDuration(), "hello\n");
    runner.show_progress(12.5, HVDuration(), "");
    std::cout.rdbuf(former);
    // No line end is added after a report, so the second one follows the first text directly.
    EXPECT_EQ("[40%] hello\n[12.5%] ", captured.str());
    EXPECT_EQ("Beep", runner.begin_prompt());
    EXPECT_EQ(HVErrC_ok, runner.on_end(3));
}

}  // namespace
