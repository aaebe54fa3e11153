// The finance main window: its form, the list of accounts and budgets, the
// page beside it or on its own by the window's width, the command states and
// their tips, and closing and re-opening accounts and budgets.
#include "LibVezaz/qt/finance/tests/finmaintestsupport.h"

#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdbudgetqt.h"
#include "LibVezaz/qt/finance/hvdfinoverviewqt.h"
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"

#include <QMenu>
#include <QMetaMethod>

namespace {

using finmain::FinMainTest;
using hvguitest::ModalAnswerer;

// EXPECT_EQ on two of these compares length, order and text at once, so a row or name too many
// fails just as a wrong one does.
typedef std::vector<std::string> Texts;

// The tip for an empty selection. Five list commands are checked against it word for word, and a
// selected record must replace it on the edit command.
const char kEditTip[] = "Edit the selected object: There are no selected accounts, budgets, or transactions.";
// An answer in the form the confirm slots take. Passing it straight to confirm_close_account or
// confirm_close_budget tests the answer without showing the question first.
const char kYes[] = "Yes#Default#Shortcut:y";

// Collects object names rather than visible labels, so a changed caption doesn't disturb the menu
// checks. Separators are left out and the order of the actions is kept.
Texts menu_texts(QMenu* menu) {
    Texts out;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) out.push_back(action->objectName().toStdString());
    return out;
}

// Adding, removing, renaming or moving a slot of the window fails this test, because the
// signatures are compared as one ordered list. A slot given a default argument also adds an entry,
// since Qt's meta-object lists the shorter call as a method of its own.
TEST(FinMainSlots, TheSlotsInTheirOrder) {
    const Texts expected{"quit_selected()", "preferences_selected()", "about_selected()", "manual_selected()",
                         "new_selected()", "open_selected()", "recent_seleted()", "import_selected()",
                         "on_actionImportBuffer_triggered()", "save_selected()", "saveas_selected()",
                         "export_selected()", "on_actionExportBuffer_triggered()", "undo_selected()",
                         "redo_selected()", "appButton_pressed()", "on_actionEdit_triggered()",
                         "on_actionDelete_triggered()", "on_actionFind_triggered()",
                         "on_actionAccountCreate_triggered()", "on_actionAccountClose_triggered()",
                         "confirm_close_account(string,HVId)", "on_actionBudgetCreate_triggered()",
                         "on_actionBudgetClose_triggered()",
                         "confirm_close_budget(string,HVId)", "on_actionTransactionExpense_triggered()",
                         "on_actionTransactionIncome_triggered()", "on_actionTransactionAccount_triggered()",
                         "on_actionTransactionBudget_triggered()", "on_actionClear_triggered()",
                         "on_actionUnClear_triggered()", "on_actionBalance_triggered()",
                         "on_actionStatement_triggered()", "on_actionSummary_triggered()", "on_actionNewFeatures_triggered()", "account_selected()",
                         "account_display()", "account_edited(int)", "search_string_changed(QString)", "search_enter()", "do_refresh()", "quick_note()",
                         "go_note(int)", "note_transaction()", "widgetmgr_enabled(bool,bool)", "layout_changed()",
                         "update_display_needed()", "update_toolbar_needed()", "note_edit_finished(int)"};
    const QMetaObject& meta = HVFinanceMainQt::staticMetaObject;
    Texts found;
    // Starting at methodOffset skips the methods inherited from the Qt base classes, so the list
    // holds what HVFinanceMainQt itself declares.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        found.push_back(meta.method(i).methodSignature().toStdString());
    EXPECT_EQ(found, expected);
}

// Tests here create their records in the callback given to open_with, then drive the window
// through selections, actions or slots, and read the outcome from its widgets and from the finance
// records. Ids live in the fixture because they are made inside the callback but needed after it
// returns.
class FinMainWindow : public FinMainTest {
protected:
    // Gives three different states to select: Cheque is open with an uncleared expense and a
    // balance of -12.50, so it can't be closed; Savings is already closed, so it can be re-opened;
    // Food is an open budget holding the other side of that expense, so it can't be closed either.
    void open_three() {
        open_with([this](HVFinanceMgr& f) {
            cheque = add_account(f, "Cheque");
            savings = add_account(f, "Savings", true);
            food = add_budget(f, "Food");
            add_expense(f, cheque, food, 12.5);
        });
    }
    std::string tip(QAction* action) { return action->toolTip().toStdString(); }
    // These stay -1 until a test's own callback or open_three assigns them, so a test must open
    // its window before selecting by them.
    int cheque = -1, savings = -1, food = -1;
};

