// Statement mode over a main window with a widget manager: the two lists and
// their opening balances, the buttons by selection and mode, clearing,
// editing, balancing, the summary's size and the narrowed main window.
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QTextDocument>

#include <string>
#include <vector>

using namespace fintrans;

namespace {

// These tests run statement mode for an account or a budget on a main window and drive it through
// its lists, buttons and questions. The fixture makes one account and one budget; a test adds
// transactions with chosen states, calls open() and then reads the uncleared and the cleared list
// back as texts. States belong to one side of a transaction, so the same entry can be cleared for
// the account and still new for the budget. Button changes arrive through the event queue, which
// is why select() and tick() process events before a test looks at the buttons. A second statement
// is opened only after wait_closed() has confirmed that the first is gone.
typedef std::vector<std::string> Texts;

// The tool tips double as keys: button() finds a push button by this text, so a reworded tip in
// the dialog has to be changed here too.
const char kEditTip[] = "Edit this transaction.";
const char kDeleteTip[] = "Delete this transaction.";
const char kClearTip[] = "Clear a transaction.";
const char kUnclearTip[] = "Un-Clear a transaction.";
const char kBalanceTip[] = "Balance the account/budget.";
// The order matters, since the add test picks its cases by index: 0 expense, 1 income, 2 account
// transfer.
const char* const kAddTips[] = {"Add an expense transaction.", "Add an income transaction.",
                                "Add an account to account transfer.", "Add a budget to budget transfer."};

class Statement : public ManagedTransTest {
protected:
    Statement() : bank(add_account("Bank")), food(add_budget("Food")) {}

    HVDTransaction* expense(double amount, const std::string& details, int state = HVDTransaction::New,
                            int day = 10) {
        HVDTransaction* t = add_transaction('E', bank, food, amount, details, at(3, day, 9, 30));
        // Only the bank's side receives the state, and the food side stays as it was added. New is
        // skipped as the state that a fresh transaction already has.
        if (state != HVDTransaction::New) t->set_state(bank, state, true);
        return t;
    }
    // Opens statement mode, after the update pass that files new transactions
    // with their accounts and budgets, and waits until it has arrived.
    HVDStatementQt* open(int id) {
        world.vezaz().update(0);
        EXPECT_EQ(HVDStatementQt::open(&world.vezaz(), id, &window), HVErrC_ok);
        HVDStatementQt* dialog = HVDStatementQt::current();
        // The function returns a value, so the fatal ASSERT macros cannot be used here. The
        // failure is recorded and the wait is skipped for a null dialog, which the caller then
        // receives.
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) wait_opened(dialog);
        return dialog;
    }
    static HVDTransListQt* list(QWidget* dialog, const char* name) { return dialog->findChild<HVDTransListQt*>(name); }
    static HVDTransListQt* uncleared(QWidget* dialog) { return list(dialog, "unClearList"); }
    static HVDTransListQt* cleared(QWidget* dialog) { return list(dialog, "clearList"); }
    // The details texts of a list's rows, the carried-over row included.
    static bool carried_over(QTreeWidgetItem* row) { return row->text(2) == "Carried Over"; }
    // A carried-over row has its label in column 2 while a transaction has its details in column
    // 3, so the column is chosen per row. The result keeps the order on screen.
    static Texts rows(HVDTransListQt* of) {
        Texts texts;
        HVTreeWidgetQt* tree = of->transaction_list();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            texts.push_back(row->text(carried_over(row) ? 2 : 3).toStdString());
        }
        return texts;
    }
    // Gives the amount in column 5 of the first row if that is the carried-over row. An empty
    // string means that the list has no opening row, not that the balance is zero.
    static std::string opening(HVDTransListQt* of) {
        QTreeWidgetItem* first = of->transaction_list()->topLevelItem(0);
        return first != nullptr && carried_over(first) ? first->text(5).toStdString() : std::string();
    }
    static bool shown(QWidget* dialog, const char* tip) { return !button(dialog, tip)->isHidden(); }
    static bool enabled(QWidget* dialog, const char* tip) { return button(dialog, tip)->isEnabled(); }
    // Lets the queued button updates arrive.
    static void settle() { QCoreApplication::processEvents(); }
    // The click goes by transaction id, so the row's position does not matter. Events are
    // processed afterwards because the buttons follow the selection through queued updates.
    void select(HVDTransListQt* in, const HVDTransaction* t) {
        click_row(in->transaction_list(), t->id());
        settle();
    }
    // The click lands in column 0, where a row is ticked, so it suits multiple selection; select()
    // is the one for a normal choice.
    void tick(HVDTransListQt* in, const HVDTransaction* t) {
        click_row(in->transaction_list(), t->id(), Qt::NoModifier, 0);
        settle();
    }
    // Notes a question and presses its button (1 Yes, 2 No).
    Answer reply(int buttonNumber) {
        return [this, buttonNumber](QWidget* box) {
            // Title and message are joined with a bar so that one string per question can be
            // compared, and they are read before the click closes the box.
            questions.push_back(box->windowTitle().toStdString() + "|" +
                                box->findChild<QLabel*>("messageField")->text().toStdString());
            QTest::mouseClick(hvguitest::box_button(box, buttonNumber), Qt::LeftButton);
        };
    }

    int bank, food;
    Texts questions;
};

