// One linked copy of a database: its shared place, push and replace times, and the merges taken in.
#include "LibDatabase/db/sync/hvexternaldb.h"

#include "LibCore/application/hvcloudplace.h"
#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/sync/hvexternaldbmerge.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>

namespace {

// Keeps the sync history of one linked copy and passes questions about the shared place on to
// m_file. The constructor, and later a successful read, bind that place to the kind and file name.
// Pushing text and recording what happened are separate steps: push changes no time, so
// stamp_push, mark_replaced and record_merge must be called for the history to move on. That
// history then decides has_new_data and is_newer_than_syncs. m_file may be null, so the methods
// that use it test it first.
const HVObjectRegistrar s_registrar("HVExternalDB", &HVExternalDB::create);

const char* const kNoLocation = "???";
const char* const kNoNewData = "No new data to merge.";
const char* const kDatePattern = "%C";
// Must stay equal to state 1 in the list at sync_state, which answers with it when there is no
// place.
const int kServiceUnavailable = 1;
// Merge records older than this are dropped: the host is counted as new again.
const int kMergeKeptSeconds = 604800;

}  // namespace

HVExternalDB::HVExternalDB(int dbType, const std::string& fileName)
    : m_dbType(dbType), m_manual(false), m_fileName(fileName), m_merge(true), m_lastPushTime(HVDate::s_notSet),
      m_lastRepTime(HVDate::s_notSet), m_file(HVCloudPlace::make()), m_details(kNoNewData), m_dbWarning(false) {
    register_class();
    bind_place();
}

HVExternalDB::HVExternalDB() : HVExternalDB(0, std::string()) {}

// Delegating first gives the copy a place of its own, which the assignment then leaves alone.
HVExternalDB::HVExternalDB(const HVExternalDB& other) : HVExternalDB() { *this = other; }

HVExternalDB::~HVExternalDB() = default;

HVExternalDB& HVExternalDB::operator=(const HVExternalDB& other) {
    // Without this test a self-assignment would clear m_merge and then copy from the emptied list,
    // losing the merge records.
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_dbType = other.m_dbType;
    m_manual = other.m_manual;
    m_fileName = other.m_fileName;
    m_merge.clear();
    // Each record is cloned, so a later record_merge or prune on one object does not reach the
    // other.
    for (int i = 0; i < other.m_merge.size(); ++i) m_merge.add(new HVExternalDBMerge(*other.m_merge.at(i)));
    m_lastPushTime = other.m_lastPushTime;
    m_lastRepTime = other.m_lastRepTime;
    m_details = other.m_details;
    m_dbWarning = other.m_dbWarning;
    return *this;
}

int HVExternalDB::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVExternalDB>(out, source, "HVExternalDB");
}

void HVExternalDB::register_class() { HVObject::register_class("HVExternalDB", &HVExternalDB::create); }

// Reads m_dbType and m_fileName, so both must hold their final values before the call.
void HVExternalDB::bind_place() {
    if (m_file) m_file->set_file(HVCloudPlace::checked_file_type(static_cast<char>(m_dbType)), m_fileName);
}

std::ostream& HVExternalDB::dump(std::ostream& out, int indent) const {
    HVDump d("HVExternalDB", &out, indent);
    d.add("m_dbType", std::to_string(m_dbType));
    d.add("m_manual", std::to_string(m_manual));
    d.add("m_fileName", m_fileName);
    for (int i = 0; i < m_merge.size(); ++i) {
        d.write_line("m_merge", i);
        m_merge.at(i)->dump(out, indent + 1);
    }
    d.add("m_lastPushTime", dump_text(m_lastPushTime));
    d.add("m_lastRepTime", dump_text(m_lastRepTime));
    d.write_line("m_file");
    if (m_file) m_file->dump(out, indent + 1);
    d.add("m_details", m_details);
    d.add("m_dbWarning", std::to_string(m_dbWarning));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

int HVExternalDB::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    // A null input stream means writing. Pruning comes before the write so that stale records are
    // not stored; on a read the records only arrive further down, so there it follows.
    if (in == nullptr) prune_merges();
    if (in != nullptr) m_fileName.clear();
    HVSrlValue<int> dbType(&m_dbType, -1);
    HVSrlValue<bool> manual(&m_manual, -1);
    HVSrlObjectArray<HVExternalDBMerge> merges(&m_merge, version);
    HVSrlValue<HVDate> lastPush(&m_lastPushTime, -1);
    HVSrlValue<HVDate> lastReplace(&m_lastRepTime, -1);
    // The chain stops at the first failure, and a failed read may leave some fields new and others
    // old, with the place still bound as before. The stored names differ from the members:
    // lastSyncTime carries the push time and repTime the reload time. Renaming a key would break
    // the match with data already written.
    if (is_error(serialise_value(in, out, prefix, "dbType", dbType)) ||
        is_error(serialise_value(in, out, prefix, "manual", manual)) ||
        is_error(serialise_string(in, out, prefix, "fileName", m_fileName, true)) ||
        is_error(serialise_objects(in, out, prefix, "merge", merges)) ||
        is_error(serialise_value(in, out, prefix, "lastSyncTime", lastPush)) ||
        is_error(serialise_value(in, out, prefix, "repTime", lastReplace)) ||
        is_error(HVObject::serialise(in, out, prefix, version)))
        return trace_error(HV_LOCATION);
    if (in == nullptr) return HVErrC_ok;
    bind_place();
    prune_merges();
    return HVErrC_ok;
}

