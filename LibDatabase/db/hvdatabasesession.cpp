// The session journal: steps, replay, undo and redo. They come with the
// database file's own work; until then each operation says so.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

int HVDatabase::delete_session_files(const std::string&) { return hvdb_not_built("delete_session_files"); }
int HVDatabase::write_session_step(const std::string&) { return hvdb_not_built("write_session_step"); }
int HVDatabase::replay_session(bool) { return hvdb_not_built("replay_session"); }
int HVDatabase::reload() { return hvdb_not_built("reload"); }
int HVDatabase::undo() { return hvdb_not_built("undo"); }
int HVDatabase::redo() { return hvdb_not_built("redo"); }
