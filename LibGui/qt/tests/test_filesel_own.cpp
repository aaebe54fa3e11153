// The program's own chooser: one folder's entries by pattern, the name field
// in save mode, and what Ok, Cancel and the window frame hand back.
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Runs the file chooser on a small temporary folder and records which path its callback receives.
// The fixture makes the folder, open_own and save_own start the two entry points, and run queues
// an answer that works the dialog while it is open. Answers read rows and fields or press buttons,
// and copy what they see into locals, because the chooser is examined after the call through those
// copies. PathReceiver stands at the far end: an empty list means that nothing was handed back,
// which differs from receiving an empty path.
class PathReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> paths;
public slots:
    // The parameter type is spelled the same way as in the text given to HVSlotQt, because
    // connections made by text compare the type names as written.
    void path_chosen(string path) { paths.push_back(path); }
};

// A folder with two backups, a text file and a folder that matches "*.bk?".
class OwnChooser : public hvguitest::DialogTest {
protected:
    OwnChooser() : m_folder(m_dir.path().toStdString()) {
        for (const char* name : {"a.bk1", "b.bk2", "c.txt"}) {
            QFile file(m_dir.filePath(name));
            // Opening for writing creates the empty file, and the QFile closes it at the end of
            // each pass.
            file.open(QIODevice::WriteOnly);
        }
        QDir(m_dir.path()).mkdir("d.bk3");
    }

    // The leading 1 is the mark that Qt's SLOT macro puts before a slot's signature.
    HVSlotQt callback() { return HVSlotQt(&m_receiver, "1path_chosen( string )"); }
    std::string in_folder(const std::string& name) const { return m_folder + "/" + name; }

    // Runs an entry point whose chooser the answer drives; its status.
    int run(const std::function<int()>& entry, ModalAnswerer::Answer answer) {
        // The answer is queued before the entry point is called, since that call does not return
        // until the dialog has closed. The status starts at -1, so HVErrC_ok must come from the
        // entry point.
        int status = -1;
        ModalAnswerer answerer;
        answerer.then(std::move(answer));
        EXPECT_EQ(answerer.run([&] { status = entry(); }), 1);
        return status;
    }
    // Fixes the flags that the tests do not vary; the folder flag is off here, and the one test
    // that varies it calls the entry point itself.
    int open_own(const std::string& start, const std::string& filter, ModalAnswerer::Answer answer) {
        return run([&] { return HVFileSelectQt::select_file_to_open("Pick", start, filter, false, true,
                                                                   callback(), nullptr); },
                   std::move(answer));
    }
    int save_own(const std::string& start, const std::string& filter, ModalAnswerer::Answer answer) {
        return run([&] { return HVFileSelectQt::select_file_to_save("Save", start, filter, true, callback(),
                                                                   nullptr); },
                   std::move(answer));
    }

    // Declared before m_folder, which is initialised from its path. The folder and its contents
    // are removed with the fixture.
    QTemporaryDir m_dir;
    std::string m_folder;
    PathReceiver m_receiver;
};

// A wrong type is recorded as a failure but does not stop the test, so the caller then gets null.
HVFileSelectQt* chooser_of(QWidget* modal) {
    auto* chooser = qobject_cast<HVFileSelectQt*>(modal);
    EXPECT_NE(chooser, nullptr);
    return chooser;
}

// Takes the first column of the top-level rows in the order of the list, so comparisons cover the
// sorting as well.
std::vector<std::string> row_names(HVTreeWidgetQt* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

void click_row(HVTreeWidgetQt* list, const std::string& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->text(0).toStdString() != name) continue;
        // An item view takes its mouse events on the viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        return;
    }
    // Without this, a missing row would pass unnoticed and the test would go on as if it had been
    // picked.
    ADD_FAILURE() << "no row " << name;
}

void press(QWidget* dialog, const char* label) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Finds the button by its label instead of its object name, passing over hidden buttons
        // with the same label.
        if (button->text() == label && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no visible button " << label;
}

}  // namespace

