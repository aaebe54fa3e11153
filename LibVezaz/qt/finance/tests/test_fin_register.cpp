// The account and budget registers in a test window, in a widget container
// and outside one: the bars and their states, balancing, deleting, the
// selection commands, adding, the order and ranges, the filter, the summary,
// and each setting that tells the budget page from the account page.
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdbudgetqt.h"
#include "LibVezaz/qt/finance/tests/fineditsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "LibVezaz/qt/finance/hvdaccounteditqt.h"
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "tests/support/eventwaittestsupport.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextDocument>

#include <sstream>

using namespace fintrans;

namespace {

// The tips are the keys by which the tests find buttons, so they must match the page's texts
// exactly. With a changed tip shown() gives false, which would let a check for a hidden button
// pass for the wrong reason.
const char kDeleteAccountTip[] = "Delete the account.";
const char kBalanceTip[] = "Balance the account.";
const char kClearButtonTip[] = "Clear the transaction.";
const char kUnclearButtonTip[] = "Un-Clear the transaction.";
const char kMultiTip[] = "Select multiple entries to work on.";

// Gives each test two accounts and a budget and opens pages on them with account_page() or
// budget_page(), which set the record first and redraw after. Buttons are found by tip within a
// named bar, and rows through the page's list. The account id in HVDTransViewQt is static, so it
// is reset before and after each test to keep one from steering the next.
class Register : public TransTest {
protected:
    Register() : bank(add_account("Bank")), card(add_account("Card")), food(add_budget("Food")) {
        HVDTransViewQt::set_account_id(-1);
    }
    ~Register() override { HVDTransViewQt::set_account_id(-1); }

    template <class Page>
    Page* make(int width = 440, int height = 650) {
        // Sized before it is shown, as the width decides the form of the summary and whether a
        // click on a row opens the details pane. At the usual 440 no pane opens; the pane test
        // asks for 1300.
        auto* page = new Page(&caller);
        page->resize(width, height);
        page->show();
        return page;
    }
    HVDAccountQt* account_page(int id, int width = 440, int height = 650) {
        auto* page = make<HVDAccountQt>(width, height);
        // The record comes before the redraw, which needs it to fill the list, the summary and the
        // graph.
        EXPECT_EQ(page->set_account(&world.vezaz(), id), HVErrC_ok);
        EXPECT_EQ(page->update_display(), HVErrC_ok);
        return page;
    }
    HVDBudgetQt* budget_page(int id, int width = 440, int height = 650) {
        auto* page = make<HVDBudgetQt>(width, height);
        EXPECT_EQ(page->set_budget(&world.vezaz(), id), HVErrC_ok);
        EXPECT_EQ(page->update_display(), HVErrC_ok);
        return page;
    }
    // An expense of the account and the budget, that many days before now.
    HVDTransaction* spend(double amount, const std::string& details, double days = 5, int account = -1) {
        // An account of -1 stands for bank, which cannot be a default argument itself because it
        // is a member.
        HVDTransaction* t = add_transaction('E', account < 0 ? bank : account, food, amount, details);
        // A day is 86400 seconds, so the usual 5 days give 432000. More days mean an older entry:
        // "Rent" at 5 comes before "Groceries" at 2 in a list with the oldest first.
        t->set_time(HVDateSlot::from_date(HVDate::now() - HVDuration::from_seconds(static_cast<long long>(days * 86400))));
        return t;
    }

    // The page's own bars, by object name; a button on one by its tip.
    static HVButtonBoxQt* bar(QWidget* page, const char* name = "buttonBox") {
        return page->findChild<HVButtonBoxQt*>(name);
    }
    // Searches one bar and not the page, because the same tip can stand on several: "Close this
    // toolbar." is on both the add bar and the search bar.
    static QPushButton* on_bar(QWidget* page, const char* tip, const char* barName = "buttonBox") {
        return button(bar(page, barName), tip);
    }
    static bool shown(QWidget* page, const char* tip, const char* barName = "buttonBox") {
        QPushButton* found = on_bar(page, tip, barName);
        // A missing button counts as not shown. isVisibleTo() asks about the way up to the page
        // only, so the answer does not depend on the page's own window being visible.
        return found != nullptr && found->isVisibleTo(page);
    }
    // A bar shown just now is laid out before its button is clicked.
    static void press(QWidget* page, const char* tip, const char* barName = "buttonBox") {
        // Lets the pending layout take place first; a click goes to the middle of the button,
        // which has no proper place before that.
        QCoreApplication::processEvents();
        QTest::mouseClick(on_bar(page, tip, barName), Qt::LeftButton);
    }
    static HVTreeWidgetQt* tree(HVDFinRegisterQt* page) { return page->list()->transaction_list(); }
    static std::vector<std::string> details_column(HVDFinRegisterQt* page) {
        // Takes column 3 of each row, or column 2 where that is empty, so rows without a text in
        // column 3 can be recognised too. The order is that of the rows on the screen.
        std::vector<std::string> texts;
        for (int i = 0; i < tree(page)->topLevelItemCount(); ++i)
            texts.push_back(tree(page)->topLevelItem(i)->text(3).isEmpty()
                                ? tree(page)->topLevelItem(i)->text(2).toStdString()
                                : tree(page)->topLevelItem(i)->text(3).toStdString());
        return texts;
    }
    static std::string summary_text(QWidget* page, const char* name) {
        return page->findChild<QTextBrowser*>(name)->toPlainText().toStdString();
    }

