// The finance main window's commands: new transactions through the entry
// editor, the quick note turned into a transaction and deleted only once that
// is committed, the data buffer, the settings pages, the application page and
// the file commands' titles.
#include "LibVezaz/qt/finance/tests/finmaintestsupport.h"

#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/form/hvsettingsformqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibVezaz/qt/finance/hvdfinnoteqt.h"
#include "LibVezaz/qt/finance/hvdtranseditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"

#include <QTabWidget>

namespace {

using finmain::FinMainTest;
using hvguitest::ModalAnswerer;

typedef std::vector<std::string> Texts;

// The dialogs are modal, so a test cannot act on them after opening them. It hands answered() the
// command to run and a list of callbacks, which work the dialogs while that command is still
// running. note_expense() and editor() build such callbacks. Call open_two() first in each test,
// since it fills the two ids that the callbacks and checks compare with.
class FinMainCommands : public FinMainTest {
protected:
    void open_two() {
        open_with([this](HVFinanceMgr& f) {
            cheque = add_account(f, "Cheque");
            food = add_budget(f, "Food");
        });
    }
    // The id is read back from the last place in the note table, which is right only while a new
    // note is appended there.
    int add_note(const std::string& text) {
        EXPECT_EQ(vezaz->queries_and_notes()->add_note(text), HVErrC_ok);
        return vezaz->queries_and_notes()->note_at(vezaz->queries_and_notes()->note_count() - 1)->id();
    }
    // The live transactions whose details hold "Coffee".
    int transaction_count() {
        return static_cast<int>(finance().search_transactions("Coffee", -1, true, false, false).size());
    }
    // The note dialog: the first word into the details, the expense command,
    // "Retain note" ticked or not.
    static ModalAnswerer::Answer note_expense(bool retain) {
        // The flag is captured by value because the callback runs after note_expense() has
        // returned.
        return [retain](QWidget* modal) {
            auto* dialog = qobject_cast<HVDFinNoteQt*>(modal);
            ASSERT_NE(dialog, nullptr);
            // One click takes one word: from "Coffee 4.50 Corner Cafe" the details become
            // "Coffee", the text that transaction_count() searches for.
            QTest::mouseClick(dialog->findChild<QPushButton*>("detailsAddButton"), Qt::LeftButton);
            if (retain) dialog->findChild<QCheckBox*>("retainCheck")->setChecked(true);
            // Pressed from the event loop: the editor it opens is answered by the same poll.
            QTimer::singleShot(0, dialog, [dialog] { calrecord::press(dialog, "Add an expense transaction."); });
        };
    }
    // The entry editor: the budget chosen, then Ok or Cancel; what it showed noted.
    ModalAnswerer::Answer editor(bool ok) {
        return [this, ok](QWidget* modal) {
            auto* dialog = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* page = dialog->findChild<HVDTransEditQt*>();
            ASSERT_NE(page, nullptr);
            // Both texts are copied before Ok or Cancel is sent, so the test can compare them once
            // the dialog is finished.
            shownDetails = page->findChild<HVLineEditQt*>("detailsField")->get_text();
            shownAmount = page->findChild<HVLineEditQt*>("amountField")->get_text();
            auto* budgets = page->findChild<HVComboBoxQt*>("budgetCombo");
            // Each entry is made current so that its id can be read, and the loop stops on the
            // budget that open_two() made. If no entry matched, the last one would stay selected.
            for (int i = 0; i < budgets->count(); ++i) {
                budgets->setCurrentIndex(i);
                if (budgets->current_id().m_id == food) break;
            }
            // The slot is looked up by name at run time, so a rename in the page must be repeated
            // here; the compiler will not notice it.
            QMetaObject::invokeMethod(page, ok ? "ok_pressed" : "cancel_pressed");
        };
    }
    // Both hold -1 until open_two() has run.
    int cheque = -1, food = -1;
    std::string shownDetails, shownAmount;
};

// The modal dialog commits its own edit; "Open Account" holds only what it left pending.
TEST_F(FinMainCommands, ANewAccountIsNamedInItsDialogAndListed) {
    open_two();
    answered([this] { window->actionAccountCreate->trigger(); },
             {[](QWidget* modal) {
                 calrecord::type_into(calrecord::field(modal, "nameField"), "Visa");
                 calrecord::press(modal, "Ok");
             }});
    EXPECT_EQ(vezaz->undo_label(), "Edit Account");
    // Each row reads as name|balance, with records indented by two spaces below their heading. The
    // new account stands under Accounts with a zero balance.
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Cheque|$0.00", "  Visa|$0.00", "Budgets|", "  Food|$0.00"}));
}

TEST_F(FinMainCommands, DoubleClickingARecordOpensItsEditDialog) {
    open_two();
    QString title;
    // A budget's id goes through the same slot as an account's, called directly in place of a real
    // double click.
    answered([this] { window->account_edited(food); }, {calmain::note_title(&title)});
    EXPECT_FALSE(title.isEmpty());
    // No record has the id 4242, so no dialog may open and no answer is supplied.
    EXPECT_EQ(answered([this] { window->account_edited(4242); }, {}), 0);
}

TEST_F(FinMainCommands, ANewExpenseOpensTheEditorWithTheSelectedAccount) {
    open_two();
    select(cheque);
    // Starts at -2, which differs from the -1 that cheque holds before it is filled, so the
    // comparison below fails if the callback never ran.
    int from = -2;
    answered([this] { window->actionTransactionExpense->trigger(); },
             {[&from](QWidget* modal) {
                 auto* page = modal->findChild<HVDTransEditQt*>();
                 ASSERT_NE(page, nullptr);
                 from = page->findChild<HVComboBoxQt*>("accountCombo")->current_id().m_id;
                 QMetaObject::invokeMethod(page, "cancel_pressed");
             }});
    EXPECT_EQ(from, cheque);
    EXPECT_EQ(transaction_count(), 0);
}

TEST_F(FinMainCommands, TheNoteGoesOnlyOnceItsTransactionIsCommitted) {
    open_two();
    select(cheque);
    const int note = add_note("Coffee 4.50 Corner Cafe");
    // The answers are in the order the dialogs appear: the note dialog first, then the entry
    // editor that its expense command opens.
    answered([&] { window->go_note(note); }, {note_expense(false), editor(true)});
    EXPECT_EQ(shownDetails, "Coffee");
    EXPECT_EQ(shownAmount, "$4.50");
    // A deleted record stays as a tombstone; it is no longer live.
    EXPECT_EQ(vezaz->find_live_object(note), nullptr);
    EXPECT_EQ(vezaz->undo_label(), "Finished with note.");
    EXPECT_EQ(transaction_count(), 1);
}

TEST_F(FinMainCommands, ACancelledTransactionKeepsTheNote) {
    open_two();
    select(cheque);
    const int note = add_note("Coffee 4.50 Corner Cafe");
    // The expense command is pressed here as well and only the editor is cancelled, so deleting
    // the note as soon as the command is chosen would fail this test.
    answered([&] { window->go_note(note); }, {note_expense(false), editor(false)});
    EXPECT_NE(vezaz->find_live_object(note), nullptr);
    EXPECT_EQ(transaction_count(), 0);
}

TEST_F(FinMainCommands, RetainKeepsTheNoteAfterTheCommit) {
    open_two();
    select(cheque);
    const int note = add_note("Coffee 4.50 Corner Cafe");
    answered([&] { window->go_note(note); }, {note_expense(true), editor(true)});
    EXPECT_NE(vezaz->find_live_object(note), nullptr);
    EXPECT_EQ(transaction_count(), 1);
}

TEST_F(FinMainCommands, AnUnknownNoteIsAnAssertion) {
    open_two();
    // Created before the call so that it is in place to collect the message.
    calrecord::ShownErrors shown;
    window->go_note(4242);
    EXPECT_EQ(shown.texts(), (Texts{"Assertion Failed: note != nullptr"}));
}

TEST_F(FinMainCommands, WithoutASharedBufferBothCommandsAreDisabledWithTheReason) {
    open_two();
    // No buffer object is made in this test, unlike the next one, so both commands must be
    // disabled and give the reason in their tooltips.
    for (QAction* action : {window->actionExportBuffer, window->actionImportBuffer}) {
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->toolTip().toStdString(),
                  "Data Buffer - Unavailable: There is no shared data buffer on this platform.");
    }
}

