// The prayer program's start: its command line, the hand-over of a URL to the
// copy already running, and the main window opened on the prayer database.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/instancechannelqt.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/email/hvurlopener.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/debug/hvdebug.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamoption.h"
#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamsettingstore.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibDatabase/qt/hvscripthooksqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentrysequenceqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"

#include <QApplication>
#include <QUrl>

#include <cstdlib>
#include <iostream>

int HVErrC_NoDisplay =
    HVError::instance()->register_code("HVErrC_NoDisplay", "There is no display to show the window on.");

const char* const HarvoltPrayer_DefaultDB = "Prayer";
const char* const HarvoltPrayer_Buffer = "HarvoltPrayerBuffer";

namespace {
const int kQuitSeverity = 3;
const int kShownSeverity = 2;
const int kUserErrorSeverity = 1;
const int kPeriodicMs = 60000;
const int kQuietMs = 300000;
const int kInteractMs = 15000;
const char* const kUrlScheme = "harvoltprayer";
// How long a copy started for a URL waits for the running copy to take it.
const int kHandOverMs = 3000;
// The cloud client's registration is the user's setting, never built in.
const char* const kCloudClientIdKey = "CloudClientId";
const char* const kCloudClientSecretKey = "CloudClientSecret";

// A failure that has been told to the user already and so carries no detail.
int told_failure(int code) {
    HVErrDetails detail;
    detail.set_code(code);
    detail.set_severity(kUserErrorSeverity);
    return detail.status();
}

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
}  // namespace

bool has_display() { return is_set("QT_QPA_PLATFORM") || is_set("DISPLAY") || is_set("WAYLAND_DISPLAY"); }

AppHarvoltPrayer::AppHarvoltPrayer(int argc, char** argv, HVQtApp* qtApp)
    : HVApplicationQt(argc, argv, qtApp, "HarvoltPrayer", "Harvolt Prayer", ".hvprayer", "2.8.00",
                      "HarvoltPrayer-2-8-00-7", "02-Dec-2023", "Prayer notes and reminders", "Harvolt",
                      "harvolt.example", "Copyright (c) 2023 Harvolt", "Developer:\n\nThe Harvolt team",
                      ":///HVVezazImages/images/256/HarvoltPrayer.png", "support@harvolt.example",
                      "https://www.harvolt.example", "https://www.harvolt.example/prayer"),
      m_mainWindow(nullptr),
      m_databases(true) {
    if (qtApp != nullptr) set_url_handler(kUrlScheme);
}

AppHarvoltPrayer::~AppHarvoltPrayer() { close_all(); }

void AppHarvoltPrayer::close_all() {
    m_channel.reset();
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_databases.clear();
    m_scriptHooks.reset();
}

int AppHarvoltPrayer::open_file(const std::string& path) {
    m_prayerDB = path;
    return HVErrC_ok;
}

int AppHarvoltPrayer::declare_options(HVParam& /*store*/, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) {
    HVParamValueGroup mode("", "Specify the prayer DB to load", "");
    HVParamOptionGroup options("DB", "Options for standard database mode.");
    // The spec, query and script editors offer editing in this program when it is set.
    options.add_option(HVParamOption("Editor",
                                     "Command line of a text editor for specs, queries and scripts, which must "
                                     "wait until its window closes (e.g. \"gedit --wait\").",
                                     false, true, false, ""));
    mode.add_option_group(options);
    mode.add_value(HVParamValue("prayer", "Name of the prayer DB file.", &m_prayerDB, false));
    cmdLine.add_group(mode);
    cfgFile.add_group(mode);
    return HVErrC_ok;
}

int AppHarvoltPrayer::start() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::cerr << title() << ": there is no display to show the window on (DISPLAY or QT_QPA_PLATFORM)."
                  << std::endl;
        return told_failure(HVErrC_NoDisplay);
    }
    try {
        int status = take_url_argument(m_prayerDB);
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
        if (handed_over()) {
            exit_with_status(HVErrC_ok);
            return HVErrC_ok;
        }
        // Without the channel the program still runs: later copies then meet its lock.
        if (is_error(listen_for_urls())) display_error_status(trace_error(HV_LOCATION), kQuitSeverity);
        HVParamSettingStore* settings = HVParamSettingStore::shared();
        HVCloudService::init_services(settings->setting(kCloudClientIdKey), settings->setting(kCloudClientSecretKey));
        // The cloud drive's consent page opens through the one URL function.
        HVGoogleService::set_browser(
            [](const std::string& url) { return HVUrlOpener::open(QUrl(QString::fromStdString(url))); });
        // Installed before the file opens: its scripts may ask at start.
        if (!m_scriptHooks) m_scriptHooks.reset(new HVScriptHooksQt());
        HVDEntryEditQt::set_type_editor(&HVDPrayerTypeEditQt::open_new);
        HVDEntryEditQt::set_sequence_opener(&HVDEntrySequenceQt::open);
        status = open_prayer_database();
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
        return status;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

bool AppHarvoltPrayer::handed_over() {
    if (pending_url().empty()) return false;
    InstanceChannelQt running(InstanceChannelQt::channel_path(application_name()));
    return running.hand_over(pending_url(), kHandOverMs);
}

int AppHarvoltPrayer::listen_for_urls() {
    m_channel.reset(new InstanceChannelQt(InstanceChannelQt::channel_path(application_name())));
    // Queued: the command runs from the event loop, not inside the socket's read.
    connect(m_channel.get(), &InstanceChannelQt::url_received, this, &HVApplicationQt::url_scheme,
            Qt::QueuedConnection);
    return m_channel->listen();
}

int AppHarvoltPrayer::open_prayer_database() {
    try {
        PrayerDB* database = new PrayerDB();
        m_databases.add(database);
        delete m_mainWindow;
        m_mainWindow = new PrayerMainQt(database);
        const int status = m_mainWindow->start(m_prayerDB, false, kPeriodicMs, kQuietMs, kInteractMs,
                                               HarvoltPrayer_DefaultDB, 0);
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
        return status == HVErrC_okShutdown ? status : HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& AppHarvoltPrayer::dump(std::ostream& out, int indent) const {
    HVDump d("AppHarvoltPrayer", &out, indent);
    d.add("m_prayerDB", m_prayerDB);
    d.write_line("Base Class");
    HVApplicationQt::dump(out, indent + 1);
    return out;
}

int run_harvolt_prayer(int argc, char** argv, HVQtApp* qtApp) {
    int status = HVErrC_ok;
    {
        AppHarvoltPrayer app(argc, argv, qtApp);
        try {
            // Without a display the headless sequence answers the informational
            // options and tells the user why nothing else can run.
            status = qtApp != nullptr ? app.run() : app.HVApplication::run();
            if (is_error(status)) status = trace_failure(status, HV_LOCATION);
        } catch (const HVErrDetails&) {
            status = trace_error(HV_LOCATION);
        }
        // The main window (which unloads its database) goes before the
        // databases, both before the Qt application object.
        app.close_all();
        // Unless a failure was shown, diagnostics made on demand end here and write
        // their timing report.
        if (display_error_status(status, kQuitSeverity) < kShownSeverity) HVDebug::release_instance();
    }
    return is_error(status) ? 1 : 0;
}
