// The application object: its identity, folders, recent files and last session,
// status messages and the start-up sequence.
#include "LibCore/application/hvapplication.h"

#include "LibCore/application/hvcoredumps.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrhandlerlogfile.h"
#include "LibCore/error/hverrhandlerstream.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamsettingstore.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/md5hex.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

// The program's path as started: a name without a folder was found through the
// search path, so the running program's own file stands for it (the manual and
// other files beside the program are found from there, not from the working folder).
std::string started_as(const char* argv0) {
    const std::string given = argv0 ? argv0 : "";
    // A path with a slash, such as "./bin/tool", is kept as given; only a bare "tool" is looked
    // up.
    if (given.empty() || given.find('/') != std::string::npos) return given;
    // On Linux this link leads to the running program's file. An empty result means it could not
    // be resolved, and the name as given is then the best answer left.
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return own.isEmpty() ? given : own.toStdString();
}

HVApplication* g_registered = nullptr;

std::string platform_host_name() { return QSysInfo::machineHostName().toStdString(); }
HVApplication::HostNameSource g_hostNameSource = platform_host_name;

const int kUserErrorSeverity = 1;
// Read, write and enter for the owner, nothing for group and others.
const mode_t kUserOnlyFolder = 0700;
// Limits only the stored text: the list in memory may be longer.
const int kStoredRecentFiles = 10;
const char* const kLastFile = "LastFile";
const char* const kLastSession = "LastSession";
const char* const kNumLastFiles = "NumLastFiles";
const char* const kHostname = "Hostname";
// For debugging, "1": a crash may write a core file, tokens and all.
const char* const kAllowCoreDumps = "AllowCoreDumps";
const char* const kRecentKeyPrefix = "RecentBookmark";

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

std::string system_value(const char* key) { return HVParam::instance()->system_value(key, ""); }

void store_system_value(const char* key, const std::string& value) {
    HVParam::instance()->set_system_value(key, value);
}

// Each path followed by ";", as the list settings are stored.
std::string joined_paths(const std::vector<std::string>& paths, int count) {
    std::string text;
    for (int i = 0; i < count && i < static_cast<int>(paths.size()); ++i) text += paths[i] + ";";
    return text;
}

std::vector<std::string> stored_list(const char* key) {
    std::string text = system_value(key);
    tidy_whitespace(text, true, true, true, true);
    return split_text(text, ';');
}

// The digest gives every path a key of the same length, free of slashes. add_recent_file()
// registers under this key and load_recent_files() unregisters under it, so a change here would
// leave earlier registrations unfound.
std::string recent_key(const std::string& path) { return kRecentKeyPrefix + md5_hex(path); }

std::string entry_dump_text(const HVAppStatusEntry& entry) {
    std::ostringstream text;
    entry.dump(text, 0);
    return text.str();
}

// No window exists yet during the start-up: the user message of a failure
// goes to the standard output, as a line of its own.
int show_start_up_failure(int status) {
    // Without a detail there is no message to show, and the status goes back unchanged.
    if (!HVError::instance()->has_detail()) return status;
    const std::string& message = current_user_message();
    std::cout << message;
    if (message.empty() || message.back() != '\n') std::cout << '\n';
    std::cout << std::flush;
    return current_error_status();
}
// The settings are stored in the configuration folder. When it cannot be
// made, the user is told which folder and why.
int make_config_folder() {
    const std::string folder = HVApplication::config_dir();
    if (HVIosSeam::current().make_folders(folder, kUserOnlyFolder)) return HVErrC_ok;
    // Saved at once, since the calls that build the message may change errno.
    const int error = errno;
    return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the configuration folder %s (%s)",
                             folder.c_str(), std::strerror(error));
}
}  // namespace

// Used by instance() when no program object exists yet. The count of 0 keeps the main constructor
// from touching the null argument array.
HVApplication::HVApplication()
    : HVApplication(0, nullptr, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "") {}

