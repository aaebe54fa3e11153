// Loading, unloading and replacing a database: the file read whole, its
// session replayed, the application type checked, the links rebuilt.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvfile.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/hvsha256.h"
#include "LibCore/ptrarray/hvheapreserve.h"
#include "LibCore/ptrarray/hvtextrelease.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibObject/object/hvtextinput.h"

#include <string>

namespace {

// Larger database files than any this program writes are refused unread.
const size_t kMaxFileBytes = size_t(1) << 30;
const int kWarning = 2;
// The heap a file's text, its records and what is made of them take, per byte
// of the text, with room to spare: about three and a half for the records
// once fitted and passed over. Room never touched costs no memory.
const size_t kHeapBytesPerTextByte = 8;

// The records go, and the database's containers that list them first. The
// records' own containers go with the records, all at once: no record's
// deletion reads another's containers, so they are not emptied first (a walk
// over every record's memory).
void drop_records(HVDatabase& database, HVDatabaseImpl& impl) {
    database.clear_containers();
    impl.delete_records();
    impl.m_evaluation.clear();
    impl.m_journal.step_images().clear();
    impl.m_isLoaded = false;
    impl.m_isResolved = false;
    impl.m_resolvedAt = -1;
}

void forget_file_names(HVDatabaseImpl& impl) {
    impl.m_completeFile.clear();
    impl.m_journal.forget_files();
}

// Undoes a load that fails, however it fails: the records read so far are
// not left as if loaded, and without file names a later unload or retry
// cannot delete the session or index of a file this object never took.
class FailedLoadGuard {
public:
    FailedLoadGuard(HVDatabase& database, HVDatabaseImpl& impl) : m_database(database), m_impl(impl) {}
    ~FailedLoadGuard() {
        if (!m_armed) return;
        drop_records(m_database, m_impl);
        forget_file_names(m_impl);
        m_impl.m_readOnly = false;
    }
    int succeed(int status) {
        m_armed = false;
        return status;
    }
    FailedLoadGuard(const FailedLoadGuard&) = delete;
    FailedLoadGuard& operator=(const FailedLoadGuard&) = delete;

private:
    HVDatabase& m_database;
    HVDatabaseImpl& m_impl;
    bool m_armed = true;
};

// The whole file, read through the seam. A file that cannot be read is
// refused at severity 1 with the system's reason after the message.
int read_whole_file(const std::string& path, std::string& text) {
    // Room for the text and for what its records make, taken before either.
    const int32_t size = HVFile(path).size();
    if (size > 0) HVHeapReserve::reserve(kHeapBytesPerTextByte * static_cast<size_t>(size));
    const int opened = read_file_text(path, text, kMaxFileBytes);
    if (opened != HVErrC_okEndOfFile && !is_error(opened)) return HVErrC_ok;
    HVError& errors = *HVError::instance();
    const std::string reason = errors.has_detail() ? errors.current_message(0) : std::string();
    if (errors.has_detail()) errors.pop_detail();
    report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open the file %s", path.c_str());
    if (!reason.empty()) trace_error(HV_LOCATION, "%s", reason.c_str());
    return current_error_status();
}

// The main file read whole and its records made. A failure carries the user
// text that names the file and takes its severity's course. The digest is the
// one the session ties itself to, as the save makes it: a file opened
// read-only writes no session, so it needs the digest only to tell whether the
// session it replays belongs to this text. The text is not kept: its pages go
// as its records take their room, and it is freed before they are fitted and
// grow their values.
int read_main_file(HVDatabase& database, HVDatabaseImpl& impl, bool withDigest) {
    std::string text;
    HV_CHECK(read_whole_file(impl.m_completeFile, text));
    const std::string digest = withDigest ? sha256_hex(text) : std::string();
    HVTextInput in(text);
    int status;
    {
        HVTextRelease release(text.data(), text.data() + text.size());
        status = guarded_status([&] { return database.file_format()->read_file(in, false, false, &release); });
    }
    std::string().swap(text);
    if (!is_error(status)) {
        mark_all_written(impl);
        if (withDigest) impl.m_journal.set_main_digest(digest);
        return HVErrC_ok;
    }
    trace_error(HV_LOCATION);
    set_user_message("%s contains invalid data.", impl.m_completeFile.c_str());
    HVError::instance()->apply_severity_action();
    return status;
}

// Replays the session over the main file's content. A session that cannot be
// replayed is kept aside with its index (in place when read-only), nothing deleted, and the main
// file is read again (the replay may have applied part of it);
// the warning says where the session went.
int replay_or_keep_aside(HVDatabase& database, HVDatabaseImpl& impl) {
    if (!is_error(guarded_status([&] { return database.session()->replay_session(true); }))) return HVErrC_ok;
    if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
    // A database opened read-only leaves every file where it is.
    std::string keptSession = impl.m_journal.session_path();
    if (impl.m_readOnly)
        impl.m_journal.index().clear();
    else if (is_error(impl.m_journal.keep_aside(keptSession)))
        return trace_error(HV_LOCATION);
    drop_records(database, impl);
    HV_CHECK(read_main_file(database, impl, true));
    return report_warning(HVErrC_CorruptPartial, HV_LOCATION,
                          "The session of %s could not be replayed; it was kept as %s.",
                          impl.m_completeFile.c_str(), keptSession.c_str());
}

}  // namespace

