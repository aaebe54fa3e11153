// Sharing a data file through a shared place: the index read, merged and
// written, the copies of each computer, the service thread.
#include "LibComms/cloud/hvcloudservice.h"

#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvicloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/thread/hvmutexlocker.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvcloudplace.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <sys/stat.h>

namespace {

const char* const kCloudLog = "cloud";

HVCloudService::ReadHook s_readHook = nullptr;

// The services in the order they are set up and reset; each is made on first use.
std::vector<HVCloudService*> all_services() {
    return {HViCloudService::instance(), HVGCloudService::instance(), HVLocalService::instance()};
}

// Runs a step that may throw an error detail; the detail becomes its status.
template <class Step>
int caught_status(Step step) {
    try {
        return step();
    } catch (const HVErrDetails&) {
        return current_error_status();
    }
}

// Replaces the file whole, following no link; a failure is reported with the
// message of an index or of a copy, the save's own reason added to its trail.
int save_text(const std::string& path, const std::string& text, bool isIndex) {
    std::string reason;
    {
        HVErrorSilence silence;
        if (!is_error(HVSaveFile::write_shared_file(path, text))) return HVErrC_ok;
        reason = silence.latest_message();
    }
    const int status = report_warning(HVErrC_FileWrite, HV_LOCATION,
                                      isIndex ? "Could not write the index file %s" : "Could not write the file %s",
                                      path.c_str());
    // A silenced report keeps no trail: the reason goes with its message.
    if (HVErrorSilence* silence = HVErrorSilence::current())
        return silence->silence_report(status, silence->latest_message() + "\n" + reason);
    return trace_error(HV_LOCATION, "%s", reason.c_str());
}

// A whole-number setting (bytes, milliseconds); the default when it is unset, zero or
// no number.
size_t setting_number(const char* key, size_t fallback) {
    const std::string value = HVParam::instance()->system_value(key, "");
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || bytes == 0) return fallback;
    return static_cast<size_t>(bytes);
}

size_t index_cap() {
    return setting_number("CloudIndexMaxBytes", HVCloudService::kIndexMaxBytes);
}

size_t index_records_cap() {
    return setting_number("CloudIndexMaxRecords", HVCloudService::kIndexMaxRecords);
}


int read_limit_ms() {
    const size_t limit = setting_number("CloudReadLimitMs", HVCloudService::kReadLimitMs);
    return static_cast<int>(std::min<size_t>(limit, std::numeric_limits<int>::max()));
}

// Why the entry at the path is no plain file of at most maxBytes (the entry
// itself: a link is not followed); empty when it is one, or is not there.
std::string entry_refusal(const std::string& path, size_t maxBytes) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return std::string();
    if (S_ISLNK(status.st_mode)) return path + " is a link; links in a shared folder are not followed.";
    if (!S_ISREG(status.st_mode)) return path + " is not a regular file.";
    if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        return path + " is larger than " + std::to_string(maxBytes) + " bytes.";
    return std::string();
}

// Line ends of a text read whole as a line-by-line reading would give them.
void normalise_line_ends(std::string& text) {
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
    if (!text.empty() && text.back() != '\n') text += '\n';
}

}  // namespace

// One caller's wait for a write pass: whether it still waits, and the failure
// the pass leaves it. A caller that stops waiting hands that failure on to be
// told later; so does the pass, once nobody waits.
struct HVCloudService::SaveWait {
    HVMutex mutex;
    bool left = false;
    std::string failure;
};

HVCloudService::HVCloudService() {
    init_index();
}

// The thread uses the index, so it ends before the index goes; a wake-up lost
// while it refreshes leaves it one interval to notice the stop.
HVCloudService::~HVCloudService() {
    wait_for_reads();
    if (!is_running()) return;
    request_stop();
    wake_condition().wake_all();
    wait_finished();
}

void HVCloudService::init_index() {
    HVMutexLocker lock(&m_mutex);
    m_file.clear();
    m_indexFile = index_path();
    m_indexRead.set_end_of_time();
    m_hostName = HVApplication::instance()->host_name();
}

std::string HVCloudService::file_path(const std::string& fileName) const {
    return fileName;
}

std::string HVCloudService::index_path() const {
    return std::string();
}

