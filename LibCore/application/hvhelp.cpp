// The manual's page paths beside the program and the installed viewer that shows them.
#include "LibCore/application/hvhelp.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"

namespace {
HVHelp::Viewer g_viewer = nullptr;
}  // namespace

HVHelp::HVHelp() = default;

HVHelp::~HVHelp() = default;

std::ostream& HVHelp::dump(std::ostream& out, int indent) const {
    HVDump d("HVHelp", &out, indent);
    return d.flush();
}

std::string HVHelp::home_path() const {
    HVApplication* application = HVApplication::instance();
    return clean_path(application->help_dir() + "/" + application->application_name() + ".html", true);
}

std::string HVHelp::page_path(const std::string& page) const {
    if (page.empty()) return home_path();
    return clean_path(HVApplication::instance()->help_dir() + "/" + page, true);
}

int HVHelp::show(const std::string& page, QObject* parent) {
    // A program without a GUI has no viewer: that is a failure, not a shown page.
    if (g_viewer == nullptr)
        return report_warning(HVErrC_InvalidState, HV_LOCATION, "No manual viewer to show %s", page.c_str());
    const int status = g_viewer(page_path(page), home_path(), parent);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVHelp::Viewer HVHelp::set_viewer(Viewer viewer) {
    Viewer former = g_viewer;
    g_viewer = viewer;
    return former;
}

HVHelp::Viewer HVHelp::viewer() { return g_viewer; }
