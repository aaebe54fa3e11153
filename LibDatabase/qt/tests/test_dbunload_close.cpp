// The close wizard: saved or discarded changes, the wait for a running sync,
// and one terminal signal for every answer.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/tests/wizardtestsupport.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibDatabase/tests/cloudplacetestsupport.h"

#include "tests/support/iosseamtestsupport.h"

#include <QTimer>

#include <cerrno>
#include <iterator>

namespace {

using hvguitest::ModalAnswerer;
using wizardtest::press;

class UnloadTest : public wizardtest::WizardTest {
protected:
    UnloadTest() : WizardTest("dbunload") { HVDBUnloadQt::set_sync_check_ms(20); }
    ~UnloadTest() override { HVDBUnloadQt::set_sync_check_ms(1000); }

    // The window holds a file of two records, locked, with one committed edit
    // that no full write has taken yet.
    std::string open_changed(bool autoSave) {
        const std::string path = new_file("close.hvprayer");
        EXPECT_TRUE(m_window->open_file(path));
        m_window->db()->files()->set_auto_save(autoSave);
        dbwintest::commit_new_record(*m_window->db());
        return path;
    }
    void link_copy() {
        HVExternalDB* copy = nullptr;
        EXPECT_FALSE(is_error(m_window->db()->linked()->link_external('l', "close.hvprayer", 0, &copy)));
    }

    // Runs the wizard to its end; the signals in order.
    std::vector<std::string> unload(bool waitForSync, ModalAnswerer& answers) {
        std::vector<std::string> ends;
        auto* wizard = new HVDBUnloadQt(m_window->db(), m_window.get(), waitForSync);
        QObject::connect(wizard, &HVDBUnloadQt::unload_complete, [&ends] { ends.push_back("complete"); });
        QObject::connect(wizard, &HVDBUnloadQt::unload_cancelled, [&ends] { ends.push_back("cancelled"); });
        QObject::connect(wizard, &HVDBUnloadQt::unload_failed, [&ends] { ends.push_back("failed"); });
        answers.run([&] {
            wizard->step1();
            wizardtest::run_until([&] { return !ends.empty(); });
        });
        wizardtest::settle();
        EXPECT_FALSE(wizard->isVisible());
        delete wizard;
        return ends;
    }
    std::vector<std::string> unload(bool waitForSync) {
        ModalAnswerer none;
        return unload(waitForSync, none);
    }
    int records_on_disk(const std::string& path) {
        dbwintest::TestDatabase reader;
        EXPECT_FALSE(is_error(reader.open_read_only(path, true, false)));
        int count = 0;
        for (int i = 0; i < reader.object_slot_count(); ++i)
            if (dynamic_cast<hvtest::TestNode*>(reader.object_at(i))) ++count;
        return count;
    }

