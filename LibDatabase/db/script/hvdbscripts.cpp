// The scripts of a database: running an event on every record, the failed
// scripts, whether scripts run, and the action manager they call through.
#include "LibDatabase/db/script/hvdbscripts.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscriptlookup.h"
#include "LibDatabase/db/script/hvscripttrust.h"

namespace {

// The first failed script after `after` among the scripts of one owner;
// `passed` turns true once `after` has been met (at once when it is null).
HVDBScript* failed_script_after(const HVDBObject& owner, const HVDBScript* after, bool& passed) {
    for (int i = 0; i < owner.script_count(); ++i) {
        HVDBScript* script = owner.script_at(i);
        if (passed && !script->error_text().empty()) return script;
        if (script == after) passed = true;
    }
    return nullptr;
}

}  // namespace

int HVDBScripts::run_script_event_all(const std::string& event) {
    // Without a script anywhere nothing is held and no record finds one.
    if (!scripts_enabled() || !HVDBObject::any_holds_scripts()) return HVErrC_ok;
    // Start-up follows a load: scripts written elsewhere are offered to the
    // user once; those not allowed stay held and do not run.
    if (event == HVDBEvent_Startup) HVScriptTrust::instance().offer_held(*m_database);
    const std::string name = HVDBEvent_Prefix + event;
    HVDBScriptLookup lookup(m_database, name);
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject* record = table.at(i);
        if (record->state() == 'D' || !record->accepts_script_events()) continue;
        HVDBScript* script = lookup.find(*record);
        if (script == nullptr) continue;
        lookup.forget();
        if (is_error(script->run(record, false))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

HVDBScript* HVDBScripts::next_script(HVDBScript* after, int& objectId, int& specId) const {
    objectId = -1;
    specId = -1;
    // Without a script anywhere there is no record to look at.
    if (!HVDBObject::any_holds_scripts()) return nullptr;
    // Two walks at most: when `after` is met nowhere, the second starts from the beginning.
    for (int walk = 0; walk < 2; ++walk) {
        bool passed = after == nullptr || walk == 1;
        for (int i = 0; i < m_impl->m_objectSpec.size(); ++i) {
            const HVObjectSpec* spec = m_impl->m_objectSpec.at(i);
            if (HVDBScript* found = failed_script_after(*spec, after, passed)) {
                specId = spec->id();
                return found;
            }
        }
        const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
        for (int i = 0; i <= table.size(); ++i) {
            const HVDBObject* owner = i < table.size() ? table.at(i) : m_database;
            if (HVDBScript* found = failed_script_after(*owner, after, passed)) {
                objectId = owner->id();
                return found;
            }
        }
        if (passed) break;
    }
    return nullptr;
}

void HVDBScripts::set_scripts_enabled(bool on) { m_impl->m_scriptsEnabled = on; }

bool HVDBScripts::scripts_enabled() const { return m_impl->m_scriptsEnabled; }

HVDBActionMgr* HVDBScripts::action_manager() const { return m_impl->m_actionMgr; }

void HVDBScripts::set_action_manager(HVDBActionMgr* manager) { m_impl->m_actionMgr = manager; }
