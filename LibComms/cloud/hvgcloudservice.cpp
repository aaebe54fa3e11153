// Sharing through the cloud drive's local mirror folder, with no index before
// the drive has been listed.
#include "LibComms/cloud/hvgcloudservice.h"

#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"

#include <ostream>

HVGCloudService::HVGCloudService(const std::string& mirror, HVGoogleService* web) : m_mirror(mirror), m_web(web) {}

// A pass of reads left running uses the service, so it ends first.
HVGCloudService::~HVGCloudService() {
    wait_for_reads();
}

HVGCloudService* HVGCloudService::instance() {
    static HVGCloudService* const service = new HVGCloudService();
    return service;
}

std::string HVGCloudService::cache_folder() {
    return HVApplication::cache_dir() + "/GoogleDrive";
}

std::string HVGCloudService::mirror_path(const std::string& name) const {
    return path_in(m_mirror, file_name_part(name));
}

int HVGCloudService::ensure_cache_folder() const {
    if (directory_exists(m_mirror)) return HVErrC_ok;
    if (is_error(make_directory(m_mirror, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVGCloudService::index_path() const {
    return mirror_path(HVApplication::instance()->application_name() + "-Google-index.txt");
}

std::string HVGCloudService::file_path(const std::string& fileName) const {
    return mirror_path(fileName);
}

bool HVGCloudService::drive_settled() const {
    const HVGoogleService* web = m_web ? m_web : HVGoogleService::instance();
    return web->is_connected() && !web->is_download_busy();
}

int HVGCloudService::refresh() {
    if (is_error(ensure_cache_folder())) return trace_error(HV_LOCATION);
    if (index_writable() && is_error(HVCloudService::refresh())) return trace_error(HV_LOCATION);
    read_active_copies(false);
    return HVErrC_ok;
}

bool HVGCloudService::index_writable() const {
    return file_exists(index_path()) || drive_settled();
}

int HVGCloudService::write_file(const std::string& fileName, const std::string& text) {
    if (is_error(ensure_cache_folder())) return trace_error(HV_LOCATION);
    // The first refresh names the index; until the drive allows it, the write
    // is recorded in memory and goes into the index with the next one.
    if (index_file().empty() && is_error(refresh())) return trace_error(HV_LOCATION);
    if (is_error(write_copy(fileName, text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVGCloudService::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVGCloudService", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudService::dump(out, indent + 1);
}