// The limit is 604800 seconds, that is 7 days. At noon on the 15th the cut-off is noon on the 8th:
// a record of 11:59 that day goes, one of exactly noon stays.
void HVExternalDB::prune_merges() {
    const HVDate cutOff = HVDate::now() - HVDuration::from_seconds(kMergeKeptSeconds);
    // Runs from the end, so that a removal does not shift entries still to be visited.
    for (int i = m_merge.size() - 1; i >= 0; --i) {
        const HVExternalDBMerge* merge = m_merge.at(i);
        if (!merge->write_time().is_valid() || merge->host().empty() || merge->write_time() < cutOff)
            m_merge.remove_at(i);
    }
}

// For other kinds the call changes nothing. Otherwise the stored name and the name in the place
// change together.
void HVExternalDB::set_file_name(const std::string& fileName) {
    if (!HVCloudPlace::is_cloud_type(static_cast<char>(m_dbType))) return;
    m_fileName = fileName;
    if (m_file) m_file->set_name(fileName);
}

void HVExternalDB::stamp_push() { m_lastPushTime = HVDate::now(); }

void HVExternalDB::mark_replaced() { m_lastRepTime = HVDate::now(); }

void HVExternalDB::set_details(const std::string& text) {
    if (!text.empty()) m_details = text;
}

const HVExternalDBMerge* HVExternalDB::merge_at(int index) const {
    return index >= 0 && index < m_merge.size() ? m_merge.at(index) : nullptr;
}

// The reference points into the list or at the shared unset date, so copy the value if the record
// may be removed meanwhile. An unknown host gives the unset date.
const HVDate& HVExternalDB::merge_time(const std::string& host) const {
    for (int i = 0; i < m_merge.size(); ++i)
        if (m_merge.at(i)->host() == host) return m_merge.at(i)->write_time();
    return HVDate::s_notSet;
}

// Updating in place keeps one record per host, which merge_time relies on as it stops at the first
// match. The new time replaces the old one even if it is earlier.
void HVExternalDB::record_merge(const HVDate& writeTime, const std::string& host) {
    for (int i = 0; i < m_merge.size(); ++i) {
        if (m_merge.at(i)->host() != host) continue;
        m_merge.at(i)->set_write_time(writeTime);
        return;
    }
    m_merge.add(new HVExternalDBMerge(host, writeTime));
}

// A write time equal to lastPush counts as our own write. With lastPush 10:00 and 10:05 merged
// from the host, 10:00 and 10:05 give false and 10:06 gives true. A host without a merge record
// gives true for any other valid time.
bool HVExternalDB::has_new_data(const HVDate& theirWrite, const HVDate& lastPush, const std::string& theirHost) const {
    if (theirWrite == lastPush || !theirWrite.is_valid()) return false;
    const HVDate& merged = merge_time(theirHost);
    return !merged.is_valid() || theirWrite > merged;
}

bool HVExternalDB::is_newer_than_syncs(const HVDate& date) const {
    if (!date.is_valid()) return false;
    // An unset time is replaced by the date itself, which is not later than itself, so the answer
    // is false until both a reload and a push are recorded.
    const HVDate& replaced = m_lastRepTime.is_valid() ? m_lastRepTime : date;
    const HVDate& pushed = m_lastPushTime.is_valid() ? m_lastPushTime : date;
    return date > replaced && date > pushed;
}

bool HVExternalDB::is_available() const { return m_file && m_file->is_available(); }

bool HVExternalDB::is_downloading() const { return m_file && m_file->is_receiving(); }

bool HVExternalDB::is_uploading() const { return m_file && m_file->is_sending(); }

int HVExternalDB::sync_state() const { return m_file ? m_file->cloud_state() : kServiceUnavailable; }

bool HVExternalDB::changed_elsewhere() const { return !m_fileName.empty() && m_file && m_file->changed_elsewhere(); }

std::string HVExternalDB::take_new_data() { return m_file ? m_file->take_remote_text() : std::string(); }

bool HVExternalDB::is_ready_to_push() const {
    return is_available() && !is_downloading() && !(m_file && m_file->needs_sign_in()) && !m_dbWarning &&
           !m_fileName.empty();
}

// Does not ask is_ready_to_push; that is left to the caller. Without a place the result is ok
// although nothing was sent, and a status that is no error is passed on unchanged.
int HVExternalDB::push(const std::string& text) {
    if (!m_file) return HVErrC_ok;
    const int status = m_file->push(text);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

std::string HVExternalDB::status_text() const {
    const std::string location = m_file ? m_file->location_text() : kNoLocation;
    std::string text = m_lastRepTime.is_valid()
                           ? "Complete reload from " + location + ": " + m_lastRepTime.format(kDatePattern) + ".\n"
                           : "No complete reload from " + location + " yet.\n";
    for (int i = 0; i < m_merge.size(); ++i)
        text += "Last merge from " + m_merge.at(i)->host() + ": " + m_merge.at(i)->write_time().format(kDatePattern) +
                ".\n";
    text += m_lastPushTime.is_valid() ? "Last write to " + location + ": " + m_lastPushTime.format(kDatePattern) + ".\n"
                                      : "No write to " + location + " yet.\n";
    return text + (m_file ? m_file->status_text() : kNoLocation) + "\n";
}

std::string HVExternalDB::details_text() const {
    return (m_file ? m_file->location_text() : kNoLocation) + "\n\n" + m_details;
}

// Only the last reason is kept: A, A, B, A answers true, false, true, true. After clear_skip the
// same reason counts as new again.
bool HVExternalDB::note_skip(const std::string& reason) {
    if (reason == m_skipReason) return false;
    m_skipReason = reason;
    return true;
}
