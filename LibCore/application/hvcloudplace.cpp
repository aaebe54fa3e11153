// The shared place of a linked copy: the maker the communications library
// installs, and the cloud type letters.
#include "LibCore/application/hvcloudplace.h"

namespace {

struct Installed {
    HVCloudPlace::Maker maker;
    std::function<void()> resetReadStateAll;
};

Installed& installed() {
    static Installed hooks;
    return hooks;
}

} // namespace

HVCloudPlace::~HVCloudPlace() = default;

bool HVCloudPlace::is_cloud_type(char type) { return type == 'g' || type == 'i'; }

char HVCloudPlace::checked_file_type(char type) {
    return type == 'l' || type == 'i' || type == 'g' ? type : 'n';
}

void HVCloudPlace::install(Maker maker, std::function<void()> resetReadStateAll) {
    installed().maker = std::move(maker);
    installed().resetReadStateAll = std::move(resetReadStateAll);
}

std::unique_ptr<HVCloudPlace> HVCloudPlace::make() {
    return installed().maker ? installed().maker() : nullptr;
}

void HVCloudPlace::reset_read_state_all() {
    if (installed().resetReadStateAll) installed().resetReadStateAll();
}
