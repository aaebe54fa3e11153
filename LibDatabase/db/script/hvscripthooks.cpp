// The installed hooks through which scripts reach the windows.
#include "LibDatabase/db/script/hvscripthooks.h"

namespace {
HVScriptHooks*& installed_hooks() {
    static HVScriptHooks* hooks = nullptr;
    return hooks;
}
}  // namespace

HVScriptHooks::~HVScriptHooks() = default;

HVScriptHooks* set_script_hooks(HVScriptHooks* hooks) {
    HVScriptHooks* previous = installed_hooks();
    installed_hooks() = hooks;
    return previous;
}

HVScriptHooks* script_hooks() {
    return installed_hooks();
}
