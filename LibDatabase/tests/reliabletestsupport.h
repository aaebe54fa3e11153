#ifndef RELIABLETESTSUPPORT_H
#define RELIABLETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

// The database as the program uses it, for tests that break its files: a
// small database made through its own create and save, its state as text,
// and reopening it as the program does after a crash.
namespace reltest {

const char* const kAppType = "HarvoltTest";
const char* const kNoteTag = "Note";
const char* const kLabel = "Prayed";

// A call's status and the technical text of its detail; a severe report,
// which is thrown, is caught. The detail stack is left empty.
struct Attempt {
    int status = 0;
    std::string message;
    bool failed() const { return is_error(status); }
    int code() const { return status % 100000; }
    std::string text() const { return std::to_string(status) + " " + message; }
};

template <class Call>
Attempt attempt(Call call) {
    Attempt result;
    try {
        result.status = call();
        if (HVError::instance()->has_detail()) result.message = HVError::instance()->current_message(0);
    } catch (const HVErrDetails& details) {
        result.status = details.severity() * 100000 + details.code();
        result.message = details.message(0);
    }
    HVError::instance()->clear_details();
    return result;
}

// The class of the test records is known to the class registry before any
// file naming it is read.
inline void register_test_records() {
    static const hvtest::TestNode registrar;
    (void)registrar;
}

inline std::string note_of(HVDBObject& record) {
    HVVariable* variable = record.find_variable(kNoteTag, false);
    return variable != nullptr ? variable->value() : std::string();
}

// "id=note" of every live test record in id order, "|"-separated; what a
// test compares between the states a file may hold.
inline std::string state_of(const HVDatabase& database) {
    std::map<int, std::string> notes;
    for (int at = 0; at < database.object_slot_count(); ++at) {
        HVDBObject* record = database.object_at(at);
        if (dynamic_cast<hvtest::TestNode*>(record) == nullptr || record->state() == 'D') continue;
        notes[record->id()] = note_of(*record);
    }
    std::string text;
    for (const auto& note : notes) text += (text.empty() ? "" : "|") + std::to_string(note.first) + "=" + note.second;
    return text;
}

// One committed edit: the record's note set and committed with the label.
inline Attempt edit(HVDatabase& database, int id, const std::string& note, const std::string& label = kLabel) {
    return attempt([&] {
        const int begun = database.begin_edit(id, false, -1);
        if (is_error(begun)) return begun;
        database.find_object(id)->set_variable(kNoteTag, note, false);
        return database.commit_edit(id, label);
    });
}

inline Attempt open_database(HVDatabase& database, const std::string& file, bool removeIntermediate = false) {
    register_test_records();
    return attempt([&] { return database.open(file, false, std::string(), true, true, removeIntermediate); });
}

// Opens the file as the program's load wizard does after a crash: with the
// session replayed, and, when left-over files of a save stop it, once more
// with the user's answer to discard them.
inline Attempt reopen(std::unique_ptr<HVDatabase>& database, const std::string& file) {
    database.reset(new HVDatabase(kAppType));
    Attempt opened = open_database(*database, file);
    if (opened.code() != HVErrC_Intermediate) return opened;
    database.reset(new HVDatabase(kAppType));
    return open_database(*database, file, true);
}

// The state a reopened file gives, or "open failed: <status> <text>".
inline std::string reopened_state(const std::string& file) {
    std::unique_ptr<HVDatabase> database;
    const Attempt opened = reopen(database, file);
    return opened.failed() ? "open failed: " + opened.text() : state_of(*database);
}

// Adds the records, each with the note "v0"; their ids in order.
inline std::vector<int> add_records(HVDatabase& database, int records) {
    std::vector<int> ids;
    for (int n = 0; n < records; ++n) {
        const int id = hvtest::add_node(database, nullptr);
        database.find_object(id)->set_variable(kNoteTag, "v0", false);
        ids.push_back(id);
    }
    return ids;
}

// A database file of a few records, each with the note "v0", written by the
// program's own writer; the records' ids in order.
inline Attempt make_database(const std::string& file, int records, std::vector<int>& ids) {
    register_test_records();
    HVDatabase database(kAppType);
    Attempt made = attempt([&] { return database.create(std::string(), false); });
    if (made.failed()) return made;
    ids = add_records(database, records);
    std::ostringstream out;
    made = attempt([&] { return database.file_format()->write_file(out, 0, false, std::string()); });
    if (!made.failed() && !hvtest::write_file(file, out.str())) made.status = HVErrC_FileWrite + 100000 * 3;
    return made;
}

// The folder of a database's companion files.
inline std::string companion_folder(const std::string& file) {
    return QFileInfo(QString::fromStdString(companion_file_path(file))).path().toStdString();
}

// The regular files below some folders, kept in memory and put back whole,
// with their modes and modification times (a database notices a file changed
// on disk by them): each run of a crash test starts from the same disk.
class FolderCopy {
public:
    void take(const std::vector<std::string>& folders) {
        m_folders = folders;
        m_files.clear();
        m_folderModes.clear();
        for (const std::string& folder : folders) {
            QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const std::string path = it.next().toStdString();
                struct stat status {};
                ::stat(path.c_str(), &status);
                const mode_t mode = status.st_mode & 07777;
                if (S_ISDIR(status.st_mode))
                    m_folderModes[path] = mode;
                else
                    m_files[path] = {hvtest::read_file(path), status.st_mtim, mode};
            }
        }
    }
    void put_back() const {
        for (const std::string& folder : m_folders) {
            QDir(QString::fromStdString(folder)).removeRecursively();
            QDir().mkpath(QString::fromStdString(folder));
        }
        for (const auto& file : m_files) {
            QDir().mkpath(QFileInfo(QString::fromStdString(file.first)).path());
            hvtest::write_file(file.first, file.second.text);
            const struct timespec times[2] = {file.second.modified, file.second.modified};
            ::utimensat(AT_FDCWD, file.first.c_str(), times, 0);
            ::chmod(file.first.c_str(), file.second.mode);
        }
        for (const auto& folder : m_folderModes) {
            QDir().mkpath(QString::fromStdString(folder.first));
            ::chmod(folder.first.c_str(), folder.second);
        }
    }

private:
    struct Kept {
        std::string text;
        struct timespec modified;
        mode_t mode;
    };
    std::vector<std::string> m_folders;
    std::map<std::string, Kept> m_files;
    std::map<std::string, mode_t> m_folderModes;
};