    // Declared in the order in which the constructor makes the records, since members are
    // initialised in the order of their declaration.
    int bank, card, food;
};

// ---------------------------------------------------------------- construction and slots

std::vector<std::string> own_slots(const QMetaObject& meta) {
    std::vector<std::string> found;
    // Starts behind the inherited methods, so only what the class itself declares is listed, in
    // the order of its declaration.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        // A signal declared by one of the pages would also appear in this range, and it is
        // reported here instead of slipping into the list of slots.
        EXPECT_EQ(meta.method(i).methodType(), QMetaMethod::Slot) << meta.method(i).methodSignature().toStdString();
        found.push_back(meta.method(i).methodSignature().toStdString());
    }
    return found;
}

TEST(RegisterSlots, EachPageHasItsSlotsInItsOwnOrder) {
    const std::vector<std::string> account{
        "close_pressed()", "edit_pressed()", "edit_completed(int)", "settings_pressed()", "delete_pressed()",
        "confirm_delete(string,HVId)", "clear_pressed()", "unclear_pressed()", "transaction_pressed()",
        "balance_pressed()", "confirm_balance(string)", "statement_pressed()", "update_needed()",
        "toolbar_update_needed()", "add_pressed()", "income_pressed()", "expense_pressed()", "account_pressed()",
        "budget_pressed()", "close_add_pressed()", "expand_pressed()", "search_pressed()", "order_pressed()",
        "combo_changed()", "close_search_pressed()", "filter_modified(QString)"};
    std::vector<std::string> budget = account;
    // Moves transaction_pressed() from place 8 to place 10, with balance_pressed() and
    // confirm_balance() each going up by one. The rest of the order is shared by both pages.
    std::rotate(budget.begin() + 8, budget.begin() + 9, budget.begin() + 11);
    // Place 22 is order_pressed() on the account page; this is the only slot with a different
    // name.
    budget[22] = "sort_pressed()";
    EXPECT_EQ(own_slots(HVDAccountQt::staticMetaObject), account);
    EXPECT_EQ(own_slots(HVDBudgetQt::staticMetaObject), budget);
    EXPECT_EQ(budget[8], "balance_pressed()");
    EXPECT_EQ(budget[10], "transaction_pressed()");
}

TEST_F(Register, BeforeItsRecordTheAccountPageShowsOnlyAddAndTheBudgetPageEverything) {
    // Made with make() alone, so neither page has been given a record or a vezaz.
    auto* account = make<HVDAccountQt>();
    auto* budget = make<HVDBudgetQt>();
    const char* const commands[] = {"Edit the account details.", "Edit the account settings.", "Delete the account.",
                                    kClearButtonTip, kUnclearButtonTip, "Open the statement screen.", kBalanceTip};
    EXPECT_TRUE(shown(account, "Add a new transaction"));
    for (const char* tip : commands) EXPECT_FALSE(shown(account, tip)) << tip;
    EXPECT_FALSE(account->list()->isVisibleTo(account));
    EXPECT_FALSE(account->findChild<HVDFinGraphQt*>("graph")->isVisibleTo(account));
    EXPECT_TRUE(shown(budget, "Add a new transaction"));
    for (const char* tip : {"Edit this transaction.", "Edit the budget settings.", "Delete this transaction.",
                            kClearButtonTip, kUnclearButtonTip, "Open the statement screen.", "Balance the budget."})
        EXPECT_TRUE(shown(budget, tip)) << tip;
    EXPECT_TRUE(budget->list()->isVisibleTo(budget));
    EXPECT_TRUE(budget->findChild<HVDFinGraphQt*>("graph")->isVisibleTo(budget));
    // Their redraws without a vezaz: the account page keeps sorting its bars, the budget page does nothing.
    ASSERT_EQ(account->update_display(), HVErrC_ok);
    // Returns without touching the bars, so the edit button checked on the next line is still
    // there.
    ASSERT_EQ(budget->update_display(), HVErrC_ok);
    EXPECT_TRUE(shown(budget, "Edit this transaction."));
    // The first toolbar signal of the budget's list sorts its bars out.
    emit budget->list()->do_update_toolbar();
    // Editing the settings needs no selection and stays, while clearing and balancing have nothing
    // to act on and disappear.
    EXPECT_TRUE(shown(budget, "Edit the budget settings."));
    EXPECT_FALSE(shown(budget, kClearButtonTip));
    EXPECT_FALSE(shown(budget, "Balance the budget."));
    EXPECT_EQ(budget->objectName(), "HVDBudgetQt");
    EXPECT_EQ(account->objectName(), "HVDAccountQt");
    EXPECT_EQ(bar(account)->manual(), "fin_accounts.html");
    EXPECT_EQ(bar(budget)->manual(), "fin_budgets.html");
}

