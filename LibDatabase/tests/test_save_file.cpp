// What a full save does to the main file: a failure at any disk call leaves
// it byte for byte as it was with the data still to be saved; a file changed
// underneath is never overwritten; unchanged data writes nothing; a link is
// kept; a failed verification puts the previous file back; save as takes the
// companions along; creating refuses an existing file.
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using savetest::DatabaseSaveTest;
using savetest::filled;
using savetest::reported;
using savetest::Reported;
using savetest::stamp_of;
using savetest::kUnderneath;
using savetest::UnderneathCase;
using savetest::warning;

typedef HVIosSeam S;

class SaveFileTest : public DatabaseSaveTest {};

const char* const kNotOnDisk =
    "{F} was written, but the system could not confirm that it is on disk: the edits stay to be saved again.";

// Each disk call of a save (no verification, the first of the session, so
// the previous file becomes backup 0), failed in turn.
struct SaveFault {
    HVIosSeam::Call call;
    int error;
    // 0: the save succeeds; else the warning's code.
    int code;
    // {F} the file, {P} the failed call's path.
    std::string message;
    // The new content is in place afterwards.
    bool saved;
    // 1 when the save stood and a companion of it could not be kept: told to
    // the user, no failure of the save.
    int severity = 2;
};

const std::vector<SaveFault>& save_faults() {
    static const std::vector<SaveFault> faults = {
        {S::MakeTemporary, EACCES, HVErrC_FileCreate,
         "Could not create a temporary file for {F} (Permission denied)\nCould not create the file {F}", false},
        // The note of the text about to replace the file: without it a crash
        // before the save mark only keeps the journal aside.
        {S::Open, EACCES, 0, "", true},
        {S::Write, ENOSPC, 0, "", true},
        {S::Sync, EIO, 0, "", true},
        {S::Close, EIO, 0, "", true},
        {S::Write, ENOSPC, HVErrC_FileWrite, "Could not write {F} (No space left on device)\nFailed write of {F}",
         false},
        {S::ChangeMode, EPERM, HVErrC_FileWrite,
         "Could not set the permissions of {F} (Operation not permitted)\nFailed write of {F}", false},
        {S::Sync, EIO, HVErrC_FileWrite, "Could not write {F} to disk (Input/output error)\nFailed write of {F}",
         false},
        {S::Close, EDQUOT, HVErrC_FileClose, "Could not close {F} (Disk quota exceeded)\nFailed write of {F}",
         false},
        // No hard link for the previous file: a copy takes its place and the save stands.
        {S::Link, EPERM, 0, "", true},
        {S::Rename, EBUSY, HVErrC_FileRename,
         "Could not rename {P} to {F} (Device or resource busy)\nFailed write of {F}", false},
        // The new file is in place but not known to be on disk: the save has not happened.
        {S::SyncFolder, EIO, HVErrC_FileWrite,
         "Could not write {F} to disk (Input/output error)\n" + std::string(kNotOnDisk), true},
        // The index's save mark: the file is in place, the save is reported failed.
        {S::Open, EACCES, HVErrC_FileOpen, "Could not open {I} (Permission denied)\nCould not create the file {I}", true},
        {S::Write, ENOSPC, HVErrC_FileWrite,
         "Could not write {I} (No space left on device)\nCould not create the file {I}", true},
        {S::Sync, EIO, HVErrC_FileWrite, "Could not write {I} to disk (Input/output error)\nCould not create the file {I}",
         true},
        {S::Close, EIO, HVErrC_FileClose, "Could not close {I} (Input/output error)\nCould not create the file {I}", true},
        // The previous file made the user's own, then backup 0.
        {S::Open, EACCES, HVErrC_FileOpen,
         "Could not open {F}.old-XXXXXX (Permission denied)\n{F} was saved, but its backups could not be kept.", true, 1},
        {S::ChangeMode, EPERM, HVErrC_FileWrite,
         "Could not set the permissions of {F}.old-XXXXXX (Operation not permitted)\n{F} was saved, but its backups could "
         "not be kept.",
         true, 1},
        {S::Close, EIO, 0, "", true},
        {S::Rename, EACCES, HVErrC_FileRename,
         "Could not rename {F}.old-XXXXXX to {B} (Permission denied)\n{F} was saved, but its backups could not be kept.", true, 1},
        {S::SyncFolder, EIO, HVErrC_FileWrite,
         "Could not write {B} to disk (Input/output error)\n{F} was saved, but its backups could not be kept.", true, 1},
        {S::SyncFolder, EIO, HVErrC_FileWrite,
         "Could not write {B} to disk (Input/output error)\n{F} was saved, but its backups could not be kept.", true, 1},
    };
    return faults;
}