int HVCloudService::write_file(const std::string&, const std::string&) {
    return HVErrC_ok;
}

bool HVCloudService::is_plain_name(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const unsigned char code = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || code < 0x20 || code == 0x7f;
    });
}

std::string HVCloudService::path_in(const std::string& folder, const std::string& name) {
    if (folder.empty() || !is_plain_name(name)) return std::string();
    return folder + "/" + name;
}

int HVCloudService::read_records(std::istream& in, HVPtrArray<HVCFile>& records, size_t maxRecords) {
    records.clear();
    for (;;) {
        if (static_cast<size_t>(records.size()) > maxRecords) {
            records.clear();
            return HVErrC_okNotFinished;
        }
        HVObject* read = nullptr;
        const int status = caught_status([&] { return HVObject::read_new(in, &read, 0); });
        std::unique_ptr<HVObject> object(read);
        if (is_error(status)) {
            records.clear();
            return trace_error(HV_LOCATION);
        }
        // A read that gave no block made no progress: the text is at its end.
        if (status != HVErrC_ok || !object) return HVErrC_ok;
        if (HVCFile* record = dynamic_cast<HVCFile*>(object.get())) {
            object.release();
            records.add(record);
        }
    }
}

int HVCloudService::read_index() {
    return read_index_file(false);
}