HVApplication::HVApplication(int argc, char** argv, const std::string& application, const std::string& title,
                             const std::string& extension, const std::string& release, const std::string& tag,
                             const std::string& date, const std::string& description,
                             const std::string& company, const std::string& domain,
                             const std::string& copyright, const std::string& authors, const std::string& logo,
                             const std::string& email, const std::string& web, const std::string& website)
    : m_madeErrorManager(false), m_madeParamStore(false), m_logHandler(nullptr), m_streamHandler(nullptr) {
    // Comes first because it gives the counters, lists and start time their values; anything set
    // before it would be wiped.
    clear();
    m_argc = argc;
    m_argv = argv;
    if (argc > 0) m_executable = started_as(argv[0]);
    m_application = application;
    m_title = title;
    m_extension = extension;
    m_release = release;
    m_tag = tag;
    m_date = date;
    m_description = description;
    m_company = company;
    m_domain = domain;
    m_copyright = copyright;
    m_authors = authors;
    m_logo = logo;
    m_email = email;
    m_web = web;
    m_website = website;
    // The first object made stays the registered one; a later one does not take its place.
    if (!g_registered) g_registered = this;
    register_with_qt();
}

// The order matters: the locale lets go of the settings before the parameter store behind them is
// released, and the handlers are removed while the error manager still exists. Only managers this
// object made are released, and an object that is not the registered one leaves the shared ones
// alone.
HVApplication::~HVApplication() {
    if (g_registered != this) return;
    if (HVLocale::setting_store() == HVParamSettingStore::shared()) HVLocale::set_setting_store(nullptr);
    if (m_madeParamStore) HVParam::release_instance();
    remove_error_handlers();
    if (m_madeErrorManager) HVError::release_instance();
    g_registered = nullptr;
}

HVApplication* HVApplication::instance() {
    // The new object's pointer is not lost: its constructor finds nothing registered and puts
    // itself into g_registered.
    if (!g_registered) new HVApplication();
    return g_registered;
}

// Leaves the error handlers and the two "made" flags alone: the destructor needs them to know what
// to take down.
void HVApplication::clear() {
    m_argc = 0;
    m_argv = nullptr;
    for (std::string* text : {&m_executable, &m_application, &m_title, &m_extension, &m_release, &m_tag, &m_date,
                              &m_description, &m_company, &m_domain, &m_copyright, &m_authors, &m_attribution,
                              &m_logo, &m_email, &m_web, &m_website}) {
        text->clear();
    }
    m_recentFile.clear();
    m_session.clear();
    m_recentWindows = 0;
    m_foreground.clear();
    m_background.clear();
    m_startTime = HVDate::now();
}

void HVApplication::register_with_qt() const {
    QCoreApplication::setApplicationName(qt_text(m_application));
    QCoreApplication::setApplicationVersion(qt_text(m_release));
    QCoreApplication::setOrganizationName(qt_text(m_company));
    QCoreApplication::setOrganizationDomain(qt_text(m_domain));
}

std::string HVApplication::version_name() const { return m_application + "-" + m_release; }

const std::string& HVApplication::store_link() const {
    // Static because the caller receives a reference, which must outlive the call.
    static const std::string none;
    return none;
}

std::string HVApplication::executable_dir() const { return clean_path(directory_part(m_executable), true); }

// The manual stands beside the executable in a build folder; an installed
// program finds it under its prefix's share folder, named after the program.
std::string HVApplication::help_dir() const {
    // For /usr/bin/tool with the application name "Tool", the first try is /usr/bin/Doc/ and the
    // second /usr/bin/../share/tool/Doc. When neither exists the first is returned, so a caller
    // may get a folder that is not there.
    const std::string beside = executable_dir() + "/Doc/";
    if (directory_exists(beside)) return beside;
    const std::string installed =
        clean_path(executable_dir() + "/../share/" + qt_text(m_application).toLower().toStdString() + "/Doc", true) + "/";
    return directory_exists(installed) ? installed : beside;
}

// The leading :: picks the free function; without it the name would find this member, which takes
// no argument.
std::string HVApplication::error_log_path() const { return ::error_log_path(m_application); }

// The base program has no options of its own. An override is called by init_params() before the
// parse, so what it declares is known when the arguments are read.
int HVApplication::declare_options(HVParam& /*store*/, HVParamCmdLine& /*cmdLine*/, HVParamFile& /*cfgFile*/) {
    return HVErrC_ok;
}

int HVApplication::start() { return HVErrC_ok; }