TEST_F(Statement, TheListsHoldTheUnclearedAndTheClearedWithTheirOpenings) {
    // The amounts 100, 10, 1 and 2 use different digits, so a wrong opening balance shows at once
    // which transaction was counted or left out.
    expense(100, "Locked", HVDTransaction::Locked, 1);
    expense(10, "Cleared", HVDTransaction::Cleared, 2);
    expense(1, "Open", HVDTransaction::New, 3);
    expense(2, "Planned", HVDTransaction::Planned, 4);
    HVDStatementQt* dialog = open(bank);
    EXPECT_EQ(rows(uncleared(dialog)), (Texts{"Carried Over", "Open", "Planned"}));
    // The uncleared list starts after the locked and the cleared expense: -(100 + 10) = -110. The
    // open 1 and the planned 2 are rows of the list and not part of its opening.
    EXPECT_EQ(opening(uncleared(dialog)), "$-110.00");
    EXPECT_EQ(rows(cleared(dialog)), (Texts{"Carried Over", "Cleared"}));
    // The cleared list starts from the locked expense alone, -100, as the cleared 10 is a row in
    // it.
    EXPECT_EQ(opening(cleared(dialog)), "$-100.00");
}

TEST_F(Statement, ABudgetsUnclearedListStartsFromItsClearedAndLockedSides) {
    // The state is set on the food side here, since the statement is opened for the budget and
    // looks at that side. The incomes make the openings positive: 100 + 10 = 110, and 100.
    add_transaction('I', bank, food, 100, "Locked", at(3, 1, 9))->set_state(food, HVDTransaction::Locked, true);
    add_transaction('I', bank, food, 10, "Cleared", at(3, 2, 9))->set_state(food, HVDTransaction::Cleared, true);
    add_transaction('I', bank, food, 1, "Open", at(3, 3, 9));
    HVDStatementQt* dialog = open(food);
    EXPECT_EQ(opening(uncleared(dialog)), "$110.00");
    EXPECT_EQ(opening(cleared(dialog)), "$100.00");
    EXPECT_EQ(rows(uncleared(dialog)), (Texts{"Carried Over", "Open"}));
}