    linkedtest::TestDriveScope m_drive;
};

using Ends = std::vector<std::string>;

TEST_F(UnloadTest, WithoutDatabaseReleasesTheLockAndCompletes) {
    const std::string path = new_file("unloaded.hvprayer");
    ASSERT_EQ(HVErrC_ok, m_window->lock_database_file(path, false));
    EXPECT_EQ(Ends{"complete"}, unload(true));
    HVLockFile other;
    EXPECT_EQ(HVErrC_ok, other.lock(path, false));
}

TEST_F(UnloadTest, AutoSaveSavesWithoutAsking) {
    const std::string path = open_changed(true);
    EXPECT_EQ(Ends{"complete"}, unload(true));
    EXPECT_FALSE(m_window->db()->is_loaded());
    EXPECT_EQ(3, records_on_disk(path));
}

TEST_F(UnloadTest, SaveQuestionOffersSaveDiscardCancel) {
    const std::string path = open_changed(false);
    std::vector<std::string> buttons;
    std::vector<std::string> texts;
    ModalAnswerer answers;
    answers.then(wizardtest::read_buttons(buttons, wizardtest::read_and(texts, hvguitest::type_key(Qt::Key_Escape))));
    EXPECT_EQ(Ends{"cancelled"}, unload(true, answers));
    EXPECT_EQ((std::vector<QString>{"Save"}), answers.titles());
    EXPECT_EQ((std::vector<std::string>{"Save", "Discard", "Cancel"}), buttons);
    EXPECT_EQ(std::vector<std::string>{path + " has changes and needs to be saved."}, texts);
    EXPECT_TRUE(m_window->db()->is_loaded());
}

TEST_F(UnloadTest, SaveWritesTheChanges) {
    const std::string path = open_changed(false);
    ModalAnswerer answers;
    answers.then(press("Save"));
    EXPECT_EQ(Ends{"complete"}, unload(true, answers));
    EXPECT_EQ(3, records_on_disk(path)) << hvtest::read_file(path);
}

TEST_F(UnloadTest, DiscardKeepsTheFileAsOfItsLastFullWrite) {
    const std::string path = open_changed(false);
    ModalAnswerer answers;
    answers.then(press("Discard"));
    EXPECT_EQ(Ends{"complete"}, unload(true, answers));
    EXPECT_EQ(2, records_on_disk(path));
    EXPECT_FALSE(m_window->db()->session()->has_session_file(path));
}

TEST_F(UnloadTest, ClosedSaveQuestionKeepsTheDatabaseOpen) {
    open_changed(false);
    ModalAnswerer answers;
    answers.then(hvguitest::close_it());
    EXPECT_EQ(Ends{"cancelled"}, unload(true, answers));
    EXPECT_TRUE(m_window->db()->is_loaded());
}

TEST_F(UnloadTest, WaitsForARunningSyncWithoutAsking) {
    open_changed(true);
    link_copy();
    linkedtest::TestDrive::instance().receiving = true;
    int checks = 0;
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, [&checks] {
        if (++checks == 3) linkedtest::TestDrive::instance().receiving = false;
    });
    ending.start(20);
    EXPECT_EQ(Ends{"complete"}, unload(true));
    EXPECT_GE(checks, 3);
    EXPECT_FALSE(m_window->db()->is_loaded());
}

TEST_F(UnloadTest, SyncQuestionWhenNotWaiting) {
    const struct {
        const char* name;
        ModalAnswerer::Answer answer;
        const char* end;
        bool loaded;
    } cases[] = {{"Yes", press("Yes"), "complete", false},
                 {"No", press("No"), "cancelled", true},
                 {"Escape", hvguitest::type_key(Qt::Key_Escape), "cancelled", true},
                 {"Closed", hvguitest::close_it(), "cancelled", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = new_file(std::string("sync") + c.name + ".hvprayer");
        if (m_window->db()->is_loaded()) m_window->close_database();
        ASSERT_TRUE(m_window->open_file(path));
        link_copy();
        linkedtest::TestDrive::instance().receiving = true;
        std::vector<std::string> texts;
        ModalAnswerer answers;
        answers.then(wizardtest::read_and(texts, c.answer));
        EXPECT_EQ(Ends{c.end}, unload(false, answers));
        EXPECT_EQ((std::vector<QString>{"Sync In Progess"}), answers.titles());
        EXPECT_EQ(std::vector<std::string>{path + " is being synced. Do you still want to quit?"}, texts);
        EXPECT_EQ(c.loaded, m_window->db()->is_loaded());
    }
}

TEST_F(UnloadTest, AWaitLongerThanThirtySecondsAsks) {
    open_changed(true);
    link_copy();
    linkedtest::TestDrive::instance().receiving = true;
    int checks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [this, &checks] {
        ++checks;
        m_clock.advance(11);
    });
    clock.start(20);
    ModalAnswerer answers;
    answers.then(press("No"));
    EXPECT_EQ(Ends{"cancelled"}, unload(true, answers));
    EXPECT_EQ((std::vector<QString>{"Sync In Progess"}), answers.titles());
    EXPECT_GE(checks, 3);
}

TEST_F(UnloadTest, AfterDiscardOnlyATransferInProgressIsWaitedFor) {
    const std::string path = open_changed(false);
    link_copy();
    ASSERT_TRUE(m_window->db()->linked()->linked_copies_behind());
    ModalAnswerer answers;
    answers.then(press("Discard"));
    // The changes that would have gone to the copy are dropped: nothing to wait for.
    EXPECT_EQ(Ends{"complete"}, unload(false, answers));
    EXPECT_EQ((std::vector<QString>{"Save"}), answers.titles());
    EXPECT_EQ(2, records_on_disk(path));
}

