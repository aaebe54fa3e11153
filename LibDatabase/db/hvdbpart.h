#ifndef HVDBPART_H
#define HVDBPART_H

class HVDatabase;
class HVDatabaseImpl;

// A share of a database's operations that works on the database's own data:
// it is bound once, by the database that owns it, to the database and its
// private record.
class HVDBPart {
public:
    void set_database(HVDatabase* database, HVDatabaseImpl* impl);

protected:
    HVDBPart() = default;
    ~HVDBPart() = default;
    HVDBPart(const HVDBPart&) = delete;
    HVDBPart& operator=(const HVDBPart&) = delete;

    HVDatabase* m_database = nullptr;
    HVDatabaseImpl* m_impl = nullptr;
};

#endif
