// External commands: running one detached or attached, waiting on it, and announcing its end.
#include "LibProcess/process/hvprocess.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibProcess/process/hvprocessimpl.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <iostream>

// These signals are shared by all processes, and the sender passed along tells a handler which one
// is meant. An attached run emits ended_signal, then completed_signal; a detached one emits
// completed_signal only.
HVSignalObject HVProcess::ended_signal;
HVSignalObject HVProcess::completed_signal;
HVSignalObject HVProcess::destroyed_signal;

namespace {

const int kStartWaitMs = 30000;
// The poll timer ticks ten times a second while an attached command runs.
const int kPollMs = 100;
// How long a command still running when its runner goes may take to end once killed.
const int kKillWaitMs = 5000;

// A step of the end announcement: a thrown detail counts as its status.
template <class Step>
int guarded(Step step) {
    // Only HVErrDetails is turned into a status; other exceptions pass through.
    try {
        return step();
    } catch (const HVErrDetails&) {
        return trace_error(HV_LOCATION);
    }
}

// The detail of a failing status goes to the user; answers the severity.
int shown(int status) { return display_error_status(status, 2); }

// The system environment with the application's folder last on the search path.
QProcessEnvironment command_environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QCoreApplication::applicationDirPath();
    // Being last, the folder is searched only for programs the earlier folders lack. This changes
    // a copy, so the application's own environment stays as it is.
    const QString path = environment.value("PATH");
    // An empty entry would stand for the current folder.
    environment.insert("PATH", path.isEmpty() ? folder : path + ":" + folder);
    return environment;
}

}  // namespace

// end_of_time() marks a run that has not started. The destructor deletes both Qt objects, which
// have no parent.
HVProcessImpl::HVProcessImpl()
    : m_process(new QProcess), m_timer(new QTimer), m_startTime(HVDate::end_of_time()),
      m_lastTime(HVDate::end_of_time()) {
    m_timer->setInterval(kPollMs);
}

HVProcessImpl::~HVProcessImpl() {
    // The timer and the connections go first: killing the command would otherwise raise signals
    // whose handlers call into an HVProcess that is already being destroyed.
    m_timer->stop();
    QObject::disconnect(m_process, nullptr, nullptr, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kKillWaitMs);
    }
    delete m_timer;
    delete m_process;
}

HVProcess::HVProcess() : impl(new HVProcessImpl) {
    // The handlers hold a plain pointer to this object. That works because ~HVProcess deletes
    // impl, and its destructor cuts the connections.
    QObject::connect(impl->m_process, &QProcess::errorOccurred, impl->m_process,
                     [this](QProcess::ProcessError error) { qt_error(error); });
    QObject::connect(impl->m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     impl->m_process, [this](int exitCode, QProcess::ExitStatus) { qt_finished(exitCode); });
    QObject::connect(impl->m_timer, &QTimer::timeout, impl->m_timer, [this] { qt_timeout(); });
    reset();
}

HVProcess::~HVProcess() {
    // Emitted while impl still exists, so a handler can read the results. A command still running
    // is then killed by deleting impl, without ended_signal or completed_signal.
    emit_signal(&destroyed_signal, this);
    delete impl;
}

// Goes back to the state after construction, dropping the command, ids and keywords as well as the
// results. A command that is still running is not stopped, but its end is ignored because the
// status is no longer kRunning.
void HVProcess::reset() {
    impl->m_timer->stop();
    impl->m_fullCommand.clear();
    impl->m_processName.clear();
    impl->m_workDir.clear();
    impl->m_id = -1;
    impl->m_ownerId = -1;
    impl->m_blocking = kAttachedWaiting;
    impl->m_processStatus = kIdle;
    impl->m_dumpOutput = false;
    impl->m_keywords.clear();
    clear_run();
}

// Drops only what a run left behind. The full command, working folder, ids, dump flag and keywords
// stay for the next run.
void HVProcess::clear_run() {
    impl->m_output.clear();
    impl->m_parsedOutput.clear();
    // The keywords themselves stay registered; just the values gathered for them are emptied.
    for (auto& keyword : impl->m_keywords) keyword.second.clear();
    impl->m_startTime = HVDate::end_of_time();
    impl->m_lastTime = HVDate::end_of_time();
    impl->m_progress = 0;
    impl->m_lastProgress = 0;
    impl->m_processName.clear();
    impl->m_returnValue = -1;
    impl->m_errorText.clear();
    impl->m_processError.clear();
    impl->m_prompt.clear();
    impl->m_promptOption.clear();
    impl->m_doPrompt = false;
    impl->m_isPrompting = false;
}

