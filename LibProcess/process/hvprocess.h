#ifndef HVPROCESS_H
#define HVPROCESS_H

#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsignalobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDuration;
class QString;
class QStringList;
struct HVProcessImpl;

// Runs one external command and follows it to its end: detached (started and
// left), attached returning at once, or attached and waiting while the event loop
// goes on. A command may run inside a terminal (the "Terminal" setting, by default
// the wrapper script beside the executable); the application folder is added to
// its search path. Its merged output is collected and read for a small line
// protocol: "Progress: <percent>", "Error: <text>", and a prompt ("Prompt:",
// "Option:" lines, then "DoPrompt:") answered on the command's input. A dialog
// shows progress and prompts through the virtual hooks.
class HVProcess : public HVObject {
public:
    // Run modes of run().
    enum { kDetached = 0, kAttached = 1, kAttachedWaiting = 2 };
    // States of status().
    enum { kIdle = 0, kRunning = 1, kFinished = 2, kFailed = 3 };

    HVProcess();
    // An attached command still running is ended.
    ~HVProcess() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // The runner has no stored form.
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;

    // Every member back to its default.
    void reset();
    // Starts the program (mode kDetached, kAttachedWaiting, any other value attached
    // returning at once). Success for every command started or failed; the run's
    // result is in status(), return_value() and error_text().
    int run(const std::string& program, const std::vector<std::string>& arguments, int mode, bool inTerminal);
    // Answers the open prompt: the option and a line end go to the command's input.
    void prompt_result(const std::string& option);

    // Hooks of the dialog. Keeps the event loop turning while the command runs.
    virtual void wait_until_done();
    // Writes "[<percent>%] <text>" to the standard output.
    virtual void show_progress(double percent, const HVDuration& elapsed, const std::string& text);
    // The run has ended; a failing status holds back the completed signal.
    virtual int on_end(int status);
    // A prompt opens: prompt() and prompt_options() hold it; prompt_result answers.
    virtual std::string begin_prompt();

    // The first word of the line becomes the program, the others the arguments
    // (appended); with no word the program stays as it is.
    static void split_command_line(const std::string& commandLine, std::string& program,
                                   std::vector<std::string>& arguments);
    // Words at blanks and tabs; single or double quotes group, with no escapes.
    static void split_words(const std::string& text, std::vector<std::string>& words);
    // The program and arguments Qt starts: with a terminal, the terminal line's
    // words (with "$cmd", "$dir" and "$hvterm" substituted in them only), then the
    // program and its arguments unchanged.
    static int build_command(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workDir, bool inTerminal, QString& qtProgram,
                             QStringList& qtArguments);
    // "$cmd", "$dir" and "$hvterm" replaced in one pass (a substituted text is not
    // searched again).
    static void expand_variables(std::string& text, const std::string& program, const std::string& workDir);
    // The terminal wrapper: "hvterm.sh" in the application's folder.
    static const std::string& terminal_script();
    // The line starts with the keyword and ":"; the value is the rest, trimmed.
    static bool match_keyword(const std::string& line, const std::string& keyword, std::string& value);
    // Reads the whole output collected so far again.
    void parse_output();

    void set_work_dir(const std::string& dir);
    void set_full_command(const std::string& command);
    void set_ids(int id, int ownerId);
    void set_dump_output(bool dump);
    // A further protocol keyword whose values are collected.
    void add_keyword(const std::string& keyword);

    int status() const;
    int return_value() const;
    const std::string& error_text() const;
    const std::string& output() const;
    const std::string& parsed_output() const;
    const std::string& process_error() const;
    double progress() const;
    const std::string& prompt() const;
    const std::vector<std::string>& prompt_options() const;
    bool is_prompting() const;
    // Values of an added keyword, empty for another.
    std::vector<std::string> keyword_values(const std::string& keyword) const;

    // The data of each is the runner.
    static HVSignalObject ended_signal;
    static HVSignalObject completed_signal;
    static HVSignalObject destroyed_signal;

    HVProcess(const HVProcess&) = delete;
    HVProcess& operator=(const HVProcess&) = delete;

private:
    friend struct HVProcessImpl;
    int start_detached(const std::string& program, const QString& qtProgram, const QStringList& arguments);
    void start_attached(const std::string& program, const QString& qtProgram, const QStringList& arguments);
    void clear_run();
    void parse_line(const std::string& line);
    // False when the line is no prompt line.
    bool parse_prompt_line(const std::string& line);
    // The poll tick, and the two ends of an attached run (the first to come decides).
    void qt_timeout();
    void qt_finished(int exitCode);
    void qt_error(int error);
    void announce_end();

    HVProcessImpl* impl;
};

#endif
