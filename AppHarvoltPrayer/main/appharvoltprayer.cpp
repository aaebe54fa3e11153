#include "AppHarvoltPrayer/main/appharvoltprayer.h"

#include "LibCore/debug/hvdebug.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"

#include <iostream>

int HVErrC_NoMainWindow =
    HVError::instance()->register_code("HVErrC_NoMainWindow", "The main window is not part of this build.");

namespace {
const int kQuitSeverity = 3;
const int kShownSeverity = 2;
const int kUserErrorSeverity = 1;

// A failure that has been told to the user already and so carries no detail.
int told_failure(int code) {
    HVErrDetails detail;
    detail.set_code(code);
    detail.set_severity(kUserErrorSeverity);
    return detail.status();
}
}  // namespace

AppHarvoltPrayer::AppHarvoltPrayer(int argc, char** argv)
    : HVApplication(argc, argv, "HarvoltPrayer", "Harvolt Prayer", ".hvprayer", "2.8.00", "HarvoltPrayer-2-8-00-7",
                    "02-Dec-2023", "Prayer notes and reminders", "Harvolt", "harvolt.example",
                    "Copyright (c) 2023 Harvolt", "Developer:\n\nThe Harvolt team",
                    ":///HVVezazImages/images/256/HarvoltPrayer.png", "support@harvolt.example",
                    "https://www.harvolt.example", "https://www.harvolt.example/prayer") {}

AppHarvoltPrayer::~AppHarvoltPrayer() = default;

int AppHarvoltPrayer::open_file(const std::string& path) {
    m_prayerDB = path;
    return HVErrC_ok;
}

int AppHarvoltPrayer::declare_options(HVParam& /*store*/, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) {
    HVParamValueGroup mode("", "Specify the prayer DB to load", "");
    mode.add_option_group(HVParamOptionGroup("DB", "Options for standard database mode."));
    mode.add_value(HVParamValue("prayer", "Name of the prayer DB file.", &m_prayerDB, false));
    cmdLine.add_group(mode);
    cfgFile.add_group(mode);
    return HVErrC_ok;
}

int AppHarvoltPrayer::start() {
    std::cerr << title() << ": the main window is not part of this build yet; only -h/--help, --man, "
              << "-v/--version, --tag and --release work." << std::endl;
    return told_failure(HVErrC_NoMainWindow);
}

std::ostream& AppHarvoltPrayer::dump(std::ostream& out, int indent) const {
    HVDump d("AppHarvoltPrayer", &out, indent);
    d.add("m_prayerDB", m_prayerDB);
    d.write_line("Base Class");
    HVApplication::dump(out, indent + 1);
    return out;
}

int run_harvolt_prayer(int argc, char** argv) {
    int status = HVErrC_ok;
    {
        AppHarvoltPrayer app(argc, argv);
        try {
            status = app.run();
            if (is_error(status)) status = trace_failure(status, HV_LOCATION);
        } catch (const HVErrDetails&) {
            status = trace_error(HV_LOCATION);
        }
        // Unless a failure was shown, diagnostics made on demand end here and write
        // their timing report.
        if (display_error_status(status, kQuitSeverity) < kShownSeverity) HVDebug::release_instance();
    }
    return is_error(status) ? 1 : 0;
}