TEST_F(Register, TheFirstRedrawShowsTheListTheSummaryAndTheGraph) {
    spend(30, "Rent");
    spend(12.5, "Groceries", 2);
    HVDAccountQt* page = account_page(bank);
    EXPECT_TRUE(page->list()->isVisibleTo(page));
    // Oldest first, although the entries would have come in this order by creation as well; the
    // sort toggle test tells the two apart.
    EXPECT_EQ(details_column(page), (std::vector<std::string>{"Rent", "Groceries"}));
    EXPECT_NE(summary_text(page, "accountDetails").find("Balance"), std::string::npos);
    EXPECT_EQ(graph_lines(page->findChild<HVDFinGraphQt*>("graph")), std::vector<std::string>{"Bank"});
    // The browser must not follow a clicked link by itself, which would replace the summary with
    // the link's target.
    EXPECT_FALSE(page->findChild<QTextBrowser*>("accountDetails")->openLinks());
    // With the height of 650 a third is 216, so that is the limit here; 300 takes over on pages
    // higher than 900.
    EXPECT_LE(page->findChild<QTextBrowser*>("accountDetails")->maximumHeight(), std::min(300, page->height() / 3));
    std::ostringstream out;
    page->dump(out, 0);
    EXPECT_EQ(out.str().rfind("AccountQt", 0), 0u) << out.str();
}

TEST_F(Register, UnderFiveHundredAndOnePixelsTheSummaryIsNarrow) {
    spend(30, "Rent");
    // One width on each side of the limit: 450 is below 501 and gives the narrow form, 700 the
    // wide one.
    for (int width : {450, 700}) {
        HVDAccountQt* page = account_page(bank, width);
        QTextDocument expected;
        expected.setHtml(QString::fromStdString(HVFinanceData::account_summary_markup(&world.vezaz(), bank, width < 501)));
        EXPECT_EQ(summary_text(page, "accountDetails"), expected.toPlainText().toStdString()) << width;
        // Removes the page before the next width is tried, so only one is open at a time.
        delete page;
    }
}

// ---------------------------------------------------------------- balancing and deleting

TEST_F(Register, BalanceShowsOnceASideIsClearedAndAConfirmedBalanceLocksAndHidesIt) {
    // The tests that read undo_label() call this before they change anything.
    keep_in_file();
    HVDTransaction* t = spend(30, "Rent");
    HVDAccountQt* page = account_page(bank);
    EXPECT_FALSE(shown(page, kBalanceTip));
    click_row(tree(page), t->id());
    // With a pane open the command would go to the pane instead of the selected row, so the test
    // makes sure that there is none.
    ASSERT_FALSE(page->list()->details_visible());
    press(page, kClearButtonTip);
    EXPECT_EQ(t->state_for(bank), HVDTransaction::Cleared);
    EXPECT_EQ(world.vezaz().undo_label(), "Clear Transaction");
    EXPECT_TRUE(shown(page, kBalanceTip));
    QString title, text;
    // The step notes the title and text of the question and also accepts it, as the locked state
    // below shows.
    answered([&] { press(page, kBalanceTip); }, {calrecord::note_message(&title, &text)});
    EXPECT_EQ(title, "Balance Account");
    EXPECT_EQ(text, "Are you sure you want to balance this account?");
    // Balancing turns Cleared into Locked. With no cleared entry left on this side there is
    // nothing more to balance, and the button goes away.
    EXPECT_EQ(t->state_for(bank), HVDTransaction::Locked);
    EXPECT_EQ(world.vezaz().undo_label(), "Balance Account");
    EXPECT_FALSE(shown(page, kBalanceTip));
}

