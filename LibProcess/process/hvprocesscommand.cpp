// External commands: the command line split into words, wrapped in the
// terminal, variables expanded.
#include "LibProcess/process/hvprocess.h"

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/whitespace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const char kTerminalKey[] = "Terminal";
const char kDefaultTerminal[] = "$hvterm";

void keep_word(std::string& word, std::vector<std::string>& words) {
    tidy_whitespace(word, true, true, true, true);
    if (!word.empty()) words.push_back(word);
    word.clear();
}

// The terminal line's words: blanks part them outside double quotes; a double
// quote after a backslash is kept as it is, with the backslash.
std::vector<std::string> terminal_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    char previous = ' ';
    for (char c : line) {
        if (c == '"' && previous != '\\') {
            quoted = !quoted;
            keep_word(word, words);
        } else if (c == ' ' && !quoted) {
            keep_word(word, words);
        } else {
            word += c;
        }
        previous = c;
    }
    keep_word(word, words);
    return words;
}

std::vector<std::string> terminal_line_words() {
    std::vector<std::string> words = terminal_words(HVParam::instance()->system_value(kTerminalKey, ""));
    // A line of blanks or quotes alone names no terminal: the wrapper serves.
    if (words.empty()) words = terminal_words(kDefaultTerminal);
    return words;
}

}  // namespace

void HVProcess::split_command_line(const std::string& commandLine, std::string& program,
                                   std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    split_words(commandLine, words);
    if (words.empty()) return;
    program = words.front();
    arguments.insert(arguments.end(), words.begin() + 1, words.end());
}

void HVProcess::split_words(const std::string& text, std::vector<std::string>& words) {
    std::string word;
    char quote = ' ';
    for (char c : text) {
        if (quote != ' ') {
            if (c == quote)
                quote = ' ';
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
}

int HVProcess::build_command(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workDir, bool inTerminal, QString& qtProgram,
                             QStringList& qtArguments) {
    qtArguments.clear();
    if (!inTerminal) {
        qtProgram = QString::fromStdString(program);
    } else {
        // Only the terminal line's own words take the variables: the program and
        // its arguments reach the terminal unchanged, whatever they hold.
        std::vector<std::string> words = terminal_line_words();
        for (std::string& word : words) expand_variables(word, program, workDir);
        qtProgram = QString::fromStdString(words.front());
        for (std::size_t i = 1; i < words.size(); ++i) qtArguments << QString::fromStdString(words[i]);
        qtArguments << QString::fromStdString(program);
    }
    for (const std::string& argument : arguments) qtArguments << QString::fromStdString(argument);
    return HVErrC_ok;
}

void HVProcess::expand_variables(std::string& text, const std::string& program, const std::string& workDir) {
    const std::pair<const char*, const std::string*> variables[] = {
        {"$cmd", &program}, {"$dir", &workDir}, {"$hvterm", &terminal_script()}};
    std::string expanded;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& variable : variables) {
            const std::string name = variable.first;
            if (text.compare(i, name.size(), name) != 0) continue;
            expanded += *variable.second;
            i += name.size();
            replaced = true;
            break;
        }
        if (!replaced) expanded += text[i++];
    }
    text.swap(expanded);
}

// The wrapper stands beside the program in a build folder; an installed
// program finds it under its prefix's share folder, named after the program.
const std::string& HVProcess::terminal_script() {
    static const std::string script = [] {
        const QString folder = QCoreApplication::applicationDirPath();
        const QString beside = folder + "/hvterm.sh";
        const QString installed = QDir::cleanPath(folder + "/../share/" +
                                                  QCoreApplication::applicationName().toLower() + "/hvterm.sh");
        return (!QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside).toStdString();
    }();
    return script;
}
