// The "Database Load" dialog's opening, its pages and how it ends: a new database, a shared
// one, or Cancel.
#include "LibGui/qt/dialog/hvtavrenloadqt.h"

#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// One value for the whole program: set_poll_interval_ms changes it for every wizard, not for a
// single one.
int s_pollIntervalMs = 1000;

// Each function looks up its service when it is called, so building the set touches none of the
// services.
HVTavrenLoadQt::Places program_places() {
    HVTavrenLoadQt::Places places;
    places.has_access_token = [] { return HVGoogleService::instance()->has_access_token(); };
    places.sign_in = [](bool on) { return HVGoogleService::instance()->sign_in(on); };
    places.start = [] { return HVGoogleService::instance()->start(); };
    places.drive_service = []() -> HVCloudService* { return HVGCloudService::instance(); };
    places.share_service = []() -> HVCloudService* { return HVLocalService::instance(); };
    return places;
}

}  // namespace

// The manager is only pointed to, not owned. The filter is a wildcard: an extension of ".abc"
// would give "*.abc".
HVTavrenLoadQt::HVTavrenLoadQt(HVDBManagerQt* manager, const std::string& name, int mode, QWidget* parent)
    : HVDialogQt(parent),
      m_manager(manager),
      m_mode(mode),
      m_filter("*" + HVApplication::instance()->extension()),
      m_fileName(),
      m_name(name),
      m_service(nullptr),
      m_stopWait(false),
      m_pollStep(nullptr) {
    // A single-shot timer fires once for each start, so a wait goes on only as long as it is
    // started again.
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &HVTavrenLoadQt::poll_due);
    // Must precede connect_signals, which needs the buttons and the list created here.
    setup_ui();
    connect_signals(false);
}

HVTavrenLoadQt::~HVTavrenLoadQt() = default;

