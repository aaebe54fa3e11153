#ifndef HVCLOUDSERVICE_H
#define HVCLOUDSERVICE_H

#include "LibComms/cloud/hvsharereader.h"
#include "LibComms/thread/hvmutex.h"
#include "LibComms/thread/hvthread.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

class HVCFile;

// Base of the services that share a data file between computers through a
// shared place: each computer writes its own copy beside an index file that
// records who wrote what when, and reads the copies of the others. The index
// is guarded by the service's mutex; the two questions asked on every pass of
// the database window wait for it at most 100 ms, every other call of the
// window at most the read limit. A service without a place (no folder set)
// names no paths, so it reads and writes nothing.
class HVCloudService : public HVThread {
public:
    HVCloudService();
    ~HVCloudService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // The service thread's loop: a refresh every 5000 ms until stopped.
    int execute() override;
    virtual int take_remote_text(const std::string& fileName, std::string& text);
    virtual int write_file(const std::string& fileName, const std::string& text);
    virtual std::string file_path(const std::string& fileName) const;
    virtual std::string status_text() const;
    virtual std::string index_path() const;
    virtual int refresh_locked();
    // The caller holds the mutex, or no other thread uses the service.
    virtual int refresh();
    // Whether the index file may be written now; records stay in memory until.
    virtual bool index_writable() const;

    void init_index();
    int read_index();
    int write_index();
    int record_write(const std::string& fileName);
    bool changed_elsewhere(const std::string& fileName);
    std::vector<std::string> file_names();
    int start_service_thread();
    // Every record read again at the next refresh, this computer's own too. When a
    // pass that hangs on the shared place holds the index, the next pass does it and
    // the status is HVErrC_okNotFinished.
    int reset_read_state();
    // Waits for a pass of reads that did not end in time (a service waits for it
    // before it goes).
    void wait_for_reads();

    // Start-up of every service, and every copy of every service read again.
    static int init_services(const std::string& clientId, const std::string& clientSecret);
    static void reset_read_state_all();

    // Names taken from shared data (host labels, file names): no separator, no
    // "..", no control character, no leading dot, not empty.
    static bool is_plain_name(const std::string& name);
    // A record whose host label, file name and copy name are all plain: only
    // such a record is used or written to an index.
    static bool is_bare_record(const HVCFile& record);
    // The folder, "/" and the name; empty when the folder is empty or the name
    // is not plain, so that no path leaves its folder.
    static std::string path_in(const std::string& folder, const std::string& name);
    // The records of an index file's text, in file order; blocks of other
    // classes are passed over. On failure the list is emptied; with more than
    // maxRecords records too, and the status is HVErrC_okNotFinished.
    static int read_records(std::istream& in, HVPtrArray<HVCFile>& records,
                            size_t maxRecords = static_cast<size_t>(-1));

    // Called with the shared place's path before each pass of reads from it or of
    // writes to it, and with a file's path before that file is written; tests set one
    // that blocks, as a network mount that hangs does. Returns the previous.
    using ReadHook = void (*)(const std::string& place);
    static ReadHook set_read_hook(ReadHook hook);

    const std::string& host_name() const { return m_hostName; }
    const std::string& index_file() const { return m_indexFile; }
    // A copy of the index, taken under the mutex. Empty when a pass that hangs on the
    // shared place holds it past the read limit; the status is then
    // HVErrC_okNotFinished.
    std::vector<HVCFile> records(int* status = nullptr) const;

    static const int kPollWaitMs = 100;
    // How long the window waits for the shared place's reads and writes, and for an
    // index that a pass holds; the setting "CloudReadLimitMs" may set another.
    static const int kReadLimitMs = 3000;
    static const int kRefreshIntervalMs = 5000;
    // Far above any real index or data file (an index holds a record for each
    // computer and file); the settings "CloudIndexMaxBytes", "CloudIndexMaxRecords"
    // and "CloudCopyMaxBytes" may set others.
    static const size_t kIndexMaxBytes = size_t(4) << 20;
    static const size_t kIndexMaxRecords = 10000;
    static const size_t kCopyMaxBytes = size_t(1) << 30;
    // The most bytes a computer's copy may hold, here and on the drive.
    static size_t copy_max_bytes();