TEST_F(Register, AnswerNoToBalanceChangesNothing) {
    HVDTransaction* t = spend(30, "Rent");
    // Sets the state directly, so the button is there from the first redraw and no click on Clear
    // is needed.
    t->set_state(bank, HVDTransaction::Cleared, true);
    HVDAccountQt* page = account_page(bank);
    answered([&] { press(page, kBalanceTip); }, {finedit::no()});
    EXPECT_EQ(t->state_for(bank), HVDTransaction::Cleared);
}

TEST_F(Register, DeleteWithoutAPaneActsOnTheAccount) {
    keep_in_file();
    // An account without transactions, because one in use cannot be deleted.
    const int cash = add_account("Cash");
    HVDAccountQt* page = account_page(cash);
    QString title, text;
    answered([&] { press(page, kDeleteAccountTip); }, {calrecord::note_message(&title, &text)});
    EXPECT_EQ(title, "Delete Account");
    EXPECT_EQ(text, "Are you sure you want to delete this account?");
    EXPECT_EQ(finance().find_account(cash), nullptr);
    EXPECT_EQ(world.vezaz().undo_label(), "Delete Account");
    // The redraw of a page whose account is gone leaves the summary empty.
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(summary_text(page, "accountDetails"), "");
}

TEST_F(Register, AnAccountInUseAsksNothingAndOneUsedBeforeTheAnswerStays) {
    HVDTransaction* t = spend(30, "Rent");
    HVDAccountQt* page = account_page(bank);
    click_row(tree(page), t->id());
    // A selected row does not change what the button is for: it still stands for the account, and
    // as "Rent" uses that account it is disabled.
    EXPECT_FALSE(on_bar(page, kDeleteAccountTip)->isEnabled());
    // Goes past the disabled button by calling the action directly. The empty list of answers
    // means that no question may appear, so the rule has to hold in the action as well.
    answered([&] { EXPECT_EQ(page->do_action(HVDFinRegisterQt::DeleteAction), HVErrC_ok); }, {});
    EXPECT_NE(finance().find_transaction(t->id()), nullptr);
    EXPECT_NE(finance().find_account(bank), nullptr);

    // A second account, still unused, so that this time the question does appear.
    const int cash = add_account("Cash");
    HVDAccountQt* cashPage = account_page(cash);
    answered([&] { press(cashPage, kDeleteAccountTip); },
             {[&](QWidget* box) {
                 // The account gets its first transaction while the question is open, and only
                 // then comes the yes. The account stays, so its use must be looked at again after
                 // the answer and not just before the question.
                 spend(5, "Coffee", 1, cash);
                 finedit::yes()(box);
             }});
    EXPECT_NE(finance().find_account(cash), nullptr);
}

// ---------------------------------------------------------------- selection commands

class RegisterMulti : public Register {
protected:
    // The two transactions are declared before the page and so exist at its first redraw. food2 is
    // the "Groceries" transaction, while food in the base class is the id of the budget.
    RegisterMulti() : rent(spend(30, "Rent")), food2(spend(12.5, "Groceries", 2)), page(account_page(bank)) {
        press(page, kMultiTip);
        EXPECT_TRUE(page->list()->is_multi());
        // Clicks in column 0, where a row is ticked in this mode; the ticked rows are what the
        // commands work on.
        for (const HVDTransaction* t : {rent, food2}) click_row(tree(page), t->id(), Qt::NoModifier, 0);
    }
    HVDTransaction* rent;
    HVDTransaction* food2;
    HVDAccountQt* page;
};

TEST_F(RegisterMulti, ClearAndUnClearChangeTheTickedOnesAndEndTheMode) {
    EXPECT_TRUE(shown(page, kClearButtonTip));
    // Adding is not offered while several entries are being chosen.
    EXPECT_FALSE(shown(page, "Add a new transaction"));
    press(page, kClearButtonTip);
    EXPECT_FALSE(page->list()->is_multi());
    EXPECT_EQ(rent->state_for(bank), HVDTransaction::Cleared);
    EXPECT_EQ(food2->state_for(bank), HVDTransaction::Cleared);
    // Clear ended the mode, so it has to be started again and the rows ticked once more before
    // they can be set back.
    press(page, kMultiTip);
    for (const HVDTransaction* t : {rent, food2}) click_row(tree(page), t->id(), Qt::NoModifier, 0);
    press(page, kUnclearButtonTip);
    EXPECT_FALSE(page->list()->is_multi());
    // Un-Clear leads back to New, the state both had before the first command.
    EXPECT_EQ(rent->state_for(bank), HVDTransaction::New);
    EXPECT_EQ(food2->state_for(bank), HVDTransaction::New);
}

