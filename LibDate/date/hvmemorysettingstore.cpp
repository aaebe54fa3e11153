// The settings the locale keeps in memory while no other store is installed.
#include "LibDate/date/hvmemorysettingstore.h"

#include "LibCore/debug/hvdump.h"

HVSettingStore::~HVSettingStore() = default;

std::string HVMemorySettingStore::setting(const std::string& key) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

int HVMemorySettingStore::set_setting(const std::string& key, const std::string& value) {
    m_values[key] = value;
    return 0;
}

void HVMemorySettingStore::clear() {
    m_values.clear();
}

void HVMemorySettingStore::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMemorySettingStore", &out, indent);
    // Only the count: a settings store may hold values that must not be shown.
    dump.add("m_values", std::to_string(m_values.size()));
}
