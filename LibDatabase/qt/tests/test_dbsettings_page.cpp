// The database settings page: what it shows, what accepting it writes, and
// its snapshot, restore, clean, error-log and start-up actions.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbsettingsformqt.h"
#include "LibDatabase/qt/hvcloudsettingsformqt.h"
#include "LibDatabase/qt/tests/cloudpagestestsupport.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibObject/object/hvobject.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace {

// Gives an empty string when the box has no label of that name, so an unexpected dialog shows up
// as a failed text comparison and not as a crash.
std::string message_of(QWidget* box) {
    auto* field = box->findChild<QLabel*>("messageField");
    return field ? field->text().toStdString() : std::string();
}

// Each test gets a window with a loaded database and a settings page over it. It changes the
// page's widgets by their object names, applies or presses, and reads the result back from the
// database, the stored settings or the snapshot files. Boxes that need a reply are met by a
// ModalAnswerer, while error messages are read from the inherited dialogs.
class DBSettings : public cloudtest::CloudTest {
protected:
    DBSettings() : CloudTest("dbsettings") {}

    void SetUp() override {
        window = open_window();
        ASSERT_TRUE(window->db()->is_loaded());
    }
    // The page is built and filled at its first use, not in SetUp(), so a test can change the
    // database first and have the page show that. Later calls return the same page without filling
    // it again; a test that needs fresh values calls update_display().
    HVDBSettingsFormQt& page() {
        if (!m_page) {
            m_page = std::make_unique<HVDBSettingsFormQt>(nullptr);
            m_page->set_restore_geometry(false);
            m_page->set_database(window->db());
            EXPECT_EQ(m_page->update_display(), HVErrC_ok);
        }
        return *m_page;
    }
    // The lookup matches both the object name and the type, so T has to be the widget's class or
    // one of its bases. The failure message gives the name that was not found.
    template <class T>
    T* child(const char* name) {
        T* found = page().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HVLineEditQt* field(const char* name) { return child<HVLineEditQt>(name); }
    // Builds the path from the database's companion path and the ending, such as ".bk0". With an
    // empty ending it gives the common stem, whose directory part is the folder the snapshots go
    // in.
    std::string snapshot(const std::string& ending) const {
        return companion_file_path(window->db()->file_name()) + ending;
    }
    // The default "absent" tells a key that was never stored from one that was stored with an
    // empty value.
    static std::string setting(const char* key) { return HVParam::instance()->system_value(key, "absent"); }

    std::unique_ptr<dbwintest::TestDBWindow> window;

private:
    // Members are destroyed in reverse order, so when the fixture tears both down, the page goes
    // before the window whose database it uses.
    std::unique_ptr<HVDBSettingsFormQt> m_page;
};

TEST_F(DBSettings, AddPagesPutsTheDatabaseTabAndOnRequestTheCloudTab) {
    // Without the cloud tab one page is added, with it two. The database page comes first both
    // times.
    for (bool withCloud : {false, true}) {
        HVSettingsQt settings(nullptr);
        ASSERT_EQ(HVDBSettingsFormQt::add_pages(&settings, window->db(), window.get(), withCloud), HVErrC_ok);
        ASSERT_EQ(settings.page_count(), withCloud ? 2 : 1);
        auto* dbPage = dynamic_cast<HVDBSettingsFormQt*>(settings.page(0));
        ASSERT_NE(dbPage, nullptr);
        EXPECT_EQ(dbPage->database(), window->db());
        // QTabWidget gives an empty text for an index without a tab too, so it is the icon that
        // proves the tab is there. Index 1 is in use even when only one page is counted.
        EXPECT_TRUE(settings.tab_widget()->tabText(1).isEmpty());
        EXPECT_FALSE(settings.tab_widget()->tabIcon(1).isNull());
        if (!withCloud) continue;
        auto* cloud = dynamic_cast<HVCloudSettingsFormQt*>(settings.page(1));
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->database(), window->db());
        EXPECT_EQ(cloud->window(), window.get());
    }
}