// The edit is in a step of the session already: the save's own calls alone.
TEST_F(SaveFileTest, AFaultAtAnyDiskCallLeavesTheFileAsItWasAndALaterSaveSucceeds) {
    create(3);
    m_clock.advance_seconds(10);
    edit();
    ASSERT_EQ(0, m_database->session()->write_session_step("Added"));
    const std::string before = content();
    std::string sequence;
    {
        HVTestIosSeam seam;
        ASSERT_EQ(0, m_database->save(true, false, false));
        sequence = seam.sequence();

    }
    const std::string after = content();
    for (size_t n = 0; n < save_faults().size(); ++n) {
        const SaveFault& fault = save_faults()[n];
        SCOPED_TRACE("failing call " + std::to_string(n + 1) + ": " + S::call_name(fault.call));
        ::unlink(m_file.c_str());
        remove_companions(m_file);
        create(3);
        m_clock.advance_seconds(10);
        edit();
        ASSERT_EQ(0, m_database->session()->write_session_step("Added"));
        const std::string original = content();
        ASSERT_FALSE(HVError::instance()->has_detail()) << HVError::instance()->current_message(0);
        HVTestIosSeam seam;
        seam.fail_call(static_cast<int>(n + 1), fault.error);
        const Reported result = reported([&] { return m_database->save(true, false, false); });
        ASSERT_LT(n, seam.calls().size()) << seam.sequence();
        ASSERT_EQ(fault.call, seam.calls()[n].call) << seam.sequence();
        EXPECT_EQ(fault.code == 0 ? 0 : fault.severity * 100000 + fault.code, result.status);
        EXPECT_EQ(filled(fault.message, {{"{F}", m_file}, {"{P}", seam.calls()[n].path}, {"{B}", backup(0)}, {"{I}", companion(".hvdbindex")}}),
                  savetest::masked(result.message, m_file + ".old"));
        EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
        if (fault.saved) continue;
        EXPECT_EQ(original, content());
        EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
        EXPECT_TRUE(m_database->changes()->changed_since_full_write());
        seam.clear();
        ASSERT_EQ(0, m_database->save(true, false, false));
        EXPECT_NE(original, content());
        EXPECT_EQ(original, hvtest::read_file(backup(0)));
        EXPECT_FALSE(m_database->changes()->changed_since_full_write());
    }
    EXPECT_NE(before, after);
    // The new file opened, the index's note of it, the new file written, the
    // previous one kept, the new one in place, the index's save mark, the
    // previous one made private and backup 0.
    EXPECT_EQ("make_temporary open write sync close write change_mode sync close link rename sync_folder open "
              "write sync close open change_mode close rename sync_folder sync_folder",
              sequence);
}

// The main file's folder cannot be synced after the rename: the session's
// steps are not marked saved, since a power loss may still bring back the
// previous file (the index holds only the note of the save under way, no
// save mark); the next save, its folder synced, marks them.
TEST_F(SaveFileTest, AFolderNotSyncedAfterTheRenameLeavesTheStepsUnsaved) {
    create(3);
    m_clock.advance_seconds(10);
    edit();
    ASSERT_EQ(0, m_database->save_changes("Add node"));
    const std::string index = hvtest::read_file(companion(".hvdbindex"));
    HVTestIosSeam seam;
    seam.fail_kind(S::SyncFolder, EIO, 1);
    const Reported result = reported([&] { return m_database->save(true, false, false); });
    EXPECT_EQ(warning(HVErrC_FileWrite), result.status);
    EXPECT_EQ(filled("Could not write {F} to disk (Input/output error)\n" + std::string(kNotOnDisk), {{"{F}", m_file}}),
              result.message);
    const std::string noted = hvtest::read_file(companion(".hvdbindex"));
    ASSERT_EQ(index, noted.substr(0, index.size()));
    EXPECT_EQ(noted.find("@I:", index.size()), std::string::npos) << noted.substr(index.size());
    EXPECT_NE(noted.find("@N:", index.size()), std::string::npos);
    EXPECT_TRUE(m_database->changes()->changed_since_full_write());
    seam.clear();
    const Reported again = reported([&] { return m_database->save(true, false, false); });
    EXPECT_EQ(0, again.status) << again.message;
    EXPECT_NE(index, hvtest::read_file(companion(".hvdbindex")));
    EXPECT_FALSE(m_database->changes()->changed_since_full_write());
}

