// The window's answers to its own notifications: specification, query and
// script errors and quick notes; and the help menu.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"

#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QAction>
#include <QMenu>

#include <iterator>

namespace {

using dbcmdtest::ModalAnswerer;
using dbcmdtest::NotesTest;
using dbcmdtest::press;
using hvguitest::deliver_answers;

// The notifications in these tests have negative ids, while 5, 7, 8 and 42 serve as ordinary ones.
const int kScriptError = -102;
const int kSpecError = -101;
// All quick notes share this id. The second number of an HVId picks the note, counted from zero,
// so HVId(kQuickNote, 2) is the third.
const int kQuickNote = -1001;

HVIdList ids_of(std::initializer_list<HVId> ids) {
    HVIdList list;
    for (const HVId& id : ids) list.append(id);
    return list;
}

// The database's own script, failed at its last run.
void add_failed_script(HVDatabase& database) {
    auto* script = new HVDBScript("startup", "x(", "");
    script->set_error(1, "SyntaxError");
    ASSERT_FALSE(is_error(database.add_script(script)));
}

// The tests hand ids to the window and then look at its two records: opened holds one list of ids
// for each open, and actions holds the single ids that were passed on.
class Notify : public NotesTest {
protected:
    Notify() : NotesTest("dbundonotify") {}
    // Runs the call, closing every dialog it opens; their titles.
    std::vector<QString> closing_all(const std::function<void()>& call, int dialogs) {
        ModalAnswerer answers;
        for (int i = 0; i < dialogs; ++i) answers.then(hvguitest::close_it());
        answers.run(call);
        deliver_answers();
        return answers.titles();
    }
};

TEST_F(Notify, SpecAndQueryErrorIdsAreDroppedFromASelection) {
    // The first two ids are dropped and the third stays, so a mixed selection still opens the 5.
    window->notify_selected(ids_of({HVId(-100), HVId(kSpecError), HVId(5)}));
    EXPECT_EQ(window->opened, std::vector<std::vector<int>>{{5}});
}

TEST_F(Notify, AScriptOfTheDatabaseItselfGivesIdZero) {
    add_failed_script(*window->db());
    window->notify_selected(ids_of({HVId(kScriptError)}));
    // A script of the database belongs to no record, so its id of -102 is turned into 0 before the
    // open.
    EXPECT_EQ(window->opened, std::vector<std::vector<int>>{{0}});
}

TEST_F(Notify, AScriptAndAQuickNoteSelectedTogetherHandleOnlyTheScript) {
    attach({"one", "two"});
    add_failed_script(*window->db());
    window->notify_selected(ids_of({HVId(kQuickNote, 1), HVId(kScriptError)}));
    // The selected note is the one at index 1, but the bar stays at 0: with a script in the
    // selection the notes are not visited. The note's id is still passed on, in its place before
    // the script's 0.
    EXPECT_EQ(bar->current_index(), 0);
    EXPECT_EQ(window->opened, (std::vector<std::vector<int>>{{kQuickNote, 0}}));
}

TEST_F(Notify, SelectedQuickNotesAreVisitedAndPassedOn) {
    attach({"one", "two", "three"});
    window->notify_selected(ids_of({HVId(kQuickNote, 2)}));
    EXPECT_EQ(bar->current_index(), 2);
    EXPECT_EQ(window->opened, std::vector<std::vector<int>>{{kQuickNote}});
    // Activating a single note moves the bar in the same way as selecting it.
    window->notify_triggered(HVId(kQuickNote, 1));
    EXPECT_EQ(bar->current_index(), 1);
}

TEST_F(Notify, AnActivatedScriptErrorOpensTheScriptEditor) {
    add_failed_script(*window->db());
    EXPECT_EQ(closing_all([this] { window->notify_triggered(HVId(kScriptError)); }, 1),
              std::vector<QString>{"Script Edit"});
    EXPECT_EQ(window->opened, std::vector<std::vector<int>>{{0}});
}

TEST_F(Notify, AFailingOpenKeepsTheScriptEditorClosed) {
    add_failed_script(*window->db());
    // Makes the window's open fail, which has to keep the editor from opening after it.
    window->failOpen = true;
    ModalAnswerer answers;
    // The queued reply closes whatever box the failure may show, so the run cannot hang on it. The
    // check below therefore allows a box, as long as it is not the editor.
    answers.then(hvguitest::close_it());
    answers.run([this] { window->notify_triggered(HVId(kScriptError)); });
    for (const QString& title : answers.titles()) EXPECT_NE(title, "Script Edit");
}

TEST_F(Notify, ActivatingTheSpecErrorWithoutChangesOpensTheListAtOnce) {
    // With no changes there is nothing to save, so the list is the first and only dialog.
    EXPECT_EQ(closing_all([this] { window->notify_triggered(HVId(kSpecError)); }, 1),
              std::vector<QString>{"Database Schema"});
}

TEST_F(Notify, ActivatingTheSpecErrorWithChangesAsksFirst) {
    const struct {
        int button;
        bool saved;
    } cases[] = {{2, false}, {1, true}};
    // Button 2 declines the copy and leaves the changes unsaved, button 1 saves them. The list
    // opens either way, so the reply decides only about the copy.
    for (const auto& c : cases) {
        // Each round needs a change of its own, because without one the question is not asked.
        dbwintest::commit_new_record(*window->db());
        std::string seen;
        ModalAnswerer answers;
        answers.then(press(c.button, &seen)).then(hvguitest::close_it());
        answers.run([this] {
            window->notify_triggered(HVId(kSpecError));
            // The reply is delivered inside the run, since it opens the second dialog and the
            // answerer still has to be there to close it.
            deliver_answers();
        });
        EXPECT_EQ(seen, "Spec Edit|Do you want to save a copy of your data before you modify the specs?");
        ASSERT_EQ(answers.titles().size(), 2u);
        EXPECT_EQ(answers.titles().back(), "Database Schema");
        EXPECT_EQ(window->db()->changes()->changed_since_full_write(), !c.saved) << c.button;
    }
}

// The copy asked for before the specs are edited that the file or its folder
// refuses is told in the program's own error dialog in words that name the
// file, the reason and that the edits are kept; its OK leaves the program
// running with the edits unsaved, and the list waits until a copy is made.
// The file refused through the seam: a full disk's write names no file to it.
TEST_F(Notify, ACopyRefusedBeforeTheSpecEditIsToldAndTheProgramGoesOn) {
    const std::string path = window->db()->file_name();
    ASSERT_FALSE(path.empty());
    for (auto r = std::begin(hvtest::kSaveRefusals) + 1; r != std::end(hvtest::kSaveRefusals); ++r) {
        SCOPED_TRACE(r->name);
        // A fresh change in each round makes sure that the question is asked again.
        dbwintest::commit_new_record(*window->db());
        std::vector<std::string> texts;
        std::vector<QString> titles;
        {
            // The seam is made anew in each round and gone at the end of the block, so one refusal
            // does not carry over into the next round.
            HVFolderTestIosSeam refusing(directory_part(path));
            refusing.fail_kind_from(r->call, r->error, 1);
            // The reply passed in is for the question and asks for the copy. The error dialog that
            // follows is answered by the object itself.
            hvguitest::AnsweredErrorDialog dialog({press(1)});
            dialog.run([this] {
                window->notify_triggered(HVId(kSpecError));
                deliver_answers();
                // What the dialog's OK queued has run by then.
                QCoreApplication::sendPostedEvents();
            });
            texts = dialog.texts;
            titles = dialog.answerer().titles();
        }
        EXPECT_EQ(HVApplicationQt::instance()->exit_status(), HVErrC_ok);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->db()->changes()->changed_since_full_write());
        EXPECT_TRUE(window->db()->is_loaded());
        EXPECT_EQ(titles.size(), 2u) << "the question and the error, no schema dialog";
        dbwintest::expect_refused_save_told(texts, path, r->error);
    }
    // A dialog that ended the program asks no later event loop to end.
    dbwintest::forget_exit_request();
}

