// Linked copies: writing the whole database to them and taking in what other
// computers wrote, replacing the local data or merging it record by record.
#include "LibDatabase/db/sync/hvlinkedcopies.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/sync/hvrecordmerge.h"
#include "LibObject/object/hvtextinput.h"

#include <functional>
#include <memory>
#include <ostream>

namespace {

const char* const kLogTime = "%D %T";
const char* const kDetailsTime = "%C";
const char* const kCopySeparator = "--------------\n";
// Doubles as the skip reason and as the key that pull tests with skipped_for, so both uses must go
// through this one constant; otherwise the skip would not be recognised and cleared.
const char* const kUnavailable = "unavailable";
// "Syncing..." shows when a step takes longer than this.
const int kStatusDelayMicroseconds = 1000000;

void cloud_log(const std::string& text) { HVLog::instance()->write(HVDBLog_Cloud, text); }

std::string log_time(const HVDate& date) { return date.format(kLogTime); }

// Says once in the log why a pull passes a copy over, until the reason changes.
int pass_over(HVExternalDB& copy, const std::string& reason, const std::string& line) {
    // note_skip remembers the reason in the copy and tells whether it is a new one. The result
    // okNext lets pull_all go on to the next copy instead of ending its pass.
    if (copy.note_skip(reason)) cloud_log(line);
    return HVErrC_okNext;
}

// A name taken from another computer's data names nothing but itself: no
// folder part, no way up, no hidden name, no control characters.
bool is_plain_name(const std::string& name) {
    // An empty name passes, so a header without a write host or a copy without a file name is
    // still accepted.
    if (!name.empty() && name[0] == '.') return false;
    // The test looks for two dots anywhere, so a name such as "a..b" is refused as well.
    if (name.find("..") != std::string::npos) return false;
    // Read as unsigned char: with a signed char the bytes of non-ASCII letters would be negative,
    // fall below 0x20 and be refused as control characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// Reads a text into a database; a thrown failure is a failure.
int read_text_into(HVDatabase& database, const std::string& text) {
    HVTextInput in(text);
    try {
        return database.file_format()->read_file(in, false, false);
    } catch (const HVErrDetails&) {
        // Turns the exception into the status the error list holds, so that pull has a single way
        // to test for failure.
        return current_error_status();
    }
}

// Host labels and the file names of its linked copies, as the other side's
// header gives them: a replace would make them ours.
bool header_names_are_plain(const HVDatabase& theirs, const std::string& writeHost) {
    if (!is_plain_name(writeHost)) return false;
    for (int i = 0; i < theirs.linked()->copies().size(); ++i) {
        const HVExternalDB* copy = theirs.linked()->at(i);
        if (copy != nullptr && !is_plain_name(copy->file_name())) return false;
    }
    return true;
}

// What the other side last took from us: end of time when it keeps no copy
// of this name, not set when it took nothing from this host.
HVDate merged_by_them(const HVDatabase& theirs, const std::string& fileName, const std::string& host) {
    // The first copy with the same file name decides. Both sides know a copy by its file name, so
    // the times can only be compared while the names agree.
    for (int i = 0; i < theirs.linked()->copies().size(); ++i) {
        const HVExternalDB* copy = theirs.linked()->at(i);
        if (copy != nullptr && copy->file_name() == fileName) return copy->merge_time(host);
    }
    return HVDate::s_endOfTime;
}

// Whether replacing is in order, as the times of both sides tell it.
bool replace_chosen(const HVExternalDB& copy, const HVDate& theyMerged) {
    // The cases run in order and the first that fits decides; when none fits the answer is false
    // and pull merges. With a push at 10:00, a merge by them of 10:00 allows replacing. If they
    // have only reached 09:00, replacing needs a last replace of our own after 10:00. This is only
    // a first opinion: pull can still withdraw it.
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

HVLinkedCopies::HVLinkedCopies() : m_copies(true), m_lastSyncIn(HVDate::s_notSet) {}

void HVLinkedCopies::set_database(HVDatabase* database, HVDatabaseImpl* impl) {
    m_database = database;
    m_impl = impl;
}

std::ostream& HVLinkedCopies::dump(std::ostream& out, int indent) const {
    HVDump d("HVLinkedCopies", &out, indent);
    d.add("m_lastSyncIn", m_lastSyncIn.format(kLogTime));
    d.add("m_syncState", std::to_string(m_syncState));
    for (int i = 0; i < m_copies.size(); ++i) {
        d.write_line("m_copies", i);
        if (m_copies.at(i) != nullptr) m_copies.at(i)->dump(out, indent + 1);
    }
    return out;
}

void HVLinkedCopies::clear() {
    m_copies.clear();
    m_syncState = 0;
}

// Null entries are copied as null, so an index means the same in both lists. The newest write
// taken in and the pull step are not carried over. The list is cleared before the other is read,
// so other must be a different object.
void HVLinkedCopies::copy_from(const HVLinkedCopies& other) {
    m_copies.clear();
    for (int i = 0; i < other.m_copies.size(); ++i) {
        const HVExternalDB* copy = other.m_copies.at(i);
        m_copies.add(copy == nullptr ? nullptr : new HVExternalDB(*copy));
    }
}

// An index out of range gives null, just as an empty entry does, so callers need one test for
// both.
HVExternalDB* HVLinkedCopies::at(int index) const {
    return index >= 0 && index < m_copies.size() ? m_copies.at(index) : nullptr;
}

HVExternalDB* HVLinkedCopies::find(int dbType) const {
    for (int i = 0; i < m_copies.size(); ++i) {
        HVExternalDB* copy = m_copies.at(i);
        if (copy != nullptr && copy->db_type() == dbType) return copy;
    }
    return nullptr;
}

void HVLinkedCopies::remove(int dbType) {
    // Runs backwards because removing an entry shifts the later ones down; going forwards would
    // step over the entry after each removed one.
    for (int i = m_copies.size() - 1; i >= 0; --i) {
        const HVExternalDB* copy = m_copies.at(i);
        // A negative kind also removes null entries; a specific kind leaves them in place.
        if (dbType < 0 || (copy != nullptr && copy->db_type() == dbType)) m_copies.remove_at(i);
    }
}

int HVLinkedCopies::link_external(int dbType, const std::string& fileName, int mode, HVExternalDB** out) {
    HVExternalDB* copy = new HVExternalDB(dbType, fileName);
    if (out != nullptr) *out = copy;
    // The copy joins the list before it is first read or written, so it stays linked even when
    // that first access fails, and pull_all in the last mode reaches it too.
    m_copies.add(copy);
    m_database->mark_modified(HV_LOCATION, true);
    int status = HVErrC_ok;
    if (mode == 1) {
        m_impl->m_writeTime = HVDate::s_endOfTime;
        m_impl->m_writeHost.clear();
        std::string details;
        // With allowReplace false, pull can only merge, so the new copy and the pointer handed out
        // through out are not swapped for another list. The details text is dropped here.
        status = pull(copy, false, details);
    } else if (mode != 0) {
        status = pull_all(false);
    } else {
        status = write(copy, false);
    }
    // Results such as okNext or okFileNotChanged are not errors; linking counts as done and the
    // caller gets plain HVErrC_ok.
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVLinkedCopies::remove_external_dbs(int dbType) {
    remove(dbType);
    m_database->mark_modified(HV_LOCATION, true);
    return HVErrC_ok;
}

int HVLinkedCopies::copies_state() const {
    // The most urgent state wins: unavailable, initialising, upload, download, in step.
    static const int kPrecedence[] = {1, 0, 3, 2};
    // The states form the outer loop, so urgency decides and not the place in the list: copies in
    // states 2, 3 and 0 give 0, and without the 0 they give 3.
    for (int state : kPrecedence)
        for (int i = 0; i < m_copies.size(); ++i)
            if (m_copies.at(i) != nullptr && m_copies.at(i)->sync_state() == state) return state;
    // Also the answer for an empty list, and for copies whose state is not in the table.
    return kInStep;
}

bool HVLinkedCopies::changed_elsewhere() const {
    for (int i = 0; i < m_copies.size(); ++i) {
        const HVExternalDB* copy = m_copies.at(i);
        // A copy without a file name is not asked; it gets its name from stamp.
        if (copy != nullptr && !copy->file_name().empty() && copy->changed_elsewhere()) return true;
    }
    return false;
}

bool HVLinkedCopies::busy() const {
    for (int i = 0; i < m_copies.size(); ++i) {
        const HVExternalDB* copy = m_copies.at(i);
        if (copy != nullptr && (copy->is_downloading() || copy->is_uploading())) return true;
    }
    return false;
}

bool HVLinkedCopies::linked_copies_settled(int graceSeconds) const {
    if (copies_state() != kInStep) {
        if (graceSeconds <= 0) return false;
        // The grace time counts from the start of the program, not from the moment a copy fell out
        // of step. With a grace of 30 and a start at second 1000, the answer is false at 1029 and
        // true from 1030 on. In this branch changed_elsewhere is not consulted.
        const long long started = HVApplication::instance()->start_time().to_unix_seconds();
        return HVDate::now().to_unix_seconds() - started >= graceSeconds;
    }
    return !changed_elsewhere();
}

bool HVLinkedCopies::linked_copies_behind() const { return m_copies.size() > 0 && m_database->changes()->changed_since_full_write(); }

std::string HVLinkedCopies::report() const {
    std::string report;
    for (int i = 0; i < m_copies.size(); ++i) {
        const HVExternalDB* copy = m_copies.at(i);
        // The separator goes before each entry but the first, and once more before the log, so a
        // report without copies starts with the separator.
        if (i > 0) report += kCopySeparator;
        if (copy != nullptr) report += copy->details_text() + "\n" + copy->status_text();
    }
    return report + kCopySeparator + HVLog::instance()->read(HVDBLog_Cloud);
}

// Copies are named after the database. The write time goes into every copy
// about to be written before the file is, so that the stored header already
// carries the new push times.
void HVLinkedCopies::stamp(const std::string& fileName, bool stampWrite, bool allLinks, const HVDate& writeTime) {
    for (int i = 0; i < m_copies.size(); ++i)
        if (HVExternalDB* copy = m_copies.at(i)) copy->set_file_name(fileName);
    // Without stamping the copies still get their new name, but the times stay as they are.
    if (!stampWrite) return;
    // Our own write counts as data taken in: when pull later meets a copy written at or before
    // this time, it merges instead of replacing.
    m_lastSyncIn.set_to_later(writeTime);
    for (int i = 0; i < m_copies.size(); ++i) {
        HVExternalDB* copy = m_copies.at(i);
        if (copy != nullptr && (allLinks || !copy->is_manual()) && copy->is_ready_to_push())
            copy->set_last_push_time(writeTime);
    }
}

int HVLinkedCopies::write(HVExternalDB* copy, bool force) {
    // A copy that is skipped gives HVErrC_ok just like one that was written; the caller cannot
    // tell them apart by the status.
    if (copy == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ext != nullptr");
    // A copy written by a newer release is never overwritten, forced or not.
    if (copy->db_warning() || (!force && !copy->is_ready_to_push())) return HVErrC_ok;
    cloud_log("---");
    cloud_log("Writing Linked DB: " + copy->file_name());
    std::string text;
    // The push runs only when the export succeeded, so a failed export leaves the copy as it was.
    if (is_error(m_impl->m_transfer.export_database(std::string(), &text, false, std::string())) ||
        is_error(copy->push(text)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVLinkedCopies::write_all(bool includeManual, bool force) {
    int failed = HVErrC_ok;
    for (int i = 0; i < m_copies.size(); ++i) {
        HVExternalDB* copy = m_copies.at(i);
        if (copy == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ext != nullptr");
        if (copy->is_manual() && !includeManual) continue;
        const int status = write(copy, force);
        // A severe error ends the pass at once and the remaining copies are not written, unlike
        // the ordinary failures below.
        if (is_severe_error(status)) return trace_error(HV_LOCATION);
        // The other copies are still written; the first failure is the result.
        if (is_error(status) && !is_error(failed)) failed = trace_error(HV_LOCATION);
    }
    return failed;
}

int HVLinkedCopies::pull_all(bool allowReplace) {
    // Stays 1 when nothing is taken in; pull raises it to 2 for a replace or 3 for a merge.
    m_syncState = 1;
    for (int i = 0; i < m_copies.size(); ++i) {
        HVExternalDB* copy = m_copies.at(i);
        if (copy == nullptr) continue;
        // A replace brings a new list of copies: the pulled one is found again by name.
        const std::string fileName = copy->file_name();
        std::string details;
        const int status = pull(copy, allowReplace, details);
        if (is_severe_error(status)) return trace_error(HV_LOCATION);
        // An ordinary failure ends the pass but is not handed on: it is traced, its details are
        // kept with the copy, and the caller gets HVErrC_ok.
        if (is_error(status)) {
            trace_error(HV_LOCATION);
            HVCloudPlace::reset_read_state_all();
            copy->set_details(details);
            return HVErrC_ok;
        }
        if (status == HVErrC_okFileChanged) {
            // From here on the pointer copy belongs to the list from before the replace and must
            // not be used. The replaced header supplies m_writeTime and m_writeHost, so the values
            // recorded below are those of the data just loaded.
            for (int j = 0; j < m_copies.size(); ++j) {
                HVExternalDB* loaded = m_copies.at(j);
                if (loaded == nullptr || loaded->file_name() != fileName) continue;
                loaded->mark_replaced();
                loaded->stamp_push();
                loaded->record_merge(m_impl->m_writeTime, m_impl->m_writeHost);
                loaded->set_details(details);
            }
            m_lastSyncIn.set_to_later(m_impl->m_writeTime);
            return HVErrC_ok;
        }
        copy->set_details(details);
        // Nothing new, or a copy passed over: the next copy is asked.
        if (status == HVErrC_okFileNotChanged || status == HVErrC_okNext) continue;
        // One merge ends the pass. With three copies, the first unchanged and the second merged,
        // the third is not asked until the next pull_all.
        return HVErrC_ok;
    }
    return HVErrC_ok;
}

// Reads the copy into a separate database, checks it, and only then decides between replacing and
// merging. okNext means passed over, okFileNotChanged nothing new, HVErrC_ok a merge, and
// okFileChanged a replace, after which the caller must not touch copy. Text for the user is
// appended to details, not assigned.
int HVLinkedCopies::pull(HVExternalDB* copy, bool allowReplace, std::string& details) {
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

    // Our data stays untouched while the copy is read and checked. The reference their points into
    // this object, so it must live to the end of the function.
    const std::unique_ptr<HVDatabase> theirs(m_database->create_empty(m_impl->m_appType));
    const HVDatabaseImpl& their = *theirs->impl;
    if (is_error(read_text_into(*theirs, text))) {
        HVError& errors = *HVError::instance();
        // The message is copied before the detail is popped. The error is dealt with here, so it
        // is taken off the list.
        const std::string reason = errors.has_detail() ? errors.current_message(0) : std::string();
        if (errors.has_detail()) errors.pop_detail();
        // Read again only once it is written again: a damaged copy is said once.
        details += "The linked copy could not be read; it is passed over until it is written again.\n";
        return pass_over(*copy, unreadable, fileName + " could not be read: " + reason);
    }
    if (version_number(their.m_appRelease) > version_number(HVApplication::instance()->release())) {
        // This flag also makes write leave the copy alone, even when forced.
        copy->set_db_warning(true);
        details += "The linked copy was written by release " + their.m_appRelease +
                   ", newer than this one: it is neither merged nor overwritten.\n";
        return pass_over(*copy, "newer " + their.m_appRelease,
                         fileName + " was written by release " + their.m_appRelease + ": left alone.");
    }
    // Must come before record_merge and before a replace, since both bring names from the other
    // header into our data.
    if (!header_names_are_plain(*theirs, their.m_writeHost)) {
        details += "The linked copy names a host or file with a folder in it: it is passed over.\n";
        return pass_over(*copy, "names " + their.m_writeHost, fileName + " names a host or file with a folder in it: passed over.");
    }
    // The copy passed all the checks, so if the same trouble comes back later it is logged again.
    copy->clear_skip();

    cloud_log("Our last push " + log_time(copy->last_push_time()));
    cloud_log("Our last merge from " + their.m_writeHost + " was at " + log_time(copy->merge_time(their.m_writeHost)));
    cloud_log("They wrote DB on " + their.m_writeHost + " at " + log_time(their.m_writeTime));
    if (!copy->has_new_data(their.m_writeTime, copy->last_push_time(), their.m_writeHost)) {
        // The time is recorded although nothing was taken in: merge times are what merged_by_them
        // reads when another computer looks at our header.
        copy->record_merge(their.m_writeTime, their.m_writeHost);
        return HVErrC_okFileNotChanged;
    }
    HVAppStatusSetter status("Syncing...", true, kStatusDelayMicroseconds);
    cloud_log("Getting data...");
    const HVDate theyMerged = merged_by_them(*theirs, fileName, host);
    cloud_log("They merged data that we wrote at " + log_time(theyMerged));

    HVRecordMerge merge(*m_database, *theirs);
    // Only pairs the records of both sides and changes none of ours. It has to run before
    // copy_covers_ours and apply, which use its result.
    merge.match();
    bool replace = allowReplace && replace_chosen(*copy, theyMerged);
    // Either condition overrules a replace: local changes since the last full write would be lost,
    // or data at least as new has already been taken in. With m_lastSyncIn at 12:00, a copy
    // written at 11:30 is merged, and one written at 12:30 may still replace.
    if (m_database->changes()->has_changes_since(m_impl->m_lastFullWrite, false) ||
        (m_lastSyncIn.is_valid() && m_lastSyncIn >= their.m_writeTime)) {
        cloud_log("Another DB was written more recently at " + log_time(m_lastSyncIn) + " so merging.");
        replace = false;
    }
    // A replace may only drop what the copy holds too.
    const HVDate& lastPush = copy->last_push_time();
    // Records missing from the copy normally force a merge. The exception is a side that has
    // already taken in our last push: with a push at 10:00 and their merge at 10:00 the replace
    // stands, while a merge at 09:00 means they may not know those records. An empty database has
    // nothing to lose.
    if (replace && m_database->has_content() && !merge.copy_covers_ours() &&
        !(lastPush.is_valid() && theyMerged.is_valid() && lastPush <= theyMerged)) {
        cloud_log("Our data holds records the copy lacks, so merging.");
        replace = false;
    }
    if (replace) {
        cloud_log("Replacing...");
        details += "Loaded new data file written at " + their.m_writeTime.format(kDetailsTime) + ".\n";
        // The data as it was goes into the newest backup when the new data is saved.
        HVDBFileStore::SnapshotScope snapshot(m_impl->m_store);
        // Loads from the text again, not from theirs, which served only for the checks and the
        // comparison.
        const int replaced = m_database->file_format()->replace_from_text(text);
        if (is_error(replaced)) return trace_error(HV_LOCATION);
        if (replaced != HVErrC_ok) {
            HVCloudPlace::reset_read_state_all();
            return HVErrC_ok;
        }
        m_syncState = 2;
        if (is_error(m_database->close_session())) return trace_error(HV_LOCATION);
        return HVErrC_okFileChanged;
    }

    cloud_log("Merging...");
    details += "Merged my data with data written at " + log_time(their.m_writeTime) + ".\n";
    m_syncState = 3;
    // Read before apply, so that the comparison below uses our header as it stood before the
    // merge.
    const HVDate ourHeaderModified = m_database->modify_time();
    if (is_error(merge.apply(m_impl->m_appFileVersion))) return trace_error(HV_LOCATION);
    int updated = merge.updated_count();
    if (ourHeaderModified < theirs->modify_time()) {
        // A newer header on their side counts as one more updated entry in the log.
        ++updated;
        if (is_error(m_database->raise_unique_id(*theirs))) return trace_error(HV_LOCATION);
    }
    cloud_log("New Entries: " + std::to_string(merge.new_count()));
    cloud_log("Updated Entries: " + std::to_string(updated));
    cloud_log("Collisions: " + std::to_string(merge.collision_count()));
    // Reached only once the records are merged; after a failed apply the merge time stays the old
    // one, so this write is not noted as taken in.
    copy->record_merge(their.m_writeTime, their.m_writeHost);
    m_lastSyncIn.set_to_later(their.m_writeTime);
    // Records were added or exchanged underneath the tree, so it is told before after_load runs.
    m_database->tree()->note_structure_change();
    if (is_error(m_database->after_load(true)) || is_error(m_database->close_session())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