// Another program replaced, cut or removed the file while edits were unsaved.
class SaveChangedUnderneath : public SaveFileTest, public ::testing::WithParamInterface<UnderneathCase> {
protected:
    // The save is refused as the file was changed, which stays as it was
    // changed; the data stays to be saved, under another name too.
    void expect_refused_and_kept(const std::string& changed, const savetest::FileStamp& stamp, const Reported& result) {
        EXPECT_EQ(100000 + HVErrC_InvalidState, result.status);
        EXPECT_EQ(m_file +
                      " was changed or removed by another program since it was last read or saved here, so it was not "
                      "overwritten. Your changes are kept: save them under another name.",
                  result.message);
        EXPECT_EQ(changed, content());
        EXPECT_TRUE(stamp == stamp_of(m_file));
        EXPECT_TRUE(m_database->changes()->changed_since_full_write());
        EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
        EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
        const std::string other = path("rescued.hvprayer");
        remove_companions(other);
        ASSERT_EQ(0, m_database->save_as(other, false));
        EXPECT_FALSE(m_database->changes()->changed_since_full_write());
        EXPECT_EQ(0u, hvtest::read_file(other).find("HVDatabase:7685\n"));
        EXPECT_EQ(changed, content());
    }
};

TEST_P(SaveChangedUnderneath, IsRefusedAndTheDataStaysToBeSaved) {
    create(3);
    edit();
    GetParam().change(m_file);
    const std::string changed = content();
    const savetest::FileStamp stamp = stamp_of(m_file);
    expect_refused_and_kept(changed, stamp, reported([&] { return m_database->save(true, false, false); }));
}

// Changes the file as another program would, once the save under way has
// found it as last read here and starts on its new text (or, given Open, as
// the save first opens the file itself).
class ChangeWhenTheSaveBegins : public HVIosSeam {
public:
    ChangeWhenTheSaveBegins(const UnderneathCase& change, const std::string& file, Call at = MakeTemporary)
        : m_change(change), m_file(file), m_at(at), m_previous(HVIosSeam::install(this)) {}
    ~ChangeWhenTheSaveBegins() override { HVIosSeam::install(m_previous); }
    int intercept(Call call, const char* path) override {
        if (call == m_at && (call != Open || m_file == path) && !m_changed) {
            m_changed = true;
            m_change.change(m_file);
            m_content = hvtest::read_file(m_file);
            m_stamp = stamp_of(m_file);
        }
        return HVIosSeam::intercept(call, path);
    }
    ChangeWhenTheSaveBegins(const ChangeWhenTheSaveBegins&) = delete;
    ChangeWhenTheSaveBegins& operator=(const ChangeWhenTheSaveBegins&) = delete;

    bool m_changed = false;
    std::string m_content;
    savetest::FileStamp m_stamp;

private:
    const UnderneathCase& m_change;
    const std::string m_file;
    const Call m_at;
    HVIosSeam* m_previous;
};

// The same while the save writes its new text: it never replaces the file
// another program put in place after the save began.
TEST_P(SaveChangedUnderneath, WhileTheSaveIsUnderWayIsRefusedAndTheDataStaysToBeSaved) {
    create(3);
    edit();
    Reported result;
    std::string changed;
    savetest::FileStamp stamp;
    {
        const ChangeWhenTheSaveBegins change(GetParam(), m_file);
        result = reported([&] { return m_database->save(true, false, false); });
        ASSERT_TRUE(change.m_changed);
        changed = change.m_content;
        stamp = change.m_stamp;
    }
    expect_refused_and_kept(changed, stamp, result);
}

