// The parameter store's user settings as the locale reads and writes them.
#include "LibCore/param/hvparamsettingstore.h"

#include "LibCore/param/hvparam.h"

std::string HVParamSettingStore::setting(const std::string& key) const {
    return HVParam::instance()->system_value(key, "");
}

int HVParamSettingStore::set_setting(const std::string& key, const std::string& value) {
    return HVParam::instance()->set_system_value(key, value);
}

HVParamSettingStore* HVParamSettingStore::shared() {
    static HVParamSettingStore store;
    return &store;
}
