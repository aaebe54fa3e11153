// Loading, unloading and replacing a database. They come with the database
// file's own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

int HVDatabase::upgrade() { return hvdb_not_built("upgrade"); }
int HVDatabase::load(const std::string&, bool, bool, const std::string&, bool, bool, bool, bool) {
    return hvdb_not_built("load");
}
int HVDatabase::open(const std::string&, bool, const std::string&, bool, bool, bool) { return hvdb_not_built("open"); }
int HVDatabase::open_read_only(const std::string&, bool, bool) { return hvdb_not_built("open_read_only"); }
int HVDatabase::unload() { return hvdb_not_built("unload"); }
int HVDatabase::replace_from_text(const std::string&) { return hvdb_not_built("replace_from_text"); }