TEST_F(RegisterMulti, DeleteLetsTheListAskAndEndsTheMode) {
    // Kept before the delete, as the transaction behind rent is gone afterwards and may not be
    // asked for its id.
    const int rentId = rent->id();
    QString title, text;
    answered([&] { press(page, "Delete the transaction."); }, {calrecord::note_message(&title, &text)});
    EXPECT_EQ(title, "Delete Transaction");
    // The question speaks of neither the account nor its name: here it comes from the list, not
    // from the page.
    EXPECT_EQ(text, "Are you sure you want to delete?");
    EXPECT_FALSE(page->list()->is_multi());
    EXPECT_EQ(finance().find_transaction(rentId), nullptr);
}

// ---------------------------------------------------------------- edit and the details pane

TEST_F(Register, EditWithASelectionEditsTheTransactionAndWithoutOneTheAccount) {
    HVDTransaction* t = spend(30, "Rent");
    HVDAccountQt* page = account_page(bank);
    EXPECT_EQ(on_bar(page, "Edit the account details.")->isEnabled(), true);
    std::string opened;
    // The tip follows the selection. Without one it names the account, and once a row is selected
    // it names the transaction, so finding the button already checks half of the rule.
    answered([&] { press(page, "Edit the account details."); },
             {[&](QWidget* modal) {
                 // The class name is copied out because the dialog is closed within this step and
                 // the expectation comes later.
                 opened = modal->metaObject()->className();
                 finedit::click(modal, "Cancel");
             }});
    EXPECT_EQ(opened, "HVDAccountEditQt");
    click_row(tree(page), t->id());
    answered([&] { press(page, "Edit the transaction details."); },
             {[&](QWidget* modal) {
                 opened = modal->metaObject()->className();
                 auto* editPage = modal->findChild<HVDTransEditQt*>();
                 ASSERT_NE(editPage, nullptr);
                 // Shows that the editor was opened on the selected transaction and not on a new
                 // one.
                 EXPECT_EQ(field(editPage, "detailsField")->get_text(), "Rent");
                 cancel(editPage);
             }});
    EXPECT_EQ(opened, "HVDEntryEditQt");
}

TEST_F(Register, WithAPaneOpenTheActionsGoToItAndEscDoesNotClose) {
    HVDTransaction* t = spend(30, "Rent");
    // Wide enough for the details pane to open beside the list when a row is clicked.
    HVDAccountQt* page = account_page(bank, 1300, 700);
    click_row(tree(page), t->id());
    ASSERT_TRUE(page->list()->details_visible());
    QPushButton* close = button(bar(page), "Close");
    // While the pane is open the page gives up Esc, so that the key cannot close the whole page
    // under an open editor.
    EXPECT_TRUE(close->shortcut().isEmpty());
    press(page, kClearButtonTip);
    EXPECT_EQ(t->state_for(bank), HVDTransaction::Cleared);
    // Clearing through the pane leaves it open, so Esc must still be withheld.
    ASSERT_TRUE(page->list()->details_visible());
    EXPECT_TRUE(close->shortcut().isEmpty());
    // Once the pane is closed, Esc is the page's again.
    page->list()->details_closed();
    EXPECT_EQ(close->shortcut(), QKeySequence("Esc"));
}

// ---------------------------------------------------------------- adding

TEST_F(Register, ANewExpenseTakesAnOpenAccountAndNotAClosedOne) {
    // The second argument makes the account a closed one.
    const int old = add_account("Old", true);
    for (int id : {bank, old}) {
        HVDAccountQt* page = account_page(id);
        press(page, "Add a new transaction");
        ASSERT_TRUE(bar(page, "addButtonBox")->isVisibleTo(page));
        // Neither an id nor the -1 of an empty choice, so a step that did not run cannot be
        // mistaken for either result.
        int preset = -2;
        answered([&] { press(page, "Add a new expense.", "addButtonBox"); },
                 {[&](QWidget* modal) {
                     auto* editPage = modal->findChild<HVDTransEditQt*>();
                     ASSERT_NE(editPage, nullptr);
                     preset = combo(editPage, "accountCombo")->current_id().m_id;
                     cancel(editPage);
                 }});
        // The editor opened from Bank starts with Bank chosen; the one opened from Old starts with
        // nothing, since a closed account takes no new entries.
        EXPECT_EQ(preset, id == bank ? bank : -1) << id;
        press(page, "Close this toolbar.", "addButtonBox");
        EXPECT_FALSE(bar(page, "addButtonBox")->isVisibleTo(page));
    }
}

TEST_F(Register, ANewIncomeOnTheBudgetPageTakesTheBudget) {
    HVDBudgetQt* page = budget_page(food);
    press(page, "Add a new transaction");
    int preset = -2;
    answered([&] { press(page, "Add a new income.", "addButtonBox"); },
             {[&](QWidget* modal) {
                 auto* editPage = modal->findChild<HVDTransEditQt*>();
                 ASSERT_NE(editPage, nullptr);
                 // The budget page fills the budget's box where the account page fills the
                 // account's.
                 preset = combo(editPage, "budgetCombo")->current_id().m_id;
                 cancel(editPage);
             }});
    EXPECT_EQ(preset, food);
}

