#ifndef HVDATABASE_H
#define HVDATABASE_H

#include "LibComms/thread/hvthread.h"
#include "LibDatabase/db/hvdbobject.h"

#include <string>

class HVDatabaseImpl;
class HVObjectSpec;

// The in-memory database: it owns every stored record of one database file and
// is itself a stored record (id 0), the header of the file.
class HVDatabase : public HVThread, public virtual HVDBObject {
public:
    explicit HVDatabase(const std::string& appType);
    ~HVDatabase() override;

    // The group number of the record references handed to windows.
    int load_id() const;
    // The application file format version of the data held.
    int stored_file_version() const;
    // The database's own record for its id, else the record of the object table.
    HVDBObject* find_object(int id) const;
    HVObjectSpec* find_object_spec(int id) const;
    // The change stamp of the record whose place in the tree changed last.
    void set_last_structure_change(int counter);
    int last_structure_change() const;

    HVDatabase(const HVDatabase&) = delete;
    HVDatabase& operator=(const HVDatabase&) = delete;

private:
    HVDatabaseImpl* impl;
};

#endif
