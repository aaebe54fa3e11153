// Full saves, backups and snapshots. They come with the database file's
// own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

int HVDatabase::save(bool, bool, bool) { return hvdb_not_built("save"); }
int HVDatabase::save_as(const std::string&, bool) { return hvdb_not_built("save_as"); }
int HVDatabase::take_snapshot(bool) { return hvdb_not_built("take_snapshot"); }
int HVDatabase::keep_last_known_good(const std::string&, const std::string&) {
    return hvdb_not_built("keep_last_known_good");
}
