// The database window's file commands: names of new files, the refusals it
// shows, save, export, close and quit, the recent-file menu, the lock of the
// open file and the end of the program.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dbwintest::DBWindowTest;
using dbwintest::TestDBWindow;
using hvguitest::ModalAnswerer;

// The title and text of an information box, as "title|text", and its Ok.
ModalAnswerer::Answer read_box(std::string& seen) {
    return [&seen](QWidget* box) {
        const QLabel* message = box->findChild<QLabel*>("messageField");
        seen = box->windowTitle().toStdString() + "|" + (message ? message->text().toStdString() : "?");
        hvguitest::box_button(box, 1)->click();
    };
}

// The text of the question box and a press of its numbered button.
ModalAnswerer::Answer press(int button, std::string* seen = nullptr) {
    return [button, seen](QWidget* box) {
        if (seen) {
            const QLabel* message = box->findChild<QLabel*>("messageField");
            *seen = box->windowTitle().toStdString() + "|" + (message ? message->text().toStdString() : "?");
        }
        hvguitest::box_button(box, button)->click();
    };
}

class FileTest : public DBWindowTest {
protected:
    FileTest() : DBWindowTest("dbwinfile") {}
    // Records in the file as it is on disk.
    int records_on_disk(const std::string& path) {
        dbwintest::TestDatabase reader;
        if (is_error(reader.open_read_only(path, false, false))) return -1;
        return reader.object_slot_count();
    }
    // Every entry of the folder, hidden ones too.
    static QStringList entries_in(const std::string& folder) {
        return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The program went on: the file open in the other window (the fixture's
    // own) stays open and takes an edit and a save, which the file holds
    // when opened again.
    void expect_the_other_file_saves(std::unique_ptr<TestDBWindow>& other) {
        ASSERT_TRUE(other->db()->is_loaded());
        const int id = dbwintest::commit_new_record(*other->db());
        EXPECT_EQ(other->save(), HVErrC_ok);
        TestDBWindow next;
        other.reset();
        ASSERT_TRUE(next.open_file(m_folder + "/prayers.hvprayer"));
        EXPECT_NE(next.db()->find_object(id), nullptr);
    }
};

TEST_F(FileTest, ANewFileGetsTheProgramsExtension) {
    const struct {
        const char* typed;
        const char* created;
    } cases[] = {{"Notes", "Notes.hvprayer"}, {"Notes.txt", "Notes.txt.hvprayer"}, {"Prayers.hvprayer", "Prayers.hvprayer"}};
    for (const auto& c : cases) {
        TestDBWindow window;
        window.file_new_selected(m_folder + "/" + c.typed);
        // The new file is offered once it is made and loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.db()->is_loaded(); }, hvtest::kEventWaitMs)) << c.typed;
        ASSERT_FALSE(HVApplication::instance()->recent_files().empty());
        EXPECT_EQ(HVApplication::instance()->recent_files().front(), m_folder + "/" + c.created) << c.typed;
    }
}

TEST_F(FileTest, RefusalsAreShownAsInformation) {
    std::unique_ptr<TestDBWindow> loaded = open_window();
    TestDBWindow empty;
    const struct {
        const char* name;
        std::function<int()> command;
        const char* shown;
    } cases[] = {
        {"new", [&] { return loaded->new_file(); }, "File Already Loaded|There is already a file loaded."},
        {"open", [&] { return loaded->select_open_file("Open", "*.hvprayer", false); },
         "File Already Loaded|There is already a file loaded."},
        {"save", [&] { return empty.save(); }, "Save|There is no database file loaded."},
        {"export to nothing", [&] {
             loaded->db_export("");
             return HVErrC_ok;
         },
         "Export|Please enter a file name to export to."},
        {"export to a folder", [&] {
             loaded->db_export(m_folder);
             return HVErrC_ok;
         },
         "Export|Please enter a file name to export to."},
    };
    for (const auto& c : cases) {
        std::string seen;
        int status = -1;
        EXPECT_EQ(ModalAnswerer().then(read_box(seen)).run([&] { status = c.command(); }), 1) << c.name;
        EXPECT_EQ(status, HVErrC_ok) << c.name;
        EXPECT_EQ(seen, c.shown) << c.name;
    }
}

TEST_F(FileTest, WithForceTheNewFileChooserOpensOverALoadedFile) {
    std::unique_ptr<TestDBWindow> window = open_window();
    QString title;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* chooser) {
        title = chooser->windowTitle();
        chooser->close();
    });
    answerer.run([&] { EXPECT_EQ(window->select_new_file("New Prayer File", "*.hvprayer", m_folder, true), HVErrC_ok); });
    EXPECT_EQ(title.toStdString(), "New Prayer File");
}