TEST_F(FinMainCommands, AnInstalledBufferGetsTheNameAndTheMessagesFollowASuccess) {
    // Made before the window is opened, and kept to the end of the test because its calls and its
    // failure text are used below.
    calmain::RecordingBuffer buffer;
    open_two();
    QString exported, imported;
    // The slot is called directly because QAction::trigger() does nothing on a disabled action;
    // the enabled state plays no part here.
    answered([this] { window->on_actionExportBuffer_triggered(); }, {calrecord::note_message(nullptr, &exported)});
    answered([this] { window->on_actionImportBuffer_triggered(); }, {calrecord::note_message(nullptr, &imported)});
    EXPECT_EQ(buffer.calls, (Texts{"export HarvoltFinanceBuffer", "import HarvoltFinanceBuffer 0"}));
    EXPECT_EQ(exported, "Export from Harvolt Finance complete.\nYou can now load this data into other apps");
    EXPECT_EQ(imported, "Database import complete");
    buffer.failure = "The buffer is full.";
    // Created after the two successes, so its list covers only the failing export.
    calrecord::ShownErrors shown;
    QString after;
    answered([this] { window->on_actionExportBuffer_triggered(); }, {calrecord::note_message(nullptr, &after)});
    // A null QString compares equal to "", so this holds when no completion message was shown.
    EXPECT_EQ(after, "");
    EXPECT_EQ(shown.texts(), (Texts{"The buffer is full."}));
}

