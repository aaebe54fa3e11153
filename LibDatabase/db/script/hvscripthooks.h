#ifndef HVSCRIPTHOOKS_H
#define HVSCRIPTHOOKS_H

#include <string>
#include <vector>

// What scripts need of the windows: the prompt dialogs, opening a link and the
// question whether scripts written elsewhere may run. The database layer links
// no widgets, so the GUI installs its implementation at start-up; tests
// install a recording double. Every call comes on the thread that owns the
// database.
class HVScriptHooks {
public:
    virtual ~HVScriptHooks();

    // A text input dialog; what it returns on cancel is an empty text.
    virtual std::string prompt_text(const std::string& title, const std::string& label,
                                    const std::string& text) = 0;
    // An item dialog starting at item current; on cancel the item current.
    virtual std::string prompt_choice(const std::string& title, const std::string& label,
                                      const std::vector<std::string>& items, int current,
                                      bool editable) = 0;
    // Opens a link whose scheme the caller has checked.
    virtual void open_url(const std::string& url) = 0;
    // A file just loaded holds count scripts that are not trusted here; true
    // when the user lets them run.
    virtual bool allow_held_scripts(int count) = 0;
};

// The installed hooks, or null; the setter returns the hooks it replaced.
HVScriptHooks* set_script_hooks(HVScriptHooks* hooks);
HVScriptHooks* script_hooks();

#endif
