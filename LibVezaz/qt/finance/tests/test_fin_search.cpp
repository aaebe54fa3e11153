// The transaction search over a main window with a widget manager: what the
// controls find, the account choices, the commands on the ticked results and
// the controls' panel.
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QImage>

#include <string>
#include <vector>

using namespace fintrans;

namespace {

// The tests book transactions in the fixture's world, open the search dialog through the widget
// manager, drive it with simulated keys and clicks, and compare the details texts it then lists.
// The fixture's static helpers look the dialog's controls up by object name or by the first line
// of a tooltip, so those names and tips have to stay in step with the dialog. For the commands the
// order matters: open, enter multiple selection, tick rows, then press a button of the bar.
typedef std::vector<std::string> Texts;

// The four commands' tips, and those they take in multiple selection.
const char* const kCommandTips[] = {"Edit this transaction.", "Delete this transaction.", "Clear the transaction.",
                                    "Un-Clear the transaction."};
// Only the first two differ from the tips above ("the" for "this"), so a lookup by tip must use
// the wording of the mode the dialog is in.
const char* const kMultiTips[] = {"Edit the transaction.", "Delete the transaction.", "Clear the transaction.",
                                  "Un-Clear the transaction."};

// The base class supplies the world, the main window and the manager; this one adds an account and
// a budget that exist before a test body runs.
class FinSearch : public ManagedTransTest {
protected:
    FinSearch() : bank(add_account("Bank")), food(add_budget("Food")) {}