// ---------------------------------------------------------------- order, ranges and filter

TEST_F(Register, TheSortToggleFlipsTheOrderTheListAndTheIcon) {
    keep_in_file();
    spend(30, "Rent");
    spend(12.5, "Groceries", 2);
    HVDAccountQt* page = account_page(bank);
    press(page, "Show the search toolbar.");
    const char* sortTip = "Swap between oldest first and newest first.";
    // true takes the reversed picture, so the icon shows the order in use and has to change with
    // each press.
    const auto icon_of = [](bool order) {
        return order ? ":/HVVezazImages/images/32/SortRTime.png" : ":/HVVezazImages/images/32/SortTime.png";
    };
    // Read instead of assumed, so the two presses are checked against the starting order,
    // whichever it is. The last expectation of the test then fixes what a new account starts with.
    const bool before = finance().find_account(bank)->order();
    const std::vector<std::string> shownBefore = details_column(page);
    EXPECT_TRUE(finedit::shows_icon(on_bar(page, sortTip, "searchButtonBox"), icon_of(before)));
    press(page, sortTip, "searchButtonBox");
    EXPECT_EQ(finance().find_account(bank)->order(), !before);
    // The same rows read from the end: the toggle changes their order and loses none.
    EXPECT_EQ(details_column(page), std::vector<std::string>(shownBefore.rbegin(), shownBefore.rend()));
    EXPECT_TRUE(finedit::shows_icon(on_bar(page, sortTip, "searchButtonBox"), icon_of(!before)));
    // The order is stored in the account, so a press counts as an edit that can be undone.
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Account");
    press(page, sortTip, "searchButtonBox");
    EXPECT_EQ(finance().find_account(bank)->order(), before);
    EXPECT_EQ(details_column(page), shownBefore);
    // A new account lists the oldest first.
    EXPECT_EQ(shownBefore, (std::vector<std::string>{"Rent", "Groceries"}));
}

TEST_F(Register, HistoryAllIsStoredAndChosenAgain) {
    HVDTransaction* old = spend(30, "Rent", 400);
    // A locked entry of 400 days ago is one that the shortest history leaves out.
    old->set_state(bank, HVDTransaction::Locked, true);
    HVDAccountQt* page = account_page(bank);
    auto* lock = page->findChild<HVComboBoxQt*>("lockCombo");
    lock->setCurrentText("History: All");
    // The choice is stored as "@All" and not as the text of the box, and the next line proves that
    // it is turned back into that text.
    EXPECT_EQ(finance().find_account(bank)->lock_range(), "@All");
    EXPECT_EQ(lock->current_text(), "History: All");
    EXPECT_EQ(details_column(page), std::vector<std::string>{"Rent"});
    lock->setCurrentText("History: New Only");
    // New Only is stored as an empty text, so empty is a valid choice here and not a missing one.
    EXPECT_EQ(finance().find_account(bank)->lock_range(), "");
    // The locked "Rent" is no longer listed, and a row named "Carried Over" stands in its place.
    EXPECT_EQ(details_column(page), std::vector<std::string>{"Carried Over"});
}

TEST_F(Register, ClosingTheSearchBarEmptiesTheFilter) {
    spend(30, "Rent");
    spend(12.5, "Groceries", 2);
    HVDAccountQt* page = account_page(bank);
    press(page, "Show the search toolbar.");
    // Matches "Rent" although the case differs and the last letter is missing, so the filter looks
    // for a part of the text and ignores case.
    type_into(page->findChild<HVLineEditQt*>("filterField"), "rEN");
    EXPECT_EQ(details_column(page), std::vector<std::string>{"Rent"});
    press(page, "Close this toolbar.", "searchButtonBox");
    EXPECT_FALSE(bar(page, "searchButtonBox")->isVisibleTo(page));
    // The field is emptied too, not just hidden, so no forgotten filter can hide rows while its
    // bar is closed.
    EXPECT_EQ(page->findChild<HVLineEditQt*>("filterField")->get_text(), "");
    EXPECT_EQ(details_column(page), (std::vector<std::string>{"Rent", "Groceries"}));
}

// ---------------------------------------------------------------- the budget page's own ways

