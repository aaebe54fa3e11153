// Ownership of a record until the database's object table takes it.
#include "LibDatabase/db/hvnewrecordguard.h"

#include "LibDatabase/db/hvdatabase.h"

HVNewRecordGuard::HVNewRecordGuard(const HVDatabase& database, HVDBObject* record)
    : m_database(database), m_record(record) {}

HVNewRecordGuard::~HVNewRecordGuard() {
    if (m_database.find_object(m_record->id()) != m_record) delete m_record;
}
