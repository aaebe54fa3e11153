// How records enter a database: ids, filing below a parent, applying specs,
// new ids, copies from another database and the creation of a database.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvfilingtime.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Spec application walks down the children; a parent cycle in stored data
// must not recurse for ever.
const int kMaxApplyDepth = 1000;

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

// Each record's id and spec id, in table order.
std::vector<std::pair<int, int>> spec_ids(const HVPtrArray<HVDBObject>& table) {
    std::vector<std::pair<int, int>> ids;
    ids.reserve(static_cast<std::size_t>(table.size()));
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i);
        ids.emplace_back(table.at(i)->id(), table.at(i)->spec_id());
    }
    return ids;
}

// What a fit did that no report told is visited again, with the records that
// read it: a record the tree has not bound to the database (a top-level one,
// and the database's own record) reports nothing, and a fit takes the spec's id
// after evaluating the record. So are the records the fit made (or that stand
// elsewhere in the table now).
void revisit_unreported(const HVDatabase& database, const HVPtrArray<HVDBObject>& table,
                        const std::vector<std::pair<int, int>>& before, HVDBEvaluation& evaluation) {
    evaluation.revisit(&database);
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i);
        const HVDBObject* record = table.at(i);
        const std::size_t place = static_cast<std::size_t>(i);
        if (record->database() != &database || place >= before.size() ||
            before[place] != std::make_pair(record->id(), record->spec_id()))
            evaluation.revisit(record);
    }
}

class FittingScope {
public:
    explicit FittingScope(HVDBEvaluation& evaluation) : m_evaluation(evaluation) { m_evaluation.set_fitting(true); }
    ~FittingScope() { m_evaluation.set_fitting(false); }
    FittingScope(const FittingScope&) = delete;
    FittingScope& operator=(const FittingScope&) = delete;

private:
    HVDBEvaluation& m_evaluation;
};

// The container of all records of a tag is the database's own, whatever the
// parent: found once for each of the first few tags, so that the memo stays
// short to search.
HVDBContainerBase* container_of_kind(const HVDatabase& database, const std::string& tag, HVFilingPlaces& places) {
    const size_t kFewTags = 8;
    for (const auto& known : places.ofKinds)
        if (known.first == tag) return known.second;
    HVDBContainerBase* found = database.find_container(hvdbtags::kAllOfKind + tag);
    if (places.ofKinds.size() < kFewTags) places.ofKinds.emplace_back(tag, found);
    return found;
}

}  // namespace

bool is_record_id(int id) { return id >= 1 && id <= HVDatabase_maxRecordId; }

int refuse_record_id(int id, const char* where) {
    return report_error(HVErrC_InvalidValue, HV_LOCATION, "Record id %d %s is not valid (ids run from 1 to %d).",
                        id, where, HVDatabase_maxRecordId);
}

int HVDatabase::next_id() {
    // The database's own id is taken too (a record under it would be found as
    // the database, and freed by whoever made it while the table still holds it).
    if (impl->m_uniqueId == HVDBObject::id()) ++impl->m_uniqueId;
    if (impl->m_uniqueId > HVDatabase_maxRecordId) {
        report_error(HVErrC_InvalidValue, HV_LOCATION, "No record ids are left (the last is %d).",
                     HVDatabase_maxRecordId);
        return -1;
    }
    const int id = impl->m_uniqueId++;
    mark_modified(HV_LOCATION, true);
    return id;
}