std::ostream& HVProcess::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVProcess", &out, indent);
    dumper.add("impl->m_fullCommand", impl->m_fullCommand);
    dumper.add("impl->m_processName", impl->m_processName);
    dumper.add("impl->m_workDir", impl->m_workDir);
    dumper.add("impl->m_id", dump_text(impl->m_id));
    dumper.add("impl->m_ownerId", dump_text(impl->m_ownerId));
    dumper.add("impl->m_blocking", dump_text(impl->m_blocking));
    dumper.add("impl->m_processStatus", dump_text(impl->m_processStatus));
    dumper.add("impl->m_output", impl->m_output);
    dumper.add("impl->m_parsedOutput", impl->m_parsedOutput);
    dumper.add("impl->m_dumpOutput", dump_text(impl->m_dumpOutput));
    dumper.add("impl->m_startTime", impl->m_startTime.format(""));
    dumper.add("impl->m_lastTime", impl->m_lastTime.format(""));
    dumper.add("impl->m_returnValue", dump_text(impl->m_returnValue));
    dumper.add("impl->m_errorText", impl->m_errorText);
    dumper.add("impl->m_processError", impl->m_processError);
    dumper.add("impl->m_prompt", impl->m_prompt);
    // The options share one name in the dump and are told apart by their index.
    for (std::size_t i = 0; i < impl->m_promptOption.size(); ++i)
        dumper.add("impl->m_promptOption", impl->m_promptOption[i], static_cast<int>(i));
    dumper.add("impl->m_doPrompt", dump_text(impl->m_doPrompt));
    dumper.add("impl->m_isPrompting", dump_text(impl->m_isPrompting));
    return out;
}

// Nothing of a process is stored: both directions succeed without touching the streams.
int HVProcess::serialise(std::istream*, std::ostream*, const std::string&, int) { return HVErrC_ok; }

void HVProcess::register_class() {}