TEST_F(Statement, TheClearedListIsInClearingOrderLatestLast) {
    HVDTransaction* early = expense(1, "Early", HVDTransaction::New, 1);
    HVDTransaction* late = expense(2, "Late", HVDTransaction::New, 20);
    HVFixedClock clock(calworld::default_now());
    HVDateClock::install(&clock);
    // The transaction dated the 20th is cleared first and the one dated the 1st a minute later.
    // Sorting by date would give Early, Late, so the expected Late, Early can only come from the
    // clearing time.
    late->set_state(bank, HVDTransaction::Cleared, true);
    clock.advance_seconds(60);
    early->set_state(bank, HVDTransaction::Cleared, true);
    // The installed clock is a local object, so it is taken out again before the test ends and
    // before the dialog opens.
    HVDateClock::install(nullptr);
    HVDStatementQt* dialog = open(bank);
    EXPECT_EQ(rows(cleared(dialog)), (Texts{"Late", "Early"}));
    // The sort side is static state shared by transactions; opening the statement has to leave it
    // on the account shown, or clearing times of another side would decide the order.
    EXPECT_EQ(HVDTransaction::side_time_sort_id, bank);
}

TEST_F(Statement, NothingChosenDisablesTheTransactionCommands) {
    HVDStatementQt* dialog = open(bank);
    for (const char* tip : {kEditTip, kDeleteTip, kClearTip, kUnclearTip}) EXPECT_FALSE(enabled(dialog, tip)) << tip;
    EXPECT_FALSE(enabled(dialog, kBalanceTip));
    EXPECT_FALSE(dialog->can_apply(HVDStatementQt::EditAction));
}

TEST_F(Statement, BalanceIsOfferedWhileASideIsCleared) {
    HVDTransaction* t = expense(5, "Coffee");
    HVDStatementQt* dialog = open(bank);
    EXPECT_FALSE(enabled(dialog, kBalanceTip));
    // The state is changed on the transaction directly, behind the dialog's back, so the button
    // can follow only after update_display().
    t->set_state(bank, HVDTransaction::Cleared, true);
    ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    EXPECT_TRUE(enabled(dialog, kBalanceTip));
    t->set_state(bank, HVDTransaction::Locked, true);
    ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    // A locked side no longer counts as cleared, so nothing is left to balance and the button is
    // disabled again.
    EXPECT_FALSE(enabled(dialog, kBalanceTip));
}

TEST_F(Statement, TheButtonsFollowTheSelectionAndTheMode) {
    // This local hides the fixture's open(), hence the this->open() call two lines below.
    HVDTransaction* open = expense(5, "Open");
    HVDTransaction* done = expense(6, "Done", HVDTransaction::Cleared);
    HVDStatementQt* dialog = this->open(bank);
    // The expected layouts are plain brace lists, so their six flags depend on this field order:
    // adds, balance, clear, unclear, edit, remove.
    struct Layout {
        bool adds, balance, clear, unclear, edit, remove;
    };
    const auto layout = [&] {
        // The four add buttons are folded into one flag that is true only if each of them is
        // shown; one hidden button is enough to make it false.
        bool adds = true;
        for (const char* tip : kAddTips) adds = adds && shown(dialog, tip);
        return Layout{adds, shown(dialog, kBalanceTip), shown(dialog, kClearTip), shown(dialog, kUnclearTip),
                      shown(dialog, kEditTip), shown(dialog, kDeleteTip)};
    };
    const auto expect = [&](const Layout& want, const char* situation) {
        const Layout got = layout();
        EXPECT_EQ(got.adds, want.adds) << situation;
        EXPECT_EQ(got.balance, want.balance) << situation;
        EXPECT_EQ(got.clear, want.clear) << situation;
        EXPECT_EQ(got.unclear, want.unclear) << situation;
        EXPECT_EQ(got.edit, want.edit) << situation;
        EXPECT_EQ(got.remove, want.remove) << situation;
    };
    // Shown and enabled are separate matters: with nothing chosen the Clear button is visible but
    // disabled, so layout() looks at visibility and enabled() is checked on its own.
    expect({true, true, true, false, false, false}, "nothing chosen");
    select(uncleared(dialog), open);
    expect({true, true, true, false, false, false}, "an un-cleared one chosen");
    EXPECT_TRUE(enabled(dialog, kClearTip));
    select(cleared(dialog), done);
    expect({true, true, false, true, false, false}, "a cleared one chosen");
    EXPECT_TRUE(enabled(dialog, kUnclearTip));
    // Multiple selection is entered from one list, yet the whole button row changes: adding and
    // balancing disappear, while Clear, Un-Clear, Edit and Delete are offered together because
    // ticks may lie in both lists.
    uncleared(dialog)->enter_multi();
    settle();
    expect({false, false, true, true, true, true}, "multiple selection");
}