TEST_F(FileTest, SaveWritesInFullAndTellsTheCloudButton) {
    std::unique_ptr<TestDBWindow> window = open_window();
    dbwintest::commit_new_record(*window->db());
    QSignalSpy pushed(window.get(), &HVDBManagerQt::push_state_changed);
    EXPECT_EQ(window->save(), HVErrC_ok);
    EXPECT_FALSE(window->db()->changes()->changed_since_full_write());
    EXPECT_EQ(pushed.count(), 1);
    EXPECT_EQ(records_on_disk(window->db()->file_name()), window->db()->object_slot_count());
}

TEST_F(FileTest, ExportWritesTheObjectText) {
    std::unique_ptr<TestDBWindow> window = open_window();
    const std::string target = m_folder + "/export.txt";
    window->db_export(target);
    EXPECT_NE(hvtest::read_file(target).find("HarvoltTest"), std::string::npos);
}

// The texts of the error dialogs that a command writing into the folder
// showed, each answered OK (after the boxes answered before them), while the
// folder's files refuse from the occurrence-th call of the refusal's kind (a
// full disk at the first: the disk, filled for the command and emptied after;
// none at all, 0: what the caller made in the folder refuses by itself).
// A refusal that is not onward refuses that one call only.
std::vector<std::string> refused_from(const hvtest::SaveRefusal& r, int occurrence, const std::string& folder,
                                      const hvtest::FullDisk& disk, const std::function<void()>& command,
                                      const std::vector<ModalAnswerer::Answer>& before = {}, bool onward = true) {
    EXPECT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    std::unique_ptr<HVFolderTestIosSeam> refusing;
    if (r.full_disk() && occurrence == 1) {
        EXPECT_TRUE(disk.fill());
    } else if (occurrence > 0) {
        refusing.reset(new HVFolderTestIosSeam(folder));
        if (onward)
            refusing->fail_kind_from(r.call, r.error, occurrence);
        else
            refusing->fail_kind(r.call, r.error, occurrence);
    }
    hvguitest::AnsweredErrorDialog dialog(before);
    dialog.run([&] {
        command();
        // What the dialog's OK queued has run by then.
        QCoreApplication::sendPostedEvents();
    });
    if (r.full_disk() && occurrence == 1) {
        EXPECT_TRUE(disk.empty());
    }
    return dialog.texts;
}

// A command that writes into a folder while it refuses as the refusal says,
// from its first call of the refusal's kind.
class RefusedWriteTest : public FileTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {
protected:
    // The texts of the error dialogs the command showed, each answered OK.
    std::vector<std::string> refused_in(const std::string& folder, const hvtest::FullDisk& disk,
                                        const std::function<void()>& command) {
        return refused_from(GetParam(), 1, folder, disk, command);
    }
};

class RefusedExportTest : public RefusedWriteTest {};

