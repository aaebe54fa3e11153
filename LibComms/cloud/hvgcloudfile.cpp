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

bool HVGCloudFile::is_available() const {
    return web()->has_client_credentials() && !web()->is_listing_failing();
}

bool HVGCloudFile::is_receiving() const {
    return web()->is_download_busy();
}

bool HVGCloudFile::is_sending() const {
    return web()->is_upload_busy();
}

bool HVGCloudFile::needs_sign_in() const {
    return web()->has_client_credentials() && !web()->is_connected();
}

bool HVGCloudFile::changed_elsewhere() const {
    return HVGCloudService::instance()->changed_elsewhere(file_name());
}

std::string HVGCloudFile::take_remote_text() {
    std::string text;
    HVGCloudService::instance()->take_remote_text(file_name(), text);
    return text;
}

int HVGCloudFile::push(const std::string& text) {
    if (is_error(HVGCloudService::instance()->write_file(file_name(), text))) return trace_error(HV_LOCATION);
    web()->wake_up();
    return HVErrC_ok;
}

std::string HVGCloudFile::location_text() const {
    return "Google Drive";
}

std::string HVGCloudFile::status_text() const {
    return HVGCloudService::instance()->status_text();
}

std::ostream& HVGCloudFile::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVGCloudFile", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudFile::dump(out, indent + 1);
}
