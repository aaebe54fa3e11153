// The names of a database's companion files and the check for files a
// broken save or session left behind. They come with the database file's
// own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

std::string companion_file_path(const std::string&, bool) {
    hvdb_not_built("companion_file_path");
    return std::string();
}

std::string HVDatabase::scratch_file_path(const std::string&) {
    hvdb_not_built("scratch_file_path");
    return std::string();
}

bool HVDatabase::has_session_file(const std::string&) const {
    hvdb_not_built("has_session_file");
    return false;
}

std::string HVDatabase::session_file_path(const std::string&) const {
    hvdb_not_built("session_file_path");
    return std::string();
}
int HVDatabase::check_intermediate_files(bool, bool) { return hvdb_not_built("check_intermediate_files"); }
int HVDatabase::set_file_names(const std::string&) { return hvdb_not_built("set_file_names"); }
