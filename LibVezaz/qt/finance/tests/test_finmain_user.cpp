// A user's first session with the finance main window, driven through its
// menus, buttons and list: a new file, an account, a budget, an expense and an
// income, the expense cleared and the account balanced in statement mode,
// Quit; then a second start on the file shows what was left.
#include "LibVezaz/qt/finance/tests/finmaintestsupport.h"

#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdfinoverviewqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "tests/support/eventwaittestsupport.h"

#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>

#include <sys/stat.h>

namespace {

using finmain::FinMainTest;
using fintrans::Answer;

typedef std::vector<std::string> Texts;

const char kClearTip[] = "Clear a transaction.";
const char kBalanceTip[] = "Balance the account/budget.";

class FinMainUser : public FinMainTest {
protected:
    // Opens the menu of the bar and clicks the command in it.
    void choose(const char* menuName, const char* commandName, const std::vector<Answer>& answers = {}) {
        auto* menu = window->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        QAction* command = nullptr;
        for (QAction* each : menu->actions())
            if (each->objectName() == commandName) command = each;
        ASSERT_NE(command, nullptr) << commandName;
        ASSERT_TRUE(command->isEnabled()) << commandName;
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QPoint at = menu->actionGeometry(command).center();
        answered([&] { QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at); }, answers);
    }
    // The account or budget dialog: the name typed, then Ok.
    static Answer named(const std::string& name) {
        return [name](QWidget* modal) {
            calrecord::type_into(calrecord::field(modal, "nameField"), name);
            calrecord::press(modal, "Ok");
        };
    }
    // The entry editor on a new transaction: the side preset from the selection
    // noted, the budget chosen, details, date and amount typed, then Ok.
    Answer transaction(const std::string& details, const std::string& date, const std::string& amount) {
        return [this, details, date, amount](QWidget* modal) {
            auto* page = modal->findChild<HVDTransEditQt*>();
            ASSERT_NE(page, nullptr);
            presetAccounts.push_back(page->findChild<HVComboBoxQt*>("accountCombo")->current_id().m_id);
            auto* budgets = page->findChild<HVComboBoxQt*>("budgetCombo");
            for (int i = 0; i < budgets->count() && budgets->current_id().m_id != food; ++i)
                budgets->setCurrentIndex(i);
            calrecord::type_into(calrecord::field(page, "detailsField"), details);
            calrecord::type_into(calrecord::field(page, "dateField"), date);
            calrecord::type_into(calrecord::field(page, "amountField"), amount);
            calrecord::press(modal, "Ok");
        };
    }
    // Notes the question and presses Yes.
    Answer yes() {
        return [this](QWidget* box) {
            question = box->windowTitle().toStdString() + "|" +
                       box->findChild<QLabel*>("messageField")->text().toStdString();
            QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
        };
    }
    void click(QWidget* in, const char* textOrTip, const std::vector<Answer>& answers = {}) {
        QPushButton* pressed = calrecord::button(in, textOrTip);
        ASSERT_NE(pressed, nullptr) << textOrTip;
        ASSERT_TRUE(pressed->isEnabled()) << textOrTip;
        answered([pressed] { QTest::mouseClick(pressed, Qt::LeftButton); }, answers);
        QCoreApplication::processEvents();
    }
    // The one transaction whose details hold the text, locked ones included.
    int transaction_id(const std::string& details) {
        const std::vector<int> ids = finance().search_transactions(details, -1, true, false, false);
        EXPECT_EQ(ids.size(), 1u) << details;
        return ids.empty() ? -1 : ids.front();
    }
    int state_on_cheque(int id) { return finance().find_transaction(id)->state_for(cheque); }
    static bool carried_over(QTreeWidgetItem* row) { return row->text(2) == "Carried Over"; }
    // The details of a transaction list's rows, the carried-over row left out.
    static Texts details(HVDTransListQt* list) {
        Texts texts;
        HVTreeWidgetQt* tree = list->transaction_list();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!carried_over(tree->topLevelItem(i))) texts.push_back(tree->topLevelItem(i)->text(3).toStdString());
        return texts;
    }
    // The balance the list carries over; empty when it has no such row.
    static std::string carried_balance(HVDTransListQt* list) {
        QTreeWidgetItem* first = list->transaction_list()->topLevelItem(0);
        return first != nullptr && carried_over(first) ? first->text(5).toStdString() : std::string();
    }
    // The id of the list row named so.
    int row_id(const std::string& name) {
        for (QTreeWidgetItem* row : window->accountList->all_items())
            if (row->text(0).toStdString() == name) return window->accountList->item_id(row).m_id;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    int cheque = -1, food = -1;
    std::vector<int> presetAccounts;
    std::string question;
};