// An export that the disk or its folder refuses is told in words (the file,
// the system's reason, that the database is untouched) and the program goes
// on with the database as it was.
TEST_P(RefusedExportTest, IsToldAndTheDatabaseIsUntouched) {
    const hvtest::SaveRefusal& r = GetParam();
    hvtest::FullDisk disk("exportdisk", "256k");
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    std::unique_ptr<TestDBWindow> window = open_window();
    const std::string path = window->db()->file_name();
    const std::string before = hvtest::read_file(path);
    const std::string folder = r.full_disk() ? disk.folder() : m_folder + "/elsewhere";
    const std::string target = folder + "/export.txt";
    const std::vector<std::string> texts = refused_in(folder, disk, [&] { window->db_export(target); });
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_EQ(window->db()->file_name(), path);
    EXPECT_TRUE(window->db()->is_loaded());
    // A dialog that ended the program asks no later event loop to end.
    dbwintest::forget_exit_request();
    EXPECT_EQ(hvtest::read_file(path), before);
    EXPECT_FALSE(file_exists(target));
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(target + " could not be exported:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(std::strerror(r.error)), std::string::npos) << texts[0];
    const std::string untouched = "\nThe database itself is untouched.";
    EXPECT_EQ(texts[0].rfind(untouched), texts[0].size() - untouched.size()) << texts[0];
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedExportTest, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

TEST_F(FileTest, SaveAsContinuesUnderTheNewName) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->file_saveas_selected(m_folder + "/copy");
    EXPECT_EQ(window->db()->file_name(), m_folder + "/copy.hvprayer");
    EXPECT_TRUE(file_exists(m_folder + "/copy.hvprayer"));
    EXPECT_EQ(HVApplication::instance()->recent_files().front(), m_folder + "/copy.hvprayer");
}

class RefusedSaveAsTest : public RefusedWriteTest {};

// Save As to a file that the disk or its folder refuses is told in words
// (the new file, the system's reason, where the edits are kept) and the
// program goes on: the database keeps its own name and its journal, so the
// edit is there when that file is next opened.
TEST_P(RefusedSaveAsTest, IsToldAndTheFileKeepsItsNameAndJournal) {
    const hvtest::SaveRefusal& r = GetParam();
    hvtest::FullDisk disk("saveasdisk", "256k");
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    if (r.full_disk()) m_folder = disk.folder();
    std::unique_ptr<TestDBWindow> window = open_window();
    const std::string path = window->db()->file_name();
    const int id = dbwintest::commit_new_record(*window->db());
    const std::string folder = m_folder + "/elsewhere";
    const std::string target = folder + "/copy.hvprayer";
    const std::vector<std::string> texts = refused_in(folder, disk, [&] { window->file_saveas_selected(target); });
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_EQ(window->db()->file_name(), path);
    EXPECT_TRUE(window->db()->changes()->changed_since_full_write());
    // A dialog that ended the program asks no later event loop to end.
    dbwintest::forget_exit_request();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(target + " could not be saved:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(std::strerror(r.error)), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("\nYour edits are kept in " + path + ": they are there again when it is next opened."),
              std::string::npos)
        << texts[0];
    // Nothing at the new name is offered or left: the copy made there went.
    const std::vector<std::string>& recent = HVApplication::instance()->recent_files();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), target), recent.end()) << ::testing::PrintToString(recent);
    EXPECT_FALSE(file_exists(target));
    window.reset();
    TestDBWindow next;
    ASSERT_TRUE(next.open_file(path));
    EXPECT_NE(next.db()->find_object(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedSaveAsTest, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

// A File > New that the disk or its folder refuses: at the lock beside the
// new file (the first call of the refusal's kind), or at the file itself once
// the lock is made (the second; a write of the file goes through no path the
// folder's seam sees, so a full disk is met at the lock only). The folder's
// name may end in a parenthesised part, as the system's reason does in the
// report, also on the first line of a name that goes on after a line break.
// Or a new file in a folder not there yet, whose lock goes in the user's own
// folder of companion files, where the lock's folder cannot be made. Or a new
// file whose name is a link going round, which the system will not follow.
// Or a new file over an existing one, the overwrite agreed to, whose delete
// the system refuses (that file only: the lock made beside it goes).
enum class NewRefused { InItsFolder, AtItsLockFolder, AtLinksGoingRound, OverAnExistingFile };

struct NewRefusal {
    const char* name;
    hvtest::SaveRefusal refusal;
    int occurrence;
    const char* folder;
    NewRefused where = NewRefused::InItsFolder;
};

void PrintTo(const NewRefusal& r, std::ostream* out) { *out << r.name; }

const NewRefusal kNewRefusals[] = {
    {"OnAFullDisk", hvtest::kSaveRefusals[0], 1, "elsewhere"},
    {"OfALockedFile", hvtest::kSaveRefusals[1], 1, "elsewhere"},
    {"InAReadOnlyFolder", hvtest::kSaveRefusals[2], 1, "elsewhere"},
    {"OfAFileLockedOnceTheLockIsMade", hvtest::kSaveRefusals[1], 2, "elsewhere"},
    {"InAFolderReadOnlyOnceTheLockIsMade", hvtest::kSaveRefusals[2], 2, "elsewhere"},
    {"InAReadOnlyFolderNamedWithAParenthesis", hvtest::kSaveRefusals[2], 1, "Shared (old)"},
    {"InAReadOnlyFolderWhoseFirstLineEndsInAParenthesis", hvtest::kSaveRefusals[2], 1, "Shared (old)\nnotes"},
    {"WhoseLockFolderIsOnAFullDisk", {"OnAFullDisk", HVIosSeam::MakeFolder, ENOSPC}, 1, "notyet",
     NewRefused::AtItsLockFolder},
    {"WhoseLockFolderIsInAReadOnlyFolder", {"InAReadOnlyFolder", HVIosSeam::MakeFolder, EACCES}, 1, "notyet",
     NewRefused::AtItsLockFolder},
    // Met in no call of the seam: the links are read before any.
    {"ThroughLinksGoingRound", {"OfLinksGoingRound", HVIosSeam::Open, ELOOP}, 0, "elsewhere",
     NewRefused::AtLinksGoingRound},
    {"OverAnExistingFileWhoseDeleteIsRefused", {"OfAFileNotToBeDeleted", HVIosSeam::Unlink, EACCES}, 1, "elsewhere",
     NewRefused::OverAnExistingFile},
};

class RefusedNewTest : public FileTest, public ::testing::WithParamInterface<NewRefusal> {};

// File > New of a file that the disk or its folder refuses is told in words
// (the new file and the system's reason), the file is not offered among the
// recent ones (it is not there to open), and the program goes on: the window
// made for the new file stays empty, and the file open in the other window
// stays open and takes an edit and a save.
TEST_P(RefusedNewTest, IsToldAndTheFileIsNotAmongTheRecentFiles) {
    const hvtest::SaveRefusal& r = GetParam().refusal;
    const NewRefused where = GetParam().where;
    hvtest::FullDisk disk("newdisk", "256k");
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    std::unique_ptr<TestDBWindow> other = open_window();
    const std::string folder = (r.full_disk() ? disk.folder() : m_folder) + "/" + GetParam().folder;
    const std::string target = folder + "/new.hvprayer";
    const std::string round = folder + "/round.hvprayer";
    if (where == NewRefused::AtLinksGoingRound) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        ASSERT_EQ(::symlink("round.hvprayer", target.c_str()), 0);
        ASSERT_EQ(::symlink("new.hvprayer", round.c_str()), 0);
    }
    const bool over = where == NewRefused::OverAnExistingFile;
    const std::string old = "old notes";
    if (over) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        ASSERT_TRUE(hvtest::write_file(target, old));
    }
    std::string asked;
    std::vector<ModalAnswerer::Answer> before;
    if (over) before.push_back(press(1, &asked));
    const std::string refusing = where == NewRefused::AtItsLockFolder ? standard_scratch_dir() : folder;
    TestDBWindow window;
    const std::vector<std::string> texts = refused_from(
        r, GetParam().occurrence, refusing, disk,
        [&] {
            window.file_new_selected(target);
            // The answer to the overwrite question runs the rest.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<HVDBLoadQt*>(); }, hvtest::kEventWaitMs));
        },
        before, !over);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    if (over) EXPECT_EQ(asked.rfind("Overrwrite File|The file " + target + " already exists.", 0), 0u) << asked;
    const std::vector<std::string> told = {target + " could not be created:\n" + std::strerror(r.error)};
    EXPECT_EQ(texts, told);
    EXPECT_FALSE(window.db()->is_loaded());
    const std::vector<std::string>& recent = HVApplication::instance()->recent_files();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), target), recent.end()) << ::testing::PrintToString(recent);
    // Nothing is left in the folder: neither the file nor its lock (links
    // going round are no entries to list, and stay as they were), but the
    // existing file that could not be deleted, as it was.
    EXPECT_EQ(entries_in(folder), over ? QStringList{"new.hvprayer"} : QStringList());
    if (over) EXPECT_EQ(hvtest::read_file(target), old);
    if (where == NewRefused::AtLinksGoingRound) {
        EXPECT_EQ(QFileInfo(QString::fromStdString(target)).symLinkTarget(), QString::fromStdString(round));
        EXPECT_EQ(QFileInfo(QString::fromStdString(round)).symLinkTarget(), QString::fromStdString(target));
    }
    expect_the_other_file_saves(other);
    // A dialog that ended the program asks no later event loop to end (the
    // loop that takes the request closes the open files).
    dbwintest::forget_exit_request();
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedNewTest, ::testing::ValuesIn(kNewRefusals),
                         [](const ::testing::TestParamInfo<NewRefusal>& info) { return info.param.name; });