    // The id is the account or budget to preselect, with -1 for any. Only the manager's entry 0 is
    // looked at, so the dialog must be the first managed widget. If it is not there, the failure
    // is recorded and null is returned.
    HVDFinSearchQt* open(const std::string& text, int id) {
        EXPECT_EQ(HVDFinSearchQt::open(&world.vezaz(), text, id, &window), HVErrC_ok);
        auto* dialog = manager->widget_count() > 0 ? dynamic_cast<HVDFinSearchQt*>(manager->entry(0)) : nullptr;
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) wait_opened(dialog);
        return dialog;
    }
    static HVLineEditQt* search_edit(QWidget* dialog) {
        for (HVLineEditQt* each : dialog->findChildren<HVLineEditQt*>())
            if (each->toolTip().split('\n').first() == "Search for transactions") return each;
        ADD_FAILURE() << "no search edit";
        return nullptr;
    }
    static QCheckBox* check(QWidget* dialog, const char* name) { return dialog->findChild<QCheckBox*>(name); }
    static HVDTransListQt* results(QWidget* dialog) { return dialog->findChild<HVDTransListQt*>("transactionList"); }
    // The details of the listed transactions.
    static Texts found(QWidget* dialog) {
        // Column 3 holds the details. The texts keep the order of the rows, so a comparison checks
        // the sorting as well as the matches.
        Texts texts;
        HVTreeWidgetQt* tree = results(dialog)->transaction_list();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) texts.push_back(tree->topLevelItem(i)->text(3).toStdString());
        return texts;
    }
    // Types the text and presses Return, as a user searches.
    static void search(QWidget* dialog, const std::string& text) {
        HVLineEditQt* edit = search_edit(dialog);
        type_into(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void set_check(QWidget* dialog, const char* name, bool on) {
        QCheckBox* box = check(dialog, name);
        // A click toggles, so it is sent only when the state differs. It lands 5 pixels from the
        // left, at mid height, to hit the box itself even where the widget is wider than its
        // label.
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(box->isChecked(), on) << name;
    }
    // Multiple selection, with the bar laid out anew.
    static void enter_multi(QWidget* dialog) {
        results(dialog)->enter_multi();
        QCoreApplication::processEvents();
    }
    static void tick(QWidget* dialog, const HVDTransaction* t) {
        // Column 0 carries the tick, so the list must already be in multiple selection.
        click_row(results(dialog)->transaction_list(), t->id(), Qt::NoModifier, 0);
    }
    // A button of the dialog's own bar (the list's panes have buttons of their own).
    static QPushButton* bar_button(QWidget* dialog, const char* tip) {
        return button(dialog->findChild<HVButtonBoxQt*>("buttonBox"), tip);
    }
    static bool same_icon(const QIcon& icon, const char* file) {
        // QIcon has no equality operator, so the rendered 32-pixel images are compared.
        return icon.pixmap(32).toImage() == QIcon(file).pixmap(32).toImage();
    }

    int bank, food;
};

TEST_F(FinSearch, TheChecksDecideHowTheTextMatches) {
    add_transaction('E', bank, food, 4, "Coffee Shop");
    HVDFinSearchQt* dialog = open("", -1);
    struct Case {
        const char* text;
        bool matchCase, wholeLine, found;
    };
    // With whole line on, "Coffee" fails against "Coffee Shop" even when case is ignored; with it
    // off, "SHOP" matches as a part.
    const Case cases[] = {
        {"coffee shop", false, true, true}, {"coffee shop", true, true, false}, {"Coffee", true, false, true},
        {"coffee", true, false, false},     {"SHOP", false, false, true},       {"Coffee", false, true, false},
    };
    for (const Case& c : cases) {
        set_check(dialog, "caseCheckBox", c.matchCase);
        set_check(dialog, "lineCheckBox", c.wholeLine);
        search(dialog, c.text);
        EXPECT_EQ(found(dialog), c.found ? Texts{"Coffee Shop"} : Texts{}) << c.text << c.matchCase << c.wholeLine;
    }
}

TEST_F(FinSearch, ANumberAlsoFindsItsAmount) {
    add_transaction('E', bank, food, 12.5, "Lunch", at(3, 1, 12));
    add_transaction('E', bank, food, 3, "Bus 12.5", at(3, 2, 12));
    add_transaction('E', bank, food, 0, "Free", at(3, 3, 12));
    add_transaction('E', bank, food, 7, "Dinner", at(3, 4, 12));
    HVDFinSearchQt* dialog = open("", -1);
    EXPECT_EQ(found(dialog), Texts{});
    search(dialog, "12.5");
    // "Lunch" matches by its amount of 12.5, "Bus 12.5" by its text although its amount is 3.
    EXPECT_EQ(found(dialog), (Texts{"Bus 12.5", "Lunch"}));
    search(dialog, "0");
    // "Free" has the amount 0 and is still not found: a zero is not matched against amounts, and
    // no details contain the digit.
    EXPECT_EQ(found(dialog), Texts{});
    search(dialog, "");
    EXPECT_EQ(found(dialog), Texts{});
}

TEST_F(FinSearch, LockedOnesAreFoundUntilShowLockedIsTurnedOff) {
    add_transaction('E', bank, food, 4, "Rent")->set_state(bank, HVDTransaction::Locked, true);
    // Opening with a text searches at once, without Return.
    HVDFinSearchQt* dialog = open("Rent", bank);
    EXPECT_TRUE(check(dialog, "lockCheckbox")->isChecked());
    EXPECT_EQ(found(dialog), Texts{"Rent"});
    // Switching the check refreshes the results by itself; no new search is typed.
    set_check(dialog, "lockCheckbox", false);
    EXPECT_EQ(found(dialog), Texts{});
}

TEST_F(FinSearch, TheChoicesListAccountsThenBudgetsByName) {
    const int cash = add_account("Cash", true);
    const int aaa = add_account("Aaa");
    const int fun = add_budget("Fun", true);
    add_transaction('E', bank, food, 4, "Rent");
    add_transaction('E', cash, fun, 4, "Rent");
    HVDFinSearchQt* dialog = open("Rent", food);
    HVComboBoxQt* accounts = dialog->findChild<HVComboBoxQt*>("accountCombo");
    // The entries are added out of order, so this proves the sorting: accounts by name, then
    // budgets by name, after the entry for any. Those added with true show a trailing X.
    EXPECT_EQ(items_of(accounts), (Items{{"<Any Account/Budget>", -1}, {"Aaa", aaa}, {"Bank", bank}, {"Cash X", cash},
                                         {"Food", food}, {"Fun X", fun}}));
    EXPECT_EQ(accounts->current_id().m_id, food);
    EXPECT_EQ(found(dialog), Texts{"Rent"});
    // Choosing the first entry searches again at once. The second "Rent" touches only cash and
    // fun, so it was missing while food was chosen.
    accounts->setCurrentIndex(0);
    EXPECT_EQ(found(dialog), (Texts{"Rent", "Rent"}));
}

TEST_F(FinSearch, OutsideMultipleSelectionTheCommandsAreHidden) {
    HVDTransaction* rent = add_transaction('E', bank, food, 4, "Rent");
    HVDFinSearchQt* dialog = open("Rent", bank);
    for (const char* tip : kCommandTips) {
        EXPECT_TRUE(bar_button(dialog, tip)->isHidden()) << tip;
        EXPECT_FALSE(bar_button(dialog, tip)->isEnabled()) << tip;
    }
    EXPECT_FALSE(search_edit(dialog)->isHidden());
    // Called directly, past the hidden button, the command reports success but leaves the state at
    // New.
    EXPECT_EQ(dialog->transaction_action(2), HVErrC_ok);
    EXPECT_EQ(rent->state_for(bank), HVDTransaction::New);
    enter_multi(dialog);
    for (const char* tip : kMultiTips) EXPECT_FALSE(bar_button(dialog, tip)->isHidden()) << tip;
    EXPECT_TRUE(search_edit(dialog)->isHidden());
    EXPECT_TRUE(bar_button(dialog, "Search for transactions.")->isHidden());
    EXPECT_TRUE(bar_button(dialog, "Show the search controls.")->isHidden());
    // With nothing ticked Edit stays enabled while Clear does not; the next test uses Edit in this
    // state to leave the mode.
    EXPECT_TRUE(bar_button(dialog, "Edit the transaction.")->isEnabled());
    EXPECT_FALSE(bar_button(dialog, "Clear the transaction.")->isEnabled());
}

TEST_F(FinSearch, EditWithNothingTickedEndsMultipleSelection) {
    add_transaction('E', bank, food, 4, "Rent");
    HVDFinSearchQt* dialog = open("Rent", bank);
    enter_multi(dialog);
    answered([&] { QTest::mouseClick(bar_button(dialog, "Edit the transaction."), Qt::LeftButton); }, {});
    EXPECT_FALSE(results(dialog)->is_multi());
    EXPECT_EQ(found(dialog), Texts{"Rent"});
}

TEST_F(FinSearch, CommandsKeepThePreviousResults) {
    keep_in_file();
    HVDTransaction* rent = add_transaction('E', bank, food, 4, "Rent");
    HVDFinSearchQt* dialog = open("Rent", bank);
    // Added after the search, this one would match "Rent" too. Its absence at the end shows that
    // the command kept the old results and did not search again.
    add_transaction('E', bank, food, 5, "Rent again");
    enter_multi(dialog);
    tick(dialog, rent);
    EXPECT_TRUE(bar_button(dialog, "Clear the transaction.")->isEnabled());
    QTest::mouseClick(bar_button(dialog, "Clear the transaction."), Qt::LeftButton);
    EXPECT_EQ(rent->state_for(bank), HVDTransaction::Cleared);
    EXPECT_EQ(world.vezaz().undo_label(), "Clear Transaction");
    EXPECT_FALSE(results(dialog)->is_multi());
    EXPECT_EQ(found(dialog), Texts{"Rent"});
}

TEST_F(FinSearch, AnyAccountClearChangesNoState) {
    HVDTransaction* rent = add_transaction('E', bank, food, 4, "Rent");
    HVDFinSearchQt* dialog = open("Rent", -1);
    enter_multi(dialog);
    tick(dialog, rent);
    // State is held per account or budget, and with -1 none is chosen to clear it for. Both sides
    // stay New, yet multiple selection still ends.
    EXPECT_EQ(dialog->transaction_action(2), HVErrC_ok);
    EXPECT_EQ(rent->state_for(bank), HVDTransaction::New);
    EXPECT_EQ(rent->state_for(food), HVDTransaction::New);
    EXPECT_FALSE(results(dialog)->is_multi());
}

TEST_F(FinSearch, EditOpensTheBulkChangeForTwoTicked) {
    HVDTransaction* first = add_transaction('E', bank, food, 4, "Rent", at(3, 1, 9));
    HVDTransaction* second = add_transaction('E', bank, food, 4, "Rent", at(3, 2, 9));
    HVDFinSearchQt* dialog = open("Rent", bank);
    enter_multi(dialog);
    tick(dialog, first);
    tick(dialog, second);
    std::string opened;
    // The answer is handed over together with the click, because the modal dialog opens during it.
    // The class name is taken before Cancel closes the dialog.
    answered([&] { QTest::mouseClick(bar_button(dialog, "Edit the transaction."), Qt::LeftButton); },
             {[&opened](QWidget* modal) {
                 opened = modal->metaObject()->className();
                 calrecord::press(modal, "Cancel");
             }});
    EXPECT_EQ(opened, "HVDFinBulkEditQt");
    EXPECT_FALSE(results(dialog)->is_multi());
}

TEST_F(FinSearch, TheExpandButtonTogglesTheControls) {
    HVDFinSearchQt* dialog = open("", -1);
    QPushButton* expand = bar_button(dialog, "Show the search controls.");
    QFrame* controls = dialog->findChild<QFrame*>("searchFrame");
    // The icon shows what a press will do: Collapse while the controls are visible, Grow while
    // they are hidden. The tip stays the same, so the button can be found by it in either state.
    EXPECT_TRUE(same_icon(expand->icon(), ":/LibGui/images/32/Collapse.png"));
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_TRUE(controls->isHidden());
    EXPECT_TRUE(same_icon(expand->icon(), ":/LibGui/images/32/Grow.png"));
    QTest::mouseClick(expand, Qt::LeftButton);
    EXPECT_FALSE(controls->isHidden());
    EXPECT_TRUE(same_icon(expand->icon(), ":/LibGui/images/32/Collapse.png"));
    EXPECT_EQ(expand->toolTip().split('\n').first(), "Show the search controls.");
}

TEST_F(FinSearch, OpensWithTheTextFocusedAndItsHelpPage) {
    HVDFinSearchQt* dialog = open("Coffee", bank);
    EXPECT_EQ(search_edit(dialog)->get_text(), "Coffee");
    // hasFocus also counts a focus proxy, so either way of holding the focus passes.
    EXPECT_TRUE(search_edit(dialog)->hasFocus() || QApplication::focusWidget() == search_edit(dialog));
    EXPECT_EQ(dialog->findChild<HVButtonBoxQt*>("buttonBox")->manual(), "fin_search.html");
    std::ostringstream out;
    dialog->dump(out, 0);
    // Only two fragments are looked for, which leaves the rest of the dump free to change.
    EXPECT_NE(out.str().find("SearchQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

}  // namespace
