// A data file shared through the cloud drive, in the mirror folder the web service keeps in step.
#include "LibComms/cloud/hvgcloudfile.h"

#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <ostream>

namespace {
HVGoogleService* web() {
    return HVGoogleService::instance();
}
}  // namespace

HVGCloudFile::HVGCloudFile() = default;

HVGCloudFile::~HVGCloudFile() = default;

// Being signed in is not part of this answer: with credentials set and listings not failing it is
// true even while needs_sign_in() is true too.
bool HVGCloudFile::is_available() const {
    return web()->has_client_credentials() && !web()->is_listing_failing();
}

// The web service is asked without a file name, so every object of this class gets the same
// answer, as in is_sending().
bool HVGCloudFile::is_receiving() const {
    return web()->is_download_busy();
}

bool HVGCloudFile::is_sending() const {
    return web()->is_upload_busy();
}

bool HVGCloudFile::needs_sign_in() const {
    return web()->has_client_credentials() && !web()->is_connected();
}

HVCloudService* HVGCloudFile::service() const {
    return HVGCloudService::instance();
}

int HVGCloudFile::push(const std::string& text) {
    // The base class takes the text first; if it fails, the web service is not woken.
    if (is_error(HVCloudFile::push(text))) return trace_error(HV_LOCATION);
    web()->wake_up();
    return HVErrC_ok;
}

std::string HVGCloudFile::location_text() const {
    return "Google Drive";
}

std::ostream& HVGCloudFile::dump(std::ostream& out, int indent) const {
    {
        // The inner block destroys this HVDump before the base class writes to the same stream,
        // one level deeper.
        HVDump dump("HVGCloudFile", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudFile::dump(out, indent + 1);
}
