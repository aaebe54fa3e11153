// A stored JavaScript program of a record or spec, and its run with the error of the last one.
#include "LibDatabase/db/script/hvdbscript.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbscriptengineqt.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/script/hvscriptdepthguard.h"
#include "LibDatabase/db/script/hvscriptrunclock.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>
#include <utility>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVDBScript", &HVDBScript::create);
}  // namespace

// Line -1 stands for no error, so a script that has never run reads the same as one that ended
// cleanly.
HVDBScript::HVDBScript() : m_errorLine(-1) {
    // In a constructor this reaches HVDBScript's own override, even when a derived class is being
    // built.
    register_class();
}

HVDBScript::HVDBScript(const std::string& name, const std::string& script, const std::string& shortcut)
    : m_name(name), m_script(script), m_shortcut(shortcut), m_errorLine(-1) {
    register_class();
}

// The copy takes the last run's error along with the texts, although operator== ignores it: equal
// scripts may report different errors.
HVDBScript::HVDBScript(const HVDBScript& other)
    : HVObject(other),
      m_name(other.m_name),
      m_script(other.m_script),
      m_shortcut(other.m_shortcut),
      m_errorLine(other.m_errorLine),
      m_errorText(other.m_errorText) {
    register_class();
}

HVDBScript::~HVDBScript() = default;

// The class is not registered again here, as the constructor has already done so for this object.
HVDBScript& HVDBScript::operator=(const HVDBScript& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_name = other.m_name;
    m_script = other.m_script;
    m_shortcut = other.m_shortcut;
    m_errorLine = other.m_errorLine;
    m_errorText = other.m_errorText;
    return *this;
}

bool HVDBScript::operator==(const HVDBScript& other) const {
    return m_name == other.m_name && m_script == other.m_script && m_shortcut == other.m_shortcut;
}

int HVDBScript::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBScript>(out, source, "HVDBScript");
}

void HVDBScript::register_class() {
    HVObject::register_class("HVDBScript", &HVDBScript::create);
}

// The same chain takes both streams, so one order of fields (name, script, shortcut, then the
// base's part) serves both directions. It stops at the first failing field and leaves the later
// ones untouched. The error line and text are not passed.
int HVDBScript::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        if (is_error(serialise_string(in, out, prefix, "name", m_name, false)) ||
            is_error(serialise_string(in, out, prefix, "script", m_script, false)) ||
            is_error(serialise_string(in, out, prefix, "shortcut", m_shortcut, false)) ||
            is_error(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDBScript::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDBScript", &out, indent);
    dump.add("m_name", m_name);
    dump.add("m_script", m_script);
    dump.add("m_shortcut", m_shortcut);
    dump.add("m_errorLine", dump_text(m_errorLine));
    dump.add("m_errorText", m_errorText);
    return out;
}

std::string HVDBScript::name() const {
    return m_name;
}

std::string HVDBScript::script() const {
    return m_script;
}

std::string HVDBScript::shortcut() const {
    return m_shortcut;
}

int HVDBScript::error_line() const {
    return m_errorLine;
}

const std::string& HVDBScript::error_text() const {
    return m_errorText;
}

void HVDBScript::set_name(std::string name) {
    m_name = std::move(name);
}

void HVDBScript::set_script(std::string script) {
    m_script = std::move(script);
}

void HVDBScript::set_shortcut(std::string shortcut) {
    m_shortcut = std::move(shortcut);
}

// Puts the texts and the error back to what a default-constructed script holds.
void HVDBScript::reset() {
    m_name.clear();
    m_script.clear();
    m_shortcut.clear();
    clear_error();
    register_class();
}

void HVDBScript::clear_error() {
    m_errorText.clear();
    m_errorLine = -1;
}

void HVDBScript::set_error(int line, std::string text) {
    m_errorLine = line;
    m_errorText = std::move(text);
}

// Checks the database's switch and the trust in the text, then runs the source on the engine's
// worker thread while this call waits. The old error is cleared before the checks, so after a
// refused run error_line() is -1 too: only the returned code tells a refusal from a clean end.
int HVDBScript::run(HVDBObject* object, bool saveAfter) {
    clear_error();
    HVDatabase* database = object == nullptr ? nullptr : object->database();
    // A null object, or one without a database, has no switch to ask and goes on to the trust
    // check.
    if (database != nullptr && !database->scripts()->scripts_enabled()) return HVErrC_okFailed;
    if (!HVScriptTrust::instance().is_trusted(m_script)) return HVErrC_okFailed;
    // The run may run this script again (a script that calls itself): the
    // texts are its own for the run, and the error is kept when it ends.
    const std::string name = m_name;
    // The outcome is gathered in locals because a nested run of this same object clears and sets
    // the members while this one is still going.
    int line = -1;
    std::string text;
    {
        // The guard lives to the end of this block, so the level is given back before the error is
        // stored and the changes are saved.
        const HVScriptDepthGuard level;
        const std::shared_ptr<HVScriptRunClock> clock = HVScriptRunClock::of_nest();
        if (!level.entered()) {
            line = 0;
            text = HVScriptDepthGuard::kDepthMessage;
        } else if (clock->counted_ms() >= HVScriptWatchdog::time_limit_ms()) {
            // The nest has used its time: this run would only be stopped.
            line = 0;
            text = HVScriptWatchdog::time_limit_message();
        } else {
            // The engine's job only refers to its source. This temporary copy lives until
            // run_script returns, so a script that changes m_script does not change the text being
            // run.
            HVDBScriptEngineQt::run_script(object, name, std::string(m_script), clock, line, text);
        }
    }
    if (line >= 0) set_error(line, std::move(text));
    // The save does not depend on the outcome: what a script changed before it threw is saved too.
    if (saveAfter && database != nullptr && database->is_loaded()) database->save_changes("Run Script " + name);
    return m_errorLine >= 0 ? HVErrC_okCancel : HVErrC_ok;
}