namespace {

bool holds(const HVFilingPlace& place, const HVDBObject* parent, const std::string& tag) {
    return place.parent == parent && place.tag == tag;
}

// The places of the parent before this one become the current ones when they
// are the parent's for the tag; false when they must be found.
bool take_kept_places(const HVDBObject* parent, const std::string& tag, HVFilingPlaces& places) {
    if (holds(places, parent, tag)) return true;
    if (places.parent == parent) return false;
    HVFilingPlace& current = places;
    std::swap(current, places.before);
    return holds(places, parent, tag);
}

void find_filing_places(const HVDatabase& database, HVDBObject* parent, const std::string& tag,
                        HVFilingPlaces& places) {
    static const std::string kUntagged;
    // The container of all records of a tag is the same below every parent:
    // the places last found for the tag keep it.
    if (places.parent == nullptr || places.tag != tag) {
        places.tag = tag;
        places.ofKind = container_of_kind(database, tag, places);
    }
    places.parent = parent;
    places.tagged = parent->container_to_file_in(tag);
    places.untagged = parent->find_container(kUntagged);
}

int file_new_record(HVDatabase& database, HVDatabaseImpl* impl, HVDBObject* record, HVDBObject* parent,
                    const std::string& containerTag, const std::string& memberTag, int id) {
    // The stamps of the filing share one clock read.
    const HVFilingTime filing;
    if (id < 0) {
        id = database.next_id();
        if (id < 0) return trace_error(HV_LOCATION);
    } else if (!is_record_id(id)) {
        return refuse_record_id(id, "for a new record");
    }
    record->set_id(id, filing.time(), true);
    if (parent != nullptr) {
        std::string tag = memberTag;
        const HVObjectSpec* parentSpec = database.find_object_spec(parent->spec_id());
        if (tag.empty() && parentSpec != nullptr && parentSpec->child_count() > 0)
            tag = parentSpec->child_at(0)->member_tag();
        record->attach_to_parent(parent, containerTag, tag, &database);
        HVFilingPlaces places;
        find_filing_places(database, parent, containerTag, places);
        if (places.tagged == nullptr)
            return report_error(HVErrC_NullPointer, HV_LOCATION, "The parent container tag %s could not be located.",
                                containerTag.c_str());
        if (is_error(file_in_containers(database, record, parent, places))) return trace_error(HV_LOCATION);
        parent->mark_modified(HV_LOCATION, true);
        impl->m_lastStructureChange = parent->last_update();
    } else {
        // A top-level record still knows its database (its scripts and
        // file version are found through it).
        record->set_parent(nullptr, &database);
        database.mark_modified(HV_LOCATION, true);
        impl->m_lastStructureChange = database.last_update();
    }
    impl->m_object.add(record, id);
    impl->m_evaluation.filed(record);
    return HVErrC_ok;
}

int add_pending_children(HVDatabase& database, HVDBObject* record) {
    for (HVDBObject* child = record->take_pending_child(); child != nullptr; child = record->take_pending_child()) {
        const int status = database.add_object(child, record, child->container_tag(), child->member_tag(),
                                               child->spec_id(), std::string(), -1);
        if (!is_error(status)) continue;
        // The child that failed stays pending with those not yet added.
        if (database.find_object(child->id()) != child) record->add_pending_child(child);
        return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

}  // namespace

int file_in_containers(const HVDatabase& database, HVDBObject* record, HVDBObject* parent, HVFilingPlaces& places) {
    const std::string& tag = record->container_tag();
    if (!take_kept_places(parent, tag, places)) find_filing_places(database, parent, tag, places);
    HVDBContainerBase* const tagged = places.tagged;
    if (tagged != nullptr && is_error(tagged->add(record))) return trace_error(HV_LOCATION);
    HVDBContainerBase* const ofKind = places.ofKind;
    if (ofKind != nullptr && ofKind != tagged && is_error(ofKind->add(record))) return trace_error(HV_LOCATION);
    HVDBContainerBase* const untagged = places.untagged;
    if (untagged != nullptr && untagged != tagged && is_error(untagged->add(record)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::add_object(HVDBObject* record, HVDBObject* parent, const std::string& containerTag,
                           const std::string& memberTag, int specId, const std::string& undoLabel, int id) {
    if (record == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "The supplied object was nullptr.");
    if (parent != nullptr) {
        if (containerTag.empty())
            return report_error(HVErrC_NullPointer, HV_LOCATION,
                                "The container tag must be set if a parent is assigned.");
        if (parent->id() < 0)
            return report_error(HVErrC_NullPointer, HV_LOCATION,
                                "The parent object of %d does not have a valid ID set (%d).", record->id(),
                                parent->id());
    }
    const int filed = file_new_record(*this, impl, record, parent, containerTag, memberTag, id);
    if (is_error(filed)) return filed;
    if (is_error(record->after_add())) return trace_error(HV_LOCATION);
    if (is_error(add_pending_children(*this, record))) return trace_error(HV_LOCATION);
    int status = HVErrC_ok;
    if (record->uses_specs() && specId > 0 && specId != record->spec_id()) {
        status = apply_spec(record, specId, true);
        if (is_error(status)) {
            trace_error(HV_LOCATION);
            if (is_severe_error(status)) return status;
        }
    }
    HVDBNote* note = impl->m_queryNotes.first_open_note();
    if (note != nullptr) record->matches_note(note);
    if (is_error(record->run_script_event(HVDBEvent_Create))) return trace_error(HV_LOCATION);
    if (undoLabel.empty()) return HVErrC_ok;
    if (is_error(save_changes(undoLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

namespace {

// The scratch of the fit at a depth (from 1), made when a fit first goes so deep.
HVFitScratch& fit_scratch_at(std::deque<HVFitScratch>& scratch, int depth) {
    while (scratch.size() < static_cast<size_t>(depth)) scratch.emplace_back();
    return scratch[static_cast<size_t>(depth) - 1];
}

// Each child whose spec is neither its definition's nor one directly inheriting
// it is fitted to the definition's, definition after definition. The children
// of every definition are gathered in one walk, since a record of many
// children (the database's own) would otherwise be walked once per
// definition; they are gathered again when a fit on the way filed a record
// into or out of this one, as a walk per definition would see it.
int fit_children_to_definitions(HVDatabase& database, HVDBObject* record, const HVObjectSpec& spec,
                                HVFitScratch& scratch) {
    std::vector<const HVObjectSpecChild*>& definitions = scratch.definitions;
    std::vector<const std::string*>& tags = scratch.tags;
    definitions.clear();
    tags.clear();
    for (int i = 0; i < spec.child_count(); ++i) {
        const HVObjectSpecChild* child = spec.child_at(i);
        if (child->member_tag().empty()) continue;
        definitions.push_back(child);
        tags.push_back(&child->member_tag());
    }
    std::vector<std::vector<HVDBObject*>>& children = scratch.children;
    unsigned long long gatheredAt = 0;
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (i == 0 || record->children_filings() != gatheredAt) {
            gatheredAt = record->children_filings();
            record->collect_children_by_member_tags(tags, children);
        }
        const int specId = definitions[i]->spec_id();
        const std::vector<HVDBObject*>& fitted = children[i];
        // Children in a row mostly share a spec: the answer for the one before
        // stands until a fit on the way could change the specs.
        bool answered = false;
        int answeredFor = 0;
        bool inherits = false;
        for (size_t j = 0; j < fitted.size(); ++j) {
            HVDBObject* each = fitted[j];
            HVDBObject::prefetch_placements_ahead(fitted.data(), static_cast<int>(fitted.size()), static_cast<int>(j));
            if (!answered || each->spec_id() != answeredFor) {
                answeredFor = each->spec_id();
                inherits = database.specs()->spec_inherits(specId, answeredFor);
                answered = true;
            }
            if (inherits) continue;
            answered = false;
            if (is_error(database.apply_spec(each, specId, false))) return trace_error(HV_LOCATION);
        }
    }
    return HVErrC_ok;
}

}  // namespace

int HVDatabase::apply_spec(HVDBObject* record, int specId, bool createOptional) {
    if (!record->uses_specs() || record->state() == 'D') return HVErrC_ok;
    HVObjectSpec* spec = find_object_spec(specId);
    if (spec == nullptr && record->spec_id() < 0)
        spec = specs()->object_spec_count() > 0 ? specs()->find_spec_by_name(hvdbtags::kDefaultSpec) : nullptr;
    else if (spec == nullptr)
        spec = find_object_spec(record->spec_id());
    if (spec == nullptr)
        return report_error(HVErrC_Error, HV_LOCATION, "Could not find the object spec for ID %d", record->id());
    DepthGuard depth(impl->m_applyDepth);
    if (impl->m_applyDepth > kMaxApplyDepth)
        return report_error(HVErrC_Error, HV_LOCATION, "Records nest more than %d levels deep below record %d.",
                            kMaxApplyDepth, record->id());
    if (is_error(record->check_spec(spec))) return trace_error(HV_LOCATION);
    // Most records of a file have no child to fit.
    if (spec->child_count() > 0 && record->has_children() &&
        is_error(fit_children_to_definitions(*this, record, *spec,
                                             fit_scratch_at(impl->m_fitScratch, impl->m_applyDepth))))
        return trace_error(HV_LOCATION);
    if (!record->applies_child_specs()) return HVErrC_ok;
    for (int i = 0; i < spec->child_count(); ++i) {
        const HVObjectSpecChild* child = spec->child_at(i);
        if (child->member_tag().empty() || child->spec_id() < 0) continue;
        if (!child->is_mandatory() && !(child->is_add_create() && createOptional)) continue;
        HVDBObject* existing = record->find_child_by_member_tag(child->member_tag());
        int status = HVErrC_ok;
        if (existing == nullptr)
            status = add_missing_child(record, child->member_tag(), child->default_spec_id(), nullptr);
        else if (!specs()->spec_inherits(child->spec_id(), existing->spec_id()))
            status = apply_spec(existing, child->spec_id(), createOptional);
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDatabase::reapply_specs() {
    impl->m_checker.reset();
    if (is_error(specs()->ensure_default_specs())) return trace_error(HV_LOCATION);
    const std::vector<std::pair<int, int>> specsBefore = spec_ids(impl->m_object.array());
    {
        // Each record's evaluation in its fit stands for the pass's visit.
        const FittingScope fitting(impl->m_evaluation);
        if (is_error(apply_spec(this, spec_id(), false))) return trace_error(HV_LOCATION);
        const HVPtrArray<HVDBObject>& table = impl->m_object.array();
        for (int i = 0; i < table.size(); ++i) {
            HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i);
            HVDBObject* record = table.at(i);
            if (is_error(apply_spec(record, record->spec_id(), false))) return trace_error(HV_LOCATION);
        }
        if (is_error(apply_spec(this, spec_id(), false))) return trace_error(HV_LOCATION);
    }
    revisit_unreported(*this, impl->m_object.array(), specsBefore, impl->m_evaluation);
    // The records may fit other specs now: what was built on their reading
    // is built afresh, by the pass that follows and on what it sees, which the
    // next pass builds on. Fitting files, moves and deletes no record, so a
    // tree that stood before stands after it, unless a record was added on the way.
    const bool stands = impl->tree_stands();
    impl->m_lastStructureChange = last_update();
    if (stands) impl->m_resolvedAt = HVUpdateCounter::main_counter(false);
    if (is_error(evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::change_id(HVDBObject* record, int newId) {
    if (!is_record_id(newId)) return refuse_record_id(newId, "to renumber to");
    if (impl->m_object.find(newId) != nullptr)
        return report_error(HVErrC_InvalidValue, HV_LOCATION, "Record id %d is already in use.", newId);
    const int oldId = record->id();
    HVDBObject* taken = impl->m_object.take(oldId);
    if (taken == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: extObj != nullptr");
    taken->set_id(newId, taken->create_time(), false);
    impl->m_object.add(taken, newId);
    impl->m_evaluation.filed(taken);
    // The containers still list the record under its old id.
    impl->m_resolvedAt = -1;
    // The new id is never handed out again.
    if (newId >= impl->m_uniqueId) impl->m_uniqueId = newId + 1;
    for (int i = 0; i < impl->m_object.array().size(); ++i)
        if (is_error(impl->m_object.array().at(i)->replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    // The database's own record names its spec by id too.
    if (is_error(replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::create(const std::string& fileName, bool overwrite) {
    if (impl->m_readOnly)
        return refuse_read_only(HV_LOCATION);
    if (impl->m_isLoaded)
        return report_error(HVErrC_DatabaseAlreadyLoaded, HV_LOCATION, "Database file %s already loaded.",
                            impl->m_completeFile.c_str());
    // Refused before any name is set: a later cleanup under these names would
    // delete the companions of a file this database never held.
    if (!fileName.empty() && file_exists(fileName) && !overwrite)
        return report_user_error(HVErrC_FileExists, HV_LOCATION, "The file %s already exists", fileName.c_str());
    // Until the database holds the file, a failure forgets its names again.
    struct ForgetNames {
        HVDatabaseImpl& impl;
        bool keep;
        ~ForgetNames() {
            if (keep) return;
            impl.m_completeFile.clear();
            impl.m_journal.forget_files();
        }
    } names{*impl, false};
    if (is_error(files()->set_file_names(fileName))) return trace_error(HV_LOCATION);
    // The companions of a file that was there before belong to other data:
    // its session would be replayed over the new one. They must go.
    if (!fileName.empty() && is_error(check_intermediate_files(false, true))) return trace_error(HV_LOCATION);
    names.keep = true;
    impl->m_isLoaded = true;
    // No main file yet: the session's first steps name none.
    impl->m_journal.set_main_digest(std::string());
    if (is_error(after_load(true))) return trace_error(HV_LOCATION);
    // Steps taken before the first save build on the database as created,
    // default specs and all, which no main file holds yet: undo reads it from
    // the base, and stops there.
    std::string created;
    if (!fileName.empty() && (is_error(file_format()->write_file_text(created, 0, false, std::string(), 0)) ||
                              is_error(impl->m_journal.write_base(created))))
        return trace_error(HV_LOCATION);
    if (is_error(save(true, true, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

