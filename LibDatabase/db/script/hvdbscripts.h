#ifndef HVDBSCRIPTS_H
#define HVDBSCRIPTS_H

#include "LibDatabase/db/hvdbpart.h"

#include <string>

class HVDBActionMgr;
class HVDBScript;

// The scripts of a database's records and specs: whether they run at all,
// running one event on every record, finding the scripts that failed, and
// the action manager through which they make calls to the windows.
class HVDBScripts : public HVDBPart {
public:
    HVDBScripts() = default;

    int run_script_event_all(const std::string& event);
    // The next failed script after `after` (the first for null), with the id
    // of the record or the spec that holds it; null when none failed.
    HVDBScript* next_script(HVDBScript* after, int& objectId, int& specId) const;
    // Off for a scratch copy that only checks a file: none of its scripts
    // runs, the start-up ones neither, and nobody is asked about them.
    void set_scripts_enabled(bool on);
    bool scripts_enabled() const;
    HVDBActionMgr* action_manager() const;
    // A window hands its action manager (not owned) to the scripts; null takes it back.
    void set_action_manager(HVDBActionMgr* manager);
};

#endif