TEST_F(Register, ADeletedBudgetEmptiesTheSummaryAndStillRedrawsTheListAndTheGraph) {
    // Collects the errors that would be shown to the user from here on; the test ends by checking
    // that there were none.
    calrecord::ShownErrors errors;
    spend(30, "Rent");
    HVDBudgetQt* page = budget_page(food);
    ASSERT_NE(summary_text(page, "budgetDetails"), "");
    ASSERT_EQ(world.vezaz().delete_object(food, "Delete Budget"), HVErrC_ok);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(summary_text(page, "budgetDetails"), "");
    // Deleting the budget does not delete its transactions, so "Rent" is still listed.
    EXPECT_EQ(details_column(page), std::vector<std::string>{"Rent"});
    EXPECT_TRUE(errors.texts().empty());
}

TEST_F(Register, OnlyTheAccountPageRebuildsItsGraphOnTheListsToolbarSignal) {
    spend(30, "Rent");
    HVDAccountQt* account = account_page(bank);
    HVDBudgetQt* budget = budget_page(food);
    // The names are changed without a redraw, so the name in each graph tells whether it was built
    // again: "Savings" is new, "Food" is the old one.
    finance().find_account(bank)->set_name("Savings");
    finance().find_budget(food)->set_name("Groceries");
    emit account->list()->do_update_toolbar();
    emit budget->list()->do_update_toolbar();
    EXPECT_EQ(graph_lines(account->findChild<HVDFinGraphQt*>("graph")), std::vector<std::string>{"Savings"});
    EXPECT_EQ(graph_lines(budget->findChild<HVDFinGraphQt*>("graph")), std::vector<std::string>{"Food"});
}

TEST_F(Register, CtrlFIsTheBudgetPagesSearchKeyOnly) {
    HVDAccountQt* account = account_page(bank);
    HVDBudgetQt* budget = budget_page(food);
    // Both pages have the button, and only the key differs.
    EXPECT_TRUE(on_bar(account, "Search for transactions.", "searchButtonBox")->shortcut().isEmpty());
    EXPECT_EQ(on_bar(budget, "Search for transactions.", "searchButtonBox")->shortcut(), QKeySequence("Ctrl+F"));
}

// ---------------------------------------------------------------- in a container

TEST_F(Register, InAContainerTheAccountBringsItsAddBarBackAndTheBudgetLeavesItClosed) {
    HVDAccountQt* account = account_page(bank);
    HVDBudgetQt* budget = budget_page(food);
    // Outside a container the page offers no Close, as there is nothing around it to close.
    EXPECT_FALSE(shown(account, "Close"));
    HVWidgetContainerQt accountBox(&caller), budgetBox(&caller);
    // The page is placed first and told about its container afterwards, and the bars are checked
    // only after update_toolbar() has run.
    accountBox.set_page("Bank", account, true);
    account->set_container(true, &accountBox);
    budgetBox.set_page("Food", budget, true);
    budget->set_container(true, &budgetBox);
    accountBox.show();
    budgetBox.show();
    for (HVDFinRegisterQt* page : std::vector<HVDFinRegisterQt*>{account, budget}) {
        press(page, "Add a new transaction");
        // Closed by the user on both pages, so the redraw below starts from the same state and the
        // difference after it comes from the pages themselves.
        press(page, "Close this toolbar.", "addButtonBox");
        ASSERT_EQ(page->update_toolbar(), HVErrC_ok);
        EXPECT_TRUE(shown(page, "Close")) << page->objectName().toStdString();
    }
    EXPECT_TRUE(bar(account, "addButtonBox")->isVisibleTo(account));
    EXPECT_FALSE(bar(budget, "addButtonBox")->isVisibleTo(budget));
    // A delete in the editor closes the page in its container.
    QSignalSpy closed(budget, &HVWidgetQt::widget_closed);
    // Passes the result that the editor gives after a delete. The page has lost its record, so it
    // asks its container to close it.
    budget->edit_completed(HVErrC_okDelete);
    EXPECT_EQ(closed.count(), 1);
}

}  // namespace

// ---------------------------------------------------------------- statement, search and bulk change

class RegisterOpens : public ManagedTransTest {
protected:
    RegisterOpens() : bank(add_account("Bank")), food(add_budget("Food")) {}