TEST_F(DBSettings, OkInTheDialogAppliesBothPages) {
    // The test owns the dialog and deletes it at the end, so accepting must leave the object
    // alive.
    auto* settings = new HVSettingsQt(nullptr);
    settings->set_restore_geometry(false);
    ASSERT_EQ(HVDBSettingsFormQt::add_pages(settings, window->db(), window.get(), true), HVErrC_ok);
    // The fields are filled before they are edited; filling them afterwards would overwrite the
    // edits.
    ASSERT_EQ(settings->update_display(), HVErrC_ok);
    // One change is made on each page, the count on the database page and the check box on the
    // cloud page, so a page that accepting skips fails its own expectation below.
    settings->findChild<HVLineEditQt*>("backupsField")->setText("7");
    settings->findChild<QCheckBox*>("shareCheck")->setChecked(true);
    settings->ok_pressed();
    EXPECT_EQ(window->db()->files()->backup_count(), 7);
    EXPECT_NE(window->db()->linked()->find('l'), nullptr);
    delete settings;
}

TEST_F(DBSettings, WithoutSettingsItShowsFiveSnapshotsAndAutoSaveOn) {
    // These two checks make sure that nothing is stored yet, so the five snapshots and the checked
    // box below are defaults and not values left by something else.
    ASSERT_EQ(setting("Backups"), "absent");
    ASSERT_EQ(setting("AutoSave"), "absent");
    EXPECT_EQ(field("backupsField")->get_text(), "5");
    EXPECT_TRUE(child<QCheckBox>("autosaveCheckbox")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("lastFilesRadio")->isChecked());
    EXPECT_EQ(child<QPushButton>("takeSnapshotButton")->toolTip(), "Take a snapshot of the database right now.");
    EXPECT_EQ(field("backupsField")->toolTip(),
              "The system can automatically keep backups of this file.   How many do you want to keep?");
    std::ostringstream out;
    page().dump(out, 0);
    EXPECT_NE(out.str().find("HVDBSettingsFormQt"), std::string::npos);
}

// The fixture's own file serves as the one outside the data folder, so the field has to equal
// file_name() in full.
TEST_F(DBSettings, AFileOutsideTheDataFolderShowsItsWholePath) {
    EXPECT_EQ(child<HVTextBrowserQt>("filenameField")->toPlainText().toStdString(), window->db()->file_name());
}

TEST_F(DBSettings, AFileInTheDataFolderShowsOnlyItsName) {
    ASSERT_EQ(make_directory(HVApplication::app_data_dir(), true), HVErrC_ok);
    auto inData = std::make_unique<dbwintest::TestDBWindow>();
    const std::string path = dbwintest::make_database_file(HVApplication::app_data_dir(), "mine.hvprayer", 1);
    ASSERT_TRUE(inData->open_file(path));
    // The page from page() belongs to the fixture's window, so this file needs a page of its own.
    // It is declared after its window and so destroyed before it.
    HVDBSettingsFormQt own(nullptr);
    own.set_database(inData->db());
    own.update_display();
    EXPECT_EQ(own.findChild<HVTextBrowserQt*>("filenameField")->toPlainText(), "mine.hvprayer");
}

TEST_F(DBSettings, AcceptingWritesTheThreeFields) {
    // The count and the auto save choice are looked for in two places, in the database at hand and
    // in the stored settings, where they are the texts "12" and "0". The note address is checked
    // in the database.
    field("backupsField")->setText("12");
    child<QCheckBox>("autosaveCheckbox")->setChecked(false);
    field("noteField")->setText("mailto:me@example.com?body=$<Note>");
    EXPECT_EQ(page().apply_settings(), HVErrC_ok);
    EXPECT_EQ(window->db()->files()->backup_count(), 12);
    EXPECT_EQ(setting("Backups"), "12");
    EXPECT_FALSE(window->db()->files()->auto_save());
    EXPECT_EQ(setting("AutoSave"), "0");
    EXPECT_EQ(window->db()->queries_and_notes()->note_url(), "mailto:me@example.com?body=$<Note>");
}