void mark_all_written(HVDatabaseImpl& impl) {
    impl.m_isLoaded = true;
    const int counter = HVUpdateCounter::main_counter(true);
    impl.m_lastPartialWrite = counter;
    impl.m_lastFullWrite = counter;
    // A save then finds out whether the file was changed underneath.
    impl.m_store.remember_identity(impl.m_completeFile, counter);
}

int HVDatabase::upgrade() {
    const int target = file_version();
    if (impl->m_appFileVersion >= target) return HVErrC_ok;
    // The file as the older version wrote it stays beside it, untouched.
    const std::string kept = impl->m_completeFile + ".Ver" + std::to_string(impl->m_appFileVersion);
    if (is_error(copy_file(impl->m_completeFile, kept, true, true))) return trace_error(HV_LOCATION);
    impl->m_appFileVersion = target;
    if (is_error(tree()->resolve())) return trace_error(HV_LOCATION);
    // Fields of the old format go with the next full save of this database
    // only; every other write, of this database or another, keeps them.
    impl->m_upgradeWritePending = true;
    return HVErrC_ok;
}

int HVDatabase::load(const std::string& fileName, bool readOnly, bool create, const std::string& templateFile,
                     bool keepSession, bool replaySession, bool removeIntermediate, bool skipChecks) {
    const std::string expectedType = impl->m_appType;
    if (impl->m_isLoaded)
        return report_error(HVErrC_DatabaseAlreadyLoaded, HV_LOCATION, "Database file %s already loaded.",
                            impl->m_completeFile.c_str());
    FailedLoadGuard guard(*this, *impl);
    // However many records evaluate their values as they are read, replayed
    // and fitted, the load's expressions have one time budget.
    const HVScriptValuePass values(nullptr);
    files()->set_file_names(fileName);
    impl->m_readOnly = readOnly;
    if (fileName.empty()) {
        impl->m_isLoaded = true;
        if (is_error(after_load(true))) return trace_error(HV_LOCATION);
        return guard.succeed(HVErrC_ok);
    }
    bool fromTemplate = false;
    if (!file_exists(fileName)) {
        if (!create)
            return report_user_error(HVErrC_FileOpen, HV_LOCATION, "The file %s does not exist.",
                                     impl->m_completeFile.c_str());
        if (templateFile.empty()) {
            const int status = this->create(fileName, false);
            if (is_error(status)) return trace_error(HV_LOCATION);
            return guard.succeed(status);
        }
        if (is_error(copy_file(templateFile, fileName, false, true))) return trace_error(HV_LOCATION);
        fromTemplate = true;
    }
    if (!skipChecks && !readOnly && is_error(check_intermediate_files(keepSession, removeIntermediate)))
        return trace_error(HV_LOCATION);
    const bool replaying = replaySession && session()->has_session_file(std::string());
    HV_CHECK(read_main_file(*this, *impl, replaying || !readOnly));
    int replayed = HVErrC_ok;
    if (replaying) {
        replayed = replay_or_keep_aside(*this, *impl);
        if (is_error(replayed) && status_severity(replayed) != kWarning)
            return trace_error(HV_LOCATION);
    }
    if (!expectedType.empty() && expectedType != impl->m_appType) {
        const std::string found = impl->m_appType;
        if (file_extension(impl->m_completeFile) != HVApplication::instance()->extension())
            return report_user_error(HVErrC_WrongAppType, HV_LOCATION,
                                     "%s is not a %s data file (it is a %s data file).", impl->m_completeFile.c_str(),
                                     expectedType.c_str(), found.c_str());
        // A change of the header: the next save writes this program's type.
        impl->m_appType = expectedType;
        mark_modified(HV_LOCATION, false);
    }
    if (!readOnly && is_error(upgrade())) return trace_error(HV_LOCATION);
    if (is_error(after_load(true))) return trace_error(HV_LOCATION);
    // Read from the main file alone, the records are what undo would read.
    if (impl->m_journal.base_file().empty() && !impl->m_journal.has_steps()) impl->m_journal.step_images().open();
    if (fromTemplate) {
        // Written once whatever changed: the copy carries this program's header.
        const HVDBFileStore::ForcedWrite forcing(impl->m_store);
        if (is_error(save(true, true, false))) return trace_error(HV_LOCATION);
    }
    return guard.succeed(replayed);
}