// File > New onto a file that another live copy of the program holds makes
// nothing in its place, though the user agreed to overwrite it: the user is
// told who holds it, named as the open names a holder, and the program goes
// on with the other copy's file as it was.
TEST_F(FileTest, ANewFileOverOneAnotherCopyHoldsIsToldAndNotMade) {
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    std::unique_ptr<TestDBWindow> other = open_window();
    const std::string path = other->db()->file_name();
    const std::string before = hvtest::read_file(path);
    TestDBWindow window;
    std::string asked;
    std::string told;
    ModalAnswerer answers;
    answers.then(press(1, &asked)).then(read_box(told));
    answers.run([&] {
        window.file_new_selected(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<HVDBLoadQt*>(); }, hvtest::kEventWaitMs));
    });
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_EQ(asked.rfind("Overrwrite File|The file " + path + " already exists.", 0), 0u) << asked;
    const std::string holder = "process " + std::to_string(getpid()) + " of " +
                               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + " on " +
                               QSysInfo::machineHostName().toStdString();
    EXPECT_EQ(told, "New File|" + path + " is open in another copy of the program (" + holder +
                        "), so no new file was made in its place.");
    EXPECT_FALSE(window.db()->is_loaded());
    EXPECT_EQ(hvtest::read_file(path), before);
    expect_the_other_file_saves(other);
    // A dialog that ended the program asks no later event loop to end.
    dbwintest::forget_exit_request();
}