TEST_F(OwnChooser, AnExistingFolderIsListedByPatternAndTheNameStartsEmpty) {
    std::vector<std::string> rows;
    // Starting from values that the chooser should not show proves that the answer ran and copied
    // them.
    std::string name = "unset";
    bool nameShown = false;
    std::string title;
    const int status = save_own(m_folder, "*.bk?", [&](QWidget* modal) {
        HVFileSelectQt* chooser = chooser_of(modal);
        rows = row_names(chooser->file_list());
        name = chooser->name_field()->get_text();
        nameShown = chooser->name_field()->isVisible();
        title = chooser->file_label()->text().toStdString();
        press(modal, "Cancel");
    });
    EXPECT_EQ(status, HVErrC_ok);
    // The text file is left out, while the folder d.bk3 is listed because its name fits the
    // pattern too.
    EXPECT_EQ(rows, (std::vector<std::string>{"a.bk1", "b.bk2", "d.bk3"}));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(nameShown);
    EXPECT_EQ(title, "Save");
    EXPECT_TRUE(m_receiver.paths.empty());
}

TEST_F(OwnChooser, AFilePathListsItsFolderAndStartsWithItsName) {
    // The first file exists and the second does not; both must give the same folder listing and
    // keep their name in the field.
    for (const char* start : {"a.bk1", "new.bk1"}) {
        m_receiver.paths.clear();
        std::vector<std::string> rows;
        std::string name;
        // Two patterns separated by a comma and a space: a.bk1 fits the first, c.txt the second,
        // and b.bk2 neither.
        save_own(in_folder(start), "*.bk1, *.txt", [&](QWidget* modal) {
            HVFileSelectQt* chooser = chooser_of(modal);
            rows = row_names(chooser->file_list());
            name = chooser->name_field()->get_text();
            press(modal, "Ok");
        });
        EXPECT_EQ(rows, (std::vector<std::string>{"a.bk1", "c.txt"})) << start;
        EXPECT_EQ(name, start);
        // Ok without picking a row returns the name that was already in the field, joined to its
        // folder.
        EXPECT_EQ(m_receiver.paths, std::vector<std::string>{in_folder(start)});
    }
}

TEST_F(OwnChooser, NoMatchListsNothingAndOkOpensTheEmptyPath) {
    // The start values are the opposite of what is expected, so an answer that never ran would
    // fail the checks.
    std::vector<std::string> rows = {"unset"};
    bool nameShown = true;
    const int status = open_own(m_folder, "*.none", [&](QWidget* modal) {
        HVFileSelectQt* chooser = chooser_of(modal);
        rows = row_names(chooser->file_list());
        nameShown = chooser->name_field()->isVisible();
        press(modal, "Ok");
    });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(nameShown);
    // With no row to pick and no name field, Ok still calls back, once, with an empty path.
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{""});
}

TEST_F(OwnChooser, AMatchingSubFolderIsListedAndReturned) {
    open_own(m_folder, "*.bk3", [&](QWidget* modal) {
        click_row(chooser_of(modal)->file_list(), "d.bk3");
        press(modal, "Ok");
    });
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{in_folder("d.bk3")});
}

TEST_F(OwnChooser, OpeningReturnsThePickedFileAndTheFolderFlagChangesNothing) {
    // Picking the same file with the flag off and on must return the same path; the receiver is
    // cleared so each round is judged alone.
    for (bool folder : {false, true}) {
        m_receiver.paths.clear();
        run([&] { return HVFileSelectQt::select_file_to_open("Pick", m_folder, "*.bk?", folder, true, callback(),
                                                            nullptr); },
            [&](QWidget* modal) {
                click_row(chooser_of(modal)->file_list(), "b.bk2");
                press(modal, "Ok");
            });
        EXPECT_EQ(m_receiver.paths, std::vector<std::string>{in_folder("b.bk2")}) << folder;
    }
}

TEST_F(OwnChooser, SavingTakesTheEditedNameOverThePickedRow) {
    std::string picked;
    save_own(m_folder, "*.bk?", [&](QWidget* modal) {
        HVFileSelectQt* chooser = chooser_of(modal);
        click_row(chooser->file_list(), "a.bk1");
        picked = chooser->name_field()->get_text();
        chooser->name_field()->setFocus();
        // Moves the cursor behind the name that the click filled in, so the x is added to it:
        // a.bk1 becomes a.bk1x.
        QTest::keyClick(chooser->name_field(), Qt::Key_End);
        QTest::keyClicks(chooser->name_field(), "x");
        press(modal, "Ok");
    });
    EXPECT_EQ(picked, "a.bk1");
    // The returned file does not exist in the folder, so the path was made from the field and not
    // from the selected row.
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{in_folder("a.bk1x")});
}

