// Sharing through a folder the user chooses, read and written on a pass waited for a limited time.
#include "LibComms/cloud/hvlocalservice.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"

#include <mutex>
#include <ostream>

namespace {

const char* const kShareDirKey = "CloudShareDir";
const char* const kShareBookmarkKey = "CloudShareBookmark";
const int kSevere = 3;

// Passes read the folder's name off the window's thread while the user may
// choose another: every read takes a copy, under the lock.
struct ShareFolderName {
    std::mutex mutex;
    std::string folder;
};

ShareFolderName& share_folder_name() {
    static ShareFolderName name;
    return name;
}

std::string share_folder_text() {
    ShareFolderName& name = share_folder_name();
    const std::lock_guard<std::mutex> lock(name.mutex);
    return name.folder;
}

void set_share_folder_text(const std::string& folder) {
    ShareFolderName& name = share_folder_name();
    const std::lock_guard<std::mutex> lock(name.mutex);
    name.folder = folder;
}

int store_share_folder(const std::string& folder) {
    try {
        if (is_error(HVParam::instance()->set_system_value(kShareDirKey, folder))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        return trace_error(HV_LOCATION);
    }
}

}  // namespace

HVLocalService::HVLocalService() = default;

// A pass of reads left running uses the service, so it ends first.
HVLocalService::~HVLocalService() {
    wait_for_reads();
}

HVLocalService* HVLocalService::instance() {
    static HVLocalService* const service = [] {
        HVLocalService* made = new HVLocalService();
        load_share_folder();
        return made;
    }();
    return service;
}

void HVLocalService::load_share_folder() {
    if (!share_folder_text().empty()) return;
    set_share_folder_text(HVParam::instance()->system_value(kShareDirKey, ""));
    platform_file_unregister(kShareBookmarkKey);
}

std::string HVLocalService::share_folder() {
    return share_folder_text();
}

void HVLocalService::set_share_folder(const std::string& path) {
    std::string folder = path.empty() ? std::string() : directory_part(path);
    std::string bookmark = path;
    if (path.empty() || directory_exists(path)) {
        folder = path;
        bookmark.clear();
    }
    if (display_error_status(store_share_folder(folder), kSevere) >= kSevere) return;
    set_share_folder_text(folder);
    if (!bookmark.empty()) platform_file_register(kShareBookmarkKey, bookmark);
    if (instance()->move_to_place() == HVErrC_okNotFinished)
        display_error_status(report_user_error(HVErrC_FileRead, HV_LOCATION,
                                               "The shared folder is not answering yet. The folder chosen is used "
                                               "once it answers."),
                             2);
}

// A share folder that is not there (a network share not mounted) is not made
// here: the data would go to this computer's own disk instead.
std::string HVLocalService::share_path(const std::string& name) {
    const std::string folder = share_folder_text();
    if (!directory_exists(folder)) return std::string();
    return path_in(folder, name);
}

std::string HVLocalService::index_path() const {
    return share_path(HVApplication::instance()->application_name() + "-Local-index.txt");
}

std::string HVLocalService::file_path(const std::string& fileName) const {
    return share_path(file_name_part(fileName));
}

int HVLocalService::refresh() {
    const std::string folder = share_folder_text();
    before_reading(folder);
    if (!directory_exists(folder)) return HVErrC_ok;
    if (is_error(HVCloudService::refresh())) return trace_error(HV_LOCATION);
    read_active_copies(true);
    return HVErrC_ok;
}

// The folder may be a network mount that hangs: the window never waits on it
// longer than the read limit.
int HVLocalService::write_file(const std::string& fileName, const std::string& text) {
    const int status = write_copy_off_thread(share_folder_text(), fileName, text);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

std::ostream& HVLocalService::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVLocalService", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudService::dump(out, indent + 1);
}
