// Linked copies: writing the whole database to them, taking in what other
// computers wrote (replacing the local data, or merging it record by record),
// folding the session into the main file after such a step, and merging one
// record into another. Every step goes to the "cloud" log.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvexternaldb.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibObject/object/hvtextinput.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const char* const kLogTime = "%D %T";
const char* const kDetailsTime = "%C";
const char kDeleted = 'D';
const char* const kUnavailable = "unavailable";
// "Syncing..." shows when a step takes longer than this.
const int kStatusDelayMicroseconds = 1000000;

void cloud_log(const std::string& text) { HVLog::instance()->write(HVDBLog_Cloud, text); }

std::string log_time(const HVDate& date) { return date.format(kLogTime); }

// Says once in the log why a pull passes a copy over, until the reason changes.
int pass_over(HVExternalDB& copy, const std::string& reason, const std::string& line) {
    if (copy.note_skip(reason)) cloud_log(line);
    return HVErrC_okNext;
}

// A name taken from another computer's data names nothing but itself: no
// folder part, no way up, no hidden name, no control characters.
bool is_plain_name(const std::string& name) {
    if (!name.empty() && name[0] == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// The origin of a record: its first id, kept when it was renumbered.
int origin_of(const HVDBObject& record) { return record.create_id() >= 0 ? record.create_id() : record.id(); }

bool same_record(const HVDBObject& a, const HVDBObject& b) {
    return origin_of(a) == origin_of(b) && a.create_time() == b.create_time();
}

// Reads a text into a database; a thrown failure is a failure.
int read_text_into(HVDatabase& database, const std::string& text) {
    HVTextInput in(text);
    try {
        return database.read_file(in, false, false);
    } catch (const HVErrDetails&) {
        return current_error_status();
    }
}

// A record of another database copied through its text form; null when the
// text does not give a stored record.
std::unique_ptr<HVDBObject> text_copy(const HVDBObject& source, int version, int& status) {
    std::string text;
    HVObject* made = nullptr;
    status = source.write_to_text(text, version);
    if (!is_error(status)) status = HVObject::read_new_from_text(text, &made, version);
    std::unique_ptr<HVObject> owned(made);
    if (is_error(status)) return nullptr;
    HVDBObject* record = dynamic_cast<HVDBObject*>(owned.get());
    if (record != nullptr) owned.release();
    return std::unique_ptr<HVDBObject>(record);
}

// One record of the other side and the record here that is the same one.
struct Incoming {
    const HVDBObject* theirs;
    HVDBObject* ours;
    bool theirsNewer;
};

// Merges the records of another copy into a database: every incoming record
// is first matched to ours (by id, else origin and create time), local
// records that sit on an id a new record keeps are moved away, and only then
// are records inserted or updated, each with its references translated from
// the other side's ids to ours.
class RecordMerge {
public:
    RecordMerge(HVDatabase& ours, HVDatabaseImpl& ourImpl, const HVDatabaseImpl& theirImpl)
        : m_ours(ours), m_impl(ourImpl), m_theirImpl(theirImpl) {}

    // Matches every incoming record; nothing changes yet.
    void match() {
        const HVPtrArray<HVDBObject>& ourTable = m_impl.m_object.array();
        const HVPtrArray<HVDBObject>& theirTable = m_theirImpl.m_object.array();
        std::unordered_multimap<int, HVDBObject*> byOrigin;
        for (int i = 0; i < ourTable.size(); ++i) byOrigin.emplace(origin_of(*ourTable.at(i)), ourTable.at(i));
        std::unordered_set<const HVDBObject*> taken;
        for (int i = 0; i < theirTable.size(); ++i) {
            const HVDBObject* theirs = theirTable.at(i);
            HVDBObject* ours = m_impl.m_object.find(theirs->id());
            if (ours == nullptr || !same_record(*ours, *theirs) || taken.count(ours) != 0) {
                ours = nullptr;
                const auto range = byOrigin.equal_range(origin_of(*theirs));
                for (auto it = range.first; it != range.second && ours == nullptr; ++it)
                    if (same_record(*it->second, *theirs) && taken.count(it->second) == 0) ours = it->second;
            }
            if (ours != nullptr) taken.insert(ours);
            m_incoming.push_back({theirs, ours, ours != nullptr && ours->modify_time() < theirs->modify_time()});
        }
        m_oursCovered = true;
        for (int i = 0; i < ourTable.size() && m_oursCovered; ++i) {
            const HVDBObject* record = ourTable.at(i);
            m_oursCovered = taken.count(record) != 0 ? true : record->state() == kDeleted;
        }
        for (const Incoming& incoming : m_incoming)
            if (incoming.ours != nullptr && incoming.theirs->modify_time() < incoming.ours->modify_time())
                m_oursCovered = false;
    }

    // Every record here is in the copy, in the same or a later version.
    bool copy_covers_ours() const { return m_oursCovered; }

    int apply(int version) {
        if (is_error(make_room()) || is_error(map_ids())) return trace_error(HV_LOCATION);
        // The containers forget the records before any of them goes.
        if (is_error(m_ours.clear_containers())) return trace_error(HV_LOCATION);
        const HVPtrArray<HVDBObject>& table = m_impl.m_object.array();
        for (int i = 0; i < table.size(); ++i)
            if (is_error(table.at(i)->clear_containers())) return trace_error(HV_LOCATION);
        int status = HVErrC_ok;
        for (std::size_t i = 0; i < m_incoming.size() && !is_error(status); ++i) status = take_in(m_incoming[i], version);
        // Also after a failure no record points at one that was replaced.
        relink_parents();
        if (is_error(status)) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }

    int new_count() const { return m_new; }
    int updated_count() const { return m_updated; }
    int collision_count() const { return m_collisions; }

private:
    // Ids past every id of both sides; a record of ours that holds the id of
    // a record new here moves to a fresh one (theirs keeps its id).
    int make_room() {
        if (m_theirImpl.m_uniqueId > HVDatabase_maxRecordId)
            return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                                "The linked copy would continue from record id %d (ids run up to %d).",
                                m_theirImpl.m_uniqueId, HVDatabase_maxRecordId);
        m_impl.m_uniqueId = std::max(m_impl.m_uniqueId, m_theirImpl.m_uniqueId);
        for (const Incoming& incoming : m_incoming)
            m_impl.m_uniqueId = std::max(m_impl.m_uniqueId, incoming.theirs->id() + 1);
        for (const Incoming& incoming : m_incoming) {
            if (incoming.ours != nullptr) continue;
            HVDBObject* holder = m_impl.m_object.find(incoming.theirs->id());
            if (holder == nullptr) {
                ++m_new;
                continue;
            }
            ++m_collisions;
            const int freeId = m_ours.next_id();
            if (freeId < 0 || is_error(m_ours.change_id(holder, freeId))) return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }

    // Their id to ours, where they differ. Translation goes through ids above
    // every real one, so that one renaming never feeds another.
    int map_ids() {
        for (const Incoming& incoming : m_incoming)
            if (incoming.ours != nullptr && incoming.ours->id() != incoming.theirs->id())
                m_renames.emplace_back(incoming.theirs->id(), incoming.ours->id());
        m_firstTemporary = m_impl.m_uniqueId;
        if (static_cast<long long>(m_firstTemporary) + static_cast<long long>(m_renames.size()) > INT_MAX)
            return report_error(HVErrC_InvalidValue, HV_LOCATION, "Too many records to renumber in one merge.");
        return HVErrC_ok;
    }

    // The record's references in our ids; its change stamps stay the other
    // side's, so that both sides see the same version.
    int translate(HVDBObject& record) const {
        const HVDate modified = record.modify_time();
        const std::string location = record.modify_location();
        for (std::size_t k = 0; k < m_renames.size(); ++k)
            if (is_error(record.replace_id(m_renames[k].first, m_firstTemporary + static_cast<int>(k))))
                return trace_error(HV_LOCATION);
        for (std::size_t k = 0; k < m_renames.size(); ++k)
            if (is_error(record.replace_id(m_firstTemporary + static_cast<int>(k), m_renames[k].second)))
                return trace_error(HV_LOCATION);
        record.modify_time() = modified;
        record.modify_location() = location;
        return HVErrC_ok;
    }

    int take_in(const Incoming& incoming, int version) {
        if (incoming.ours != nullptr && !incoming.theirsNewer) return HVErrC_ok;
        int status = HVErrC_ok;
        std::unique_ptr<HVDBObject> copy = text_copy(*incoming.theirs, version, status);
        if (is_error(status)) return trace_error(HV_LOCATION);
        if (incoming.ours == nullptr) {
            if (!copy) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Failed to create new object.");
            if (is_error(translate(*copy)) || is_error(file_record(std::move(copy), nullptr)))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        }
        ++m_updated;
        if (!copy) return HVErrC_ok;
        // The copy takes our id; its first id stays its origin.
        const HVDate modified = copy->modify_time();
        copy->set_id(incoming.ours->id(), incoming.theirs->create_time(), false);
        copy->modify_time() = modified;
        if (is_error(translate(*copy)) || is_error(file_record(std::move(copy), incoming.ours)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }

    // A new record under its own id, or an update in the place of ours (the
    // id index then names the update; ours is deleted).
    int file_record(std::unique_ptr<HVDBObject> copy, HVDBObject* replacing) {
        const int id = copy->id();
        if (replacing == nullptr) {
            if (is_error(m_impl.m_object.add(copy.get(), id))) return trace_error(HV_LOCATION);
            m_impl.m_evaluation.filed(copy.get());
            m_impl.m_evaluation.visit_all();
            copy.release();
            return HVErrC_ok;
        }
        const int position = m_impl.m_object.array().find(replacing, 0);
        if (position < 0) return HVErrC_ok;
        // The copy keeps our record's place, in the table and in its order.
        const long long order = replacing->table_order();
        if (is_error(m_impl.m_object.replace_at(position, copy.get()))) return trace_error(HV_LOCATION);
        m_impl.m_evaluation.filed_in_place(copy.get(), order);
        m_impl.m_evaluation.visit_all();
        copy.release();
        return HVErrC_ok;
    }

    // Records whose parent was replaced point at the new one.
    void relink_parents() {
        const HVPtrArray<HVDBObject>& table = m_impl.m_object.array();
        for (int i = 0; i < table.size(); ++i) {
            HVDBObject* record = table.at(i);
            if (record->parent_id() < 0) continue;
            if (HVDBObject* parent = m_ours.find_object(record->parent_id())) record->set_parent(parent, &m_ours);
        }
    }

    HVDatabase& m_ours;
    HVDatabaseImpl& m_impl;
    const HVDatabaseImpl& m_theirImpl;
    std::vector<Incoming> m_incoming;
    std::vector<std::pair<int, int>> m_renames;
    int m_firstTemporary = 0;
    bool m_oursCovered = false;
    int m_new = 0;
    int m_updated = 0;
    int m_collisions = 0;
};

}  // namespace

namespace {

// Host labels and the file names of its linked copies, as the other side's
// header gives them: a replace would make them ours.
bool header_names_are_plain(const HVDatabase& theirs, const std::string& writeHost) {
    if (!is_plain_name(writeHost)) return false;
    for (int i = 0; i < theirs.external_db_count(); ++i) {
        const HVExternalDB* copy = theirs.external_db_at(i);
        if (copy != nullptr && !is_plain_name(copy->file_name())) return false;
    }
    return true;
}

// What the other side last took from us: end of time when it keeps no copy
// of this name, not set when it took nothing from this host.
HVDate merged_by_them(const HVDatabase& theirs, const std::string& fileName, const std::string& host) {
    for (int i = 0; i < theirs.external_db_count(); ++i) {
        const HVExternalDB* copy = theirs.external_db_at(i);
        if (copy != nullptr && copy->file_name() == fileName) return copy->merge_time(host);
    }
    return HVDate::s_endOfTime;
}

// Whether replacing is in order, as the times of both sides tell it.
bool replace_chosen(const HVExternalDB& copy, const HVDate& theyMerged) {
    const HVDate& lastPush = copy.last_push_time();
    if (lastPush.is_valid() && theyMerged.is_valid() && lastPush == theyMerged) {
        cloud_log("Replacing... They got our most recent write.");
        return true;
    }
    if (!lastPush.is_valid()) {
        cloud_log("Replacing... We have not written yet.");
        return true;
    }
    if (copy.last_rep_time().is_valid() && copy.last_rep_time() > lastPush) {
        cloud_log("Our last replace " + log_time(copy.last_rep_time()));
        cloud_log("Replacing... We replaced more recently than we wrote");
        return true;
    }
    return false;
}

}  // namespace

int HVDatabase::write_linked_copy(HVExternalDB* copy, bool force) {
    if (copy == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ext != nullptr");
    // A copy written by a newer release is never overwritten, forced or not.
    if (copy->db_warning() || (!force && !copy->is_ready_to_push())) return HVErrC_ok;
    cloud_log("---");
    cloud_log("Writing Linked DB: " + copy->file_name());
    std::string text;
    if (is_error(export_database(std::string(), &text, false, std::string())) || is_error(copy->push(text)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::write_linked_copies(bool includeManual, bool force) {
    int failed = HVErrC_ok;
    for (int i = 0; i < impl->m_external.size(); ++i) {
        HVExternalDB* copy = impl->m_external.at(i);
        if (copy == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ext != nullptr");
        if (copy->is_manual() && !includeManual) continue;
        const int status = write_linked_copy(copy, force);
        if (is_severe_error(status)) return trace_error(HV_LOCATION);
        // The other copies are still written; the first failure is the result.
        if (is_error(status) && !is_error(failed)) failed = trace_error(HV_LOCATION);
    }
    return failed;
}

int HVDatabase::pull_linked_copies(bool allowReplace) {
    impl->m_syncState = 1;
    for (int i = 0; i < impl->m_external.size(); ++i) {
        HVExternalDB* copy = impl->m_external.at(i);
        if (copy == nullptr) continue;
        // A replace brings a new list of copies: the pulled one is found again by name.
        const std::string fileName = copy->file_name();
        std::string details;
        const int status = sync_linked_copy(copy, allowReplace, details);
        if (is_severe_error(status)) return trace_error(HV_LOCATION);
        if (is_error(status)) {
            trace_error(HV_LOCATION);
            HVCloudPlace::reset_read_state_all();
            copy->set_details(details);
            return HVErrC_ok;
        }
        if (status == HVErrC_okFileChanged) {
            for (int j = 0; j < impl->m_external.size(); ++j) {
                HVExternalDB* loaded = impl->m_external.at(j);
                if (loaded == nullptr || loaded->file_name() != fileName) continue;
                loaded->mark_replaced();
                loaded->stamp_push();
                loaded->record_merge(impl->m_writeTime, impl->m_writeHost);
                loaded->set_details(details);
            }
            impl->m_lastSyncIn.set_to_later(impl->m_writeTime);
            return HVErrC_ok;
        }
        copy->set_details(details);
        // Nothing new, or a copy passed over: the next copy is asked.
        if (status == HVErrC_okFileNotChanged || status == HVErrC_okNext) continue;
        return HVErrC_ok;
    }
    return HVErrC_ok;
}

int HVDatabase::sync_linked_copy(HVExternalDB* copy, bool allowReplace, std::string& details) {
    if (copy == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ext != nullptr");
    const std::string fileName = copy->file_name();
    if (!copy->is_available()) return pass_over(*copy, kUnavailable, fileName + " is not available: passed over.");
    // Available again: the next time it is not is said again.
    if (copy->skipped_for(kUnavailable)) copy->clear_skip();
    const std::string host = HVApplication::instance()->host_name();
    const std::string text = copy->take_new_data();
    if (text.empty()) return HVErrC_okFileNotChanged;
    // A damaged copy handed over again is not read again.
    const std::string unreadable = "unreadable " + std::to_string(std::hash<std::string>()(text));
    if (copy->skipped_for(unreadable)) return HVErrC_okNext;
    cloud_log("---");
    cloud_log(fileName + " has data.");

    const std::unique_ptr<HVDatabase> theirs(create_empty(impl->m_appType));
    const HVDatabaseImpl& their = *theirs->impl;
    if (is_error(read_text_into(*theirs, text))) {
        HVError& errors = *HVError::instance();
        const std::string reason = errors.has_detail() ? errors.current_message(0) : std::string();
        if (errors.has_detail()) errors.pop_detail();
        // Read again only once it is written again: a damaged copy is said once.
        details += "The linked copy could not be read; it is passed over until it is written again.\n";
        return pass_over(*copy, unreadable, fileName + " could not be read: " + reason);
    }
    if (version_number(their.m_appRelease) > version_number(HVApplication::instance()->release())) {
        copy->set_db_warning(true);
        details += "The linked copy was written by release " + their.m_appRelease +
                   ", newer than this one: it is neither merged nor overwritten.\n";
        return pass_over(*copy, "newer " + their.m_appRelease,
                         fileName + " was written by release " + their.m_appRelease + ": left alone.");
    }
    if (!header_names_are_plain(*theirs, their.m_writeHost)) {
        details += "The linked copy names a host or file with a folder in it: it is passed over.\n";
        return pass_over(*copy, "names " + their.m_writeHost, fileName + " names a host or file with a folder in it: passed over.");
    }
    copy->clear_skip();

    cloud_log("Our last push " + log_time(copy->last_push_time()));
    cloud_log("Our last merge from " + their.m_writeHost + " was at " + log_time(copy->merge_time(their.m_writeHost)));
    cloud_log("They wrote DB on " + their.m_writeHost + " at " + log_time(their.m_writeTime));
    if (!copy->has_new_data(their.m_writeTime, copy->last_push_time(), their.m_writeHost)) {
        copy->record_merge(their.m_writeTime, their.m_writeHost);
        return HVErrC_okFileNotChanged;
    }
    HVAppStatusSetter status("Syncing...", true, kStatusDelayMicroseconds);
    cloud_log("Getting data...");
    const HVDate theyMerged = merged_by_them(*theirs, fileName, host);
    cloud_log("They merged data that we wrote at " + log_time(theyMerged));

    RecordMerge merge(*this, *impl, their);
    merge.match();
    bool replace = allowReplace && replace_chosen(*copy, theyMerged);
    if (has_changes_since(impl->m_lastFullWrite, false) ||
        (impl->m_lastSyncIn.is_valid() && impl->m_lastSyncIn >= their.m_writeTime)) {
        cloud_log("Another DB was written more recently at " + log_time(impl->m_lastSyncIn) + " so merging.");
        replace = false;
    }
    // A replace may only drop what the copy holds too.
    const HVDate& lastPush = copy->last_push_time();
    if (replace && has_content() && !merge.copy_covers_ours() &&
        !(lastPush.is_valid() && theyMerged.is_valid() && lastPush <= theyMerged)) {
        cloud_log("Our data holds records the copy lacks, so merging.");
        replace = false;
    }
    if (replace) {
        cloud_log("Replacing...");
        details += "Loaded new data file written at " + their.m_writeTime.format(kDetailsTime) + ".\n";
        // The data as it was goes into the newest backup when the new data is saved.
        HVDatabaseImpl::SnapshotScope snapshot(*impl);
        const int replaced = replace_from_text(text);
        if (is_error(replaced)) return trace_error(HV_LOCATION);
        if (replaced != HVErrC_ok) {
            HVCloudPlace::reset_read_state_all();
            return HVErrC_ok;
        }
        impl->m_syncState = 2;
        if (is_error(close_session())) return trace_error(HV_LOCATION);
        return HVErrC_okFileChanged;
    }

    cloud_log("Merging...");
    details += "Merged my data with data written at " + log_time(their.m_writeTime) + ".\n";
    impl->m_syncState = 3;
    const HVDate ourHeaderModified = modify_time();
    if (is_error(merge.apply(impl->m_appFileVersion))) return trace_error(HV_LOCATION);
    int updated = merge.updated_count();
    if (ourHeaderModified < theirs->modify_time()) {
        ++updated;
        if (is_error(raise_unique_id(*theirs))) return trace_error(HV_LOCATION);
    }
    cloud_log("New Entries: " + std::to_string(merge.new_count()));
    cloud_log("Updated Entries: " + std::to_string(updated));
    cloud_log("Collisions: " + std::to_string(merge.collision_count()));
    copy->record_merge(their.m_writeTime, their.m_writeHost);
    impl->m_lastSyncIn.set_to_later(their.m_writeTime);
    note_structure_change();
    if (is_error(after_load(true)) || is_error(close_session())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::close_session() {
    // The main file takes what the session held, also when nothing counts as
    // changed since it was read (the data just replaced from a copy). Only
    // then does the journal go: a save that fails keeps it.
    const bool forced = impl->m_forceFullWrite;
    impl->m_forceFullWrite = true;
    const int saved = save(false, false, false);
    impl->m_forceFullWrite = forced;
    if (is_error(saved)) return trace_error(HV_LOCATION);
    if (is_error(check_intermediate_files(false, true))) return trace_error(HV_LOCATION);
    impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    impl->m_firstPartialWrite = true;
    impl->m_lastFullWrite = impl->m_lastPartialWrite;
    return HVErrC_ok;
}

int HVDatabase::merge_object(int toId, int fromId) {
    HVDBObject* to = find_object(toId);
    HVDBObject* from = find_object(fromId);
    const char* missing = to == nullptr ? "Assertion Failed: to != nullptr"
                                        : from == nullptr ? "Assertion Failed: from != nullptr" : nullptr;
    if (missing != nullptr) {
        // The warning's severity with the code of the missing record.
        const int reported = report_warning(HVErrC_Assert, HV_LOCATION, "%s", missing);
        return reported - HVErrC_Assert + HVErrC_ObjectIdNotFound;
    }
    to->copy_variables_from(*from, false, false, false);
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->replace_id(fromId, toId))) return trace_error(HV_LOCATION);
    if (is_error(replace_id(fromId, toId)) || is_error(delete_object(fromId, "Merged object")))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
