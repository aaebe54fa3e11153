// Finding a record's script of a name: its own, its spec's, the database record's.
#include "LibDatabase/db/script/hvdbscriptlookup.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"

namespace {

// A null place simply has no script, so find_object_spec results are passed in unchecked. When two
// scripts share a name, the lower index wins.
HVDBScript* own_script(const HVDBObject* place, const std::string& name) {
    if (place == nullptr) return nullptr;
    for (int i = 0; i < place->script_count(); ++i) {
        HVDBScript* script = place->script_at(i);
        if (script != nullptr && script->name() == name) return script;
    }
    return nullptr;
}

}  // namespace

HVDBScriptLookup::HVDBScriptLookup(const HVDatabase* database, const std::string& name)
    : m_database(database), m_name(name) {}

HVDBScript* HVDBScriptLookup::find(const HVDBObject& record) {
    if (!HVDBObject::any_holds_scripts()) return nullptr;
    if (HVDBScript* script = own_script(&record, m_name)) return script;
    // Without a database only the record's own script can be found; both helpers below use
    // m_database without checking it.
    if (m_database == nullptr) return nullptr;
    if (HVDBScript* script = spec_script(record.spec_id())) return script;
    return database_script();
}

// Only the flags drop; the old pointers stay but are not read until the next lookup has replaced
// them.
void HVDBScriptLookup::forget() {
    m_specKnown = false;
    m_databaseKnown = false;
}

HVDBScript* HVDBScriptLookup::spec_script(int specId) {
    // One spec is remembered at a time, so records of the same spec in a row cost one search. The
    // flag is separate from the pointer because "no script" is an answer worth keeping too.
    if (!m_specKnown || m_specId != specId) {
        m_specScript = own_script(m_database->find_object_spec(specId), m_name);
        m_specId = specId;
        m_specKnown = true;
    }
    return m_specScript;
}

HVDBScript* HVDBScriptLookup::database_script() {
    if (!m_databaseKnown) {
        m_databaseScript = own_script(m_database, m_name);
        if (m_databaseScript == nullptr) m_databaseScript = own_script(m_database->find_object_spec(m_database->spec_id()), m_name);
        m_databaseKnown = true;
    }
    return m_databaseScript;
}
