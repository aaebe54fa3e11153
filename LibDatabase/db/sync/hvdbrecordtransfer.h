#ifndef HVDBRECORDTRANSFER_H
#define HVDBRECORDTRANSFER_H

#include "LibCore/ptrarray/hvptrarrayindex.h"

#include <iosfwd>
#include <string>

class HVDatabase;
class HVDBEvaluation;
class HVDBObject;

// What moving whole records between databases touches beyond a database's
// own operations: its object table, its next free id, what its evaluation
// must visit and the application type its file is written with.
struct HVDBRecordTables {
    HVPtrArrayIndex<int, HVDBObject>& records;
    int& uniqueId;
    HVDBEvaluation& evaluation;
    std::string& appType;
};

// A database's export and import of records. The export writes the text of a
// full write into a file the user chose (replaced whole, never cut in place)
// or into a text for a linked copy. The import brings in another database,
// read into a scratch database first: its records come in under fresh ids,
// its specs are shared with ours or added under free names, and a failure
// part-way takes every change back.
class HVDBRecordTransfer {
public:
    HVDBRecordTransfer() = default;
    // The database whose records move; set once, by the database.
    void set_database(HVDatabase* database);
    std::ostream& dump(std::ostream& out, int indent) const;

    int export_database(const std::string& fileName, std::string* text, bool evaluateFirst,
                        const std::string& appType) const;
    int import_database(const std::string& fileName, const std::string* text);
    // A copy of a record of another database, under its own id: a record of
    // ours that has the id moves to a fresh one. Ids continue from
    // lowestNextId at least (none for a negative one).
    int insert_copy(const HVDBObject& source, int lowestNextId);

    HVDBRecordTransfer(const HVDBRecordTransfer&) = delete;
    HVDBRecordTransfer& operator=(const HVDBRecordTransfer&) = delete;

private:
    // The tables of a database, ours or the scratch one an import reads.
    static HVDBRecordTables tables_of(HVDatabase& database);

    HVDatabase* m_database = nullptr;
};

#endif
