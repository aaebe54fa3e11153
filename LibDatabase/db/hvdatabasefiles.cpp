// Exports, imports, definitions files, snapshot restore and linked copies.
// They come with their own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"

int hvdb_not_built(const char* operation) {
    return report_error(HVErrC_Error, HV_LOCATION, "Not built yet: %s", operation);
}

int HVDatabase::restore_snapshot(const std::string&, std::string&) { return hvdb_not_built("restore_snapshot"); }
int HVDatabase::export_definitions(const std::string&) { return hvdb_not_built("export_definitions"); }
int HVDatabase::import_definitions(const std::string&) { return hvdb_not_built("import_definitions"); }
int HVDatabase::read_definitions(const std::string&) { return hvdb_not_built("read_definitions"); }
int HVDatabase::import_database(const std::string&, const std::string*) { return hvdb_not_built("import_database"); }