// A second file whose lock the disk or its folder refuses: a full disk, a
// locked file (a read-only folder has the lock in the user's own companion
// folder, which opens the file). Or the lock of a file that names no holder,
// answered "Open Anyway": that lock is moved aside (one call of each kind)
// and made anew, which a locked file refuses at the second rename.
struct OpenRefusal {
    const char* name;
    hvtest::SaveRefusal refusal;
    int occurrence;
    bool openAnyway;
};

void PrintTo(const OpenRefusal& r, std::ostream* out) { *out << r.name; }

const OpenRefusal kOpenRefusals[] = {
    {"OnAFullDisk", hvtest::kSaveRefusals[0], 1, false},
    {"OfALockedFile", hvtest::kSaveRefusals[1], 1, false},
    {"AfterOpenAnywayOnAFullDisk", hvtest::kSaveRefusals[0], 1, true},
    {"AfterOpenAnywayOfALockedFile", hvtest::kSaveRefusals[1], 2, true},
};

class RefusedOpenTest : public FileTest, public ::testing::WithParamInterface<OpenRefusal> {};

// File > Open of a second file whose lock is refused is told in words (the
// file and the system's reason), once, and the program goes on: nothing is
// loaded in the window it was chosen in, no lock is left, and the file open
// in the other window stays open and takes an edit and a save.
TEST_P(RefusedOpenTest, IsToldAndTheProgramGoesOn) {
    const hvtest::SaveRefusal& r = GetParam().refusal;
    const bool openAnyway = GetParam().openAnyway;
    hvtest::FullDisk disk("opendisk", "256k");
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    std::unique_ptr<TestDBWindow> other = open_window();
    const std::string folder = (r.full_disk() ? disk.folder() : m_folder) + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string target = dbwintest::make_database_file(folder, "second.hvprayer", 1);
    std::string asked;
    std::vector<ModalAnswerer::Answer> answers;
    if (openAnyway) {
        // A lock left by a program killed while it made it: it names no holder.
        ASSERT_TRUE(hvtest::write_file(target + ".dblock", ""));
        answers.push_back(press(2, &asked));
    }
    TestDBWindow window;
    const std::vector<std::string> texts = refused_from(
        r, GetParam().occurrence, folder, disk,
        [&] {
            window.file_open_selected(target);
            // An answer is taken once its question has closed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<HVDBLoadQt*>(); }, hvtest::kEventWaitMs));
        },
        answers);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    if (openAnyway) {
        EXPECT_EQ(asked, "Load File|" + target + " is locked by another copy of the program.  Do you want to:");
    }
    const std::vector<std::string> told = {"Could not open the file " + target + "\n" + std::strerror(r.error)};
    EXPECT_EQ(texts, told);
    EXPECT_FALSE(window.db()->is_loaded());
    // The file alone is in its folder: no lock (a lock that named no holder
    // went), nothing made beside it.
    EXPECT_EQ(entries_in(folder), QStringList{"second.hvprayer"});
    expect_the_other_file_saves(other);
    // A dialog that ended the program asks no later event loop to end.
    dbwintest::forget_exit_request();
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedOpenTest, ::testing::ValuesIn(kOpenRefusals),
                         [](const ::testing::TestParamInfo<OpenRefusal>& info) { return info.param.name; });