class DBSettingsCount : public DBSettings, public ::testing::WithParamInterface<const char*> {};

TEST_P(DBSettingsCount, ACountThatIsNotAWholeNumberKeepsTheOldOne) {
    // A refused count does not stop the rest of the page: the call returns an error and the count
    // stays at its default of 5, yet the address from the other field is written.
    field("backupsField")->setText(GetParam());
    field("noteField")->setText("http://notes.example/$<Note>");
    const int status = page().apply_settings();
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(HVError::instance()->current_message(0), "Snapshots to Keep must be a whole number.");
    EXPECT_EQ(window->db()->files()->backup_count(), 5);
    EXPECT_EQ(window->db()->queries_and_notes()->note_url(), "http://notes.example/$<Note>") << "the other fields are still written";
}

// The texts cover an empty field, letters, a sign, a trailing letter and a fraction. A parser that
// stops at the first character it cannot use would take "3x" as 3 and "2.5" as 2, and the count
// would no longer be 5.
INSTANTIATE_TEST_SUITE_P(Texts, DBSettingsCount, ::testing::Values("", "abc", "-1", "3x", "2.5"));

TEST_F(DBSettings, ASnapshotWithCountZeroStillRotatesAndTheCountStays) {
    // The count is set before the page is built, so the page shows 0 from the start. A snapshot
    // asked for by hand must still write .bk0, and must not raise the count to make room for it.
    window->db()->set_backup_count(0);
    ASSERT_EQ(window->db()->save(true, false, true), HVErrC_ok);
    hvguitest::ModalAnswerer answers;
    std::string text;
    answers.then([&text](QWidget* box) {
        // The text is copied out before the box is closed, since the label may be gone afterwards.
        text = message_of(box);
        hvguitest::close_it()(box);
    });
    // A press runs the snapshot once: the slot follows its button by name.
    answers.run([this] { QTest::mouseClick(child<QPushButton>("takeSnapshotButton"), Qt::LeftButton); });
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0], "Snapshot Taken");
    EXPECT_EQ(text, "Snapshot taken.   Next time you save your file, this snapshot will be in the snapshot list.");
    EXPECT_TRUE(file_exists(snapshot(".bk0")));
    EXPECT_EQ(window->db()->files()->backup_count(), 0);
}

TEST_F(DBSettings, TheRestoreChooserOffersEveryFileTheRotationMakes) {
    // The folder has to exist before files can be written in it.
    ASSERT_EQ(make_directory(directory_part(snapshot("")), true), HVErrC_ok);
    // Only the names count here, so a single letter will do as content. The endings cover a
    // one-digit and a two-digit number, and the safety copy with and without a number, which a
    // filter for one digit after .bk would miss.
    for (const char* ending : {".bk0", ".bk11", ".bkc", ".bkc1"}) ASSERT_TRUE(hvtest::write_file(snapshot(ending), "x"));
    std::vector<std::string> offered;
    hvguitest::ModalAnswerer answers;
    answers.then([&offered](QWidget* modal) {
        // The cast also checks that it is the file chooser that opened, and not some other dialog.
        auto* chooser = dynamic_cast<HVFileSelectQt*>(modal);
        ASSERT_NE(chooser, nullptr);
        HVTreeWidgetQt* list = chooser->file_list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) offered.push_back(list->topLevelItem(i)->text(0).toStdString());
        // Leaving without a choice ends the test at the list, so none of the one-letter files is
        // restored.
        hvguitest::close_it()(modal);
    });
    answers.run([this] { QTest::mouseClick(child<QPushButton>("restoreSnapshotButton"), Qt::LeftButton); });
    ASSERT_EQ(answers.titles().size(), 1u);
    const std::string name = file_name_part(window->db()->file_name());
    for (const char* ending : {".bk0", ".bk11", ".bkc", ".bkc1"}) {
        const bool found = std::any_of(offered.begin(), offered.end(),
                                       [&](const std::string& row) { return row.find(name + ending) != std::string::npos; });
        EXPECT_TRUE(found) << ending;
    }
}

