#ifndef HVDBACTIONMGR_H
#define HVDBACTIONMGR_H

#include <iosfwd>
#include <string>

class HVId;

// What a window may give a database so that its scripts can ask for GUI
// actions (HVGuiCall). The base does nothing with a call; a window derives
// its own and installs it with HVDatabase::set_action_manager.
class HVDBActionMgr {
public:
    virtual ~HVDBActionMgr();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // The running script's name, the object the call is about, the command
    // and its four arguments.
    virtual int gui_call(const std::string& scriptName, const HVId& id, const std::string& command,
                         const std::string& arg1, const std::string& arg2, const std::string& arg3,
                         const std::string& arg4);
};

#endif