TEST_F(FileTest, ClosingWithAutoSaveSavesAndClosesAtOnce) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(true);
    dbwintest::commit_new_record(*window->db());
    const std::string path = window->db()->file_name();
    const int count = window->db()->object_slot_count();
    window->show();
    EXPECT_EQ(window->close_file(false, false), HVErrC_ok);
    EXPECT_FALSE(window->db()->is_loaded());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(records_on_disk(path), count);
    EXPECT_EQ(HVApplication::instance()->recent_files().front(), path);
    // The lock went with the file.
    TestDBWindow other;
    EXPECT_EQ(other.lock_database_file(path, false), HVErrC_ok);
}

// Closing a file that another program replaced since the last save keeps
// its journal and says so; the file is closed all the same, its lock gone.
TEST_F(FileTest, ClosingAFileReplacedUnderneathKeepsTheJournalAndFreesTheLock) {
    std::unique_ptr<TestDBWindow> window = open_window();
    dbwintest::commit_new_record(*window->db());
    ASSERT_FALSE(is_error(window->db()->save(true, false, false)));
    const std::string path = window->db()->file_name();
    const std::string session = window->db()->session()->session_file_path(path);
    ASSERT_TRUE(hvtest::write_file(path + ".other", "HVDatabase:7685\n!Version!0\n"));
    ASSERT_EQ(0, std::rename((path + ".other").c_str(), path.c_str()));
    const int closed = window->close_file(false, false);
    EXPECT_EQ(2, status_severity(closed));
    HVError::instance()->clear_details();
    EXPECT_FALSE(window->db()->is_loaded());
    EXPECT_TRUE(file_exists(session));
    TestDBWindow other;
    EXPECT_EQ(other.lock_database_file(path, false), HVErrC_ok);
}

TEST_F(FileTest, ClosingTheWindowWithAutoSaveClosesIt) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(true);
    dbwintest::commit_new_record(*window->db());
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->db()->is_loaded());
}

TEST_F(FileTest, WithoutAutoSaveTheCloseWizardAsksAndTheWindowStays) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(false);
    dbwintest::commit_new_record(*window->db());
    window->show();
    std::string seen;
    bool closed = true;
    ModalAnswerer().then(press(3, &seen)).run([&] { closed = window->close(); });
    hvguitest::deliver_answers();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->db()->is_loaded());
    EXPECT_EQ(seen, "Save|" + window->db()->file_name() + " has changes and needs to be saved.");
}

// "Save" in the close wizard saves; its target closes the window then.
TEST_F(FileTest, TheCloseWizardsTargetClosesTheWindowOnceSaved) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(false);
    dbwintest::commit_new_record(*window->db());
    const std::string path = window->db()->file_name();
    const int count = window->db()->object_slot_count();
    window->show();
    ModalAnswerer().then(press(1)).run([&] { window->close(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, hvtest::kEventWaitMs));
    EXPECT_FALSE(window->db()->is_loaded());
    EXPECT_EQ(records_on_disk(path), count);
}

TEST_F(FileTest, ExportAsksForTheFileAndWritesIt) {
    std::unique_ptr<TestDBWindow> window = open_window();
    const std::string target = m_folder + "/chosen.txt";
    QString title;
    std::string errors;
    hvguitest::RecordedDialogs dialogs;
    ModalAnswerer()
        .then([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            // Typed whole into the name field, the path does not wait for the
            // dialog's folder listing, which it reads on a thread of its own.
            auto* field = chooser->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromStdString(target));
            QTest::keyClick(field, Qt::Key_Return);
        })
        .run([&] { EXPECT_EQ(window->select_export(".txt", errors), HVErrC_ok); });
    EXPECT_EQ(title.toStdString(), "Export As");
    EXPECT_TRUE(dialogs.shown().empty()) << (dialogs.shown().empty() ? "" : dialogs.shown()[0].message(0));
    // The platform dialog may hand its answer over from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file_exists(target); }, hvtest::kEventWaitMs));
    EXPECT_NE(hvtest::read_file(target).find("HarvoltTest"), std::string::npos);
}

