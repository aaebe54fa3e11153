#ifndef HVDBSESSION_H
#define HVDBSESSION_H

#include "LibDatabase/db/hvdbpart.h"

#include <string>

class HVDBObject;

// The database's side of its journal: the session file of each committed
// step, the replay of a session after a crash, reading the database again
// from its base, and undo and redo.
class HVDBSession : public HVDBPart {
public:
    HVDBSession() = default;

    // The session file of the named database file (of this one for an empty name).
    std::string session_file_path(const std::string& fileName) const;
    bool has_session_file(const std::string& fileName) const;
    int delete_session_files(const std::string& fileName);
    int write_session_step(const std::string& undoLabel);
    // Keeps the record's text before the edit that begins, when it is still
    // as the last step left it.
    void keep_before_image(const HVDBObject& record, bool creating);
    int replay_session(bool skipSaved);
    int reload();
    int undo();
    int redo();
};

#endif