    template <class Page>
    Page* page_of(int id) {
        // Handed the test's window as its owner, so that what the page opens goes to the manager
        // of that window, where opened() looks for it.
        auto* page = new Page(&window);
        page->setGeometry(0, 0, 440, 650);
        page->show();
        // A negative id leaves the page without a record and without a vezaz, for the test that
        // needs it so.
        if (id >= 0) {
            EXPECT_EQ(set_record_of(page, id), HVErrC_ok);
            EXPECT_EQ(page->update_display(), HVErrC_ok);
        }
        return page;
    }
    // Two overloads with one name let page_of() be written once, although the two pages name their
    // setters differently.
    int set_record_of(HVDAccountQt* page, int id) { return page->set_account(&world.vezaz(), id); }
    int set_record_of(HVDBudgetQt* page, int id) { return page->set_budget(&world.vezaz(), id); }
    template <class Dialog>
    Dialog* opened() {
        // Looks at the first entry only, so a test may open just one window. With none open, or
        // one of another class, the result is nullptr and the expectation fails.
        auto* dialog = manager->widget_count() > 0 ? dynamic_cast<Dialog*>(manager->entry(0)) : nullptr;
        EXPECT_NE(dialog, nullptr);
        // Waits for the window to finish opening before the test reads from it.
        if (dialog != nullptr) wait_opened(dialog);
        return dialog;
    }
    static QPushButton* on_bar(QWidget* page, const char* tip, const char* barName = "buttonBox") {
        return button(page->findChild<HVButtonBoxQt*>(barName), tip);
    }

    int bank, food;
};

TEST_F(RegisterOpens, CtrlFOpensTheSearchForTheBudgetWithTheFilter) {
    add_transaction('E', bank, food, 40, "Rent");
    // Fits the filter as well but has no budget. The search is expected to list one row, which
    // shows that it is limited to the budget of the page.
    add_transaction('E', bank, -1, 9, "Rent elsewhere");
    auto* page = page_of<HVDBudgetQt>(food);
    QTest::mouseClick(on_bar(page, "Show the search toolbar."), Qt::LeftButton);
    QCoreApplication::processEvents();
    type_into(page->findChild<HVLineEditQt*>("filterField"), "Rent");
    // The shortcut clicks its button as an animated click, which ends a moment later.
    QSignalSpy clicked(on_bar(page, "Search for transactions.", "searchButtonBox"), &QPushButton::clicked);
    // The keys go to the list: the filter field keeps Ctrl+F for itself.
    QApplication::setActiveWindow(&window);
    // The field that was just typed into would keep the key, so the focus moves to the list before
    // Ctrl+F is sent.
    page->list()->transaction_list()->setFocus();
    QTest::keyClick(page->list()->transaction_list(), Qt::Key_F, Qt::ControlModifier);
    // The click may already have been counted when the key returns; waiting for another one would
    // then run into the time limit, so the count is asked first.
    EXPECT_TRUE(clicked.count() == 1 || clicked.wait(hvtest::kEventWaitMs));
    auto* search = opened<HVDFinSearchQt>();
    ASSERT_NE(search, nullptr);
    HVTreeWidgetQt* tree = search->findChild<HVDTransListQt*>("transactionList")->transaction_list();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(3).toStdString(), "Rent");
}

TEST_F(RegisterOpens, TheStatementOpensForTheAccountInTheOwnersWindow) {
    auto* page = page_of<HVDAccountQt>(bank);
    QTest::mouseClick(on_bar(page, "Open the statement screen."), Qt::LeftButton);
    auto* statement = opened<HVDStatementQt>();
    // The manager's window and the statement that the class knows as its current one must be the
    // same object.
    EXPECT_EQ(HVDStatementQt::current(), statement);
}

TEST_F(RegisterOpens, WithoutAVezazStatementAndSearchOpenNothing) {
    auto* page = page_of<HVDAccountQt>(-1);
    // Called directly, because the buttons of a page without a record may be hidden and could not
    // be clicked.
    page->statement_pressed();
    page->search_pressed();
    EXPECT_EQ(manager->widget_count(), 0);
}

TEST_F(RegisterOpens, EditInMultipleSelectionOpensTheBulkChangeAndEndsTheMode) {
    HVDTransaction* first = add_transaction('E', bank, food, 4, "Rent", at(3, 1, 9));
    HVDTransaction* second = add_transaction('E', bank, food, 4, "Fuel", at(3, 2, 9));
    auto* page = page_of<HVDAccountQt>(bank);
    QTest::mouseClick(on_bar(page, kMultiTip), Qt::LeftButton);
    // Lets the page take on the new mode and lay itself out before the rows are ticked.
    QCoreApplication::processEvents();
    for (const HVDTransaction* t : {first, second}) click_row(page->list()->transaction_list(), t->id(), Qt::NoModifier, 0);
    std::string opened;
    answered([&] { QTest::mouseClick(on_bar(page, "Edit the transaction."), Qt::LeftButton); },
             {[&opened](QWidget* modal) {
                 opened = modal->metaObject()->className();
                 calrecord::press(modal, "Cancel");
             }});
    // With several entries ticked, Edit leads to the bulk change and not to the editor of a single
    // transaction.
    EXPECT_EQ(opened, "HVDFinBulkEditQt");
    // The mode ends even though the dialog was cancelled.
    EXPECT_FALSE(page->list()->is_multi());
}