TEST_F(DBSettings, RestoringTheSafetyCopyKeepsTheReplacedDataBesideIt) {
    ASSERT_EQ(make_directory(directory_part(snapshot("")), true), HVErrC_ok);
    std::string copy;
    // The snapshot to restore is put under the very name that a restore otherwise gives to the
    // data it replaces, as the damaged snapshot test shows. The replaced data therefore has to go
    // to .bkc1, and .bkc has to survive as it was.
    ASSERT_EQ(window->db()->transfer()->export_database(snapshot(".bkc"), nullptr, false, std::string()), HVErrC_ok);
    hvguitest::ModalAnswerer answers;
    std::string text;
    answers.then([&text](QWidget* box) {
        text = message_of(box);
        hvguitest::close_it()(box);
    });
    answers.run([this] { page().restore_selected(snapshot(".bkc")); });
    // A restore that fails shows its message through dialogs and opens no completion box, so that
    // message is printed to explain a wrong count.
    ASSERT_EQ(answers.titles().size(), 1u) << (dialogs.shown().empty() ? "" : dialogs.shown()[0].message(0));
    EXPECT_EQ(answers.titles()[0], "Restore Complete");
    EXPECT_EQ(text, "Snapshot " + snapshot(".bkc") +
                        " restored.\nA copy of the file from before the restore has been saved at\n" + snapshot(".bkc1") +
                        "\nin the snapshots directory.");
    EXPECT_TRUE(file_exists(snapshot(".bkc1")));
    EXPECT_TRUE(file_exists(snapshot(".bkc")));
}

TEST_F(DBSettings, RestoringAMissingSnapshotIsShownAndChangesNothing) {
    hvguitest::ModalAnswerer answers;
    // No answer is queued, because no box is expected. The refusal is read from dialogs instead.
    answers.run([this] { page().restore_selected(snapshot(".bk7")); });
    EXPECT_TRUE(answers.titles().empty()) << "no Restore Complete";
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "Could not open " + snapshot(".bk7") + ".");
    EXPECT_TRUE(window->db()->is_loaded());
}

TEST_F(DBSettings, ADamagedSnapshotPutsThePreviousFileBack) {
    ASSERT_EQ(make_directory(directory_part(snapshot("")), true), HVErrC_ok);
    // Unlike a missing file, this one opens and begins like a database before it breaks off, so
    // the restore fails only while reading it.
    ASSERT_TRUE(hvtest::write_file(snapshot(".bk3"), "{HVDatabase\n!Comment!cut off"));
    // The number of slots before the attempt is the measure for the data being back afterwards.
    const int records = window->db()->object_slot_count();
    hvguitest::ModalAnswerer answers;
    answers.run([this] { page().restore_selected(snapshot(".bk3")); });
    EXPECT_TRUE(answers.titles().empty()) << "no Restore Complete";
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].message(0), "Could not restore snapshot " + snapshot(".bk3"));
    EXPECT_TRUE(window->db()->is_loaded());
    EXPECT_EQ(window->db()->object_slot_count(), records);
    // The copy made of the replaced file stays in the folder even though the restore failed.
    EXPECT_TRUE(file_exists(snapshot(".bkc")));
}

