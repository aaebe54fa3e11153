#ifndef HVSCRIPTHOOKSQT_H
#define HVSCRIPTHOOKSQT_H

#include "LibDatabase/db/script/hvscripthooks.h"

#include <string>
#include <vector>

// What scripts ask of the windows, on the desktop: their prompts as input
// dialogs over the active window, their links through the one URL function,
// and the question whether scripts written elsewhere may run. The program
// installs it while it runs.
class HVScriptHooksQt : public HVScriptHooks {
public:
    HVScriptHooksQt();
    ~HVScriptHooksQt() override;

    std::string prompt_text(const std::string& title, const std::string& label, const std::string& text) override;
    std::string prompt_choice(const std::string& title, const std::string& label,
                              const std::vector<std::string>& items, int current, bool editable) override;
    void open_url(const std::string& url) override;
    bool allow_held_scripts(int count) override;

    // The question's words for that many scripts.
    static std::string held_question(int count);

    HVScriptHooksQt(const HVScriptHooksQt&) = delete;
    HVScriptHooksQt& operator=(const HVScriptHooksQt&) = delete;

private:
    HVScriptHooks* m_former;
};

#endif
