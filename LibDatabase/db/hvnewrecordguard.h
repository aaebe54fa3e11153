#ifndef HVNEWRECORDGUARD_H
#define HVNEWRECORDGUARD_H

class HVDBObject;
class HVDatabase;

// Frees a record made by the caller that adding did not get into the
// database's object table, however the add ended (also when it threw). A
// record in the table belongs to the database and is left alone.
class HVNewRecordGuard {
public:
    HVNewRecordGuard(const HVDatabase& database, HVDBObject* record);
    ~HVNewRecordGuard();
    HVNewRecordGuard(const HVNewRecordGuard&) = delete;
    HVNewRecordGuard& operator=(const HVNewRecordGuard&) = delete;

private:
    const HVDatabase& m_database;
    HVDBObject* m_record;
};

#endif