// The first save with steps takes the base from the main file: a file
// another program put in place while the save was under way is refused, and
// never becomes the state undo goes back to, now or at the next open.
// Also when it is put in place while the base is copied.
TEST_P(SaveChangedUnderneath, WhileTheFirstSaveTakesTheBaseIsNeverTheBase) {
    for (const S::Call at : {S::MakeTemporary, S::Open}) {
        SCOPED_TRACE(S::call_name(at));
        remove_companions(m_file);
        create(3);
        ASSERT_EQ(0, m_database->unload());
        ASSERT_FALSE(exists(companion(".hvdbbase")));
        m_database.reset(new HVDatabase("HarvoltTest"));
        ASSERT_EQ(0, m_database->open(m_file, false, std::string(), true, false, false));
        edit();
        ASSERT_EQ(0, m_database->session()->write_session_step("Added"));
        const ChangeWhenTheSaveBegins change(GetParam(), m_file, at);
        const Reported result = reported([&] { return m_database->save(true, false, false); });
        EXPECT_EQ(100000 + HVErrC_InvalidState, result.status) << result.message;
        EXPECT_FALSE(exists(companion(".hvdbbase")));
        EXPECT_EQ(change.m_content, content());
        m_database.reset();
        std::remove(m_file.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Save, SaveChangedUnderneath, ::testing::ValuesIn(kUnderneath),
                         [](const ::testing::TestParamInfo<UnderneathCase>& info) { return info.param.name; });

TEST_F(SaveFileTest, AReadOnlyFileIsNotReplaced) {
    hvtest::UnprivilegedFolder folder;
    if (!folder.make("hvsavefile")) GTEST_SKIP() << folder.skip_reason();
    m_file = folder.path() + "/prayers.hvprayer";
    create(3);
    edit();
    ASSERT_EQ(0, ::chmod(m_file.c_str(), 0400));
    const std::string before = content();
    const hvtest::ChildEnd end = folder.run([&](hvtest::ChildChannel& channel) {
        const Reported result = reported([&] { return m_database->save(true, false, false); });
        channel.send(std::to_string(result.status));
        channel.send(result.message);
        channel.send(m_database->changes()->changed_since_full_write() ? "changed" : "saved");
        return 0;
    });
    ASSERT_EQ(0, end.exitCode) << end.describe();
    ASSERT_EQ(3u, end.lines.size()) << end.describe();
    EXPECT_EQ(std::to_string(100000 + HVErrC_FileWrite), end.lines[0]);
    EXPECT_EQ(m_file + " is read-only, so it was not overwritten (Permission denied). Your changes are kept: save them "
                       "under another name.",
              end.lines[1]);
    EXPECT_EQ("changed", end.lines[2]);
    EXPECT_EQ(before, content());
}

TEST_F(SaveFileTest, UnchangedDataWritesNothing) {
    create(3);
    const savetest::FileStamp stamp = stamp_of(m_file);
    m_clock.advance_seconds(7201);
    HVTestIosSeam seam;
    ASSERT_EQ(0, m_database->save(true, false, false));
    EXPECT_EQ("", seam.sequence());
    EXPECT_TRUE(stamp == stamp_of(m_file));
    EXPECT_FALSE(exists(backup(0)));
    edit();
    ASSERT_EQ(0, m_database->save(true, false, false));
    EXPECT_FALSE(stamp == stamp_of(m_file));
}

// A fold of the session whose save is refused (the database was opened
// read-only) leaves later saves as they were: unchanged data writes nothing.
TEST_F(SaveFileTest, ARefusedFoldOfTheSessionLeavesLaterSavesAlone) {
    create(3);
    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_EQ(0, m_database->open_read_only(m_file, true, false));
    EXPECT_EQ(HVErrC_DatabaseReadOnly, hvtest::thrown_detail([&] { m_database->close_session(); }).code());
    ASSERT_EQ(0, m_database->unload());
    ASSERT_EQ(0, m_database->open(m_file, false, std::string(), true, false, false));
    const savetest::FileStamp stamp = stamp_of(m_file);
    ASSERT_EQ(0, m_database->save(true, false, false));
    EXPECT_TRUE(stamp == stamp_of(m_file));
}

TEST_F(SaveFileTest, SavingThroughALinkKeepsTheLink) {
    ASSERT_EQ(0, ::mkdir(path("data").c_str(), 0700));
    const std::string real = path("data/real.hvprayer");
    ASSERT_EQ(0, ::symlink("data/real.hvprayer", m_file.c_str()));
    create(3);
    const std::string first = hvtest::read_file(real);
    EXPECT_EQ(0u, first.find("HVDatabase:7685\n"));
    edit();
    m_clock.advance_seconds(10);
    ASSERT_EQ(0, m_database->save(true, false, false));
    char text[64] = {};
    ASSERT_GT(::readlink(m_file.c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ("data/real.hvprayer", text);
    EXPECT_NE(first, hvtest::read_file(real));
    EXPECT_EQ(first, hvtest::read_file(backup(0)));
    EXPECT_EQ((std::vector<std::string>{"data/real.hvprayer", "prayers.hvprayer"}), savetest::files_below(m_dir));
}

// A database whose scratch copies cannot read a file back.
class UnreadableCopy : public HVDatabase {
public:
    using HVDatabase::HVDatabase;
    int after_load(bool) override { return report_user_error(HVErrC_CorruptDatabase, HV_LOCATION, "unreadable"); }
};

class VerifyFails : public HVDatabase {
public:
    using HVDatabase::HVDatabase;
    HVDatabase* create_empty(const std::string& appType) const override { return new UnreadableCopy(appType); }
};

TEST_F(SaveFileTest, AVerifiedSaveKeepsTheLastKnownGoodCopy) {
    create(3);
    edit();
    ASSERT_EQ(0, m_database->save(true, false, true));
    EXPECT_EQ(content(), hvtest::read_file(companion(".lkg")));
}

// A last-known-good copy that cannot be refreshed is told, once while it
// keeps failing, as a report for the user (severity 1): the save itself
// stands, the edits count as saved. Once a refresh succeeds, the next failure
// is told again.
TEST_F(SaveFileTest, ALastKnownGoodCopyThatCannotBeRefreshedIsSaidOnce) {
    create(3);
    const std::string copy = companion(".lkg");
    const std::string said = m_file + " was saved, but its last-known-good copy could not be refreshed.";
    struct Round {
        bool blocked;
        bool told;
    };
    for (const Round& round : {Round{true, true}, Round{true, false}, Round{false, false}, Round{true, true}}) {
        SCOPED_TRACE(std::string(round.blocked ? "blocked" : "free") + (round.told ? ", told" : ""));
        // A folder in the copy's place: the copy cannot be renamed over it.
        ::unlink(copy.c_str());
        if (round.blocked) ASSERT_TRUE(QDir().mkpath(QString::fromStdString(copy + "/x")));
        edit();
        const Reported result = reported([&] { return m_database->save(true, false, true); });
        QDir(QString::fromStdString(copy)).removeRecursively();
        EXPECT_FALSE(m_database->changes()->changed_since_full_write());
        EXPECT_EQ(round.told ? 1 : 0, status_severity(result.status));
        if (round.told) EXPECT_NE(std::string::npos, result.message.find(said)) << result.message;
        if (!round.told) EXPECT_EQ("", result.message);
    }
}

TEST_F(SaveFileTest, AFailedVerificationPutsThePreviousFileBack) {
    m_database.reset(new VerifyFails("HarvoltTest"));
    ASSERT_EQ(0, m_database->create(m_file, false));
    const std::string previous = content();
    edit();
    const HVErrDetails failed = hvtest::thrown_detail([&] {
        const int status = m_database->save(true, false, true);
        EXPECT_TRUE(is_severe_error(status));
        EXPECT_EQ(HVErrC_CorruptDatabase, status % 100000);
        const HVErrDetails* detail = HVError::instance()->current_detail();
        ASSERT_NE(nullptr, detail);
        EXPECT_EQ("Unable to load database " + m_file + ".\nMoved " + m_file + ".old-XXXXXX back to " + m_file,
                  savetest::masked(detail->message(0), m_file + ".old"));
    });
    EXPECT_EQ(previous, content());
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
    EXPECT_FALSE(exists(companion(".lkg")));
    EXPECT_TRUE(m_database->changes()->changed_since_full_write());
    const std::string log = HVLog::instance()->read("cloud");
    EXPECT_NE(std::string::npos, log.find("!Failed Validate"));
    EXPECT_NE(std::string::npos, log.find("@verify Failed"));
    // Saved as another name, the copy of the file it started from is put
    // back, and then goes with the Save As that made it.
    const std::string other = path("copy.hvprayer");
    remove_companions(other);
    const std::string moved = hvtest::thrown_message([&] {
        EXPECT_TRUE(is_severe_error(m_database->save_as(other, false)));
        EXPECT_EQ("Unable to load database " + other + ".\nMoved " + other + ".old-XXXXXX back to " + other,
                  savetest::masked(HVError::instance()->current_detail()->message(0), other + ".old"));
    });
    EXPECT_FALSE(exists(other));
    EXPECT_EQ(m_file, m_database->file_name());
}

TEST_F(SaveFileTest, SaveAsTakesTheCompanionsAlong) {
    m_database = hvtest::loaded_database();
    ASSERT_TRUE(m_database);
    edit();
    ASSERT_EQ(0, m_database->save_as(m_file, false));
    ASSERT_TRUE(hvtest::write_file(companion(".bpu"), "session"));
    ASSERT_TRUE(hvtest::write_file(companion(".hvdbindex"), "index"));
    const std::string base = hvtest::read_file(companion(".hvdbbase"));
    ASSERT_FALSE(base.empty());
    const std::string moved = path("moved.hvprayer");
    remove_companions(moved);
    ASSERT_EQ(0, m_database->save_as(moved, false));
    const std::string target = companion_file_path(moved);
    EXPECT_EQ("session", hvtest::read_file(target + ".bpu"));
    EXPECT_EQ(0u, hvtest::read_file(target + ".hvdbindex").find("index"));
    EXPECT_EQ(base, hvtest::read_file(target + ".hvdbbase"));
    for (const char* ending : {".bpu", ".hvdbindex", ".hvdbbase"}) EXPECT_FALSE(exists(companion(ending))) << ending;
    EXPECT_EQ(moved, m_database->file_name());
    EXPECT_EQ(0u, hvtest::read_file(moved).find("HVDatabase:7685\n"));
    EXPECT_TRUE(exists(m_file));
    // To its own name: nothing moves, the file is saved in place.
    edit();
    ASSERT_EQ(0, m_database->save_as(moved, false));
    EXPECT_EQ("session", hvtest::read_file(target + ".bpu"));
    EXPECT_FALSE(m_database->changes()->changed_since_full_write());
}

class RefusedSaveAs : public SaveFileTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {
protected:
    // The database saved under its file with an edit since; the folder the
    // Save As goes to.
    std::string saved_and_edited() {
        m_database = hvtest::loaded_database();
        EXPECT_TRUE(m_database);
        edit();
        EXPECT_EQ(0, m_database->save_as(m_file, false));
        edit();
        const std::string folder = path("elsewhere");
        EXPECT_EQ(0, ::mkdir(folder.c_str(), 0700));
        return folder;
    }
};

// The new file's copy is written, then its folder refuses the save itself:
// the database returns to its own name with its journal, the edits still to
// be saved, and the words name the new file and where the edits are kept.
TEST_P(RefusedSaveAs, AfterTheCopyTakesTheNameAndTheJournalBack) {
    const hvtest::SaveRefusal& r = GetParam();
    const std::string folder = saved_and_edited();
    if (HasFailure()) return;
    ASSERT_TRUE(hvtest::write_file(companion(".bpu"), "session"));
    const std::string index = hvtest::read_file(companion(".hvdbindex"));
    const std::string moved = folder + "/moved.hvprayer";
    HVFolderTestIosSeam refusing(folder);
    // The first of each kind writes the copy.
    refusing.fail_kind_from(r.call, r.error, 2);
    const std::string told = hvtest::thrown_message([&] {
        EXPECT_EQ(2, status_severity(m_database->save_as(moved, false)));
        EXPECT_EQ(0u, HVError::instance()->current_message(1).rfind(moved + " could not be saved:\n", 0));
        EXPECT_NE(std::string::npos, HVError::instance()->current_message(1).find(std::strerror(r.error)));
        EXPECT_NE(std::string::npos, HVError::instance()->current_message(1).find(
                                         "\nYour edits are kept in " + m_file +
                                         ": they are there again when it is next opened."));
    });
    EXPECT_EQ(m_file, m_database->file_name());
    EXPECT_TRUE(m_database->changes()->changed_since_full_write());
    EXPECT_EQ("session", hvtest::read_file(companion(".bpu")));
    EXPECT_EQ(0u, hvtest::read_file(companion(".hvdbindex")).find(index.substr(0, index.find('\n'))));
    // The failed save may have written a base of its own, as one in place does.
    EXPECT_TRUE(exists(companion(".hvdbbase")));
    const std::string target = companion_file_path(moved);
    for (const char* ending : {".bpu", ".hvdbindex", ".hvdbbase"}) EXPECT_FALSE(exists(target + ending)) << ending;
    EXPECT_FALSE(exists(moved)) << "the copy this save as made goes with it";
}

// A file that lay at the new name before a Save As that fails stays there:
// only a copy the Save As made itself is taken back.
TEST_P(RefusedSaveAs, LeavesAFileThatWasThereBefore) {
    const hvtest::SaveRefusal& r = GetParam();
    const std::string moved = saved_and_edited() + "/moved.hvprayer";
    if (HasFailure()) return;
    ASSERT_TRUE(hvtest::write_file(moved, "there before"));
    HVFolderTestIosSeam refusing(directory_part(moved));
    refusing.fail_kind_from(r.call, r.error, 2);
    hvtest::thrown_message([&] { EXPECT_EQ(2, status_severity(m_database->save_as(moved, false))); });
    EXPECT_EQ(m_file, m_database->file_name());
    EXPECT_TRUE(exists(moved));
}

// The refusals a folder makes (the seam sees no path for a write).
std::vector<hvtest::SaveRefusal> folder_refusals() {
    std::vector<hvtest::SaveRefusal> refusals;
    for (const hvtest::SaveRefusal& r : hvtest::kSaveRefusals)
        if (!r.full_disk()) refusals.push_back(r);
    return refusals;
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedSaveAs, ::testing::ValuesIn(folder_refusals()),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

class SaveCreate : public SaveFileTest {};

TEST_F(SaveCreate, WithAnEmptyNameTheDatabaseLivesInMemory) {
    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_EQ(0, m_database->create(std::string(), false));
    EXPECT_TRUE(m_database->is_loaded());
    EXPECT_NE(nullptr, m_database->specs()->find_spec_by_name("Default"));
    EXPECT_NE(nullptr, m_database->specs()->find_spec_by_name("TopLevel"));
    EXPECT_TRUE(savetest::files_below(m_dir).empty());
    EXPECT_EQ(0, m_database->save(true, true, true));
    EXPECT_TRUE(savetest::files_below(m_dir).empty());
}

TEST_F(SaveCreate, OverAnExistingFileIsRefusedWithoutOverwriteAndForgetsTheName) {
    ASSERT_TRUE(hvtest::write_file(m_file, "precious"));
    const std::string folder = companion_file_path(m_file);
    QDir().mkpath(QString::fromStdString(folder.substr(0, folder.rfind('/'))));
    ASSERT_TRUE(hvtest::write_file(companion(".bpu"), "their session"));
    m_database.reset(new HVDatabase("HarvoltTest"));
    const Reported result = reported([&] { return m_database->create(m_file, false); });
    EXPECT_EQ(100000 + HVErrC_FileExists, result.status);
    EXPECT_EQ("The file " + m_file + " already exists", result.message);
    EXPECT_EQ("precious", content());
    EXPECT_FALSE(m_database->is_loaded());
    EXPECT_EQ("", m_database->file_name());
    EXPECT_EQ("their session", hvtest::read_file(companion(".bpu")));
}

TEST_F(SaveCreate, OverAnExistingFileWithOverwriteReplacesItAndItsCompanions) {
    create(3);
    edit();
    ASSERT_EQ(0, m_database->save(true, false, false));
    m_database.reset();
    ASSERT_TRUE(hvtest::write_file(m_file + ".new", "left"));
    ASSERT_TRUE(hvtest::write_file(m_file + ".old", "left"));
    ASSERT_TRUE(hvtest::write_file(companion(".bpu"), "old session"));
    ASSERT_TRUE(hvtest::write_file(companion(".hvdbindex"), "old index"));
    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_EQ(0, m_database->create(m_file, true));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_NE("old session", hvtest::read_file(companion(".bpu")).substr(0, 11));
    EXPECT_EQ(std::string::npos, hvtest::read_file(companion(".hvdbindex")).find("old index"));
    EXPECT_EQ(0u, content().find("HVDatabase:7685\n"));
    EXPECT_EQ(2, m_database->specs()->object_spec_count());
}

}  // namespace