// Only mode 0 can end without showing the wizard: when there are recent files, or when the default
// file exists and is added to them. Any other mode opens it regardless. The HVErrC_ok returned
// therefore doesn't tell whether the wizard was shown.
int HVTavrenLoadQt::open(HVDBManagerQt* manager, const std::string& name, int mode, QWidget* parent) {
    try {
        HVApplication* app = HVApplication::instance();
        if (!app->recent_files().empty() && mode == 0) return HVErrC_ok;
        // A null manager is allowed: the path stays empty, the check below fails and the wizard
        // opens.
        const std::string path = manager != nullptr ? manager->default_file() : std::string();
        if (mode == 0 && !path.empty() && file_exists(path)) {
            const int status = app->add_recent_file(path, 0);
            return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
        }
        auto* wizard = new HVTavrenLoadQt(manager, name, mode, parent);
        wizard->set_restore_geometry(false);
        if (is_error(run_dialog(wizard))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        // Notes this place and lets the same exception go on. Exceptions of other types pass
        // through without the note.
        trace_error(HV_LOCATION);
        throw;
    }
}

// Qt calls a slot once per connection, so a second pass over the same buttons doubles every click
// unless the earlier connections are gone.
void HVTavrenLoadQt::connect_signals(bool again) {
    if (again) initialise_dialog();
    connect(m_initNewButton, &QPushButton::clicked, this, &HVTavrenLoadQt::new_pressed);
    connect(m_initCloudButton, &QPushButton::clicked, this, &HVTavrenLoadQt::go_cloud1);
    connect(m_cloudNextButton1, &QPushButton::clicked, this, &HVTavrenLoadQt::go_cloud2);
    connect(m_cloudBackButton1, &QPushButton::clicked, this, &HVTavrenLoadQt::go_initial);
    connect(m_cloudBackButton2, &QPushButton::clicked, this, &HVTavrenLoadQt::go_cloud1);
    for (QPushButton* back : {m_cloudBackButton3, m_cloudBackButton4, m_fileListBack}) {
        connect(back, &QPushButton::clicked, this, &HVTavrenLoadQt::wait_back);
    }
    connect(m_cloudShareButton, &QPushButton::clicked, this, &HVTavrenLoadQt::cloud_share);
    connect(m_googleButton, &QPushButton::clicked, this, &HVTavrenLoadQt::google_drive);
    // Leads a rejected dialog through finish as well, so that the poll timer is stopped there too.
    connect(this, &HVDialogQt::reject_dialog, this, &HVTavrenLoadQt::cancelled);
    connect(m_fileList, &HVTreeWidgetQt::idSelected, this, &HVTavrenLoadQt::file_selected);
    // The starting page depends on the mode and is chosen when this signal arrives, not in the
    // constructor.
    connect(this, &HVDialogQt::finish_opening100, this, &HVTavrenLoadQt::dialog_started);
}

std::ostream& HVTavrenLoadQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTavrenLoadQt", &out, indent);
    d.add("m_mode", std::to_string(m_mode));
    d.add("m_filter", m_filter);
    d.add("m_fileName", m_fileName);
    d.add("m_name", m_name);
    d.add("m_service", m_service == nullptr ? "null" : "set");
    d.add("m_stopWait", m_stopWait ? "true" : "false");
    d.add("m_installedPath", m_installedPath);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// The welcome label gets its text here and not in retranslate_ui, because it contains the
// application's name.
int HVTavrenLoadQt::update_display() {
    HVLabelQt::set_text(m_welcomeLabel, "Welcome to " + HVApplication::instance()->application_name());
    return HVErrC_ok;
}

void HVTavrenLoadQt::showEvent(QShowEvent* event) {
    scale_app_icon();
    HVDialogQt::showEvent(event);
}

void HVTavrenLoadQt::resizeEvent(QResizeEvent* event) {
    scale_app_icon();
    HVDialogQt::resizeEvent(event);
}

void HVTavrenLoadQt::scale_app_icon() { fit_logo(m_appIcon, HVApplication::instance()->logo()); }

// Mode 2 goes straight to the cloud drive and mode 3 to the shared folder. A mode not listed here,
// such as 1, stays on the intro page that setup_ui selected.
void HVTavrenLoadQt::dialog_started() {
    if (m_mode == 0) {
        go_initial();
    } else if (m_mode == 2) {
        google_drive();
    } else if (m_mode == 3) {
        cloud_share();
    }
}

void HVTavrenLoadQt::new_pressed() { finish(HVErrC_okCreate); }

void HVTavrenLoadQt::go_initial() { show_page(m_introPage); }

void HVTavrenLoadQt::go_cloud1() { show_page(m_cloudPage1); }

// Drops the file name of an earlier attempt, so that the next choice of a service starts without
// it.
void HVTavrenLoadQt::go_cloud2() {
    show_page(m_cloudPage2);
    m_fileName.clear();
}

void HVTavrenLoadQt::cancelled() { finish(HVErrC_okCancel); }

void HVTavrenLoadQt::show_page(QWidget* page) { m_stackedWidget->setCurrentWidget(page); }

// The timer is stopped first, so that no poll comes due during closing. close_dialog is called
// through guard_slot because an exception must not leave a slot into Qt's event loop.
void HVTavrenLoadQt::finish(int result) {
    m_pollTimer.stop();
    guard_slot([this, result] { return close_dialog(result, false); }, HV_LOCATION);
}

int HVTavrenLoadQt::poll_interval_ms() { return s_pollIntervalMs; }

void HVTavrenLoadQt::set_poll_interval_ms(int milliseconds) { s_pollIntervalMs = milliseconds; }

// Built at the first call and returned by reference, which lets set_places replace the set for all
// wizards at once.
HVTavrenLoadQt::Places& HVTavrenLoadQt::places() {
    static Places installed = program_places();
    return installed;
}

// drive_service alone decides: without it the whole set is ignored, even if the other functions
// are given. With it the set is taken as it is, and calling a function left empty in it throws
// std::bad_function_call.
void HVTavrenLoadQt::set_places(const Places& given) {
    places() = given.drive_service ? given : program_places();
}