TEST_F(Statement, ASelectionInOneListClearsTheOthers) {
    HVDTransaction* open = expense(5, "Open");
    HVDTransaction* done = expense(6, "Done", HVDTransaction::Cleared);
    HVDStatementQt* dialog = this->open(bank);
    select(uncleared(dialog), open);
    EXPECT_TRUE(uncleared(dialog)->has_selection());
    select(cleared(dialog), done);
    EXPECT_FALSE(uncleared(dialog)->has_selection());
    EXPECT_TRUE(cleared(dialog)->has_selection());
    // The same rule in the other direction, so that neither list is the only one to give way.
    select(uncleared(dialog), open);
    EXPECT_FALSE(cleared(dialog)->has_selection());
}

TEST_F(Statement, MultipleSelectionIsSharedAndEveryCommandEndsIt) {
    HVDTransaction* open = expense(5, "Open");
    expense(6, "Done", HVDTransaction::Cleared);
    HVDStatementQt* dialog = this->open(bank);
    // Each list takes its turn as the starting point, because either may switch the shared mode on
    // or off for both.
    for (HVDTransListQt* first : {cleared(dialog), uncleared(dialog)}) {
        first->enter_multi();
        EXPECT_TRUE(uncleared(dialog)->is_multi());
        EXPECT_TRUE(cleared(dialog)->is_multi());
        first->leave_multi();
        EXPECT_FALSE(uncleared(dialog)->is_multi());
        EXPECT_FALSE(cleared(dialog)->is_multi());
    }
    keep_in_file();
    cleared(dialog)->enter_multi();
    // The mode was entered in the cleared list and the tick is set in the other one, which works
    // only if the two really share it.
    tick(uncleared(dialog), open);
    // Done was cleared during the setup. The expected order Done, Open relies on the command
    // clearing Open at a later time, since the cleared list runs by clearing time.
    HourLater later;
    EXPECT_EQ(dialog->transaction_action(HVDStatementQt::ClearAction), HVErrC_ok);
    EXPECT_FALSE(uncleared(dialog)->is_multi());
    EXPECT_FALSE(cleared(dialog)->is_multi());
    EXPECT_EQ(open->state_for(bank), HVDTransaction::Cleared);
    EXPECT_EQ(rows(cleared(dialog)), (Texts{"Done", "Open"}));
    EXPECT_EQ(world.vezaz().undo_label(), "Clear Transaction");
    // A command that does nothing ends it too.
    uncleared(dialog)->enter_multi();
    EXPECT_EQ(dialog->transaction_action(5), HVErrC_ok);
    EXPECT_FALSE(cleared(dialog)->is_multi());
}

TEST_F(Statement, ClearAndUnclearMoveTheChosenTransaction) {
    keep_in_file();
    HVDTransaction* t = expense(5, "Coffee");
    HVDStatementQt* dialog = open(bank);
    select(uncleared(dialog), t);
    QTest::mouseClick(button(dialog, kClearTip), Qt::LeftButton);
    EXPECT_EQ(t->state_for(bank), HVDTransaction::Cleared);
    // No "Carried Over" row is expected: with a single transaction, now cleared, nothing lies
    // before the cleared list.
    EXPECT_EQ(rows(cleared(dialog)), Texts{"Coffee"});
    EXPECT_FALSE(uncleared(dialog)->has_selection());
    select(cleared(dialog), t);
    QTest::mouseClick(button(dialog, kUnclearTip), Qt::LeftButton);
    EXPECT_EQ(t->state_for(bank), HVDTransaction::New);
    // Once the transaction is un-cleared, nothing is cleared or locked, so the uncleared list
    // again begins without an opening row.
    EXPECT_EQ(rows(uncleared(dialog)), Texts{"Coffee"});
    EXPECT_EQ(world.vezaz().undo_label(), "Un-Clear Transaction");
}