    HVCloudService(const HVCloudService&) = delete;
    HVCloudService& operator=(const HVCloudService&) = delete;

protected:
    HVMutex& mutex() const { return m_mutex; }
    static void before_reading(const std::string& place);
    // Writes this computer's copy of the file and records the write.
    int write_copy(const std::string& fileName, const std::string& text);
    // As write_copy, off the caller's thread, waiting at most the read limit. A place
    // that does not answer in time gets the latest text of each file once it answers,
    // and the user is told once in words; the status is then HVErrC_okNotFinished.
    int write_copy_off_thread(const std::string& place, const std::string& fileName, const std::string& text);
    // Reads the changed copies of the active records (of other computers only,
    // unless ownToo); their failures are the next refresh's to retry.
    void read_active_copies(bool ownToo);
    // The shared place moved: the index path is taken again, and the index and
    // every copy are read at the next refresh whatever their times (the new
    // place's files may be older than those last read). When a pass that hangs on
    // the old place holds the index, the next pass moves and the status is
    // HVErrC_okNotFinished.
    int move_to_place();

private:
    struct SaveWait;

    // Reads the index file and merges it; with keepOwn this computer's
    // records keep their own times.
    int read_index_file(bool keepOwn);
    // An entry of the shared place that is not a plain file of a sensible
    // size (a link, a pipe, a device, a huge file) is neither read nor
    // replaced: true when the path names one. The user hears of each such
    // entry once in a run, at the next tell_untold.
    bool skips_entry(const std::string& path, size_t maxBytes);
    // The entry is passed over for the reason given: logged, and told once in a run.
    void skip_once(const std::string& path, const std::string& refusal);
    // Keeps a message for the user, told at the next tell_untold.
    void keep_untold(int code, const std::string& message);
    // Tells the user of the entries skipped, and the failures of writes nobody
    // waited for, since the last call. Only from the GUI thread, with the index's
    // mutex free and no error detail pending.
    void tell_untold();
    // The refresh a question of the window asks for, when no service thread runs:
    // off the window's thread, waited for a limited time. A shared place that does
    // not answer in time is left to answer later, and the user told once; the status
    // is then HVErrC_okNotFinished, and the question answers that nothing is new.
    int refresh_for_question();
    // Replaces the file whole, unless skips_entry passes it over.
    int save_shared_text(const std::string& path, const std::string& text, bool isIndex);
    void merge_index_before_write();
    // The pass of write_copy_off_thread, on its own thread: the texts handed over
    // are taken one at a time, each the latest of its file.
    void write_unsaved(const std::string& place, SaveWait& wait);
    bool take_unsaved(std::pair<std::string, std::string>& unsaved);
    // Writes this computer's copy and records it, telling nobody.
    int write_copy_now(const std::string& fileName, const std::string& text);
    // Asks for a move or a reset, done at once unless the index is held past the
    // read limit (HVErrC_okNotFinished).
    int ask_for(std::atomic<bool>& request);
    // A move or a reset asked for while a pass held the index; with the index's lock.
    void take_requests();
    void reset_all_records();
    std::string own_copy_path(const std::string& fileName) const;
    void merge_records(HVPtrArray<HVCFile>& read, bool keepOwn);
    void merge_record(std::unique_ptr<HVCFile> read, bool keepOwn, std::unordered_map<std::string, HVCFile*>& known);
    static std::string record_key(const HVCFile& record);

    HVPtrArray<HVCFile> m_file;
    std::string m_indexFile;
    HVDate m_indexRead;
    std::string m_hostName;
    mutable HVMutex m_mutex;
    // The entries skipped in this run, and the messages the user has not heard
    // yet; guarded by their own mutex, since entries are skipped under the
    // index's and told outside it.
    std::set<std::string> m_skipped;
    std::vector<std::pair<int, std::string>> m_untold;
    HVMutex m_skippedMutex;
    // The latest text of each file not yet handed to a write pass, by file name;
    // guarded by its own mutex.
    std::map<std::string, std::string> m_unsaved;
    HVMutex m_unsavedMutex;
    // The user has heard that a copy waits for the place (GUI thread only).
    bool m_unsavedTold = false;
    std::atomic<bool> m_moveAsked{false};
    std::atomic<bool> m_resetAsked{false};
    HVShareReader m_reader;
};

// The whole text of a file in a shared place, each line ended by "\n" (a
// "\r\n" end read as "\n"): only a regular file, no link followed, at most
// maxBytes (read_shared_file_text). HVErrC_okEndOfFile when it is missing.
int read_text_file(const std::string& path, std::string& text, size_t maxBytes);
// Replaces the file whole or not at all, following no link.
int write_text_file(const std::string& path, const std::string& text);

#endif