TEST_F(FinMainUser, ASessionFromANewFileToQuitAndASecondStart) {
    // A new user: no session of an earlier test's file of this name is left.
    dbwintest::forget_companions(path);
    vezaz.reset(new HVVezaz(HVVezaz_AppType));
    window.reset(new HVFinanceMainQt(vezaz.get()));
    window->resize(1280, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // File > New, the chooser answered with a name without the extension, which the window adds.
    QString chooserTitle;
    choose("menuFile", "actionNew", {calmain::choose_file(m_folder + "/Money", &chooserTitle)});
    EXPECT_EQ(chooserTitle, "New Finance Database");
    ASSERT_TRUE(QTest::qWaitFor([this] { return vezaz->is_loaded(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(vezaz->file_name(), path);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "Budgets|"}));
    EXPECT_TRUE(window->overviewPage->isVisible());

    choose("menuAccounts", "actionAccountCreate", {named("Cheque")});
    choose("menuAccounts", "actionBudgetCreate", {named("Food")});
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Cheque|$0.00", "Budgets|", "  Food|$0.00"}));
    cheque = row_id("Cheque");
    food = row_id("Food");

    select(cheque);
    ASSERT_TRUE(window->accountPage->isVisible());
    choose("menuTransactions", "actionTransactionExpense", {transaction("Groceries", "Yesterday 9AM", "12.50")});
    choose("menuTransactions", "actionTransactionIncome", {transaction("Salary", "Yesterday 4PM", "100")});
    // Both start on the selected account.
    EXPECT_EQ(presetAccounts, (std::vector<int>{cheque, cheque}));
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Cheque|$87.50", "Budgets|", "  Food|$87.50"}));
    EXPECT_EQ(details(window->accountPage->list()), (Texts{"Groceries", "Salary"}));
    const int groceries = transaction_id("Groceries");
    const int salary = transaction_id("Salary");

    // Statement mode: the expense cleared, then the account balanced.
    click(window->findChild<HVButtonBoxQt*>("bottomButtons"), "Statement");
    HVDStatementQt* statement = HVDStatementQt::current();
    ASSERT_NE(statement, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->centralwidget->entry(1)->is_moving(); }, hvtest::kEventWaitMs));
    auto* uncleared = statement->findChild<HVDTransListQt*>("unClearList");
    auto* cleared = statement->findChild<HVDTransListQt*>("clearList");
    EXPECT_EQ(details(uncleared), (Texts{"Groceries", "Salary"}));
    EXPECT_FALSE(window->actionClear->isEnabled());
    fintrans::click_row(uncleared->transaction_list(), groceries);
    QCoreApplication::processEvents();
    click(statement, kClearTip);
    EXPECT_EQ(details(uncleared), (Texts{"Salary"}));
    EXPECT_EQ(details(cleared), (Texts{"Groceries"}));
    EXPECT_EQ(state_on_cheque(groceries), HVDTransaction::Cleared);
    click(statement, kBalanceTip, {yes()});
    EXPECT_EQ(question, "Balance account|Are you sure you want to balance this account?");
    EXPECT_EQ(HVDStatementQt::current(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->centralwidget->widget_count() == 1; }, hvtest::kEventWaitMs));
    EXPECT_EQ(state_on_cheque(groceries), HVDTransaction::Locked);
    EXPECT_EQ(state_on_cheque(salary), HVDTransaction::New);
    // With the statement gone the list commands are the page's again, once the
    // window has redrawn.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->actionEdit->isEnabled(); }, hvtest::kEventWaitMs));

    choose("menuFile", "actionQuit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(vezaz->is_loaded());
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    dbwintest::forget_exit_request();

    // On disk: the whole file, the user's own, with no session left to replay.
    struct stat file;
    ASSERT_EQ(stat(path.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    HVVezaz disk(HVVezaz_AppType);
    EXPECT_FALSE(disk.session()->has_session_file(path));
    ASSERT_EQ(disk.open(path, false, std::string(), true, false, false), 0);
    HVFinanceMgr& written = *disk.finance_mgr();
    ASSERT_EQ(written.account_count(), 1);
    EXPECT_EQ(written.account_at(0)->name(), "Cheque");
    ASSERT_EQ(written.budget_count(), 1);
    EXPECT_EQ(written.budget_at(0)->name(), "Food");
    ASSERT_NE(written.find_transaction(groceries), nullptr);
    EXPECT_EQ(written.find_transaction(groceries)->state_for(cheque), HVDTransaction::Locked);
    EXPECT_DOUBLE_EQ(written.find_transaction(groceries)->amount(), 12.5);
    EXPECT_EQ(written.find_transaction(salary)->state_for(cheque), HVDTransaction::New);
    EXPECT_DOUBLE_EQ(written.balance(cheque, -1, 0, 0, HVDateSlot()), 87.5);
    disk.unload();

    // The second start: the balance, and the locked expense that nothing clears again.
    reopen(1280);
    EXPECT_EQ(list_rows(), (Texts{"Accounts|", "  Cheque|$87.50", "Budgets|", "  Food|$87.50"}));
    select(cheque);
    HVDTransListQt* list = window->accountPage->list();
    EXPECT_NE(window->accountPage->findChild<QTextBrowser*>()->toPlainText().indexOf("$87.50"), -1);
    // The balanced expense is carried over until the history shows it.
    EXPECT_EQ(details(list), (Texts{"Salary"}));
    EXPECT_EQ(carried_balance(list), "$-12.50");
    click(window->accountPage, "Show the search toolbar.");
    HVComboBoxQt* history = nullptr;
    for (HVComboBoxQt* combo : window->accountPage->findChildren<HVComboBoxQt*>())
        if (combo->toolTip() == "Choose how many locked transactions to show") history = combo;
    ASSERT_NE(history, nullptr);
    ASSERT_NE(history->findText("History: All"), -1);
    history->setCurrentIndex(history->findText("History: All"));
    EXPECT_EQ(details(list), (Texts{"Groceries", "Salary"}));
    EXPECT_EQ(carried_balance(list), "");
    HVTreeWidgetQt* tree = list->transaction_list();
    EXPECT_EQ(tree->find_item(HVId(groceries, -1, -1))->icon(1).cacheKey(),
              HVDTransEditQt::state_icon(HVDTransaction::Locked, false).cacheKey());
    fintrans::click_row(tree, groceries);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->actionClear->isEnabled());
    EXPECT_FALSE(window->actionUnClear->isEnabled());
    EXPECT_FALSE(window->actionDelete->isEnabled());
    fintrans::click_row(tree, salary);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->actionClear->isEnabled(); }, hvtest::kEventWaitMs));
}

}  // namespace