TEST_F(Statement, EditInMultipleSelectionOpensWhatTheTicksAsk) {
    HVDTransaction* first = expense(5, "One");
    HVDTransaction* second = expense(6, "Two", HVDTransaction::Cleared);
    HVDStatementQt* dialog = open(bank);
    const auto edit_ticked = [&](std::vector<HVDTransaction*> ticked, std::vector<Answer> answers) {
        uncleared(dialog)->enter_multi();
        settle();
        // Of the two transactions only the second is cleared, so comparing the pointer is enough
        // to find the list in which to tick.
        for (HVDTransaction* t : ticked) tick(t == second ? cleared(dialog) : uncleared(dialog), t);
        answered([&] { QTest::mouseClick(button(dialog, kEditTip), Qt::LeftButton); }, answers);
        // The mode has to end after each edit, also when the editor was cancelled or nothing was
        // ticked, or the next call would start from leftover ticks.
        EXPECT_FALSE(uncleared(dialog)->is_multi()) << ticked.size();
        EXPECT_FALSE(cleared(dialog)->is_multi()) << ticked.size();
    };
    std::vector<std::string> opened;
    const auto cancel = [&opened](QWidget* modal) {
        opened.push_back(modal->metaObject()->className());
        calrecord::press(modal, "Cancel");
    };
    // Two ticks, spread over both lists, open the bulk editor; one tick opens the ordinary editor;
    // no tick opens nothing. Three runs therefore leave two class names.
    edit_ticked({first, second}, {cancel});
    edit_ticked({second}, {cancel});
    edit_ticked({}, {});
    EXPECT_EQ(opened, (Texts{"HVDFinBulkEditQt", "HVDEntryEditQt"}));
}

TEST_F(Statement, EditOutsideMultipleSelectionOpensTheChosenOne) {
    HVDTransaction* t = expense(5, "One");
    HVDStatementQt* dialog = open(bank);
    select(uncleared(dialog), t);
    // The value stays -1 unless the handler met an entry editor, so the comparison at the end
    // fails if no dialog or another kind of dialog came up.
    int shownId = -1;
    answered([&] { EXPECT_EQ(dialog->transaction_action(HVDStatementQt::EditAction), HVErrC_ok); },
             {[&](QWidget* modal) {
                 auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
                 ASSERT_NE(editor, nullptr);
                 shownId = t->id();
                 calrecord::press(modal, "Cancel");
             }});
    EXPECT_EQ(shownId, t->id());
}

TEST_F(Statement, TheAddButtonsOpenANewTransactionOnTheAccount) {
    HVDStatementQt* dialog = open(bank);
    struct Case {
        const char* tip;
        std::string account;
    };
    // Expenses and incomes name the account; transfers get nothing preset.
    const Case cases[] = {{kAddTips[0], "Bank"}, {kAddTips[1], "Bank"}, {kAddTips[2], ""}};
    for (const Case& c : cases) {
        // The word "none" marks a handler that did not get as far as reading the combo. It has to
        // differ from the empty text, which is the proper result for a transfer.
        std::string shown = "none";
        answered([&] { QTest::mouseClick(button(dialog, c.tip), Qt::LeftButton); },
                 {[&shown](QWidget* modal) {
                     ASSERT_NE(qobject_cast<HVDEntryEditQt*>(modal), nullptr);
                     shown = modal->findChild<HVComboBoxQt*>("accountCombo")->current_text();
                     calrecord::press(modal, "Cancel");
                 }});
        EXPECT_EQ(shown, c.account) << c.tip;
    }
    // Adding happens on top of the statement, which must still be the current one after the
    // editors are cancelled.
    EXPECT_EQ(HVDStatementQt::current(), dialog);
}