// Builds a window of its own on an application object that has loaded nothing, instead of opening
// the fixture's window, to pin down what the constructor alone sets up.
TEST_F(FinMainWindow, HasItsMenusBarsAndHiddenPagesBeforeALoad) {
    HVVezaz unloaded(HVVezaz_AppType);
    HVFinanceMainQt fresh(&unloaded);
    EXPECT_EQ(fresh.file_extension(), ".hvfinance");
    // The window is never shown here, so isVisible would be false for any child. isVisibleTo asks
    // whether the page would appear if the window did, which tells a hidden page from one merely
    // waiting for its parent.
    EXPECT_FALSE(fresh.overviewPage->isVisibleTo(&fresh));
    Texts titles;
    for (QAction* action : fresh.menuBar()->actions()) titles.push_back(action->text().toStdString());
    EXPECT_EQ(titles, (Texts{"File", "Edit", "Accounts", "Transactions", "Help"}));
    EXPECT_EQ(menu_texts(fresh.findChild<QMenu*>("menuAccounts")),
              (Texts{"actionAccountCreate", "actionAccountClose", "actionBudgetCreate", "actionBudgetClose",
                     "selectionAction", "displayAction", "actionStatement", "actionSummary"}));
    EXPECT_EQ(menu_texts(fresh.findChild<QMenu*>("menuTransactions")),
              (Texts{"actionTransactionExpense", "actionTransactionIncome", "actionTransactionAccount",
                     "actionTransactionBudget", "actionClear", "actionUnClear", "actionBalance"}));
    EXPECT_EQ(fresh.selectionAction->text(), "Edit Account or Budget");
    EXPECT_EQ(fresh.displayAction->text(), "Show");
    // isAncestorOf accepts any depth of nesting, so layouts and containers between the bar and the
    // field may change freely.
    EXPECT_TRUE(fresh.commandBar->isAncestorOf(fresh.searchField));
    EXPECT_TRUE(fresh.listPanel->isAncestorOf(fresh.accountList));
    EXPECT_EQ(fresh.accountList->headerItem()->text(0), "Name");
    EXPECT_EQ(fresh.accountList->headerItem()->text(1), "Balance");
    // Nothing loaded: showing the selection does nothing and succeeds.
    EXPECT_EQ(fresh.show_selected(true), HVErrC_ok);
    EXPECT_FALSE(fresh.overviewPage->isVisibleTo(&fresh));
}

// Names sort by byte value, so capitals come before small letters: Cheque, Visa, then amex,
// although they were added as Visa, Cheque, amex. Each row reads as indentation, name, a bar and
// the balance, with " X" after a closed name. The 12.5 expense lowers both its account and its
// budget, giving $-12.50 on each, and the two heading rows have an empty balance.
TEST_F(FinMainWindow, ListsAccountsAndBudgetsByNameWithBalancesAndClosedMarked) {
    open_with([](HVFinanceMgr& f) {
        const int visa = add_account(f, "Visa");
        add_account(f, "Cheque", true);
        add_account(f, "amex");
        const int food = add_budget(f, "Food");
        add_expense(f, visa, food, 12.5);
    });
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Cheque X|$0.00", "  Visa|$-12.50", "  amex|$0.00", "Budgets|",
                                  "  Food|$-12.50"}));
}

TEST_F(FinMainWindow, EveryNameAndBalanceShowsWholeInBothLayouts) {
    // The two widths sit on either side of the switch: kWideWidth is the smallest wide window and
    // one less is the largest narrow one.
    for (int width : {HVFinanceMainQt::kWideWidth, HVFinanceMainQt::kWideWidth - 1}) {
        open_with(
            [](HVFinanceMgr& f) {
                const int cheque = add_account(f, "Everyday Household Cheque");
                // The long account name and the six-figure amount make both columns need more room
                // than short sample data would.
                add_expense(f, cheque, add_budget(f, "Food"), 123456.78);
            },
            width);
        // The view's own measure of a column's contents, indentation included.
        const QAbstractItemView* list = window->accountList;
        // The hint is read through the QAbstractItemView pointer because QTreeView redeclares
        // sizeHintForColumn as protected. A column at least as wide as its hint cuts nothing off.
        for (int column : {0, 1})
            EXPECT_GE(window->accountList->columnWidth(column), list->sizeHintForColumn(column))
                << "width " << width << ", column " << column;
    }
}