int HVCloudService::read_index_file(bool keepOwn) {
    const size_t cap = index_cap();
    if (m_indexFile.empty() || skips_entry(m_indexFile, cap)) return HVErrC_ok;
    std::string text;
    const int readStatus = read_shared_file_text(m_indexFile, text, cap);
    if (readStatus == HVErrC_okEndOfFile) return HVErrC_ok;
    if (is_error(readStatus))
        return trace_error(HV_LOCATION, "Could not read the index file %s", m_indexFile.c_str());
    std::istringstream in(text);
    text.clear();
    HVPtrArray<HVCFile> read;
    const size_t most = index_records_cap();
    const int status = read_records(in, read, most);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (status == HVErrC_okNotFinished) {
        skip_once(m_indexFile, m_indexFile + " holds more than " + std::to_string(most) + " records.");
        return HVErrC_ok;
    }
    merge_records(read, keepOwn);
    if (m_file.size() > 1 && is_error(m_file.sort(&HVCFile::greater, 0, -1))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVCloudService::is_bare_record(const HVCFile& record) {
    return is_plain_name(record.host()) && is_plain_name(record.file_name()) && is_plain_name(record.host_file());
}

// Records are found by their file and host, so that an index of many records
// merges in time that grows with their number, not with its square.
void HVCloudService::merge_records(HVPtrArray<HVCFile>& read, bool keepOwn) {
    std::unordered_map<std::string, HVCFile*> known;
    known.reserve(static_cast<size_t>(m_file.size() + read.size()));
    for (int i = 0; i < m_file.size(); ++i) known.emplace(record_key(*m_file.at(i)), m_file.at(i));
    // Taken from the end, where taking moves nothing, and merged in file order.
    std::vector<std::unique_ptr<HVCFile>> taken;
    taken.reserve(static_cast<size_t>(read.size()));
    while (read.size() > 0) taken.emplace_back(read.take_at(read.size() - 1));
    for (auto record = taken.rbegin(); record != taken.rend(); ++record) merge_record(std::move(*record), keepOwn, known);
}

// The file name and the host, apart: neither holds a control character.
std::string HVCloudService::record_key(const HVCFile& record) {
    return record.file_name() + '\n' + record.host();
}

// A record under a name that is not plain would name a path outside the
// shared place: it is refused, and the refusal logged.
void HVCloudService::merge_record(std::unique_ptr<HVCFile> read, bool keepOwn,
                                  std::unordered_map<std::string, HVCFile*>& known) {
    if (!is_bare_record(*read)) {
        HVLog::instance()->write(kCloudLog, "Refused an index record with the host \"" + read->host() +
                                                "\" and the file \"" + read->file_name() + "\"");
        return;
    }
    const auto found = known.emplace(record_key(*read), read.get());
    if (found.second) {
        m_file.add(read.release());
        return;
    }
    HVCFile* same = found.first->second;
    if (!(keepOwn && same->host() == m_hostName)) same->copy_write_times(*read);
}

// A write before the first refresh still records itself in the index.
bool HVCloudService::index_writable() const {
    return true;
}

int HVCloudService::write_index() {
    if (m_indexFile.empty()) m_indexFile = index_path();
    if (m_indexFile.empty() || !index_writable()) return HVErrC_ok;
    std::ostringstream text;
    for (int i = 0; i < m_file.size(); ++i)
        if (is_bare_record(*m_file.at(i)) && is_error(m_file.at(i)->write(text, 0))) return trace_error(HV_LOCATION);
    if (is_error(save_shared_text(m_indexFile, text.str(), true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVCloudService::skips_entry(const std::string& path, size_t maxBytes) {
    const std::string refusal = entry_refusal(path, maxBytes);
    if (refusal.empty()) return false;
    skip_once(path, refusal);
    return true;
}

void HVCloudService::skip_once(const std::string& path, const std::string& refusal) {
    HVMutexLocker lock(&m_skippedMutex);
    if (!m_skipped.insert(path).second) return;
    HVLog::instance()->write(kCloudLog, "Skipped: " + refusal);
    m_untold.emplace_back(HVErrC_FileInvalid, "Skipped in the shared folder: " + refusal);
}

void HVCloudService::keep_untold(int code, const std::string& message) {
    HVMutexLocker lock(&m_skippedMutex);
    m_untold.emplace_back(code, message);
}

void HVCloudService::tell_untold() {
    if (HVError::instance()->has_detail()) return;
    std::vector<std::pair<int, std::string>> untold;
    {
        HVMutexLocker lock(&m_skippedMutex);
        untold.swap(m_untold);
    }
    for (const auto& message : untold)
        display_error_status(report_user_error(message.first, HV_LOCATION, "%s", message.second.c_str()), 2);
}

int HVCloudService::save_shared_text(const std::string& path, const std::string& text, bool isIndex) {
    if (skips_entry(path, std::numeric_limits<size_t>::max())) return HVErrC_ok;
    if (is_error(save_text(path, text, isIndex))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVCloudService::ReadHook HVCloudService::set_read_hook(ReadHook hook) {
    const ReadHook previous = s_readHook;
    s_readHook = hook;
    return previous;
}

void HVCloudService::before_reading(const std::string& place) {
    if (s_readHook != nullptr) s_readHook(place);
}

int HVCloudService::refresh() {
    take_requests();
    if (m_indexFile.empty()) m_indexFile = index_path();
    before_reading(m_indexFile);
    const HVDate modified = file_modified_time(m_indexFile);
    // Any other time is a change: a copy that a drive brought keeps the
    // store's time, which may be earlier than the last one read.
    if (modified.is_valid() && (!m_indexRead.is_valid() || m_indexRead != modified)) {
        // Taken as read even when it fails: a corrupt index is reported once,
        // not at every pass, and the next write replaces it.
        m_indexRead = modified;
        if (is_error(read_index())) return trace_error(HV_LOCATION);
    }
    if (modified.is_valid() || file_exists(m_indexFile)) return HVErrC_ok;
    if (is_error(write_index())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A corrupt index is written again from this computer's records: the write
// goes on, and the failure is logged instead of reported. The write may run on
// a pass's thread, so the failure never reaches the shared error stack.
void HVCloudService::merge_index_before_write() {
    if (m_indexFile.empty()) m_indexFile = index_path();
    HVErrorSilence silence;
    if (!is_error(read_index_file(true))) return;
    HVLog::instance()->write(kCloudLog, "The index file " + m_indexFile +
                                            " could not be read; it is written from this computer's records: " +
                                            silence.latest_message());
}

int HVCloudService::refresh_locked() {
    HVMutexLocker lock(&m_mutex);
    if (is_error(refresh())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The index file is merged first, so that records other computers added since
// the last refresh are kept, and made active when they share the file.
int HVCloudService::record_write(const std::string& fileName) {
    HVMutexLocker lock(&m_mutex);
    take_requests();
    merge_index_before_write();
    const HVDate copyTime = file_modified_time(own_copy_path(fileName));
    bool found = false;
    for (int i = 0; i < m_file.size(); ++i) {
        HVCFile* record = m_file.at(i);
        if (record->matches(fileName, m_hostName)) {
            record->stamp_write();
            record->note_copy_time(copyTime);
            found = true;
        } else if (record->file_name() == fileName) {
            record->set_active(true);
        }
    }
    if (!found) {
        HVCFile* record = new HVCFile(fileName, m_hostName);
        record->note_copy_time(copyTime);
        m_file.add(record);
        if (is_error(m_file.sort(&HVCFile::greater, 0, -1))) return trace_error(HV_LOCATION);
    }
    if (is_error(write_index())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVCloudService::changed_elsewhere(const std::string& fileName) {
    tell_untold();
    const int refreshed = refresh_for_question();
    if (is_error(refreshed)) {
        trace_error(HV_LOCATION);
        return true;
    }
    if (refreshed == HVErrC_okNotFinished) return false;
    HVMutexLocker lock(&m_mutex, kPollWaitMs);
    if (!lock.is_locked()) return false;
    for (int i = 0; i < m_file.size(); ++i) {
        HVCFile* record = m_file.at(i);
        if (record->file_name() != fileName || record->host() == m_hostName) continue;
        if (record->has_pending_text()) return true;
        record->set_active(true);
    }
    return false;
}

int HVCloudService::take_remote_text(const std::string& fileName, std::string& text) {
    text.clear();
    tell_untold();
    const int refreshed = refresh_for_question();
    if (is_error(refreshed)) return trace_error(HV_LOCATION);
    if (refreshed == HVErrC_okNotFinished) return HVErrC_ok;
    HVMutexLocker lock(&m_mutex, kPollWaitMs);
    if (!lock.is_locked()) return HVErrC_ok;
    for (int i = 0; i < m_file.size() && text.empty(); ++i) {
        HVCFile* record = m_file.at(i);
        if (record->file_name() == fileName) text = record->take_pending_text();
    }
    return HVErrC_ok;
}

std::vector<std::string> HVCloudService::file_names() {
    tell_untold();
    std::vector<std::string> names;
    if (refresh_for_question() == HVErrC_okNotFinished) return names;
    HVMutexLocker lock(&m_mutex, kPollWaitMs);
    if (!lock.is_locked()) return names;
    for (int i = 0; i < m_file.size(); ++i) {
        const std::string& name = m_file.at(i)->file_name();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The refresh takes the lock on its own thread, so that a question never holds it
// while the shared place keeps a read waiting; a pass that has not ended holds it, so
// the question does not wait for it either. An index busy elsewhere is waited for
// as briefly as before, and then answers that nothing is new.
int HVCloudService::refresh_for_question() {
    if (is_running()) return HVErrC_ok;
    int status = HVErrC_ok;
    const int limit = read_limit_ms();
    const HVShareReader::Outcome outcome = m_reader.run(
        [this] {
            HVMutexLocker lock(&m_mutex, kPollWaitMs);
            if (!lock.is_locked()) return HVErrC_okNotFinished;
            return caught_status([this] { return refresh(); });
        },
        limit, &status);
    if (outcome == HVShareReader::Done) return is_error(status) ? trace_error(HV_LOCATION) : status;
    if (outcome == HVShareReader::TimedOut)
        display_error_status(report_user_error(HVErrC_FileRead, HV_LOCATION,
                                               "The shared folder did not answer within %d ms, so it was not read. "
                                               "It is read again once it answers.",
                                               limit),
                             2);
    return HVErrC_okNotFinished;
}

void HVCloudService::wait_for_reads() {
    m_reader.wait_idle();
}

// Asked from the window: a pass of reads that a hung shared folder keeps waiting
// holds the index, so it is waited for only briefly.
std::string HVCloudService::status_text() const {
    HVMutexLocker lock(&m_mutex, kPollWaitMs);
    if (!lock.is_locked()) return "The shared folder is not answering yet.\n";
    std::string others;
    std::string own;
    for (int i = 0; i < m_file.size(); ++i) {
        const HVCFile* record = m_file.at(i);
        const bool read = record->last_modified().is_valid();
        const std::string when = read ? record->last_modified().format("%C") : std::string();
        if (record->host() != m_hostName) {
            others += read ? "Reading " + record->file_name() + " from " + record->host() + ", last changed at " +
                                 when + ".\n"
                           : "File " + record->file_name() + " from " + record->host() + " has not been read yet.\n";
        } else {
            own += read ? "Wrote " + record->file_name() + " at " + when + ".\n"
                        : "Have not written to " + record->file_name() + " yet.\n";
        }
    }
    return others + own;
}

int HVCloudService::execute() {
    for (;;) {
        if (is_error(refresh_locked())) return trace_error(HV_LOCATION);
        if (stop_requested()) return HVErrC_ok;
        wake_condition().wait(kRefreshIntervalMs);
        if (stop_requested()) return HVErrC_ok;
    }
}

int HVCloudService::start_service_thread() {
    if (is_error(start(0))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCloudService::reset_read_state() {
    return ask_for(m_resetAsked);
}

int HVCloudService::move_to_place() {
    return ask_for(m_moveAsked);
}

// Asked for first, so that when a pass that hangs holds the index, the next pass
// that has it does what was asked.
int HVCloudService::ask_for(std::atomic<bool>& request) {
    request = true;
    HVMutexLocker lock(&m_mutex, read_limit_ms());
    if (!lock.is_locked()) return HVErrC_okNotFinished;
    take_requests();
    return HVErrC_ok;
}

void HVCloudService::take_requests() {
    if (m_moveAsked.exchange(false)) {
        m_indexFile = index_path();
        m_indexRead.set_end_of_time();
        m_resetAsked = true;
    }
    if (m_resetAsked.exchange(false)) reset_all_records();
}

void HVCloudService::reset_all_records() {
    for (int i = 0; i < m_file.size(); ++i) m_file.at(i)->reset_read_state();
}

std::vector<HVCFile> HVCloudService::records(int* status) const {
    std::vector<HVCFile> copies;
    HVMutexLocker lock(&m_mutex, read_limit_ms());
    if (status != nullptr) *status = lock.is_locked() ? HVErrC_ok : HVErrC_okNotFinished;
    if (!lock.is_locked()) return copies;
    for (int i = 0; i < m_file.size(); ++i) copies.push_back(*m_file.at(i));
    return copies;
}

// Empty when this computer's host label is not a plain name.
std::string HVCloudService::own_copy_path(const std::string& fileName) const {
    const std::string copy = HVCFile::host_file_name(fileName, m_hostName);
    return is_plain_name(copy) ? file_path(copy) : std::string();
}

int HVCloudService::write_copy(const std::string& fileName, const std::string& text) {
    const int status = write_copy_now(fileName, text);
    tell_untold();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A copy skipped is not recorded: the index keeps telling the others of the
// last copy this computer really wrote.
int HVCloudService::write_copy_now(const std::string& fileName, const std::string& text) {
    const std::string path = own_copy_path(fileName);
    const bool skipped = !path.empty() && skips_entry(path, std::numeric_limits<size_t>::max());
    if (skipped) return HVErrC_ok;
    before_reading(path);
    if (is_error(write_text_file(path, text))) return trace_error(HV_LOCATION);
    if (is_error(record_write(file_name_part(fileName)))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The text is the caller's copy, kept by the service: the pass may outlive the
// caller's text, never the service. A save behind a pass that still hangs waits
// for nothing: that pass has had its time and writes this text when it answers.
int HVCloudService::write_copy_off_thread(const std::string& place, const std::string& fileName,
                                          const std::string& text) {
    tell_untold();
    {
        HVMutexLocker lock(&m_unsavedMutex);
        m_unsaved[fileName] = text;
    }
    std::shared_ptr<SaveWait> wait = std::make_shared<SaveWait>();
    const int limit = read_limit_ms();
    int status = HVErrC_ok;
    const HVShareReader::Outcome outcome = m_reader.run_after(
        [this, place, wait] {
            write_unsaved(place, *wait);
            return HVErrC_ok;
        },
        limit, &status);
    std::string failure;
    {
        HVMutexLocker lock(&wait->mutex);
        wait->left = outcome != HVShareReader::Done;
        failure.swap(wait->failure);
    }
    if (outcome == HVShareReader::Done) {
        m_unsavedTold = false;
        tell_untold();
        if (failure.empty()) return HVErrC_ok;
        return report_warning(HVErrC_FileWrite, HV_LOCATION, "%s", failure.c_str());
    }
    if (!failure.empty()) keep_untold(HVErrC_FileWrite, failure);
    if (outcome == HVShareReader::TimedOut || !m_unsavedTold)
        display_error_status(report_user_error(HVErrC_FileWrite, HV_LOCATION,
                                               "The shared folder did not answer within %d ms, so the copy of %s "
                                               "was not written to it. It is written once the folder answers.",
                                               limit, file_name_part(fileName).c_str()),
                             2);
    m_unsavedTold = true;
    return HVErrC_okNotFinished;
}

// Nothing here reaches the shared error stack: the failure is the waiting caller's
// to report, or, once nobody waits, kept to be told and logged.
void HVCloudService::write_unsaved(const std::string& place, SaveWait& wait) {
    before_reading(place);
    std::string failure;
    std::pair<std::string, std::string> unsaved;
    while (take_unsaved(unsaved)) {
        HVErrorSilence silence;
        if (is_error(write_copy_now(unsaved.first, unsaved.second)) && failure.empty())
            failure = silence.latest_message();
    }
    if (failure.empty()) return;
    HVMutexLocker lock(&wait.mutex);
    if (!wait.left) {
        wait.failure = failure;
        return;
    }
    HVLog::instance()->write(kCloudLog, "A copy left waiting for the shared folder was not written: " + failure);
    keep_untold(HVErrC_FileWrite, failure);
}

bool HVCloudService::take_unsaved(std::pair<std::string, std::string>& unsaved) {
    HVMutexLocker lock(&m_unsavedMutex);
    if (m_unsaved.empty()) return false;
    unsaved.first = m_unsaved.begin()->first;
    unsaved.second = std::move(m_unsaved.begin()->second);
    m_unsaved.erase(m_unsaved.begin());
    return true;
}

// A copy that cannot be read is tried again at the next refresh; nobody is told.
void HVCloudService::read_active_copies(bool ownToo) {
    const size_t cap = copy_max_bytes();
    for (int i = 0; i < m_file.size(); ++i) {
        HVCFile* record = m_file.at(i);
        if (!record->is_active() || (!ownToo && record->host() == m_hostName)) continue;
        const std::string path = file_path(record->host_file());
        if (skips_entry(path, cap)) continue;
        HVErrorSilence silence;
        record->read_if_changed(path, cap);
    }
}

size_t HVCloudService::copy_max_bytes() {
    return setting_number("CloudCopyMaxBytes", kCopyMaxBytes);
}

int HVCloudService::init_services(const std::string& clientId, const std::string& clientSecret) {
    HVGoogleService::instance()->configure(HVGCloudService::cache_folder(), clientId, clientSecret);
    all_services();
    HVCloudPlace::install([] { return std::make_unique<HVCloudInstance>(); }, &HVCloudService::reset_read_state_all);
    return HVErrC_ok;
}

// A service whose index a hanging pass holds resets at its next pass.
void HVCloudService::reset_read_state_all() {
    for (HVCloudService* service : all_services()) service->reset_read_state();
}

std::ostream& HVCloudService::dump(std::ostream& out, int indent) const {
    HVMutexLocker lock(&m_mutex);
    HVDump dump("HVCloudService", &out, indent);
    for (int i = 0; i < m_file.size(); ++i) {
        dump.write_line("m_file", i);
        m_file.at(i)->dump(out, indent + 1);
    }
    dump.add("m_indexFile", m_indexFile);
    dump.add("m_indexRead", dump_text(m_indexRead));
    return out;
}

int read_text_file(const std::string& path, std::string& text, size_t maxBytes) {
    const int status = read_shared_file_text(path, text, maxBytes);
    if (status == HVErrC_okEndOfFile) return status;
    if (is_error(status)) return trace_error(HV_LOCATION, "Could not read the file %s", path.c_str());
    normalise_line_ends(text);
    return HVErrC_ok;
}

int write_text_file(const std::string& path, const std::string& text) {
    if (is_error(save_text(path, text, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
