// The other platform's cloud folder, inert on this one: no paths, no reads, no thread.
#include "LibComms/cloud/hvicloudservice.h"

#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"

#include <ostream>

HViCloudService::HViCloudService() = default;

HViCloudService::~HViCloudService() = default;

// The thread would refresh an index that cannot exist here: it starts only
// where the platform has the folder.
HViCloudService* HViCloudService::instance() {
    static HViCloudService* const service = [] {
        HViCloudService* made = new HViCloudService();
        made->init_index();
        if (!made->index_file().empty()) made->start_service_thread();
        return made;
    }();
    return service;
}

std::string HViCloudService::cloud_path(const std::string& /*name*/) {
    return std::string();
}

std::string HViCloudService::index_path() const {
    return cloud_path(HVApplication::instance()->application_name() + "-iCloud-index.txt");
}

std::string HViCloudService::file_path(const std::string& fileName) const {
    return cloud_path(file_name_part(fileName));
}

int HViCloudService::refresh_locked() {
    if (is_error(HVCloudService::refresh_locked())) return trace_error(HV_LOCATION);
    HVMutexLocker lock(&mutex());
    read_active_copies(false);
    return HVErrC_ok;
}

int HViCloudService::write_file(const std::string& fileName, const std::string& text) {
    if (is_error(write_copy(fileName, text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HViCloudService::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HViCloudService", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudService::dump(out, indent + 1);
}
