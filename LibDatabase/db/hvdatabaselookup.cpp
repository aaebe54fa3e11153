// The read side of the database: lookups by id, position and name, plain
// accessors, change detection, failed scripts, linked copies and the small
// state queries the windows ask before they act.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdbknownstamps.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/script/hvdbscript.h"

#include <algorithm>
#include <iostream>
#include <typeinfo>

namespace {


template <class T>
T* item_at(const HVDBContainer<T>& container, int index) {
    return index >= 0 && index < container.size() ? container.at(index) : nullptr;
}

void write_change(std::ostream& out, const HVDBObject& record, const std::string& heading) {
    out << heading << "  At: " << record.modify_location() << "\n";
}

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

// The change log's answer: the records stamped above counter (the first alone with firstOnly).
std::vector<const HVDBObject*> changed_records(const HVDatabase& database, HVDatabaseImpl* impl, int counter,
                                               bool firstOnly) {
    return impl->m_evaluation.changes().changed_since(counter, impl->m_object, database, firstOnly);
}

}  // namespace

HVDBObject* HVDatabase::find_object(int id) const {
    if (id == HVDBObject::id()) return const_cast<HVDatabase*>(this);
    return impl->m_object.find(id);
}

HVDBObject* HVDatabase::find_live_object(int id) const {
    HVDBObject* record = find_object(id);
    return record != nullptr && record->state() == 'D' ? nullptr : record;
}

// Specs are of that very class: comparing the type answers them without the
// cast's search through the record's bases; any other record takes the cast.
HVObjectSpec* HVDatabase::find_object_spec(int id) const {
    HVDBObject* record = find_object(id);
    if (record != nullptr && typeid(*record) == typeid(HVObjectSpec)) return static_cast<HVObjectSpec*>(record);
    return dynamic_cast<HVObjectSpec*>(record);
}

HVQuery* HVDatabase::find_query(int id) const { return dynamic_cast<HVQuery*>(find_object(id)); }

HVDBNote* HVDatabase::find_note(int id) const { return dynamic_cast<HVDBNote*>(find_object(id)); }

HVDBObject* HVDatabase::find_parent(int id) const {
    const HVDBObject* record = find_object(id);
    return record == nullptr ? nullptr : find_object(record->parent_id());
}

int HVDatabase::object_slot_count() const { return impl->m_object.array().size() + 1; }

HVDBObject* HVDatabase::object_at(int position) const {
    if (position == 0) return const_cast<HVDatabase*>(this);
    return impl->m_object.array().at(position - 1);
}

int HVDatabase::object_spec_count() const { return impl->m_objectSpec.size(); }

HVObjectSpec* HVDatabase::object_spec_at(int index) const { return item_at(impl->m_objectSpec, index); }

int HVDatabase::query_count() const { return impl->m_query.size(); }

HVQuery* HVDatabase::query_at(int index) const { return item_at(impl->m_query, index); }

int HVDatabase::note_count() const { return impl->m_note.size(); }

HVDBNote* HVDatabase::note_at(int index) const { return item_at(impl->m_note, index); }

HVObjectSpec* HVDatabase::find_spec_by_name(const std::string& name) const {
    return impl->m_specByName.find(impl->m_objectSpec, name);
}

int HVDatabase::spec_id_by_name(const std::string& name) const {
    const HVObjectSpec* spec = find_spec_by_name(name);
    return spec != nullptr ? spec->id() : default_spec_id();
}

int HVDatabase::default_spec_id() const {
    const HVObjectSpec* spec = find_spec_by_name(hvdbtags::kDefaultSpec);
    return spec != nullptr ? spec->id() : -1;
}

const std::string& HVDatabase::file_name() const { return impl->m_completeFile; }

const std::string& HVDatabase::app_type() const { return impl->m_appType; }

const std::string& HVDatabase::comment() const { return impl->m_comment; }

const std::string& HVDatabase::note_url() const { return impl->m_noteURL; }

std::vector<std::string> HVDatabase::note_urls() const { return split_text(impl->m_noteURL, ','); }

int HVDatabase::load_id() const { return impl->m_loadID; }

int HVDatabase::stored_file_version() const { return impl->m_appFileVersion; }

bool HVDatabase::auto_save() const { return impl->m_autoSave; }

