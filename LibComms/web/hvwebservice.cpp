// Keeping a local folder mirrored with a web store file by file, on a poll
// timer that slows while idle.
#include "LibComms/web/hvwebservice.h"

#include "LibComms/web/hvwebfile.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvdirectory.h"

#include <algorithm>

HVWebService::HVWebService() : m_file(true), m_lastSync(HVDate::end_of_time()), m_started(false), m_listed(false) {
    m_timer.setSingleShot(false);
    m_timer.setInterval(kFirstInterval);
    // Queued, so that a pass never runs inside the code that asked for it.
    connect(&m_timer, &QTimer::timeout, this, &HVWebService::timer_triggred, Qt::QueuedConnection);
    connect(this, &HVWebService::wake_up_signal, this, &HVWebService::timer_triggred, Qt::QueuedConnection);
}

HVWebService::~HVWebService() {}

std::ostream& HVWebService::dump(std::ostream& out, int indent) const {
    HVDump dump("HVWebService", &out, indent);
    for (int i = 0; i < m_file.size(); ++i) dump.add("m_file", dump_of(*m_file.at(i)), i);
    dump.add("m_dir", m_dir);
    return out;
}

int HVWebService::set_folder(const std::string& folder, const HVDate& lastSync) {
    m_dir = folder;
    m_lastSync = lastSync;
    return HVErrC_ok;
}

int HVWebService::start() {
    m_started = true;
    set_poll_interval(kFirstInterval);
    // The timer runs before the first pass, so a wake_up() during that pass is heard, and an error
    // in it leaves the polling on.
    m_timer.start();
    const int status = run_pass();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVWebService::stop() {
    m_timer.stop();
    const int status = run_pass();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

void HVWebService::halt_polling() {
    m_timer.stop();
    m_started = false;
}

// The rescan comes first because it decides which files the upload step finds due. A failing step
// ends the pass, and the later steps wait for the next one.
int HVWebService::run_pass() {
    if (is_error(rescan_local())) return trace_error(HV_LOCATION);
    if (is_error(upload_due_files())) return trace_error(HV_LOCATION);
    if (is_error(list_files())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVWebService::upload_due_files() {
    for (int i = 0; i < m_file.size(); ++i) {
        HVWebFile* file = m_file.at(i);
        if (file->is_upload_due() && is_error(upload_file(file))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The base hooks succeed without doing anything, so a pass also runs through without a store. They
// leave the file's state alone: moving it on from due is up to the override.
int HVWebService::upload_file(HVWebFile* /*file*/) {
    return HVErrC_ok;
}

int HVWebService::download_file(HVWebFile* /*file*/) {
    return HVErrC_ok;
}

int HVWebService::list_files() {
    return HVErrC_ok;
}

void HVWebService::timer_triggred() {
    int status = HVErrC_ok;
    // The pass is called from the event loop, so a thrown error detail is turned into a status
    // here instead of passing through Qt.
    try {
        status = run_pass();
    } catch (const HVErrDetails&) {
        trace_error(HV_LOCATION);
        status = current_error_status();
    }
    if (display_error_status(status, 2) >= 2) return;
    // Each pass that gets here lengthens the wait by half: 10000, 15000, 22500, 33750, 50625,
    // 75937, 113905, and then 120000, where the limit holds it.
    const long long grown = static_cast<long long>(m_timer.interval()) * 3 / 2;
    set_poll_interval(static_cast<int>(std::min<long long>(grown, kLongestInterval)));
}

void HVWebService::set_poll_interval(int milliseconds) {
    // Restarting an active timer makes the next tick one new interval away.
    if (m_timer.isActive())
        m_timer.start(milliseconds);
    else
        m_timer.setInterval(milliseconds);
}

void HVWebService::wake_up() {
    if (m_timer.isActive()) emit wake_up_signal();
}

int HVWebService::rescan_local() {
    // Leaving before any file is marked keeps the known files and their states while the folder is
    // away, instead of dropping them as deleted.
    if (m_dir.empty() || !directory_exists(m_dir)) return HVErrC_ok;
    // Every file in step is first presumed missing; mark_changed() takes the mark back for those
    // the scan finds, and the last loop drops the rest.
    for (int i = 0; i < m_file.size(); ++i) m_file.at(i)->set_missing(true);
    HVDirectory dir(m_dir);
    if (is_error(dir.scan("", false))) return trace_error(HV_LOCATION);
    for (int i = 0; i < dir.size(); ++i) {
        const HVFile* entry = dir.file_at(i);
        // The mirror holds files only: a sub-folder is nothing to transfer.
        if (entry->is_directory()) continue;
        HVWebFile* known = nullptr;
        for (int k = 0; k < m_file.size() && !known; ++k) {
            if (m_file.at(k)->path_name() == entry->path_name()) known = m_file.at(k);
        }
        if (known) {
            known->mark_changed(*entry, false, m_lastSync);
            continue;
        }
        HVWebFile* added = new HVWebFile(*entry);
        // The constructor has just taken the file's own time as its last decision, so
        // mark_changed() would see no change; force is what makes the upload due. With a last
        // synchronisation at 12:00, a new file dated 12:05 is uploaded and one dated 11:55 starts
        // in step.
        if (entry->modified_time() > m_lastSync) added->mark_changed(*entry, true, m_lastSync);
        m_file.add(added);
    }
    // Backwards, so that a removal does not shift entries still to be looked at.
    for (int i = m_file.size() - 1; i >= 0; --i) {
        if (m_file.at(i)->is_missing()) m_file.remove_at(i);
    }
    return HVErrC_ok;
}

// Starts at most one download per call. The search begins at the first file each time, so a file
// that download_file() leaves due is picked again by the next call.
int HVWebService::start_next_download() {
    for (int i = 0; i < m_file.size(); ++i) {
        HVWebFile* file = m_file.at(i);
        if (!file->is_download_due()) continue;
        if (is_error(download_file(file))) return trace_error(HV_LOCATION);
        // A started download brings the short interval back, so the following passes come quickly
        // while there is work.
        set_poll_interval(kFirstInterval);
        return HVErrC_ok;
    }
    return HVErrC_ok;
}

HVWebFile* HVWebService::find_by_name(const std::string& name) const {
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i)->file_name() == name) return m_file.at(i);
    }
    return nullptr;
}

// Files without a store id hold an empty one, so an empty argument would find the first of those;
// call it with a real id.
HVWebFile* HVWebService::find_by_id(const std::string& id) const {
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i)->id() == id) return m_file.at(i);
    }
    return nullptr;
}
