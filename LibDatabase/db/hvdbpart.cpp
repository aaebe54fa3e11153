// The binding that every part of a database shares.
#include "LibDatabase/db/hvdbpart.h"

void HVDBPart::set_database(HVDatabase* database, HVDatabaseImpl* impl) {
    m_database = database;
    m_impl = impl;
}
