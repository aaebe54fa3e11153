#include "LibDatabase/db/hvdatabase.h"

#include "LibDate/date/hvdate.h"

class HVDatabaseImpl {
public:
    explicit HVDatabaseImpl(const std::string& appType) : m_appType(appType) {}

    int m_lastStructureChange = 0;
    std::string m_appType;
    int m_loadID = 0;
    int m_appFileVersion = 0;
};

// The database's own record takes id 0; records get ids from 1.
HVDatabase::HVDatabase(const std::string& appType) : impl(new HVDatabaseImpl(appType)) {
    set_id(0, create_time(), true);
}

HVDatabase::~HVDatabase() {
    delete impl;
}

int HVDatabase::load_id() const {
    return impl->m_loadID;
}

int HVDatabase::stored_file_version() const {
    return impl->m_appFileVersion;
}

HVDBObject* HVDatabase::find_object(int id) const {
    return id == HVDBObject::id() ? const_cast<HVDatabase*>(this) : nullptr;
}

HVObjectSpec* HVDatabase::find_object_spec(int) const {
    return nullptr;
}

void HVDatabase::set_last_structure_change(int counter) {
    impl->m_lastStructureChange = counter;
}

int HVDatabase::last_structure_change() const {
    return impl->m_lastStructureChange;
}