// HVErrC_ok does not mean that the command succeeded. An attached command that is waited for and
// exits with 3 still gives HVErrC_ok here, with status() kFailed and return_value() 3.
int HVProcess::run(const std::string& program, const std::vector<std::string>& arguments, int mode,
                   bool inTerminal) {
    impl->m_processStatus = kIdle;
    impl->m_blocking = mode;
    QString qtProgram;
    QStringList qtArguments;
    if (is_error(build_command(program, arguments, impl->m_workDir, inTerminal, qtProgram, qtArguments)))
        return trace_error(HV_LOCATION);
    // Comes after the command is built, so a failing build leaves the previous output and return
    // value in place, with the status at kIdle.
    clear_run();
    impl->m_process->setProcessEnvironment(command_environment());
    impl->m_process->setWorkingDirectory(QString::fromStdString(impl->m_workDir));
    if (mode == kDetached) {
        if (is_error(start_detached(program, qtProgram, qtArguments))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    start_attached(program, qtProgram, qtArguments);
    // The command may have failed or ended during the start, and then there is nothing to wait
    // for. In other attached modes run() returns at once, and the caller's event loop has to
    // deliver the end.
    if (mode == kAttachedWaiting && impl->m_processStatus == kRunning) wait_until_done();
    return HVErrC_ok;
}

int HVProcess::start_detached(const std::string& program, const QString& qtProgram,
                              const QStringList& arguments) {
    impl->m_process->setProgram(qtProgram);
    impl->m_process->setArguments(arguments);
    // Success means only that the command was launched. It counts as finished with 0 at once,
    // since its real exit code is not followed.
    if (impl->m_process->startDetached()) {
        impl->m_processStatus = kFinished;
        impl->m_returnValue = 0;
    } else {
        impl->m_errorText = "Could not execute " + program;
        impl->m_processStatus = kFailed;
    }
    // A detached command has no end of its own to announce.
    if (is_error(on_end(impl->m_processStatus))) return trace_error(HV_LOCATION);
    // Sent after a failed launch too, unless on_end() answered an error. Exceptions from here
    // reach the caller of run(), unlike in announce_end().
    if (is_error(emit_signal(&completed_signal, this))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVProcess::start_attached(const std::string& program, const QString& qtProgram,
                               const QStringList& arguments) {
    // Must be set before start(): qt_error ignores errors in any other state, so a failure raised
    // during the start would be lost.
    impl->m_processStatus = kRunning;
    impl->m_startTime = HVDate::now();
    impl->m_processName = program;
    if (impl->m_fullCommand.empty()) impl->m_fullCommand = program;
    // Standard error joins standard output in one channel, in the order it arrives.
    impl->m_process->setProcessChannelMode(QProcess::MergedChannels);
    impl->m_process->start(qtProgram, arguments, QIODevice::ReadWrite);
    // A failure to start arrives through qt_error.
    impl->m_process->waitForStarted(kStartWaitMs);
    // The end may have been handled during the wait above. Starting the timer then would leave it
    // ticking, as its stop has already happened.
    if (impl->m_processStatus == kRunning) impl->m_timer->start();
}

// Other events of the application are handled during the wait, so its slots may run inside this
// call. The loop ends when qt_finished or qt_error, called from within it, changes the status.
void HVProcess::wait_until_done() {
    // Blocks in the event loop until something arrives: the poll timer wakes it
    // at least every tick, so the wait takes no processor time of its own.
    while (impl->m_processStatus == kRunning) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QThread::yieldCurrentThread();
}

// Writes no line end and ignores the duration: 42.5 with the text Copying gives [42.5%] Copying.
void HVProcess::show_progress(double percent, const HVDuration&, const std::string& text) {
    std::cout << "[" << percent << "%] " << text;
}

// A hook for derived classes. An error answered here keeps completed_signal from being sent.
int HVProcess::on_end(int) { return HVErrC_ok; }

std::string HVProcess::begin_prompt() { return "Beep"; }

void HVProcess::qt_finished(int exitCode) {
    // After a crash Qt reports the error first and then the finish. qt_error has set kFailed by
    // then, so the end is announced once.
    if (impl->m_processStatus != kRunning) return;
    // One more poll step while the status is still kRunning covers what came in since the last
    // tick.
    qt_timeout();
    impl->m_processStatus = exitCode == 0 ? kFinished : kFailed;
    impl->m_returnValue = exitCode;
    impl->m_timer->stop();
    impl->m_errorText = impl->m_processError;
    if (impl->m_dumpOutput) {
        std::cout << impl->m_parsedOutput;
        // The flag serves one finished run and has to be set again for the next.
        impl->m_dumpOutput = false;
    }
    // Comes last because handlers read the status, return value and error text set above.
    announce_end();
}

void HVProcess::qt_error(int error) {
    if (impl->m_processStatus != kRunning) return;
    qt_timeout();
    impl->m_processStatus = kFailed;
    impl->m_timer->stop();
    // A program named tool that cannot be started gives the text Could not execute tool, the name
    // being added below.
    if (error == QProcess::FailedToStart)
        impl->m_errorText = "Could not execute ";
    else
        impl->m_errorText = impl->m_processError.empty() ? "An error occurred in " : impl->m_processError;
    impl->m_errorText += impl->m_processName;
    // There is no exit code to report, so the value is the same -1 as before a run has ended.
    impl->m_returnValue = -1;
    announce_end();
}

// Runs from Qt's signal handlers, where no caller takes a status, so failures are shown to the
// user. A handler of ended_signal must not delete this object, as on_end() and completed_signal
// still use it.
void HVProcess::announce_end() {
    if (shown(guarded([this] { return emit_signal(&ended_signal, this); })) >= 2) return;
    const int status = guarded([this] { return on_end(impl->m_processStatus); });
    // Stricter than the step before: any error from on_end() stops here, even one shown with a
    // severity below 2.
    if (shown(status) >= 2 || is_error(status)) return;
    shown(guarded([this] { return emit_signal(&completed_signal, this); }));
}

void HVProcess::set_work_dir(const std::string& dir) { impl->m_workDir = dir; }
void HVProcess::set_full_command(const std::string& command) { impl->m_fullCommand = command; }
void HVProcess::set_ids(int id, int ownerId) {
    impl->m_id = id;
    impl->m_ownerId = ownerId;
}
void HVProcess::set_dump_output(bool dump) { impl->m_dumpOutput = dump; }
// A keyword added twice gets two entries, of which keyword_values() reads the first.
void HVProcess::add_keyword(const std::string& keyword) { impl->m_keywords.push_back({keyword, {}}); }

int HVProcess::status() const { return impl->m_processStatus; }
int HVProcess::return_value() const { return impl->m_returnValue; }
// The references handed out here and below point into impl: the next run changes their content,
// and they end with this object.
const std::string& HVProcess::error_text() const { return impl->m_errorText; }
const std::string& HVProcess::output() const { return impl->m_output; }
const std::string& HVProcess::parsed_output() const { return impl->m_parsedOutput; }
const std::string& HVProcess::process_error() const { return impl->m_processError; }
double HVProcess::progress() const { return impl->m_progress; }
const std::string& HVProcess::prompt() const { return impl->m_prompt; }
const std::vector<std::string>& HVProcess::prompt_options() const { return impl->m_promptOption; }
bool HVProcess::is_prompting() const { return impl->m_isPrompting; }

// Answers a copy. An unknown keyword and one without values both give an empty list.
std::vector<std::string> HVProcess::keyword_values(const std::string& keyword) const {
    for (const auto& entry : impl->m_keywords)
        if (entry.first == keyword) return entry.second;
    return {};
}
