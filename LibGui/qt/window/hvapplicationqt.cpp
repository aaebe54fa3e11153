// The windowed program's application object: the start in the event loop, the program's
// URLs, the registry of main windows and the status strips.
#include "LibGui/qt/window/hvapplicationqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamsettingstore.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvtagvalue.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/window/hverrhandlerwords.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace {
const int kLongestUrl = 2048;
}  // namespace

HVApplicationQt::HVApplicationQt(int argc, char** argv, HVQtApp* qtApp, const std::string& application,
                                 const std::string& title, const std::string& extension,
                                 const std::string& release, const std::string& tag, const std::string& date,
                                 const std::string& description, const std::string& company,
                                 const std::string& domain, const std::string& copyright,
                                 const std::string& authors, const std::string& logo, const std::string& email,
                                 const std::string& web, const std::string& website)
    : QObject(nullptr),
      HVApplication(argc, argv, application, title, extension, release, tag, date, description, company, domain,
                    copyright, authors, logo, email, web, website),
      m_qtApp(qtApp),
      m_windows(false),
      m_exitStatus(HVErrC_ok),
      m_replacingStatus(false),
      m_wordsHandler(nullptr) {
    register_hv_meta_types();
    if (m_qtApp) m_qtApp->set_application(this);
}

HVApplicationQt::~HVApplicationQt() {
    // The food table's loader thread must end while the Qt application object
    // still stands; the program's windows, its only users, are gone by now.
    HVNuttab::release_instance();
    remove_words_handler();
    if (m_qtApp && m_qtApp->application_qt() == this) m_qtApp->set_application(nullptr);
}

std::ostream& HVApplicationQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVApplicationQt", &out, indent);
    d.write_line("Base Class");
    return HVApplication::dump(out, indent + 1);
}