TEST_F(DBSettings, AnEmptyChoiceRestoresNothing) {
    hvguitest::ModalAnswerer answers;
    // An empty path stands for no choice at all, so it gives neither a completion box nor an
    // error.
    answers.run([this] { page().restore_selected(std::string()); });
    EXPECT_TRUE(answers.titles().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DBSettings, CleanAsksAndCancelChangesNothing) {
    // The new record leaves the database with changes since its last full write. A clean writes
    // the whole file and would clear that state, so finding it still set below shows that none
    // ran.
    dbwintest::commit_new_record(*window->db());
    hvguitest::ModalAnswerer answers;
    std::string text;
    answers.then([&text](QWidget* box) {
        text = message_of(box);
        // The second button is the one that cancels; the first would start the clean.
        QTest::mouseClick(hvguitest::box_button(box, 2), Qt::LeftButton);
    });
    answers.run([this] { QTest::mouseClick(child<QPushButton>("cleanButton"), Qt::LeftButton); });
    // The reply has to reach the page before the checks, or they would pass merely because it had
    // not arrived yet.
    hvguitest::deliver_answers();
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0], "Clean Database");
    EXPECT_EQ(text,
              "You can save some space by cleaning up your application data.\n"
              "However... Do not do this if you load this data in two different versions of HarvoltPrayer\n"
              "Press \"Ok\" if you want to proceed.");
    EXPECT_TRUE(window->db()->changes()->changed_since_full_write());
    EXPECT_FALSE(*HVObject::drop_unread_entries_flag());
}

TEST_F(DBSettings, CleanOkRewritesTheFileAndLaterSavesKeepUnreadEntries) {
    dbwintest::commit_new_record(*window->db());
    // The call hands the page the reply the question would give, so the test needs no box.
    page().confirm_clean("Ok#Default");
    EXPECT_FALSE(window->db()->changes()->changed_since_full_write());
    // The flag is reached through a static function and so is shared by the whole program. Left
    // set, it would make later, ordinary saves drop the entries as well.
    EXPECT_FALSE(*HVObject::drop_unread_entries_flag()) << "only for the one save";
    EXPECT_TRUE(dialogs.shown().empty());
    page().confirm_clean("Cancel#Escape");
}

// The page's saves of the whole file: a snapshot, and a clean.
enum class PageSave { Snapshot, Clean };
// The order matches the two lists given to Combine() below: first the save, then the refusal.
typedef std::tuple<PageSave, hvtest::SaveRefusal> PageSaveCase;

// Runs each of the page's two saves against each refusal it is given. The save is made to fail
// while the seam is in place, and the database is then opened again without it to look for the
// edit.
class DBSettingsRefused : public DBSettings, public ::testing::WithParamInterface<PageSaveCase> {
protected:
    // The snapshot goes through its button. The clean passes its reply straight to
    // confirm_clean(), so no question comes before the error dialog in either case.
    void press(PageSave save) {
        if (save == PageSave::Snapshot)
            QTest::mouseClick(child<QPushButton>("takeSnapshotButton"), Qt::LeftButton);
        else
            page().confirm_clean(kOkSpec);
    }
    static constexpr const char* kOkSpec = "Ok#Default";
};

// A snapshot or a clean that the file or its folder refuses is told in the
// program's own error dialog in words that name the file, the reason and
// that the edits are kept; its OK leaves the program running, and the edit
// is there when the file is next opened.
TEST_P(DBSettingsRefused, ASaveTheFileRefusesIsToldAndTheProgramGoesOn) {
    const PageSave save = std::get<0>(GetParam());
    const hvtest::SaveRefusal& r = std::get<1>(GetParam());
    const std::string path = window->db()->file_name();
    // This is the edit that must not be lost; its id is used to find it again in the reopened
    // file.
    const int id = dbwintest::commit_new_record(*window->db());
    // Builds the page before the seam is in place, so that only the save itself can meet the
    // refusal.
    page();
    // Declared outside the block because the texts are compared after the seam and the dialog are
    // gone.
    std::vector<std::string> texts;
    {
        // The seam lasts only for this block, so closing the window and opening the file again
        // work normally.
        HVFolderTestIosSeam refusing(directory_part(path));
        refusing.fail_kind_from(r.call, r.error, 1);
        hvguitest::AnsweredErrorDialog dialog;
        dialog.run([&] {
            press(save);
            // What the dialog's OK queued has run by then.
            QCoreApplication::sendPostedEvents();
        });
        texts = dialog.texts;
    }
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    // The refused save must not count as a full write, or the program would take the edit as
    // stored.
    EXPECT_TRUE(window->db()->changes()->changed_since_full_write());
    // Drops an exit request that the error dialog may have left, before it can end a later event
    // loop.
    dbwintest::forget_exit_request();
    dbwintest::expect_refused_save_told(texts, path, r.error);
    // The first window goes before the file is opened again, so the record found below was read
    // from disk and not from the old window's memory.
    window.reset();
    dbwintest::TestDBWindow next;
    ASSERT_TRUE(next.open_file(path));
    EXPECT_NE(next.db()->find_object(id), nullptr);
}

