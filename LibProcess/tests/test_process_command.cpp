// Command lines split into words, variables replaced, and the terminal wrapped around them.
#include "LibProcess/process/hvprocess.h"
#include "LibProcess/tests/processtestsupport.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using processtest::TerminalTest;
using Words = std::vector<std::string>;

// A line, and the program and arguments it gives.
struct CommandCase {
    const char* line;
    // Expected values are held as C strings; EXPECT_EQ compares them by content because the other
    // side is a std::string.
    const char* program;
    Words arguments;
};

TEST(ProcessCommandLine, FirstWordIsTheProgram) {
    const CommandCase cases[] = {
        {"notepad.exe \"C:\\My Files\\a.txt\" -x", "notepad.exe", {"C:\\My Files\\a.txt", "-x"}},
        {"  edit\tf.txt  ", "edit", {"f.txt"}},
        // Quotes open and close inside a word; there is no escape character.
        {"a'b c'd \"x\\\" y", "ab cd", {"x\\", "y"}},
        {"prog '' \"\" end", "prog", {"end"}},
        {"single", "single", {}},
    };
    for (const CommandCase& c : cases) {
        // Starting from the whole line exposes a split that never sets the program, except in the
        // case where the line is just the program name.
        std::string program = c.line;
        // Must be fresh for each line, because split_command_line appends to the arguments and
        // does not clear them.
        Words arguments;
        HVProcess::split_command_line(c.line, program, arguments);
        EXPECT_EQ(c.program, program) << c.line;
        EXPECT_EQ(c.arguments, arguments) << c.line;
    }
}

// Empty quote pairs add no characters to a word, and empty words are dropped, so all three lines
// yield no words and the split returns before it touches either output.
TEST(ProcessCommandLine, LineOfNoWordLeavesProgramAndArgumentsAlone) {
    for (const char* line : {"", "   ", "'' \"\""}) {
        std::string program = "kept";
        Words arguments = {"a"};
        HVProcess::split_command_line(line, program, arguments);
        EXPECT_EQ("kept", program);
        EXPECT_EQ(Words{"a"}, arguments);
    }
}

Words words_of(const QStringList& list) {
    Words words;
    for (const QString& text : list) words.push_back(text.toStdString());
    return words;
}

// Variables are expanded only in the terminal line's words, so without a terminal "$dir" and
// "$cmd" pass through as literal text, and "a b" stays one argument.
TEST(ProcessBuild, WithoutTerminalProgramAndArgumentsStayAsTheyAre) {
    QString program;
    QStringList arguments;
    EXPECT_EQ(HVErrC_ok, HVProcess::build_command("edit", {"--out=$dir/x", "$cmd", "a b"}, "/work", false,
                                                  program, arguments));
    EXPECT_EQ("edit", program.toStdString());
    EXPECT_EQ((Words{"--out=$dir/x", "$cmd", "a b"}), words_of(arguments));
}

TEST(ProcessBuild, VariablesAreReplacedInOnePass) {
    // Names match by case and as prefixes: "$CMD" stays, "$dirx" gives "/wx", and in "$$cmd" the
    // first "$" is copied before "$cmd" matches. The script's c_str() stays valid because
    // terminal_script returns a static string.
    const std::pair<const char*, const char*> cases[] = {
        {"$cmd", "ed $dir"},
        {"--title=$cmd@$dir", "--title=ed $dir@/w"},
        {"$hvterm", (HVProcess::terminal_script()).c_str()},
        {"$CMD $dirx $$cmd", "$CMD /wx $ed $dir"},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        // The program text itself holds "$dir", so a second pass over the result would turn it
        // into "/w" and fail the cases that use "$cmd".
        HVProcess::expand_variables(text, "ed $dir", "/w");
        EXPECT_EQ(c.second, text) << c.first;
    }
}

// The share folder is chosen only when the script exists there and not beside the program, so this
// also holds when neither place has it.
TEST(ProcessBuild, TerminalScriptStandsInTheApplicationFolder) {
    EXPECT_EQ(QCoreApplication::applicationDirPath().toStdString() + "/hvterm.sh", HVProcess::terminal_script());
}

// The fixture removes the stored setting, so the terminal line is empty and falls back to
// "$hvterm", which expands to the script path.
TEST_F(TerminalTest, DefaultTerminalIsTheWrapperScript) {
    QString program;
    QStringList arguments;
    EXPECT_EQ(HVErrC_ok, HVProcess::build_command("edit.exe", {"f.txt"}, "", true, program, arguments));
    EXPECT_EQ(HVProcess::terminal_script(), program.toStdString());
    EXPECT_EQ((Words{"edit.exe", "f.txt"}), words_of(arguments));
}

// In the first case "ed" appears twice: once from "$cmd" in the terminal line, once as the program
// appended after it. The trailing "$dir" is the caller's argument and is not expanded.
TEST_F(TerminalTest, TerminalLineWordsTakeTheVariables) {
    const CommandCase cases[] = {
        {"\"/Term Dir/t\" /k $cmd", "/Term Dir/t", {"/k", "ed", "ed", "f.txt", "$dir"}},
        {"xterm -T $cmd@$dir -e", "xterm", {"-T", "ed@/w", "-e", "ed", "f.txt", "$dir"}},
        {"run \"$dir\"", "run", {"/w", "ed", "f.txt", "$dir"}},
        // A quote after a backslash does not group.
        {"t \\\"a b\\\"", "t", {"\\\"a", "b\\\"", "ed", "f.txt", "$dir"}},
        // A line that names no terminal falls back to the wrapper.
        {"  \"\"  ", HVProcess::terminal_script().c_str(), {"ed", "f.txt", "$dir"}},
    };
    for (const CommandCase& c : cases) {
        // build_command reads the setting on each call, so every case takes effect at once.
        set_terminal(c.line);
        QString program;
        QStringList arguments;
        EXPECT_EQ(HVErrC_ok, HVProcess::build_command("ed", {"f.txt", "$dir"}, "/w", true, program, arguments));
        EXPECT_EQ(c.program, program.toStdString()) << c.line;
        EXPECT_EQ(c.arguments, words_of(arguments)) << c.line;
    }
}

TEST_F(TerminalTest, ProgramHoldingAVariableNameReachesTheTerminalUnchanged) {
    set_terminal("term $cmd");
    QString program;
    QStringList arguments;
    EXPECT_EQ(HVErrC_ok, HVProcess::build_command("/p/$hvterm", {}, "/w", true, program, arguments));
    // The first copy comes from "$cmd", whose substituted text is not searched again; the second
    // is the appended program, which is never expanded.
    EXPECT_EQ((Words{"/p/$hvterm", "/p/$hvterm"}), words_of(arguments));
}

}  // namespace