// Car:Fuel and Car:Rego share the part up to the colon and so go under a "Car:" row, which has no
// balance, while the children keep their full names. Cash shares letters but no such prefix, and
// Home-Loan stands alone, so both stay at the top level. The setting covers accounts: Food:In and
// Food:Out remain flat.
TEST_F(FinMainWindow, TheTreeSettingsGroupNamesThatShareAPrefix) {
    open_with([](HVFinanceMgr& f) {
        add_account(f, "Car:Fuel");
        add_account(f, "Car:Rego");
        add_account(f, "Cash");
        add_account(f, "Home-Loan");
        add_budget(f, "Food:Out");
        add_budget(f, "Food:In");
        f.set_account_tree(true);
    });
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Car:|", "    Car:Fuel|$0.00", "    Car:Rego|$0.00",
                                  "  Cash|$0.00", "  Home-Loan|$0.00", "Budgets|", "  Food:In|$0.00",
                                  "  Food:Out|$0.00"}));
}

TEST_F(FinMainWindow, WideEmbedsTheOverviewAndNarrowOpensItOnItsOwn) {
    open_three();
    EXPECT_TRUE(window->overviewPage->isVisible());
    EXPECT_FALSE(window->displayAction->isEnabled());
    // The list's width limit is what differs between the layouts: at most 10000 beside an embedded
    // page, and 100000 when the list has the window to itself.
    EXPECT_LE(window->listPanel->maximumWidth(), 10000);

    reopen(HVFinanceMainQt::kWideWidth - 1);
    EXPECT_FALSE(window->overviewPage->isVisible());
    EXPECT_TRUE(window->displayAction->isEnabled());
    EXPECT_EQ(window->listPanel->maximumWidth(), 100000);
    // In the narrow layout a change of selection must not open a page by itself. The count stays
    // at 1 here and becomes 2 once the display action is triggered.
    window->account_selected();
    EXPECT_EQ(window->centralwidget->widget_count(), 1);
    window->displayAction->trigger();
    ASSERT_EQ(window->centralwidget->widget_count(), 2);
    QWidget* opened = HVWidgetMgrQt::current_widget(window.get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "Overview");
    // The page opened on its own is a wrapper, so the overview is looked for among its children
    // rather than by casting the opened widget.
    EXPECT_NE(opened->findChild<HVDFinOverviewQt*>(), nullptr);
}

TEST_F(FinMainWindow, TheSelectedRecordsRegisterIsEmbeddedOrOpenedOnItsOwn) {
    open_three();
    select(cheque);
    EXPECT_TRUE(window->accountPage->isVisible());
    EXPECT_FALSE(window->overviewPage->isVisible());
    // The embedded register is one page that is pointed at different records, so the id it holds
    // is checked as well as its visibility.
    EXPECT_EQ(window->accountPage->record_id(), cheque);
    EXPECT_NE(tip(window->actionEdit), kEditTip);
    select(food);
    EXPECT_TRUE(window->budgetPage->isVisible());
    EXPECT_FALSE(window->accountPage->isVisible());
    EXPECT_EQ(window->budgetPage->record_id(), food);

    reopen(HVFinanceMainQt::kWideWidth - 1);
    select(cheque);
    EXPECT_FALSE(window->accountPage->isVisible());
    window->displayAction->trigger();
    QWidget* opened = HVWidgetMgrQt::current_widget(window.get());
    ASSERT_NE(opened, nullptr);
    // The title is the same whether the overview or a register was opened, so the kind of page is
    // settled by the child found below and the id it shows.
    EXPECT_EQ(opened->windowTitle(), "Overview");
    auto* page = opened->findChild<HVDAccountQt*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->record_id(), cheque);
}