// The chooser names the type the export writes, not every file.
TEST_F(FileTest, TheExportChooserOffersTheDatabaseTextType) {
    std::unique_ptr<TestDBWindow> window = open_window();
    std::string filters;
    std::string errors;
    ModalAnswerer()
        .then([&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            filters = chooser->nameFilters().join("|").toStdString();
            chooser->reject();
        })
        .run([&] { EXPECT_EQ(window->select_export(std::string(), errors), HVErrC_ok); });
    EXPECT_EQ(filters, "Harvolt Prayer data text (*.hvprayer)");
}

// A name that promises a CSV table is told what the export writes; the
// database is written under it only when the user still wants it.
TEST_F(FileTest, AnExportToACsvNameSaysWhatItWritesAndAsks) {
    const struct {
        const char* name;
        int button;
        bool written;
    } cases[] = {{"prayers.csv", 2, false}, {"prayers.csv", 1, true}, {"Prayers.CSV", 1, true}};
    std::unique_ptr<TestDBWindow> window = open_window();
    for (const auto& c : cases) {
        const std::string target = hvtest::fresh_dir("dbwinexportcsv") + "/" + c.name;
        std::string seen;
        EXPECT_EQ(ModalAnswerer().then(press(c.button, &seen)).run([&] { window->db_export(target); }), 1)
            << c.name;
        hvguitest::deliver_answers();
        EXPECT_EQ(seen, std::string("Export|") + c.name +
                            " will hold the database's own text format, not a CSV table. To save a list as a CSV "
                            "table, choose \"Export CSV File\" in the list's context menu.\n\nExport the database "
                            "to " + c.name + "?")
            << c.name;
        EXPECT_EQ(file_exists(target), c.written) << c.name << " " << c.button;
        if (c.written) EXPECT_NE(hvtest::read_file(target).find("HarvoltTest"), std::string::npos) << c.name;
    }
}

// Each window of its own file, with its own changes.
class QuitTest : public FileTest {
protected:
    void SetUp() override {
        for (const char* name : {"one.hvprayer", "two.hvprayer", "three.hvprayer"}) {
            windows.push_back(open_window(name));
            windows.back()->db()->files()->set_auto_save(true);
            dbwintest::commit_new_record(*windows.back()->db());
            windows.back()->show();
        }
    }
    std::string path(int i) const { return m_folder + "/" + std::vector<std::string>{"one", "two", "three"}[i] + ".hvprayer"; }
    std::vector<std::unique_ptr<TestDBWindow>> windows;
};

TEST_F(QuitTest, QuitClosesTheWindowsFromTheLast) {
    EXPECT_EQ(HVDBManagerQt::quit_application(windows[0].get(), false), HVErrC_ok);
    for (const auto& window : windows) {
        EXPECT_FALSE(window->db()->is_loaded());
        EXPECT_FALSE(window->isVisible());
    }
    // Each close puts its file first: the first window closed last.
    const std::vector<std::string>& recent = HVApplication::instance()->recent_files();
    ASSERT_GE(recent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(recent.begin(), recent.begin() + 3),
              (std::vector<std::string>{path(0), path(1), path(2)}));
    EXPECT_EQ(HVParam::instance()->system_value("NumLastFiles", ""), "3");
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    dbwintest::forget_exit_request();
}

TEST_F(QuitTest, AWindowThatAsksStopsTheQuit) {
    windows[1]->db()->files()->set_auto_save(false);
    int status = -1;
    ModalAnswerer().then(press(3)).run([&] { status = HVDBManagerQt::quit_application(windows[0].get(), false); });
    hvguitest::deliver_answers();
    EXPECT_EQ(status, HVErrC_okCancel);
    EXPECT_FALSE(windows[2]->db()->is_loaded());
    EXPECT_TRUE(windows[1]->db()->is_loaded());
    EXPECT_TRUE(windows[0]->db()->is_loaded());
    EXPECT_TRUE(windows[0]->isVisible());
}

// Receives a recent-file action's trigger, as an application window does.
class RecentReceiver : public QObject {
    Q_OBJECT
public slots:
    void recent_chosen() { chosen.push_back(HVDBManagerQt::recent_file_of(sender())); }

public:
    std::vector<std::string> chosen;
};