// A step of the start-up: a thrown detail becomes the status, and a failure
// gets this location.
int HVApplication::run_setup_step(int (HVApplication::*step)(), const std::string& location) {
    int status = HVErrC_ok;
    try {
        status = (this->*step)();
        // Only failures get the location. Other answers, such as the shutdown after a served help
        // option, pass through unchanged for run() to judge.
        if (is_error(status)) status = trace_failure(status, location);
    } catch (const HVErrDetails&) {
        status = trace_error(location);
    }
    return is_error(status) ? show_start_up_failure(status) : status;
}

// Errors are set up first so that the parameter step can report through them, and the locale
// settings are read only once the parameter store exists. A failure at any step ends the run with
// its status, before start() is reached.
int HVApplication::run() {
    int status = run_setup_step(&HVApplication::init_errors, HV_LOCATION);
    if (is_error(status)) return status;
    status = run_setup_step(&HVApplication::init_params, HV_LOCATION);
    if (is_error(status)) return status;
    // An informational option has been served: that is a success for the caller, so it gets the
    // plain ok, and neither the locale nor start() is touched.
    if (status == HVErrC_okShutdown) return HVErrC_ok;
    HVLocale::set_setting_store(HVParamSettingStore::shared());
    HVLocale::instance()->load_settings();
    try {
        status = start();
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVApplication::init_errors() {
    // A manager installed beforehand is used as it is. The flag then stays false, so the
    // destructor does not release what it did not make.
    if (!HVError::existing_instance()) {
        m_madeErrorManager = HVError::install_instance(new HVError(m_application, m_tag, m_company));
    }
    install_error_handlers();
    HVError::instance()->set_stream(nullptr, kUserErrorSeverity);
    return HVErrC_ok;
}

// Handlers run newest first: the stream handler is asked before the log.
void HVApplication::install_error_handlers() {
    // Makes a repeated call replace the two handlers instead of adding them a second time.
    remove_error_handlers();
    m_logHandler = new HVErrHandlerLogfile(error_log_path(), true, true, true, true);
    HVError::instance()->add_handler(m_logHandler);
    m_streamHandler = new HVErrHandlerStream(&std::cerr, false, true, true, true);
    HVError::instance()->add_handler(m_streamHandler);
}

// The handlers write to this program's log and stream: they end with it.
void HVApplication::remove_error_handlers() {
    // Asks for an existing manager first, so that taking the handlers down does not go on to use
    // one that was never set up or is already gone.
    if (!HVError::existing_instance()) return;
    if (m_streamHandler) HVError::instance()->remove_handler(m_streamHandler);
    if (m_logHandler) HVError::instance()->remove_handler(m_logHandler);
    // Cleared so that a second call finds nothing left to remove.
    m_streamHandler = nullptr;
    m_logHandler = nullptr;
}

// The configuration folder is made only once the informational options are
// served: help and version work even where it cannot be made.
int HVApplication::init_params() {
    // Before anything the program may hold a token in; allowed again once the
    // settings say so.
    if (is_error(HVCoreDumps::forbid())) trace_error(HV_LOCATION);
    HVParam* store = new HVParam(m_argc, m_argv, m_application, m_release, m_description, m_company, m_authors,
                                 m_date, version_name(), m_tag);
    // Has to be in place before the settings are read further down, because system_value() goes
    // through the shared instance. The flag makes the destructor release it.
    HVParam::replace_instance(store);
    m_madeParamStore = true;
    HVParamCmdLine cmdLine;
    cmdLine.add_help_modes();
    cmdLine.add_version_modes();
    HVParamFile cfgFile(store->user_config_path(), true);
    // Both objects are filled before they are handed to the store, so that the parse knows the
    // program's own options next to the help and version ones.
    int status = declare_options(*store, cmdLine, cfgFile);
    if (is_error(status)) return trace_failure(status, HV_LOCATION);
    store->set_cmd_line(cmdLine);
    store->add_config_file(cfgFile);
    status = store->parse(&std::cout);
    if (is_error(status)) return trace_failure(status, HV_LOCATION);
    if (status == HVErrC_okShutdown) return status;
    if (is_error(make_config_folder())) return trace_error(HV_LOCATION);
    // Read after the parse, when the settings are available. An absent setting counts as false and
    // leaves core files forbidden; a failure to allow them is only traced.
    if (text_to_bool(system_value(kAllowCoreDumps), false) && is_error(HVCoreDumps::allow())) trace_error(HV_LOCATION);
    return status;
}

// A stored name wins over the machine's present one, so the answer stays the same from run to run
// even if the machine is renamed.
std::string HVApplication::host_name() {
    std::string value = system_value(kHostname);
    if (!value.empty()) return value;
    value = g_hostNameSource();
    // An empty name or "localhost" does not tell machines apart, so one is made from the time of
    // day: at 01:00:05, second 3605, it is "host3605".
    if (value.empty() || value == "localhost") {
        std::string seconds;
        value = "host" + int_to_text(seconds, HVDate::now().second_of_day(), "");
    }
    // Also fixes a made-up name: unstored, it would differ at the next call.
    store_system_value(kHostname, value);
    return value;
}

// Returns the source in use before, so a caller can put it back; null restores the platform's own.
HVApplication::HostNameSource HVApplication::set_host_name_source(HostNameSource source) {
    const HostNameSource former = g_hostNameSource;
    g_hostNameSource = source ? source : platform_host_name;
    return former;
}

int HVApplication::add_recent_file(const std::string& path, int position) {
    // A path already in front needs no insertion and no saving, but it is still registered with
    // the platform below.
    if (m_recentFile.empty() || m_recentFile.front() != path) {
        const int size = static_cast<int>(m_recentFile.size());
        // Anything outside 0 to size means the front. With three entries, 3 appends, while 4 and
        // -1 insert at 0.
        const int at = position >= 0 && position <= size ? position : 0;
        // May leave the path in the list twice until save_recent_files() keeps the first of the
        // two: adding c in front of a, b, c gives c, a, b, c and then c, a, b. Inserted behind its
        // older place, the path stays where it was.
        m_recentFile.insert(m_recentFile.begin() + at, path);
        if (is_error(save_recent_files())) return trace_error(HV_LOCATION);
    }
    if (is_error(platform_file_register(recent_key(path), path))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Keeps the first occurrence of each path in its order. The whole cleaned list stays in memory,
// while the setting gets the first ten.
int HVApplication::save_recent_files() {
    std::vector<std::string> unique;
    for (const std::string& path : m_recentFile) {
        bool seen = false;
        for (const std::string& kept : unique) seen = seen || kept == path;
        if (!seen) unique.push_back(path);
    }
    m_recentFile = unique;
    store_system_value(kLastFile, joined_paths(m_recentFile, kStoredRecentFiles));
    return HVErrC_ok;
}

int HVApplication::load_recent_files() {
    m_session = stored_list(kLastSession);
    m_recentFile = stored_list(kLastFile);
    m_recentWindows = text_to_int(system_value(kNumLastFiles), 0);
    // The files of the last session are taken when there are any, otherwise the recent ones, the
    // same preference as in last_file(). The answers of the platform are not looked at, so one
    // failure does not stop the loop.
    for (const std::string& path : m_session.empty() ? m_recentFile : m_session) {
        platform_file_unregister(recent_key(path));
    }
    return HVErrC_ok;
}

// The first count recent files become the session. For a, b, c and a count of 2, the settings hold
// "a;b;" and the number 2. Without remember the earlier session stays, but the number is stored
// all the same.
void HVApplication::save_session(int count, bool remember) {
    if (remember) {
        const std::string stored = joined_paths(m_recentFile, count);
        store_system_value(kLastSession, stored);
        // Split from the stored text rather than copied from the list, so memory holds just the
        // files that were written.
        m_session = split_text(stored, ';');
    }
    std::string number;
    store_system_value(kNumLastFiles, int_to_text(number, count, ""));
}

void HVApplication::clear_last_session() {
    store_system_value(kLastSession, "");
    m_session.clear();
}

std::string HVApplication::last_file() const {
    if (!m_session.empty()) return m_session.front();
    if (!m_recentFile.empty()) return m_recentFile.front();
    return std::string();
}

HVPtrArray<HVAppStatusEntry>& HVApplication::status_stack(bool foreground) {
    return foreground ? m_foreground : m_background;
}

void HVApplication::set_status(const std::string& text, double percentage, bool foreground, int delayMicroseconds) {
    // Keeps a text at most once per stack. Setting it again moves it to the end, which makes it
    // the newest, the one foreground_status_text() shows.
    clear_status(text, foreground);
    status_stack(foreground).add(new HVAppStatusEntry(text, percentage, delayMicroseconds));
}

void HVApplication::clear_status(const std::string& text, bool foreground) {
    HVPtrArray<HVAppStatusEntry>& stack = status_stack(foreground);
    // Backwards, because each removal shifts the entries behind it.
    for (int i = stack.size() - 1; i >= 0; --i) {
        if (stack.at(i)->status() == text) stack.remove_at(i);
    }
}

// Once any message is due, the newest one is shown.
std::string HVApplication::foreground_status_text() const {
    if (m_foreground.size() == 0) return std::string();
    const HVDate now = HVDate::now_precise();
    // The search for the earliest due time starts one second ahead, so that with nothing due the
    // limit stays after now and the answer is empty. At 10.0, messages due at 9.8 and 10.4 give
    // the limit 9.8, and the newer one is shown although its own time has not come; due at 10.2
    // and 10.4, neither is.
    HVDate limit = now + HVDuration::from_seconds(1);
    for (int i = 0; i < m_foreground.size(); ++i) {
        if (m_foreground.at(i)->show_after() < limit) limit = m_foreground.at(i)->show_after();
    }
    if (limit > now) return std::string();
    return m_foreground.at(m_foreground.size() - 1)->status();
}

std::ostream& HVApplication::dump(std::ostream& out, int indent) const {
    HVDump d("HVApplication", &out, indent);
    d.add("m_argc", dump_text(m_argc));
    // Holds pointers to the members, so the table copies no member text; a new text member needs
    // its own line here to appear in the dump.
    const std::pair<const char*, const std::string*> about[] = {
        {"m_executable", &m_executable}, {"m_application", &m_application}, {"m_title", &m_title},
        {"m_extension", &m_extension},   {"m_release", &m_release},         {"m_tag", &m_tag},
        {"m_date", &m_date},             {"m_description", &m_description}, {"m_company", &m_company},
        {"m_domain", &m_domain},         {"m_copyright", &m_copyright},     {"m_authors", &m_authors},
        {"m_logo", &m_logo},             {"m_email", &m_email},             {"m_web", &m_web},
        {"m_website", &m_website},       {"m_attribution", &m_attribution}};
    for (const auto& entry : about) d.add(entry.first, *entry.second);
    for (size_t i = 0; i < m_recentFile.size(); ++i) d.add("m_recentFile", m_recentFile[i], static_cast<int>(i));
    for (size_t i = 0; i < m_session.size(); ++i) d.add("m_session", m_session[i], static_cast<int>(i));
    d.add("m_recentWindows", dump_text(m_recentWindows));
    for (int i = 0; i < m_foreground.size(); ++i) d.add("m_foreground", entry_dump_text(*m_foreground.at(i)), i);
    for (int i = 0; i < m_background.size(); ++i) d.add("m_background", entry_dump_text(*m_background.at(i)), i);
    return out;
}

namespace {
// The leading number of a piece, as atoi reads it; a number too large for an
// int is held at the int's limits instead of overflowing.
long long version_piece(const std::string& piece) {
    // Text after the digits is ignored, so "12b" gives 12, and a piece without a leading number
    // gives 0. strtoll stops at the limits of its own type, and the next line narrows the value to
    // those of an int.
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}
}  // namespace

// Two pieces count, the first in thousands: "2.5.1" gives 2005, "3" gives 3000, and a text without
// pieces gives 0.
int version_number(const std::string& release) {
    const std::vector<std::string> pieces = split_text(release, '.');
    if (pieces.empty()) return 0;
    // Wide arithmetic, since a large first piece times 1000 exceeds an int: "3000000.1" comes to
    // 3000000001 and is held at 2147483647 at the end.
    long long number = version_piece(pieces[0]) * 1000;
    if (pieces.size() > 1) number += version_piece(pieces[1]);
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, number)));
}