// The file refused through the seam: the real full disk is met by the
// window's own saves.
INSTANTIATE_TEST_SUITE_P(Refused, DBSettingsRefused,
                         ::testing::Combine(::testing::Values(PageSave::Snapshot, PageSave::Clean),
                                            ::testing::ValuesIn(std::begin(hvtest::kSaveRefusals) + 1,
                                                                std::end(hvtest::kSaveRefusals))),
                         [](const ::testing::TestParamInfo<PageSaveCase>& info) {
                             // Test names have to be unique within the suite. Each refusal occurs
                             // with both saves, so its name alone would appear twice, and the name
                             // of the save is put in front.
                             return std::string(std::get<0>(info.param) == PageSave::Snapshot ? "Snapshot" : "Clean") +
                                    std::get<1>(info.param).name;
                         });

TEST_F(DBSettings, AlwaysReopenStoresEveryWindowsFileAndTheOtherChoiceClearsIt) {
    // A second window is needed to show that the setting covers every open file and not just the
    // page's own.
    auto second = open_window("second.hvprayer");
    ASSERT_EQ(HVApplicationQt::instance()->window_count(), 2) << "each window registers itself";
    child<QRadioButton>("sessionRadio")->click();
    // Each path is followed by a semicolon, the last one too, and the files stand in the order
    // their windows were opened.
    EXPECT_EQ(setting("LastSession"), window->db()->file_name() + ";" + second->db()->file_name() + ";");
    EXPECT_EQ(setting("NumLastFiles"), "2");
    child<QRadioButton>("lastFilesRadio")->click();
    // The value is now empty and not "absent", so the key stays in the settings without any files.
    EXPECT_EQ(setting("LastSession"), "");
    // Fills the page again, so the button's state comes from what was stored and not just from the
    // click above.
    page().update_display();
    EXPECT_TRUE(child<QRadioButton>("lastFilesRadio")->isChecked());
}

TEST_F(DBSettings, TheErrorLogIsShownLineByLine) {
    for (bool withLog : {false, true}) {
        const std::string log = HVApplication::instance()->error_log_path();
        // Removes any log that is already there, so the first round really runs without one and
        // the second reads only its own text.
        delete_file(log, false);
        if (withLog) {
            ASSERT_EQ(make_directory(directory_part(log), true), HVErrC_ok);
            // The first line ends in a carriage return and line feed, the second has no ending.
            // Both are shown with a plain line feed: "first\nsecond\n".
            ASSERT_TRUE(hvtest::write_file(log, "first\r\nsecond"));
        }
        // An empty text is the right result without a log, so the start value has to differ from
        // it to show that the dialog was read.
        std::string shown = "unset";
        hvguitest::ModalAnswerer answers;
        answers.then([&shown](QWidget* modal) {
            auto* details = dynamic_cast<HVDetailsQt*>(modal);
            ASSERT_NE(details, nullptr);
            shown = details->text_field()->toPlainText().toStdString();
            details->close_dialog(HVErrC_ok, true);
        });
        answers.run([this] { QTest::mouseClick(child<QPushButton>("errorLogButton"), Qt::LeftButton); });
        ASSERT_EQ(answers.titles().size(), 1u);
        EXPECT_EQ(answers.titles()[0], "Error Log");
        EXPECT_EQ(shown, withLog ? "first\nsecond\n" : "");
    }
}

}  // namespace