TEST_F(FileTest, TheRecentMenuListsTwoOrMoreFilesWithTheirPaths) {
    TestDBWindow window;
    RecentReceiver receiver;
    HVApplication* app = HVApplication::instance();
    app->add_recent_file(m_folder + "/a&b.hvprayer", 0);
    QMenu single;
    EXPECT_EQ(window.fill_recent_menu(&single, &receiver, SLOT(recent_chosen())), HVErrC_ok);
    EXPECT_FALSE(single.menuAction()->isVisible());
    EXPECT_TRUE(single.actions().isEmpty());
    app->add_recent_file(m_folder + "/second.hvprayer", 0);
    QMenu menu;
    EXPECT_EQ(window.fill_recent_menu(&menu, &receiver, SLOT(recent_chosen())), HVErrC_ok);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), m_folder + "/second.hvprayer");
    EXPECT_TRUE(menu.actions()[0]->shortcut().isEmpty());
    // A theme may have put a "&" into the text: the path comes from the data.
    menu.actions()[1]->setText("&" + menu.actions()[1]->text());
    menu.actions()[1]->trigger();
    EXPECT_EQ(receiver.chosen, std::vector<std::string>{m_folder + "/a&b.hvprayer"});
}

TEST_F(FileTest, ADeadHoldersLockIsTakenWithoutAsking) {
    const std::string path = dbwintest::make_database_file(m_folder, "held.hvprayer", 1);
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    // Beside the file: its folder is the test's own.
    const std::string lockPath = path + ".dblock";
    ASSERT_TRUE(hvtest::write_file(lockPath, std::to_string(child) + "\nharvoltprayer\n" +
                                                 QSysInfo::machineHostName().toStdString() + "\n"));
    TestDBWindow window;
    EXPECT_EQ(window.lock_database_file(path, false), HVErrC_ok);
}

TEST_F(FileTest, ALiveHoldersLockIsRefusedAndNamed) {
    const std::string path = dbwintest::make_database_file(m_folder, "live.hvprayer", 1);
    TestDBWindow holder;
    ASSERT_EQ(holder.lock_database_file(path, false), HVErrC_ok);
    TestDBWindow window;
    EXPECT_EQ(window.lock_database_file(path, false), HVErrC_FileOpen);
    EXPECT_EQ(HVError::instance()->current_status(), HVErrC_ok);
    EXPECT_NE(window.database_lock_holder().find("process " + std::to_string(getpid()) + " of "), std::string::npos);
    // Force never takes it from a live holder.
    EXPECT_TRUE(is_error(window.lock_database_file(path, true)));
    EXPECT_NE(HVError::instance()->current_message(0).find("Could not lock"), std::string::npos);
}

TEST_F(FileTest, AFailedLoadEndsTheProgramKeepingTheEdits) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(true);
    dbwintest::commit_new_record(*window->db());
    const std::string path = window->db()->file_name();
    const int count = window->db()->object_slot_count();
    window->db_failed();
    dbwintest::forget_exit_request();
    EXPECT_EQ(m_app.exit_status(), HVErrC_okShutdown);
    EXPECT_FALSE(window->db()->is_loaded());
    EXPECT_EQ(records_on_disk(path), count);
}

TEST_F(FileTest, ASeverePendingErrorEndsTheProgramAtTheNextPass) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(true);
    dbwintest::commit_new_record(*window->db());
    const std::string path = window->db()->file_name();
    const int count = window->db()->object_slot_count();
    try {
        report_error(HVErrC_InvalidValue, HV_LOCATION, "Broken beyond repair.");
    } catch (const HVErrDetails&) {
        // A severe error is thrown; its detail stays pending.
    }
    const int severe = HVError::instance()->current_status();
    ASSERT_TRUE(is_severe_error(severe));
    hvguitest::RecordedDialogs dialogs;
    window->m_updateDue = true;
    window->frequent_timer_expired();
    dbwintest::forget_exit_request();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(window->frequent_timer().isActive());
    EXPECT_EQ(m_app.exit_status(), severe);
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_FALSE(window->db()->is_loaded());
    EXPECT_EQ(records_on_disk(path), count);
}

TEST_F(FileTest, AProgramEndWithoutAutoSaveKeepsTheSessionForTheNextOpen) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->db()->files()->set_auto_save(false);
    const int id = dbwintest::commit_new_record(*window->db());
    const std::string path = window->db()->file_name();
    window->db_failed();
    dbwintest::forget_exit_request();
    EXPECT_TRUE(window->db()->session()->has_session_file(path));
    window.reset();
    TestDBWindow next;
    ASSERT_TRUE(next.open_file(path));
    EXPECT_NE(next.db()->find_object(id), nullptr);
}

}  // namespace

#include "test_dbfile_commands.moc"