TEST_F(OwnChooser, CancelAndTheWindowFrameCallNothing) {
    const std::vector<ModalAnswerer::Answer> answers = {
        [](QWidget* modal) { press(modal, "Cancel"); },
        hvguitest::close_it(),
        // Escape clicks the Cancel button, which shows its press a moment first.
        [](QWidget* modal) {
            QTest::keyClick(modal, Qt::Key_Escape);
            // The wait keeps the answer from returning while the dialog is still open.
            EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }, hvtest::kEventWaitMs));
        },
    };
    for (size_t i = 0; i < answers.size(); ++i) {
        const auto& answer = answers[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(open_own(m_folder, "*.bk?", [&](QWidget* modal) {
                      // A row is picked first, so there is a path that could be handed back by
                      // mistake.
                      click_row(chooser_of(modal)->file_list(), "a.bk1");
                      answer(modal);
                  }),
                  HVErrC_ok);
    }
    EXPECT_TRUE(m_receiver.paths.empty());
}

// The chooser runs whatever became of the connection; the choice reaches nobody.
TEST_F(OwnChooser, ACallbackThatCannotBeConnectedStillRunsTheChooser) {
    // The failed connection is expected to report an error, which is kept out of the test's
    // output.
    hvtest::QuietErrors quiet;
    int status = -1;
    ModalAnswerer answerer;
    answerer.then([](QWidget* modal) { press(modal, "Ok"); });
    EXPECT_EQ(answerer.run([&] {
        status = HVFileSelectQt::select_file_to_save("Save", in_folder("x.bk1"), "*", true,
                                                     HVSlotQt(&m_receiver, "1no_such( string )"), nullptr);
    }), 1);
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_TRUE(m_receiver.paths.empty());
}

TEST_F(OwnChooser, AnEmptyCallbackConnectsNothingSilently) {
    int status = -1;
    ModalAnswerer answerer;
    answerer.then([](QWidget* modal) { press(modal, "Ok"); });
    EXPECT_EQ(answerer.run([&] {
        status = HVFileSelectQt::select_file_to_open("Open", m_folder, "*", false, true, HVSlotQt(), nullptr);
    }), 1);
    EXPECT_EQ(status, HVErrC_ok);
    // Unlike a slot that does not exist, an empty one must leave no error behind.
    EXPECT_EQ(current_error_status(), HVErrC_ok);
}

TEST_F(OwnChooser, TheChooserIsBuiltAsItsFormSays) {
    // Built directly and never run, so these are the values that the constructor sets. The title
    // passed in is not the window title, which stays "Select File".
    HVFileSelectQt chooser(true, "Title", m_folder, "name.bk1", "*.bk?", false, nullptr);
    EXPECT_EQ(chooser.objectName(), "HVFileSelectQt");
    EXPECT_EQ(chooser.windowTitle(), "Select File");
    EXPECT_EQ(chooser.size(), QSize(395, 395));
    EXPECT_EQ(chooser.file_list()->headerItem()->text(0), "1");
    EXPECT_EQ(chooser.file_list()->headerItem()->text(1), "2");
    EXPECT_TRUE(chooser.file_list()->isHeaderHidden());
    EXPECT_EQ(chooser.file_list()->m_columnSpec.mode(), 1);
    EXPECT_EQ(chooser.name_field()->get_text(), "name.bk1");
    std::ostringstream out;
    chooser.dump(out, 0);
    for (const char* row : {"HVFileSelectQt", "save", "directory", "filter", "isDir", "Base Class"})
        EXPECT_NE(out.str().find(row), std::string::npos) << row;
}

TEST_F(OwnChooser, EachRowShowsItsModificationDate) {
    // Using the full file name as the pattern narrows the list to one row. The list is filled by
    // update_display, so that has to succeed first.
    HVFileSelectQt chooser(false, "Title", m_folder, "", "a.bk1", false, nullptr);
    ASSERT_EQ(chooser.update_display(), HVErrC_ok);
    ASSERT_EQ(chooser.file_list()->topLevelItemCount(), 1);
    // The files are made during the test, so no fixed date can be expected; the same folder is
    // scanned a second time and its entry formatted for comparison.
    HVDirectory listing(m_folder);
    listing.scan("a.bk1", false);
    EXPECT_EQ(chooser.file_list()->topLevelItem(0)->text(1).toStdString(),
              listing.file_at(0)->modified_time().format(""));
    // The comparison above would also hold if both texts were empty, so this is checked
    // separately.
    EXPECT_FALSE(chooser.file_list()->topLevelItem(0)->text(1).isEmpty());
}

#include "test_filesel_own.moc"