int HVDatabase::open(const std::string& fileName, bool create, const std::string& templateFile, bool keepSession,
                     bool replaySession, bool removeIntermediate) {
    const int status = load(fileName, false, create, templateFile, keepSession, replaySession, removeIntermediate, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

int HVDatabase::open_read_only(const std::string& fileName, bool keepSession, bool replaySession) {
    const int status = load(fileName, true, false, std::string(), keepSession, replaySession, false, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

// The blocks of the variables still waiting were made one after another by
// the fit, so they lie side by side: freed each between its record's small
// parts, every one of them joined a large free run while small blocks waited,
// and malloc gathered those again and again. Freed all first, they join up
// with none waiting. Each record leads to its impl and that to the block,
// all scattered on the heap: each link is asked for ahead of the walk, the
// farther the earlier in the chain.
void HVDatabaseImpl::drop_waiting_variables() {
    const HVPtrArray<HVDBObject>& records = m_object.array();
    const int count = records.size();
    for (int i = 0; i < count; ++i) {
        HVDBObject::prefetch_waiting_variables_ahead(records.data(), count, i);
        if (HVDBObject* record = records.at(i)) record->drop_waiting_variables();
    }
}

void HVDatabaseImpl::delete_records() {
    const HVVarSpec::Records::Drops drops;
    drop_waiting_variables();
    m_object.clear();
}

int HVDatabase::unload() {
    // Only a file this object loaded for writing has companions of its own.
    // A warning (the journal kept, a left-over file still there) loses
    // nothing: the unload goes on and passes it on.
    const int checked =
        !impl->m_readOnly && impl->m_isLoaded ? check_intermediate_files(false, true) : int(HVErrC_ok);
    if (is_error(checked) && status_severity(checked) != kWarning) return trace_error(HV_LOCATION);
    drop_records(*this, *impl);
    forget_file_names(*impl);
    impl->m_mergeUnsaved = false;
    if (is_error(checked)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