TEST_F(FinMainCommands, TheSettingsPagesInOrderWithTheFinanceHelpPage) {
    open_two();
    std::vector<std::string> classes;
    std::string help;
    answered([this] { window->preferences_selected(); },
             {[&](QWidget* modal) {
                 auto* settings = qobject_cast<HVSettingsQt*>(modal);
                 ASSERT_NE(settings, nullptr);
                 help = settings->help_page();
                 // The class names are copied as strings so that they can be compared after the
                 // dialog has closed.
                 for (int i = 0; i < settings->page_count(); ++i)
                     classes.push_back(settings->page(i)->metaObject()->className());
                 modal->close();
             }});
    EXPECT_EQ(help, "fin_settings.html");
    // Stops the test before at() could throw on a short list. Only the first two pages are fixed
    // by name; later ones may change freely.
    ASSERT_GE(classes.size(), 3u);
    EXPECT_EQ(classes.at(0), "HVFinSettingsQt");
    EXPECT_EQ(classes.at(1), "HVLocaleQt");
}

TEST_F(FinMainCommands, TheApplicationPageItems) {
    open_two();
    Texts items;
    for (const HVAppPageItem& item : window->app_page_items())
        items.push_back(item.text() + "|" + item.icon() + "|" + item.slot());
    // The leading 1 is what Qt's SLOT() macro puts before a slot's signature, and the space inside
    // the brackets must match too, as these are plain string comparisons. An item with no text,
    // icon or slot gives "||".
    EXPECT_EQ(items, (Texts{"Create Account||1on_actionAccountCreate_triggered( )",
                            "Create Budget||1on_actionBudgetCreate_triggered( )",
                            "Summary||1on_actionSummary_triggered( )", "||",
                            "Quick Note|:/LibGui/images/32/Jot.png|1quick_note( )"}));
}

TEST_F(FinMainCommands, TheFileChoosersCarryTheFinanceTitles) {
    open_two();
    // One string per chooser, so a command that shows none leaves its own title empty and fails
    // its own check.
    QString created, opened, imported;
    answered([this] { window->new_selected(); }, {calmain::note_title(&created)});
    answered([this] { window->open_selected(); }, {calmain::note_title(&opened)});
    answered([this] { window->import_selected(); }, {calmain::note_title(&imported)});
    EXPECT_EQ(created, "New Finance Database");
    EXPECT_EQ(opened, "Open Finance Database");
    EXPECT_EQ(imported, "Finance Database to import");
}

class FinMainSave : public FinMainTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {};

// File > Save that the disk or the file refuses is told in words that name
// the file, the reason and that the edits are kept; its OK leaves the
// program running (the user may free some space and save again), and the
// edit is there when the file is next opened.
TEST_P(FinMainSave, ARefusedSaveIsToldAndTheProgramGoesOn) {
    const hvtest::SaveRefusal& r = GetParam();
    // Built for each case, because the shared check below takes it even when the refusal is not a
    // full disk.
    const hvtest::FullDisk disk("finmainsavedisk", "256k");
    // Only the cases that need a full disk are skipped when it cannot be set up; the others still
    // run.
    if (r.full_disk() && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // The path has to change before open_with(), so that the file is on the small disk from the
    // start.
    if (r.full_disk()) path = disk.folder() + "/Money.hvfinance";
    open_with([](HVFinanceMgr& f) { add_account(f, "Cheque"); });
    // This account is added after the file was opened and is committed, but not yet written by
    // File > Save. It is the edit that has to outlive the refused save.
    const int savings = add_account(finance(), "Savings");
    ASSERT_EQ(vezaz->save_changes("Create Account"), HVErrC_ok);
    dbwintest::expect_refused_save_told_and_going_on(*window, path, r, disk);
    // Looking the account up by its old id shows that it came back as the same record.
    reopen();
    EXPECT_NE(vezaz->find_object(savings), nullptr);
}

// Each refusal becomes a test of its own, named after its name field. GoogleTest accepts only
// unique names made of letters, digits and underscores, so new entries must keep to that.
INSTANTIATE_TEST_SUITE_P(Refused, FinMainSave, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

}  // namespace