// The log and the dialogs say a warning in words: its handler goes in after
// the base's, so that it is asked before the log writes the detail.
int HVApplicationQt::init_errors() {
    int status = HVErrC_ok;
    remove_words_handler();
    try {
        status = HVApplication::init_errors();
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    m_wordsHandler = new HVErrHandlerWords();
    HVError::instance()->add_handler(m_wordsHandler);
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

void HVApplicationQt::remove_words_handler() {
    if (m_wordsHandler != nullptr && HVError::existing_instance()) HVError::instance()->remove_handler(m_wordsHandler);
    m_wordsHandler = nullptr;
}

bool HVApplicationQt::exists() { return dynamic_cast<HVApplicationQt*>(HVApplication::instance()) != nullptr; }

HVApplicationQt* HVApplicationQt::instance() {
    auto* applicationQt = dynamic_cast<HVApplicationQt*>(HVApplication::instance());
    if (!applicationQt) report_error(HVErrC_NullSingleton, HV_LOCATION, "Missing HVApplicationQt");
    return applicationQt;
}

int HVApplicationQt::run() {
    // Queued, so that the start runs inside the event loop, as soon as it runs.
    QMetaObject::invokeMethod(this, &HVApplicationQt::app_started, Qt::QueuedConnection);
    try {
        QApplication::exec();
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    if (!is_error(m_exitStatus)) return HVErrC_ok;
    trace_error(HV_LOCATION);
    return m_exitStatus;
}

void HVApplicationQt::exit_with_status(int status) {
    m_exitStatus = status < 0 ? HVErrC_ok : status;
    QCoreApplication::exit(status_severity(m_exitStatus));
}

// A step of the start-up (parameters, the program's own start): a failure is
// traced and a thrown detail becomes the status.
int HVApplicationQt::run_guarded(int (HVApplication::*step)(), const std::string& location) {
    int status = HVErrC_ok;
    try {
        status = (this->*step)();
        if (is_error(status)) trace_error(location);
    } catch (const HVErrDetails&) {
        status = trace_error(location);
    }
    return status;
}

void HVApplicationQt::app_started() {
    init_errors();
    const int status = run_guarded(&HVApplication::init_params, HV_LOCATION);
    if (is_error(status)) {
        // The error dialog is modal: the program ends once it has closed.
        display_error_status(status, 2);
        exit_with_status(status);
        return;
    }
    if (status == HVErrC_okShutdown) {
        exit_with_status(HVErrC_ok);
        return;
    }
    HVLocale::set_setting_store(HVParamSettingStore::shared());
    HVLocale::instance()->load_settings();
    display_error_status(run_guarded(&HVApplication::start, HV_LOCATION), 2);
}

int HVApplicationQt::set_url_handler(const std::string& scheme) {
    QDesktopServices::setUrlHandler(QString::fromStdString(scheme), this, "url_scheme");
    return HVErrC_ok;
}

// Before the first window's database is loaded the newest URL waits.
bool HVApplicationQt::url_can_wait(const QString& text) {
    HVDBManagerQt* first = window(0);
    HVDatabase* database = first ? first->database() : nullptr;
    if (database && database->is_loaded()) return false;
    m_pendingUrl = text.toStdString();
    return true;
}

void HVApplicationQt::url_scheme(QUrl url) {
    const QByteArray encoded = url.toEncoded();
    // Outside text of no sensible length is not acted on.
    if (encoded.size() > kLongestUrl) return;
    if (url_can_wait(url.toString())) return;
    const std::string text = QUrl::fromPercentEncoding(encoded).toStdString();
    const std::string::size_type marker = text.find("://");
    if (marker == std::string::npos) return;
    const std::string::size_type start = marker + 3;
    std::string::size_type separator = text.find('/', start);
    if (separator == std::string::npos) separator = text.find('?', start);
    if (separator == std::string::npos) return;
    HVTagValue query;
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::PrettyDecoded))
        query.set(item.first.toStdString(), item.second.toStdString());
    const int status = window(0)->handle_url(text.substr(start, separator - start), text.substr(separator + 1), query);
    if (is_error(status)) display_error_status(trace_error(HV_LOCATION), 2);
}

int HVApplicationQt::replay_pending_url() {
    if (m_pendingUrl.empty()) return HVErrC_ok;
    const QUrl url(QString::fromStdString(m_pendingUrl), QUrl::TolerantMode);
    m_pendingUrl.clear();
    url_scheme(url);
    return HVErrC_ok;
}

// A text that begins with the program's scheme came from a link: it is a URL
// or refused, never taken for the name of a database.
int HVApplicationQt::take_url_argument(std::string& fileArgument) {
    if (find_ignore_case(application_name() + ":", fileArgument) != 0) return HVErrC_ok;
    const std::string argument = std::move(fileArgument);
    fileArgument.clear();
    if (find_ignore_case(application_name() + "://", argument) == 0) {
        m_pendingUrl = argument;
        return HVErrC_ok;
    }
    const QString scheme = QString::fromStdString(application_name()).toLower() + "://";
    return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                             "\"%s\" is not a link this program can open: its links begin with \"%s\".",
                             argument.c_str(), scheme.toStdString().c_str());
}

int HVApplicationQt::register_window(HVDBManagerQt* window) {
    const int before = m_windows.size();
    m_windows.add(window);
    return m_windows.size() > before ? HVErrC_ok : trace_error(HV_LOCATION);
}

int HVApplicationQt::unregister_window(HVDBManagerQt* window) { return m_windows.remove(window); }

HVDBManagerQt* HVApplicationQt::window(int index) const {
    return index >= 0 && index < m_windows.size() ? m_windows.at(index) : nullptr;
}

HVDBManagerQt* HVApplicationQt::find_window(HVDatabase* database) const {
    for (int i = 0; i < m_windows.size(); ++i)
        if (m_windows.at(i)->database() == database) return m_windows.at(i);
    return nullptr;
}

// The base replaces a message by clearing it first; the windows refresh once,
// for the new message, so that its strip is not closed and made again.
void HVApplicationQt::set_status(const std::string& text, double percentage, bool foreground, int delayMicroseconds) {
    m_replacingStatus = true;
    HVApplication::set_status(text, percentage, foreground, delayMicroseconds);
    m_replacingStatus = false;
    refresh_status_strips();
}

void HVApplicationQt::clear_status(const std::string& text, bool foreground) {
    HVApplication::clear_status(text, foreground);
    if (!m_replacingStatus) refresh_status_strips();
}

void HVApplicationQt::refresh_status_strips() {
    for (int i = 0; i < m_windows.size(); ++i) m_windows.at(i)->update_status_strip();
}