TEST_F(UnloadTest, DumpNamesItsMembersAndBase) {
    HVDBUnloadQt wizard(m_window->db(), m_window.get(), true);
    std::ostringstream out;
    wizard.dump(out, 0);
    EXPECT_EQ(0u, out.str().find("HVDBUnloadQt\n")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("waitForSync")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("Base Class")) << out.str();
    EXPECT_EQ("Unloading", wizard.findChild<QLabel*>("loadLabel")->text().toStdString());
    EXPECT_NE(nullptr, wizard.findChild<QFrame*>("mainFrame"));
}

}  // namespace

namespace {

TEST_F(UnloadTest, AFailingSaveIsShownAndKeepsTheDatabaseOpen) {
    const std::string path = open_changed(true);
    const std::string before = hvtest::read_file(path);
    HVTestIosSeam seam;
    seam.fail_kind(HVIosSeam::Write, ENOSPC);
    EXPECT_EQ(Ends{"failed"}, unload(true));
    ASSERT_FALSE(hvguitest::RecordedDialogs::shown().empty());
    EXPECT_NE(std::string::npos, hvguitest::RecordedDialogs::shown().back().message(0).find("close.hvprayer"));
    EXPECT_TRUE(m_window->db()->is_loaded());
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
    EXPECT_EQ(before, hvtest::read_file(path));
}

class UnloadRefused : public UnloadTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {
protected:
    // Runs the wizard on a changed file whose folder refuses saves as the
    // refusal says, Save answered when the wizard asks (it does not with
    // auto-save on); told in words, and the program goes on with the
    // database open, the edit there when the file is next opened.
    void expect_refused_save_told_and_kept(bool autoSave) {
        const hvtest::SaveRefusal& r = GetParam();
        const std::string path = open_changed(autoSave);
        const int records = m_window->db()->object_slot_count();
        Ends ends;
        std::vector<std::string> texts;
        {
            HVFolderTestIosSeam refusing(directory_part(path));
            refusing.fail_kind_from(r.call, r.error, 1);
            std::vector<ModalAnswerer::Answer> question;
            if (!autoSave) question.push_back(press("Save"));
            hvguitest::AnsweredErrorDialog dialog(question);
            ends = unload(true, dialog.answerer());
            // What the dialog's OK queued has run by then.
            QCoreApplication::sendPostedEvents();
            texts = dialog.texts;
        }
        EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
        EXPECT_EQ(Ends{"failed"}, ends);
        EXPECT_TRUE(m_window->db()->is_loaded());
        EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
        // A dialog that ended the program asks no later event loop to end.
        dbwintest::forget_exit_request();
        dbwintest::expect_refused_save_told(texts, path, r.error);
        m_window.reset();
        dbwintest::TestDBWindow next;
        ASSERT_TRUE(next.open_file(path));
        EXPECT_EQ(next.db()->object_slot_count(), records);
        next.close_database();
    }
};

// The save chosen at the unload's question that the file or its folder
// refuses is told in the program's own error dialog in words that name the file, the
// reason and that the edits are kept; its OK leaves the program running with
// the database open, and the edit is there when the file is next opened.
TEST_P(UnloadRefused, ARefusedSaveIsToldAndTheProgramGoesOn) { expect_refused_save_told_and_kept(false); }

// So is the save the wizard makes by itself when auto-save is on (it runs
// the close when a linked copy is behind or being written).
TEST_P(UnloadRefused, ARefusedAutoSaveIsToldAndTheProgramGoesOn) { expect_refused_save_told_and_kept(true); }

// The file refused through the seam: the real full disk is met by the
// window's own saves.
INSTANTIATE_TEST_SUITE_P(Refused, UnloadRefused,
                         ::testing::ValuesIn(std::begin(hvtest::kSaveRefusals) + 1, std::end(hvtest::kSaveRefusals)),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

}  // namespace
