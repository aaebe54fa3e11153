// Moving whole records out of and into a database: the export writes the
// text of a full write into a file the user chose or into a text for a
// linked copy; the file is replaced whole through a save file, never cut in
// place, so a failed export leaves what was there before. The import reads
// another database into a scratch database first: its records come in under
// fresh ids of this database, its specs are shared with ours or added under
// free names; this database changes only from there, and a failure part-way
// takes every change back.
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"

#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibObject/object/hvtextinput.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The status shows when a transfer takes longer than this.
const int kStatusDelayMicroseconds = 1000000;
const char* const kImportingText = "Importing...";
const char* const kExportStatus = "Exporting...";
// Changes no step holds yet, journaled before an import so that undoing the
// import takes back nothing else.
const char* const kPendingLabel = "Other changes";
const char* const kImportLabel = "Import";
// A taken spec name gets the first free number from 0 up to this one.
const int kLastNameNumber = 999;

int read_other(HVDatabase& scratch, const std::string& fileName, const std::string& text) {
    if (!fileName.empty()) {
        const int status = scratch.open_read_only(fileName, false, false);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    HVTextInput in(text);
    if (is_error(scratch.file_format()->read_file(in, false, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The ids a record names that every record class has: its parent, its spec
// and its links.
std::vector<int> named_ids(const HVDBObject& record) {
    std::vector<int> ids{record.parent_id(), record.spec_id()};
    for (const HVDBObjectLink& link : record.links()) ids.push_back(link.m_id.m_id);
    return ids;
}

// One import from a scratch database that holds the other database. Ids go
// through one map, old id to new id, built before any reference is touched:
// the scratch records get fresh ids of ours, the scratch specs the ids of the
// specs of ours that stand for them. Ids outside the scratch table (-1 for
// none, 0 for the database) are never in it.
class ImportRun {
public:
    ImportRun(HVDatabase& ours, const HVDBRecordTables& ourData, HVDatabase& theirs, const HVDBRecordTables& theirData)
        : m_ours(ours), m_ourData(ourData), m_theirs(theirs), m_theirData(theirData),
          m_firstFreeId(ourData.uniqueId) {}

    int take_in();
    // Takes every change of this run out of our database again.
    int roll_back();

private:
    bool specs_shared() const;
    int map_shared_specs();
    int add_specs();
    std::string free_spec_name(const std::string& name, const std::set<std::string>& chosen) const;
    int add_spec(const std::string& name, const std::string& text, int theirId);
    int join_top_level();
    int map_records();
    int map_to_fresh_id(int id);
    int rewrite_references() const;
    int rewrite_everywhere(int oldId, int newId) const;
    int move_records();
    void take_out_added(HVPtrArray<HVDBObject>& taken);

    HVDatabase& m_ours;
    const HVDBRecordTables m_ourData;
    HVDatabase& m_theirs;
    const HVDBRecordTables m_theirData;
    const int m_firstFreeId;
    std::map<int, int> m_newId;
    // The scratch specs: they stay behind, our specs stand in for them.
    std::set<int> m_theirSpecIds;
    // Ids of records this run put into our table, in the order it did.
    std::vector<int> m_added;
    bool m_topLevelJoined = false;
    std::string m_ourTopLevelText;
};

int ImportRun::take_in() {
    const int specs = specs_shared() ? map_shared_specs() : add_specs();
    if (is_error(specs) || is_error(map_records()) || is_error(rewrite_references()) || is_error(move_records()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool ImportRun::specs_shared() const {
    for (int i = 0; i < m_theirs.specs()->object_spec_count(); ++i) {
        const HVObjectSpec* ours = m_ours.specs()->find_spec_by_name(m_theirs.specs()->object_spec_at(i)->name());
        if (ours == nullptr || ours->text() != m_theirs.specs()->object_spec_at(i)->text()) return false;
    }
    return true;
}

int ImportRun::map_shared_specs() {
    for (int i = 0; i < m_theirs.specs()->object_spec_count(); ++i) {
        const HVObjectSpec* theirs = m_theirs.specs()->object_spec_at(i);
        m_newId[theirs->id()] = m_ours.specs()->find_spec_by_name(theirs->name())->id();
        m_theirSpecIds.insert(theirs->id());
    }
    return HVErrC_ok;
}

// A free name avoids our names, the names already chosen and the other
// scratch specs' names: renaming one scratch spec's references then never
// makes them name another scratch spec.
std::string ImportRun::free_spec_name(const std::string& name, const std::set<std::string>& chosen) const {
    auto taken = [&](const std::string& candidate) {
        return m_ours.specs()->find_spec_by_name(candidate) != nullptr || chosen.count(candidate) != 0 ||
               (candidate != name && m_theirs.specs()->find_spec_by_name(candidate) != nullptr);
    };
    if (!taken(name)) return name;
    for (int number = 0; number < kLastNameNumber; ++number) {
        const std::string candidate = name + std::to_string(number);
        if (!taken(candidate)) return candidate;
    }
    return name + std::to_string(kLastNameNumber);
}

// Every scratch spec comes in as a spec of ours. All are added before any
// is resolved: a spec may inherit or hold one that comes later.
int ImportRun::add_specs() {
    std::vector<std::string> names;
    std::set<std::string> chosen;
    for (int i = 0; i < m_theirs.specs()->object_spec_count(); ++i) {
        const std::string& name = m_theirs.specs()->object_spec_at(i)->name();
        names.push_back(free_spec_name(name, chosen));
        chosen.insert(names.back());
        if (names.back() != name && is_error(m_theirs.definitions()->rename_spec_references(name, names.back())))
            return trace_error(HV_LOCATION);
    }
    for (int i = 0; i < m_theirs.specs()->object_spec_count(); ++i) {
        const HVObjectSpec* theirs = m_theirs.specs()->object_spec_at(i);
        if (is_error(add_spec(names[i], theirs->text(), theirs->id()))) return trace_error(HV_LOCATION);
    }
    for (int id : m_added)
        if (is_error(m_ours.definitions()->resolve_spec(m_ours.find_object_spec(id), nullptr)))
            return trace_error(HV_LOCATION);
    if (is_error(join_top_level())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Added without an undo label: the whole import becomes one step at its end.
int ImportRun::add_spec(const std::string& name, const std::string& text, int theirId) {
    std::unique_ptr<HVObjectSpec> spec(new HVObjectSpec(name));
    spec->set_text(text);
    const int status = m_ours.add_object(spec.get(), &m_ours, hvdbtags::kSpecs, std::string(), -1, std::string(), -1);
    if (m_ours.find_object(spec->id()) != spec.get()) return trace_error(HV_LOCATION);
    m_added.push_back(spec->id());
    m_newId[theirId] = spec->id();
    m_theirSpecIds.insert(theirId);
    spec.release();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Their top-level records stay allowed at our top level.
int ImportRun::join_top_level() {
    HVObjectSpec* ours = m_ours.specs()->find_spec_by_name(hvdbtags::kTopLevelSpec);
    const HVObjectSpec* theirs = m_theirs.specs()->find_spec_by_name(hvdbtags::kTopLevelSpec);
    if (ours == nullptr || theirs == nullptr) return HVErrC_ok;
    m_ourTopLevelText = ours->text();
    m_topLevelJoined = true;
    ours->set_text(m_ourTopLevelText + "\n\n" + theirs->text());
    if (is_error(m_ours.definitions()->resolve_spec(ours, nullptr))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The records get fresh ids in table order. An id a record names whose record
// the file does not hold (a tombstone dropped long ago) gets a fresh id too,
// one that names nothing here either, instead of naming a record of ours.
int ImportRun::map_records() {
    const HVPtrArray<HVDBObject>& table = m_theirData.records.array();
    for (int i = 0; i < table.size(); ++i)
        if (m_theirSpecIds.count(table.at(i)->id()) == 0 && is_error(map_to_fresh_id(table.at(i)->id())))
            return trace_error(HV_LOCATION);
    for (int i = 0; i < table.size(); ++i)
        for (int id : named_ids(*table.at(i)))
            if (id > 0 && m_newId.count(id) == 0 && is_error(map_to_fresh_id(id))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int ImportRun::map_to_fresh_id(int id) {
    const int newId = m_ours.next_id();
    if (newId < 0) return trace_error(HV_LOCATION);
    m_newId[id] = newId;
    return HVErrC_ok;
}

// Each reference is looked up in the map once. Every old id first becomes a
// staging id above all ids in play, then its new id: a reference already
// rewritten is never taken for an old id that happens to be equal.
int ImportRun::rewrite_references() const {
    const long long base = std::max(m_ourData.uniqueId, m_theirData.uniqueId);
    if (base + static_cast<long long>(m_newId.size()) > INT_MAX)
        return report_error(HVErrC_InvalidValue, HV_LOCATION, "The other database holds too many records (%d).",
                            static_cast<int>(m_newId.size()));
    int stage = static_cast<int>(base);
    for (const auto& entry : m_newId)
        if (is_error(rewrite_everywhere(entry.first, stage++))) return trace_error(HV_LOCATION);
    stage = static_cast<int>(base);
    for (const auto& entry : m_newId)
        if (is_error(rewrite_everywhere(stage++, entry.second))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int ImportRun::rewrite_everywhere(int oldId, int newId) const {
    const HVPtrArray<HVDBObject>& table = m_theirData.records.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The scratch records, specs left behind, go into our table under their new
// ids, each stamped as changed so that the next save writes it. Pointers into
// the scratch database are rebound to ours before it goes.
int ImportRun::move_records() {
    HVPtrArrayIndex<int, HVDBObject>& theirTable = m_theirData.records;
    for (int i = 0; i < theirTable.array().size();) {
        HVDBObject* record = theirTable.array().at(i);
        if (m_theirSpecIds.count(record->id()) != 0) {
            ++i;
            continue;
        }
        theirTable.take_at(i);
        const int newId = m_newId.at(record->id());
        record->set_id(newId, record->create_time(), true);
        record->mark_modified(HV_LOCATION, true);
        m_ourData.records.add(record, newId);
        m_ourData.evaluation.filed(record);
        m_added.push_back(newId);
    }
    m_ourData.evaluation.visit_all();
    for (int id : m_added) {
        HVDBObject* record = m_ours.find_object(id);
        HVDBObject* parent = m_ours.find_object(record->parent_id());
        record->set_parent(parent != nullptr ? parent : &m_ours, &m_ours);
    }
    if (is_error(m_ours.tree()->resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int ImportRun::roll_back() {
    HVPtrArray<HVDBObject> taken(true);
    take_out_added(taken);
    m_ourData.uniqueId = m_firstFreeId;
    HVObjectSpec* topLevel = m_topLevelJoined ? m_ours.specs()->find_spec_by_name(hvdbtags::kTopLevelSpec) : nullptr;
    if (topLevel != nullptr) topLevel->set_text(m_ourTopLevelText);
    // The containers forget the records taken out before these are deleted.
    if (is_error(m_ours.tree()->resolve())) return trace_error(HV_LOCATION);
    if (topLevel != nullptr && is_error(m_ours.definitions()->resolve_spec(topLevel, nullptr)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void ImportRun::take_out_added(HVPtrArray<HVDBObject>& taken) {
    for (auto id = m_added.rbegin(); id != m_added.rend(); ++id)
        if (m_ourData.records.find(*id) != nullptr) taken.add(m_ourData.records.take(*id));
    m_added.clear();
}

// Writes the application type in place of the database's own for its
// lifetime; the own type is back however the write ends.
class AppTypeSwap {
public:
    AppTypeSwap(std::string& appType, const std::string& replacement) : m_appType(appType), m_kept(appType) {
        if (!replacement.empty()) m_appType = replacement;
    }
    ~AppTypeSwap() { m_appType = m_kept; }
    AppTypeSwap(const AppTypeSwap&) = delete;
    AppTypeSwap& operator=(const AppTypeSwap&) = delete;

private:
    std::string& m_appType;
    const std::string m_kept;
};

// An export that the disk or the folder refused (a full disk, a read-only
// folder, a locked file) is told in words: the file, the system's reason
// beneath, and that the database is untouched. Anything else is a fault.
int refused_export(int code, const std::string& failed, const std::string& fileName) {
    if (status_severity(current_error_status()) != 2) return report_error(code, HV_LOCATION, "%s", failed.c_str());
    const std::string reason = HVError::instance()->current_message(0);
    report_warning(code, HV_LOCATION, "%s", failed.c_str());
    return set_user_message("%s could not be exported:\n%s\nThe database itself is untouched.", fileName.c_str(),
                            reason.substr(0, reason.find('\n')).c_str());
}

}  // namespace

void HVDBRecordTransfer::set_database(HVDatabase* database) { m_database = database; }

std::ostream& HVDBRecordTransfer::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBRecordTransfer", &out, indent);
    return out;
}

HVDBRecordTables HVDBRecordTransfer::tables_of(HVDatabase& database) {
    HVDatabaseImpl& impl = *database.impl;
    return {impl.m_object, impl.m_uniqueId, impl.m_evaluation, impl.m_appType};
}

int HVDBRecordTransfer::export_database(const std::string& fileName, std::string* text, bool evaluateFirst,
                                        const std::string& appType) const {
    if (!m_database->is_loaded())
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            m_database->file_name().c_str());
    HVAppStatusSetter status(kExportStatus, true, kStatusDelayMicroseconds);
    if (evaluateFirst && is_error(m_database->evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    if (fileName.empty() && text == nullptr) return HVErrC_ok;
    std::string out;
    {
        // The text for a linked copy keeps the database's own type.
        const AppTypeSwap swap(tables_of(*m_database).appType, fileName.empty() ? std::string() : appType);
        if (is_error(m_database->file_format()->write_file_text(out, 0, false, std::string(), 0))) return trace_error(HV_LOCATION);
    }
    if (fileName.empty()) {
        *text = std::move(out);
        return HVErrC_ok;
    }
    // A folder the user chose that is not there is not made for them.
    if (!directory_exists(directory_part(fileName)))
        return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", fileName.c_str());
    HVSaveFile file(fileName);
    if (is_error(file.open())) return refused_export(HVErrC_FileCreate, "Could not create the file " + fileName, fileName);
    file.write(out);
    if (is_error(file.commit())) return refused_export(HVErrC_FileWrite, "Failed write of " + fileName, fileName);
    return HVErrC_ok;
}

int HVDBRecordTransfer::import_database(const std::string& fileName, const std::string* text) {
    HVAppStatusSetter status(kImportingText, true, kStatusDelayMicroseconds);
    if (fileName.empty() && text == nullptr) {
        if (is_error(m_database->tree()->resolve())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    // What comes in could never be saved.
    if (m_database->is_read_only()) return refuse_read_only(HV_LOCATION);
    std::unique_ptr<HVDatabase> scratch(m_database->create_empty(m_database->app_type()));
    if (is_error(read_other(*scratch, fileName, text == nullptr ? std::string() : *text)))
        return trace_error(HV_LOCATION);
    if (is_error(m_database->save_changes(kPendingLabel))) return trace_error(HV_LOCATION);
    ImportRun run(*m_database, tables_of(*m_database), *scratch, tables_of(*scratch));
    int failed = HVErrC_ok;
    try {
        failed = run.take_in();
    } catch (const HVErrDetails&) {
        run.roll_back();
        rethrow_traced_error(HV_LOCATION);
    }
    // On disk before the call returns, and undone as one; a step that cannot
    // be written leaves the import in memory for the next step to carry.
    if (!is_error(failed)) {
        const std::string label = fileName.empty() ? kImportLabel : kImportLabel + (" " + file_name_part(fileName));
        if (is_error(m_database->save_changes(label))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (is_error(run.roll_back())) return trace_error(HV_LOCATION);
    trace_error(HV_LOCATION);
    return failed;
}

int HVDBRecordTransfer::insert_copy(const HVDBObject& source, int lowestNextId) {
    HVDatabaseImpl* const impl = m_database->impl;
    const int id = source.id();
    if (!is_record_id(id)) return refuse_record_id(id, "from another copy");
    if (lowestNextId > HVDatabase_maxRecordId) return refuse_record_id(lowestNextId, "to continue from");
    if (id >= impl->m_uniqueId) impl->m_uniqueId = id + 1;
    if (lowestNextId >= 0 && lowestNextId > impl->m_uniqueId) impl->m_uniqueId = lowestNextId;
    HVDBObject* existing = impl->m_object.find(id);
    if (existing != nullptr) {
        const int freeId = m_database->next_id();
        if (freeId < 0 || is_error(m_database->change_id(existing, freeId))) return trace_error(HV_LOCATION);
    }
    HVObject* made = source.clone();
    HVDBObject* copy = dynamic_cast<HVDBObject*>(made);
    if (copy == nullptr) {
        delete made;
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Failed to create new object.");
    }
    // The copy still points into the other database until it is linked
    // here; its parent id stays, resolving finds the parent by it.
    copy->set_parent(m_database, m_database);
    impl->m_object.add(copy, id);
    impl->m_evaluation.filed(copy);
    if (is_error(m_database->tree()->resolve())) return trace_error(HV_LOCATION);
    if (is_error(copy->evaluate_variables())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