TEST_F(FinMainWindow, NothingSelectedSharesTheEditTipAcrossTheListCommands) {
    open_three();
    // These five commands act on whatever is selected in the list, so without a selection they
    // share one explanation. The two close commands explain themselves separately, below.
    for (QAction* action : {window->actionEdit, window->actionClear, window->actionUnClear, window->actionDelete,
                            window->actionBalance}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_EQ(tip(action), kEditTip) << action->objectName().toStdString();
    }
    EXPECT_FALSE(window->selectionAction->isEnabled());
    EXPECT_EQ(tip(window->actionAccountClose), "Close - Unavailable: No account selected");
    EXPECT_EQ(tip(window->actionBudgetClose), "Close - Unavailable: No budget selected");
}

// Goes through an account that can't be closed, a closed one that can be re-opened, and a budget.
// Each selection has to refresh the text, the enabled state and the tip together. An unavailable
// command keeps its description and gets the reason after " - Unavailable: ". For an account the
// reason names both clearing and a zero balance, for a budget just clearing.
TEST_F(FinMainWindow, TheCloseCommandsFollowTheSelection) {
    open_three();
    select(cheque);
    EXPECT_TRUE(window->selectionAction->isEnabled());
    EXPECT_EQ(window->actionAccountClose->text(), "Close");
    EXPECT_FALSE(window->actionAccountClose->isEnabled());
    EXPECT_EQ(tip(window->actionAccountClose),
              "Close the account. - Unavailable: To close, all transactions must be cleared and the account "
              "balance must be zero.");
    select(savings);
    EXPECT_EQ(window->actionAccountClose->text(), "Reopen");
    EXPECT_TRUE(window->actionAccountClose->isEnabled());
    EXPECT_EQ(tip(window->actionAccountClose), "Re-open the account.");
    select(food);
    EXPECT_EQ(window->actionAccountClose->text(), "Reopen");
    EXPECT_FALSE(window->actionAccountClose->isEnabled());
    EXPECT_EQ(tip(window->actionAccountClose), "Re-open the account. - Unavailable: No account selected");
    EXPECT_EQ(tip(window->actionBudgetClose),
              "Close the budget. - Unavailable: To close, all transactions must be cleared.");
    // A parent row names no record: the overview and no selection.
    select(HVFinanceMainQt::kBudgetsRow);
    EXPECT_TRUE(window->overviewPage->isVisible());
    EXPECT_FALSE(window->selectionAction->isEnabled());
}

TEST_F(FinMainWindow, AnUnsettledAccountIsRefusedWithTheMessage) {
    open_three();
    select(cheque);
    QString title, text;
    // The slot is called directly because the action is disabled for this selection, and
    // triggering a disabled QAction does nothing. The slot must therefore refuse by itself,
    // whatever the state of the button.
    answered([this] { window->on_actionAccountClose_triggered(); }, {calrecord::note_message(&title, &text)});
    EXPECT_EQ(title, "Close Account");
    EXPECT_EQ(text, "To close and account, you need:\n- Zero balance\n- All transactions cleared\n");
    EXPECT_FALSE(finance().find_account(cheque)->is_closed());
}

TEST_F(FinMainWindow, ClosingASettledAccountAsksAndCommits) {
    open_with([this](HVFinanceMgr& f) {
        cheque = add_account(f, "Cheque");
        food = add_budget(f, "Food");
        // With a zero amount the balance stays at nil, and the transaction counts as cleared, so
        // the slot asks its question instead of showing the refusal.
        add_expense(f, cheque, food, 0, 20);
    });
    select(cheque);
    QString title, text;
    answered([this] { window->on_actionAccountClose_triggered(); }, {calrecord::note_message(&title, &text)});
    EXPECT_EQ(title, "Close Account");
    EXPECT_EQ(text, "Are you sure you want to close this account?");
    EXPECT_TRUE(finance().find_account(cheque)->is_closed());
    EXPECT_EQ(vezaz->undo_label(), "Close Account");
    // Row 0 is the "Accounts" heading, so row 1 is Cheque. Together with the next check this shows
    // that the list and the command follow the close without a new selection.
    EXPECT_EQ(list_rows().at(1), "  Cheque X|$0.00");
    EXPECT_EQ(window->actionAccountClose->text(), "Reopen");
}