TEST_F(Notify, TheNotificationListReachesTheWindow) {
    // The list is a child of the window but lives on the stack. It is destroyed first and leaves
    // its parent then, so the window does not delete it a second time.
    HVTreeWidgetQt list(window.get());
    ASSERT_EQ(window->set_up_notifications(&list, std::string(), std::string()), HVErrC_ok);
    auto* notify = dynamic_cast<HVNotifyListQt*>(window->notify_list());
    ASSERT_NE(notify, nullptr);
    // The signals are emitted directly, so only their connections to the window are tested. A
    // selection ends up in opened and an activation in actions, and neither in both.
    emit notify->select_list(ids_of({HVId(7)}));
    emit notify->activate_item(HVId(8));
    EXPECT_EQ(window->opened, std::vector<std::vector<int>>{{7}});
    EXPECT_EQ(window->actions, std::vector<int>{8});
}

TEST_F(Notify, OtherIdsGoToTheApplication) {
    // This id is neither a script or spec error nor a quick note, so it is passed on unchanged.
    window->notify_triggered(HVId(42));
    EXPECT_EQ(window->actions, std::vector<int>{42});
}

TEST_F(Notify, TheHelpMenuHasItsThreeEntries) {
    QMenu tools;
    QMenu help;
    ASSERT_EQ(HVDBManagerQt::add_help_menu(window.get(), &tools, &help), HVErrC_ok);
    const std::string name = HVApplication::instance()->application_name();
    const QList<QAction*> actions = help.actions();
    // The separator counts as an action as well, which makes four for the three entries.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[0]->isSeparator());
    const struct {
        const char* text;
        std::string tip;
        const char* shortcut;
    } expected[] = {{"User Manual", "Open the user manual for " + name, "F1"},
                    {"New Features", "List new features in " + name, ""},
                    {"Feedback", "Supply feedback for " + name, ""}};
    for (int i = 0; i < 3; ++i) {
        // Skips the separator: the first expected entry is compared with the action at index 1.
        const QAction* action = actions[i + 1];
        EXPECT_EQ(action->text().toStdString(), expected[i].text);
        EXPECT_EQ(action->toolTip().toStdString(), expected[i].tip);
        EXPECT_EQ(action->statusTip().toStdString(), expected[i].tip);
        // An empty text gives an empty key sequence, so the last two entries must have no shortcut
        // at all.
        EXPECT_EQ(action->shortcut(), QKeySequence(expected[i].shortcut)) << expected[i].text;
    }
    // The tools menu is handed over too, but nothing may be added to it.
    EXPECT_TRUE(tools.actions().isEmpty());
}

}  // namespace
