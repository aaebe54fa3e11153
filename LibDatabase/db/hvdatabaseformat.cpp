// Writing and reading the database file format. They come with the
// database file's own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

int HVDatabase::write_file(std::ostream&, int, bool, const std::string&) { return hvdb_not_built("write_file"); }
int HVDatabase::read_file(std::istream&, bool, bool) { return hvdb_not_built("read_file"); }