TEST_F(Statement, EscapeClosesTheDetailsPaneFirst) {
    HVDTransaction* t = expense(5, "Coffee");
    HVDStatementQt* dialog = open(bank);
    QPushButton* close = button(dialog, "Close this window.");
    EXPECT_EQ(close->shortcut(), QKeySequence("Esc"));
    select(uncleared(dialog), t);
    QTest::mouseClick(button(dialog, "Display transaction details."), Qt::LeftButton);
    settle();
    ASSERT_TRUE(uncleared(dialog)->details_visible());
    // With the details pane open the close button gives up its Esc shortcut; if it kept it, Escape
    // would end the statement instead of reaching the pane.
    EXPECT_TRUE(close->shortcut().isEmpty());
}

TEST_F(Statement, BalancingAsksWithTheKindsWord) {
    // One transaction is cleared on its account side and the other on its budget side, so Balance
    // is enabled for either id opened in the loop.
    expense(5, "Account side", HVDTransaction::Cleared);
    add_transaction('I', bank, food, 3, "Budget side")->set_state(food, HVDTransaction::Cleared, true);
    for (int id : {bank, food}) {
        HVDStatementQt* dialog = open(id);
        answered([&] { QTest::mouseClick(button(dialog, kBalanceTip), Qt::LeftButton); }, {reply(2)});
        EXPECT_EQ(HVDStatementQt::current(), dialog);
        dialog->close_pressed();
        // Closing finishes later than close_pressed(), so the loop waits before it opens the
        // statement for the next id.
        ASSERT_TRUE(wait_closed());
    }
    EXPECT_EQ(questions, (Texts{"Balance account|Are you sure you want to balance this account?",
                                "Balance budget|Are you sure you want to balance this budget?"}));
    // The answer was No for both, so both sides must still have something cleared.
    EXPECT_TRUE(finance().account_has_cleared(bank));
    EXPECT_TRUE(finance().budget_has_cleared(food));
}

TEST_F(Statement, AConfirmedBalanceLocksClosesAndGivesTheGeometryBack) {
    keep_in_file();
    world.vezaz().finance_mgr()->set_narrow_view(true);
    HVDTransaction* done = expense(5, "Done", HVDTransaction::Cleared);
    expense(6, "Open");
    // The geometry is taken before the statement opens, as opening it in narrow view resizes the
    // main window.
    const QRect before = window.geometry();
    HVDStatementQt* dialog = open(bank);
    EXPECT_LT(window.width(), before.width());
    answered([&] { EXPECT_EQ(dialog->transaction_action(HVDStatementQt::BalanceAction), HVErrC_ok); }, {reply(1)});
    EXPECT_EQ(done->state_for(bank), HVDTransaction::Locked);
    EXPECT_EQ(world.vezaz().undo_label(), "Balance Account");
    // The statement stops being current and the window gets its geometry back as part of the
    // command, so both are checked before waiting for the closing to finish.
    EXPECT_EQ(HVDStatementQt::current(), nullptr);
    EXPECT_EQ(window.geometry(), before);
    ASSERT_TRUE(wait_closed());
    HVDStatementQt* again = open(bank);
    EXPECT_EQ(rows(uncleared(again)), (Texts{"Carried Over", "Open"}));
    // The balanced transaction is locked now and counts only towards the openings, so the cleared
    // list has its opening row and nothing else.
    EXPECT_EQ(rows(cleared(again)), Texts{"Carried Over"});
}