HVDBChecker& HVDatabase::checker() const { return impl->m_checker; }

HVDBActionMgr* HVDatabase::action_manager() const { return impl->m_actionMgr; }

void HVDatabase::set_action_manager(HVDBActionMgr* manager) { impl->m_actionMgr = manager; }

std::string HVDatabase::undo_label() const { return impl->m_journal.index().undo_label(); }

std::string HVDatabase::redo_label() const { return impl->m_journal.index().redo_label(); }

bool HVDatabase::can_undo() const { return impl->m_journal.index().can_undo(); }

bool HVDatabase::can_redo() const { return impl->m_journal.index().can_redo(); }

bool HVDatabase::has_changes_since(int counter, bool verbose) const {
    if (verbose) std::cout << "Checking Changes...\n";
    const bool headerChanged = updated_since(counter);
    if (headerChanged && verbose) write_change(std::cout, *this, " DB Has Changed.\n");
    if (headerChanged && !verbose) return true;
    const std::vector<const HVDBObject*> records = changed_records(*this, impl, counter, !verbose);
    if (verbose)
        for (const HVDBObject* record : records)
            write_change(std::cout, *record, " Object ID " + std::to_string(record->id()) + " has changed.\n");
    return headerChanged || !records.empty();
}

// The records of the object table: the database's own stamp is its last_update.
std::vector<const HVDBObject*> HVDatabase::records_changed_since(int counter) const {
    return changed_records(*this, impl, counter, false);
}

namespace {

class NoneKnown : public HVDBKnownStamps {
public:
    int count() const override { return 0; }
    const HVDBObject* record(int) const override { return nullptr; }
    int stamp(int) const override { return 0; }
};

// Goes through the known records beside the table: a record of the table is
// known when it is the next one known.
class KnownCursor {
public:
    explicit KnownCursor(const HVDBKnownStamps& known) : m_known(known), m_count(known.count()) { move_to(0); }
    // Whether the record is the next known one, moving past it when it is.
    bool pass(const HVDBObject* record) {
        if (record != m_next) return false;
        move_to(m_index + 1);
        return true;
    }
    // The known stamp of the record last passed.
    int passed_stamp() const { return m_known.stamp(m_index - 1); }

private:
    void move_to(int index) {
        m_index = index;
        m_next = index < m_count ? m_known.record(index) : nullptr;
    }

    const HVDBKnownStamps& m_known;
    const int m_count;
    int m_index = 0;
    const HVDBObject* m_next = nullptr;
};

}  // namespace

int HVDatabase::max_change_count() const { return max_change_count(NoneKnown()); }

// Each record's stamp lies in a line of its own: the lines of the records not
// known are asked for a few records ahead, so that at many records their
// misses overlap.
int HVDatabase::max_change_count(const HVDBKnownStamps& known) const {
    const int kAhead = 16;
    int most = last_update();
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    const int count = table.size();
    KnownCursor reading(known);
    KnownCursor fetching(known);
    for (int i = 0; i < std::min(kAhead, count); ++i) fetching.pass(table.at(i));
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count && !fetching.pass(table.at(i + kAhead)))
            __builtin_prefetch(static_cast<const HVUpdateCounter*>(table.at(i + kAhead)));
        const HVDBObject* record = table.at(i);
        most = std::max(most, reading.pass(record) ? reading.passed_stamp() : record->last_update());
    }
    return most;
}

HVObjectSpec* HVDatabase::spec_for_object(HVDBObject* record) const {
    HVObjectSpec* own = find_object_spec(record->spec_id());
    if (record->member_tag().empty()) return own;
    const HVDBObject* found = find_object(record->id());
    const HVDBObject* parent = found == nullptr ? nullptr : find_object(found->parent_id());
    const HVObjectSpec* parentSpec =
        parent == nullptr ? find_spec_by_name(hvdbtags::kTopLevelSpec) : find_object_spec(parent->spec_id());
    const HVObjectSpecChild* child = parentSpec == nullptr ? nullptr : parentSpec->find_child(record->member_tag());
    return child == nullptr ? own : find_spec_by_name(child->spec_name());
}

