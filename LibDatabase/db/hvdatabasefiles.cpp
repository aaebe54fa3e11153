// Exports, imports, definitions files, snapshot restore and linked copies.
// They come with their own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"

int hvdb_not_built(const char* operation) {
    return report_error(HVErrC_Error, HV_LOCATION, "Not built yet: %s", operation);
}

int HVDatabase::merge_object(int, int) { return hvdb_not_built("merge_object"); }
int HVDatabase::close_session() { return hvdb_not_built("close_session"); }
int HVDatabase::pull_linked_copies(bool) { return hvdb_not_built("pull_linked_copies"); }
int HVDatabase::sync_linked_copy(HVExternalDB*, bool, std::string&) { return hvdb_not_built("sync_linked_copy"); }
int HVDatabase::write_linked_copy(HVExternalDB*, bool) { return hvdb_not_built("write_linked_copy"); }
int HVDatabase::write_linked_copies(bool, bool) { return hvdb_not_built("write_linked_copies"); }