TEST_F(Statement, NarrowViewGivesTheMainWindowTheListsWidthAtLeast610) {
    world.vezaz().finance_mgr()->set_narrow_view(true);
    expense(5, "Coffee");
    HVDStatementQt* dialog = open(bank);
    // The wider of the two lists decides, and 610 is the least width: lists needing 500 still give
    // a window of 610.
    EXPECT_EQ(window.width(), std::max(610, std::max(uncleared(dialog)->columns_width(), cleared(dialog)->columns_width())));
    // 500 falls below the minimum and gives 610, 611 is the first width above it and is kept, and
    // 700 is a plainly wider list.
    for (int wanted : {500, 611, 700}) {
        for (HVDTransListQt* each : {uncleared(dialog), cleared(dialog)}) {
            HVTreeWidgetQt* tree = each->transaction_list();
            // With the width of the other columns known, column 3 is set to the remainder, so that
            // the total is exactly the wanted width: others + (wanted - others).
            const int others = each->columns_width() - tree->columnWidth(3);
            tree->setColumnWidth(3, wanted - others);
            ASSERT_EQ(each->columns_width(), wanted);
        }
        // The window is widened again before each round, so the measured width comes from this
        // form_opened() call and not from the round before.
        window.resize(1200, 800);
        dialog->form_opened();
        EXPECT_EQ(window.width(), std::max(610, wanted)) << wanted;
    }
}

TEST_F(Statement, WithoutNarrowViewTheWindowKeepsItsWidth) {
    HVDStatementQt* dialog = open(bank);
    EXPECT_EQ(window.width(), 1200);
    dialog->close_pressed();
    EXPECT_EQ(window.width(), 1200);
    EXPECT_EQ(HVDStatementQt::current(), nullptr);
}

TEST_F(Statement, TheSummaryIsCompactAt500AndAtMostAThirdOr300High) {
    expense(5, "Coffee");
    HVDStatementQt* dialog = open(bank);
    // The expected markup goes through a text document too, so that plain text is compared with
    // plain text and differences in the HTML do not matter.
    const auto plain = [&](bool compact) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(HVFinanceData::account_summary_markup(&world.vezaz(), bank, compact)));
        return document.toPlainText();
    };
    HVTextBrowserQt* summary = dialog->findChild<HVTextBrowserQt*>("balanceField");
    // If both forms read the same, the comparisons below could not tell compact from full, so the
    // test stops here.
    ASSERT_NE(plain(true), plain(false));
    struct Case {
        int width, height;
        bool compact;
    };
    // 501 and 500 lie on either side of the limit for the compact form. The height of 150 makes
    // the third, 50, small enough to be the likely limit, against 233 for a height of 700.
    for (const Case& c : {Case{501, 700, false}, Case{500, 700, true}, Case{700, 150, false}}) {
        dialog->resize(c.width, c.height);
        ASSERT_EQ(dialog->update_display(), HVErrC_ok);
        EXPECT_EQ(summary->toPlainText(), plain(c.compact)) << c.width;
        // The summary's own height is that of its document plus 10, cut to a whole number; the
        // smallest of this, a third of the dialog and 300 wins.
        const int natural = static_cast<int>(summary->document()->size().height() + 10);
        EXPECT_EQ(summary->maximumHeight(), std::min({natural, c.height / 3, 300})) << c.width << "x" << c.height;
    }
    // A large font makes the summary taller than 300.
    QFont large = summary->font();
    large.setPixelSize(120);
    summary->setFont(large);
    // A third of 1200 is 400, so with the large font the fixed limit of 300 is the smallest of the
    // three and has to apply.
    dialog->resize(700, 1200);
    ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    EXPECT_EQ(summary->maximumHeight(), 300);
}

TEST_F(Statement, DumpsUnderItsHeadingWithItsHelpPage) {
    HVDStatementQt* dialog = open(bank);
    std::ostringstream out;
    dialog->dump(out, 0);
    EXPECT_NE(out.str().find("StatementQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_EQ(dialog->findChild<HVButtonBoxQt*>("buttonBox")->manual(), "fin_balance.html");
}

}  // namespace