// Fails the folder sync that follows the rename of a save's ".new"; every
// other call goes to the seam installed before (the crash seam), if any.
class UnconfirmedRename : public HVIosSeam {
public:
    UnconfirmedRename() : m_previous(HVIosSeam::install(this)) {}
    ~UnconfirmedRename() override { HVIosSeam::install(m_previous); }
    int intercept(Call call, const char* path) override {
        if (call == Rename && path != nullptr && is_save_temporary(path)) m_renamed = true;
        if (call == SyncFolder && m_renamed && !m_failed) {
            m_failed = true;
            return EIO;
        }
        return m_previous != nullptr ? m_previous->intercept(call, path) : HVIosSeam::intercept(call, path);
    }
    void completed(const Outcome& outcome) override {
        if (m_previous != nullptr) m_previous->completed(outcome);
    }
    bool failed() const { return m_failed; }
    UnconfirmedRename(const UnconfirmedRename&) = delete;
    UnconfirmedRename& operator=(const UnconfirmedRename&) = delete;

private:
    // A save's temporary: ".new" and a random part after the file's name.
    static bool is_save_temporary(const std::string& path) {
        const size_t at = path.rfind(".new-");
        return at != std::string::npos && path.find('/', at) == std::string::npos;
    }

    HVIosSeam* m_previous;
    bool m_renamed = false;
    bool m_failed = false;
};

// The save replaced the file but could not confirm it: a warning, as meant.
inline Attempt save_unconfirmed(HVDatabase& database) {
    const UnconfirmedRename fault;
    const Attempt saved = attempt([&] { return database.save(true, false, true); });
    if (fault.failed() && saved.code() == HVErrC_FileWrite && !is_severe_error(saved.status)) return Attempt();
    Attempt unexpected = saved;
    if (!unexpected.failed()) {
        unexpected.status = 300000 + HVErrC_Assert;
        unexpected.message = "the save synced its folder without the fault";
    }
    return unexpected;
}

// How a child of a durability sweep ends once its operations returned (done
// the last of them): killed, or with a clean close; 3 when one failed.
inline int end_after_operations(HVDatabase& database, const Attempt& done, bool killed,
                                hvtest::ChildChannel& channel) {
    if (done.failed()) {
        channel.send("failed: " + done.text());
        return 3;
    }
    if (killed) ::kill(::getpid(), SIGKILL);
    return attempt([&] { return database.unload(); }).failed() ? 4 : 0;
}

}  // namespace reltest

#endif