// The id passed with the answer carries the wanted state in its second value: 1 closes and 0
// re-opens. The state is set rather than flipped, which is why a repeated Yes with HVId(cheque, 1,
// -1) leaves the account closed.
TEST_F(FinMainWindow, TheAnswerSetsTheStateAskedAbout) {
    open_with([this](HVFinanceMgr& f) {
        cheque = add_account(f, "Cheque");
        food = add_budget(f, "Food", true);
    });
    // No changes nothing; a record closed meanwhile stays closed on a close's Yes.
    window->confirm_close_account("No#Escape#Shortcut:n", HVId(cheque, 1, -1));
    EXPECT_FALSE(finance().find_account(cheque)->is_closed());
    window->confirm_close_account(kYes, HVId(cheque, 1, -1));
    window->confirm_close_account(kYes, HVId(cheque, 1, -1));
    EXPECT_TRUE(finance().find_account(cheque)->is_closed());
    // A budget re-opened on its Yes, and a record gone changes nothing.
    window->confirm_close_budget(kYes, HVId(food, 0, -1));
    EXPECT_FALSE(finance().find_budget(food)->is_closed());
    EXPECT_EQ(vezaz->undo_label(), "Close Budget");
    window->confirm_close_budget(kYes, HVId(4242, 1, -1));
    EXPECT_EQ(vezaz->undo_label(), "Close Budget");
}

TEST_F(FinMainWindow, ARecordUnsettledBeforeTheAnswerIsRefused) {
    open_with([this](HVFinanceMgr& f) {
        cheque = add_account(f, "Cheque");
        food = add_budget(f, "Food");
    });
    select(cheque);
    // Added after the window opened and before the answer arrives, this expense takes the balance
    // from 0 to -5. A check made when the question was asked would be out of date, so
    // confirm_close_account has to test the account again on a Yes.
    add_expense(finance(), cheque, food, 5);
    QString text;
    answered([this] { window->confirm_close_account(kYes, HVId(cheque, 1, -1)); },
             {calrecord::note_message(nullptr, &text)});
    EXPECT_EQ(text, "To close and account, you need:\n- Zero balance\n- All transactions cleared\n");
    EXPECT_FALSE(finance().find_account(cheque)->is_closed());
}

TEST_F(FinMainWindow, AStatementOfThisWindowTakesTheListCommandsAndEmptiesTheirTips) {
    open_three();
    select(cheque);
    window->actionStatement->trigger();
    HVDStatementQt* statement = HVDStatementQt::current();
    ASSERT_NE(statement, nullptr);
    // The statement is found through a static call, not through the window, so its owner has to be
    // compared. The toolbar update relies on the same distinction.
    EXPECT_EQ(statement->window(), window.get());
    EXPECT_EQ(window->update_toolbar(), HVErrC_ok);
    for (QAction* action : {window->actionEdit, window->actionClear, window->actionUnClear, window->actionDelete,
                            window->actionBalance}) {
        EXPECT_FALSE(action->isEnabled());
        // An empty tool tip reads as the text in Qt; the status tip shows it is empty.
        EXPECT_EQ(action->statusTip(), "") << action->objectName().toStdString();
    }
    // Another window's statement is not this one's.
    HVVezaz other(HVVezaz_AppType);
    HVFinanceMainQt second(&other);
    ASSERT_EQ(other.load(std::string(), false, true, std::string(), false, false, false, false), 0);
    // The first window's statement is still open at this point. The second window must ignore it
    // and fall back to the tip for an empty selection.
    EXPECT_EQ(second.update_toolbar(), HVErrC_ok);
    EXPECT_EQ(tip(second.actionEdit), kEditTip);
}

TEST_F(FinMainWindow, FindAndTheSearchFieldOpenTheSearchOverAllAccounts) {
    open_three();
    QTest::keyClicks(window->searchField, "Gro");
    // Typing alone starts no search, so the position is still -1. The Return key is what opens the
    // search page and raises the widget count to 2.
    EXPECT_EQ(window->search_position(), -1);
    QTest::keyClick(window->searchField, Qt::Key_Return);
    EXPECT_EQ(window->centralwidget->widget_count(), 2);
    QWidget* search = HVWidgetMgrQt::current_widget(window.get());
    ASSERT_NE(search, nullptr);
    // Here the opened widget is the search page itself, so a cast is enough, unlike the overview,
    // which sits inside a wrapper.
    EXPECT_NE(qobject_cast<HVDFinSearchQt*>(search), nullptr);
}

}  // namespace