std::vector<std::string> HVDatabase::spec_family_names(HVObjectSpec* spec, bool includeBaseOnly,
                                                       bool includeDefunct) const {
    std::vector<std::string> names;
    if (includeBaseOnly || !spec->is_base_only()) names.push_back(spec->name());
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const HVObjectSpec* other = impl->m_objectSpec.at(i);
        if (other == spec || (other->is_base_only() && !includeBaseOnly) || (other->is_defunct() && !includeDefunct))
            continue;
        if (!spec_inherits(spec->id(), other->id())) continue;
        if (std::find(names.begin(), names.end(), other->name()) == names.end()) names.push_back(other->name());
    }
    return names;
}

int HVDatabase::find_same_spec_text(int specId) const {
    const HVObjectSpec* spec = find_object_spec(specId);
    if (spec == nullptr) return -1;
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const HVObjectSpec* other = impl->m_objectSpec.at(i);
        if (other != spec && other->text() == spec->text()) return other->id();
    }
    return -1;
}

HVDBScript* HVDatabase::next_script(HVDBScript* after, int& objectId, int& specId) const {
    objectId = -1;
    specId = -1;
    // Without a script anywhere there is no record to look at.
    if (!HVDBObject::any_holds_scripts()) return nullptr;
    // Two walks at most: when `after` is met nowhere, the second starts from the beginning.
    for (int walk = 0; walk < 2; ++walk) {
        bool passed = after == nullptr || walk == 1;
        for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
            const HVObjectSpec* spec = impl->m_objectSpec.at(i);
            if (HVDBScript* found = failed_script_after(*spec, after, passed)) {
                specId = spec->id();
                return found;
            }
        }
        const HVPtrArray<HVDBObject>& table = impl->m_object.array();
        for (int i = 0; i <= table.size(); ++i) {
            const HVDBObject* owner = i < table.size() ? table.at(i) : this;
            if (HVDBScript* found = failed_script_after(*owner, after, passed)) {
                objectId = owner->id();
                return found;
            }
        }
        if (passed) break;
    }
    return nullptr;
}

int HVDatabase::external_sync_state() const { return impl->m_linked.copies_state(); }

bool HVDatabase::linked_copies_settled(int graceSeconds) const {
    if (impl->m_linked.copies_state() != HVLinkedCopies::kInStep) {
        if (graceSeconds <= 0) return false;
        const long long started = HVApplication::instance()->start_time().to_unix_seconds();
        return HVDate::now().to_unix_seconds() - started >= graceSeconds;
    }
    return !impl->m_linked.changed_elsewhere();
}

bool HVDatabase::is_loaded() const { return impl->m_isLoaded; }

bool HVDatabase::is_read_only() const { return impl->m_readOnly; }

bool HVDatabase::changed_since_full_write() const { return has_changes_since(impl->m_lastFullWrite, false); }

bool HVDatabase::any_object_locked() const {
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i)->is_locked()) return true;
    return false;
}

bool HVDatabase::has_open_notes(int kind) const {
    for (int i = 0; i < impl->m_note.size(); ++i) {
        const HVDBNote* note = impl->m_note.at(i);
        if (note->active() == hvdbtags::kNoteClosed) continue;
        if (kind < 0 || note->type() < 0 || note->type() == kind) return true;
    }
    return false;
}

bool HVDatabase::is_descendant_of(int id, int ancestorId) const {
    const HVDBObject* record = find_object(id);
    // A walk longer than the table holds records has met a parent cycle.
    for (int steps = 0; record != nullptr && steps <= impl->m_object.array().size(); ++steps) {
        const int parentId = record->parent_id();
        if (parentId < 0) return false;
        if (parentId == ancestorId) return true;
        record = find_object(parentId);
    }
    if (record != nullptr)
        report_warning(HVErrC_InvalidValue, HV_LOCATION, "The parents of record %d form a cycle.", id);
    return false;
}

// A structural change also calls for the next rebuild of the tree.
void HVDatabase::note_structure_change() {
    impl->m_lastStructureChange = last_update();
    impl->m_resolvedAt = -1;
}

void HVDatabase::set_last_structure_change(int counter) {
    impl->m_lastStructureChange = counter;
    impl->m_resolvedAt = -1;
}

int HVDatabase::last_structure_change() const { return impl->m_lastStructureChange; }

bool HVDatabase::linked_copies_behind() const {
    return impl->m_linked.copies().size() > 0 && changed_since_full_write();
}
