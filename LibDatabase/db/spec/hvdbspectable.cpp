// The specs of a database: adding, deleting and finding them, the default
// specs, and the relations between specs and records.
#include "LibDatabase/db/spec/hvdbspectable.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"

#include <algorithm>

namespace {

// Adds and deletes the specs of a database as records of its own, makes sure two built-in specs
// exist, and answers how specs relate to records and to one another. Changes go through
// m_database, while counting and lookup by position or name read the arrays in m_impl directly.
// Relations rest on names: a spec lists its bases by name, and a child entry names the spec it
// asks for. Lookups answer null or -1 when nothing matches; changes answer an error code that is
// traced on the way up.
const char* const kDefaultSpecText =
    "# Default objects can also have default objects as children\n$[Object] = ${Default}[];\n";
const char* const kTopLevelSpecText =
    "# Allow Default objects at the top level of the database\n$[Object] = ${Default}[];\n";

// Each step runs only if the one before it succeeded, and added is set after the last, so on an
// error the caller's pointer keeps its old value.
int add_default_spec(HVDatabase& database, const std::string& name, const std::string& text, HVObjectSpec*& added) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    HVNewRecordGuard guard(database, spec);
    spec->set_text(text);
    if (is_error(database.add_object(spec, &database, hvdbtags::kSpecs, std::string(), -1, std::string(), -1)) ||
        is_error(database.add_standard_variables(spec)) ||
        is_error(database.definitions()->resolve_spec(spec, nullptr)))
        return trace_error(HV_LOCATION);
    added = spec;
    return HVErrC_ok;
}

}  // namespace

// A null spec counts as success and adds nothing. The text is not resolved here, so its
// definitions have to come from a separate step.
int HVDBSpecTable::add_objectspec(HVObjectSpec* spec) {
    if (spec == nullptr) return HVErrC_ok;
    if (is_error(m_database->add_object(spec, m_database, hvdbtags::kSpecs, std::string(), -1, "Add objectspec", -1)))
        return trace_error(HV_LOCATION);
    if (is_error(m_database->add_standard_variables(spec))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The specs are reapplied only once the delete has succeeded; an error can therefore also mean
// that the spec is gone but the reapplying failed.
int HVDBSpecTable::delete_object_spec(int id) {
    if (is_error(m_database->delete_object(id, "Delete objectspec")) || is_error(m_database->reapply_specs()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The default specs belong to the database as it stands (a new file's
// creation, an older file's load), not to an undoable step: undoing such a
// step would only add them again as a new one, for ever.
int HVDBSpecTable::ensure_default_specs() {
    HVObjectSpec* spec = nullptr;
    // This one goes first because the text of the top-level spec refers to it as ${Default}.
    if (find_spec_by_name(hvdbtags::kDefaultSpec) == nullptr &&
        is_error(add_default_spec(*m_database, hvdbtags::kDefaultSpec, kDefaultSpecText, spec)))
        return trace_error(HV_LOCATION);
    // A database that already has the top-level spec skips check_spec too, even if the default
    // spec was added just above.
    if (find_spec_by_name(hvdbtags::kTopLevelSpec) != nullptr) return HVErrC_ok;
    if (is_error(add_default_spec(*m_database, hvdbtags::kTopLevelSpec, kTopLevelSpecText, spec)) ||
        is_error(m_database->check_spec(spec)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBSpecTable::object_spec_count() const { return m_impl->m_objectSpec.size(); }

HVObjectSpec* HVDBSpecTable::object_spec_at(int index) const { return m_impl->m_objectSpec.at(index); }

HVObjectSpec* HVDBSpecTable::find_spec_by_name(const std::string& name) const {
    return m_impl->m_specByName.find(m_impl->m_objectSpec, name);
}

int HVDBSpecTable::spec_id_by_name(const std::string& name) const {
    const HVObjectSpec* spec = find_spec_by_name(name);
    return spec != nullptr ? spec->id() : default_spec_id();
}

int HVDBSpecTable::default_spec_id() const {
    const HVObjectSpec* spec = find_spec_by_name(hvdbtags::kDefaultSpec);
    return spec != nullptr ? spec->id() : -1;
}

HVObjectSpec* HVDBSpecTable::spec_for_object(HVDBObject* record) const {
    HVObjectSpec* own = m_database->find_object_spec(record->spec_id());
    if (record->member_tag().empty()) return own;
    // The parent comes from the database's record with this id, not from the record passed in.
    // With no such record, or no parent, the top-level spec decides.
    const HVDBObject* found = m_database->find_object(record->id());
    const HVDBObject* parent = found == nullptr ? nullptr : m_database->find_object(found->parent_id());
    const HVObjectSpec* parentSpec = parent == nullptr ? find_spec_by_name(hvdbtags::kTopLevelSpec)
                                                       : m_database->find_object_spec(parent->spec_id());
    const HVObjectSpecChild* child = parentSpec == nullptr ? nullptr : parentSpec->find_child(record->member_tag());
    // A child entry wins over the record's own spec id. If the entry names a spec that does not
    // exist, the answer is null and not the own spec.
    return child == nullptr ? own : find_spec_by_name(child->spec_name());
}

std::vector<std::string> HVDBSpecTable::spec_family_names(HVObjectSpec* spec, bool includeBaseOnly,
                                                          bool includeDefunct) const {
    std::vector<std::string> names;
    // The spec itself stands first, and its defunct flag is not looked at; the loop applies both
    // filters to the others.
    if (includeBaseOnly || !spec->is_base_only()) names.push_back(spec->name());
    for (int i = 0; i < m_impl->m_objectSpec.size(); ++i) {
        const HVObjectSpec* other = m_impl->m_objectSpec.at(i);
        if (other == spec || (other->is_base_only() && !includeBaseOnly) || (other->is_defunct() && !includeDefunct))
            continue;
        if (!spec_inherits(spec->id(), other->id())) continue;
        if (std::find(names.begin(), names.end(), other->name()) == names.end()) names.push_back(other->name());
    }
    return names;
}

// Texts must match to the character. The first match in array order wins, and -1 means either an
// unknown id or no match.
int HVDBSpecTable::find_same_spec_text(int specId) const {
    const HVObjectSpec* spec = m_database->find_object_spec(specId);
    if (spec == nullptr) return -1;
    for (int i = 0; i < m_impl->m_objectSpec.size(); ++i) {
        const HVObjectSpec* other = m_impl->m_objectSpec.at(i);
        if (other != spec && other->text() == spec->text()) return other->id();
    }
    return -1;
}

// Equal ids answer true before any lookup, so even an unknown id inherits from itself.
bool HVDBSpecTable::spec_inherits(int baseId, int specId) const {
    if (baseId == specId) return true;
    const HVObjectSpec* base = m_database->find_object_spec(baseId);
    const HVObjectSpec* spec = m_database->find_object_spec(specId);
    if (base == nullptr || spec == nullptr) return false;
    for (int i = 0; i < spec->inherit_count(); ++i)
        if (spec->inherit_at(i) == base->name()) return true;
    return false;
}

bool HVDBSpecTable::spec_in_use(int specId) const {
    for (int i = m_impl->m_object.array().size() - 1; i >= 0; --i)
        if (m_impl->m_object.array().at(i)->spec_id() == specId) return true;
    // The database has a spec id of its own, so a spec no record uses can still be in use.
    return m_database->spec_id() == specId;
}
