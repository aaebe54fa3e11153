// The database file, its session, backups, snapshots, imports and linked
// copies. They come with the database file's own work; until then each
// operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"

namespace {
int not_built(const char* operation) {
    return report_error(HVErrC_Error, HV_LOCATION, "Not built yet: %s", operation);
}
}  // namespace

std::string companion_file_path(const std::string&, bool) {
    not_built("companion_file_path");
    return std::string();
}

std::string HVDatabase::scratch_file_path(const std::string&) {
    not_built("scratch_file_path");
    return std::string();
}

bool HVDatabase::has_session_file(const std::string&) const {
    not_built("has_session_file");
    return false;
}

std::string HVDatabase::session_file_path(const std::string&) const {
    not_built("session_file_path");
    return std::string();
}

int HVDatabase::merge_object(int, int) { return not_built("merge_object"); }
int HVDatabase::upgrade() { return not_built("upgrade"); }
int HVDatabase::close_session() { return not_built("close_session"); }
int HVDatabase::check_intermediate_files(bool, bool) { return not_built("check_intermediate_files"); }
int HVDatabase::set_file_names(const std::string&) { return not_built("set_file_names"); }
int HVDatabase::load(const std::string&, bool, bool, const std::string&, bool, bool, bool, bool) {
    return not_built("load");
}
int HVDatabase::open(const std::string&, bool, const std::string&, bool, bool, bool) { return not_built("open"); }
int HVDatabase::open_read_only(const std::string&, bool, bool) { return not_built("open_read_only"); }
int HVDatabase::unload() { return not_built("unload"); }
int HVDatabase::replace_from_text(const std::string&) { return not_built("replace_from_text"); }
int HVDatabase::write_file(std::ostream&, int, bool, const std::string&) { return not_built("write_file"); }
int HVDatabase::read_file(std::istream&, bool, bool) { return not_built("read_file"); }
int HVDatabase::delete_session_files(const std::string&) { return not_built("delete_session_files"); }
int HVDatabase::write_session_step(const std::string&) { return not_built("write_session_step"); }
int HVDatabase::replay_session(bool) { return not_built("replay_session"); }
int HVDatabase::reload() { return not_built("reload"); }
int HVDatabase::undo() { return not_built("undo"); }
int HVDatabase::redo() { return not_built("redo"); }
int HVDatabase::save(bool, bool, bool) { return not_built("save"); }
int HVDatabase::save_as(const std::string&, bool) { return not_built("save_as"); }
int HVDatabase::take_snapshot(bool) { return not_built("take_snapshot"); }
int HVDatabase::restore_snapshot(const std::string&, std::string&) { return not_built("restore_snapshot"); }
int HVDatabase::keep_last_known_good(const std::string&, const std::string&) {
    return not_built("keep_last_known_good");
}
int HVDatabase::export_database(const std::string&, std::string*, bool, const std::string&) {
    return not_built("export_database");
}
int HVDatabase::export_definitions(const std::string&) { return not_built("export_definitions"); }
int HVDatabase::import_definitions(const std::string&) { return not_built("import_definitions"); }
int HVDatabase::read_definitions(const std::string&) { return not_built("read_definitions"); }
int HVDatabase::import_database(const std::string&, const std::string*) { return not_built("import_database"); }
int HVDatabase::pull_linked_copies(bool) { return not_built("pull_linked_copies"); }
int HVDatabase::sync_linked_copy(HVExternalDB*, bool, std::string&) { return not_built("sync_linked_copy"); }
int HVDatabase::write_linked_copy(HVExternalDB*, bool) { return not_built("write_linked_copy"); }
int HVDatabase::write_linked_copies(bool, bool) { return not_built("write_linked_copies"); }
