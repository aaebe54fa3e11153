// The finance settings page inside the real settings dialog: what it shows,
// what Ok stores (one undo step, read back after a save) and what Cancel and
// unchanged values leave alone.
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibVezaz/qt/finance/hvfinsettingsqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "tests/support/hometestsupport.h"

#include <QCheckBox>
#include <QGroupBox>

#include <memory>
#include <sstream>

using namespace fintrans;

namespace {

// Each test puts a finance settings page into a real settings dialog, works its widgets and
// compares what the holder's finance manager reports before and after Ok or Cancel. The fixture
// owns the dialog and keeps a plain pointer to the page, both set by open(), so open() has to run
// before box(), breakdown() or change_all(). values() flattens the four settings into strings,
// which lets one comparison cover them. Tests that expect nothing to be stored also check that the
// modify location stays empty.
const std::vector<std::string> kBreakdowns{"All time",         "Yearly to today", "Yearly by year", "Monthly to today",
                                           "Monthly by month", "Weekly",          "Daily"};

class FinSettings : public TransTest {
protected:
    // The page of the vezaz in a settings dialog, shown as the dialog's update shows it.
    void open(HVVezaz& vezaz) {
        dialog = std::make_unique<HVSettingsQt>(nullptr);
        dialog->set_restore_geometry(false);
        page = new HVFinSettingsQt(&vezaz, dialog.get());
        // A failed ASSERT in a helper returns from the helper only, so a test carries on after
        // open() even when the page could not be added; the failure is still reported.
        ASSERT_EQ(dialog->add_form(page, "Finance"), HVErrC_ok);
        ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    }
    QCheckBox* box(const char* name) { return page->findChild<QCheckBox*>(name); }
    HVComboBoxQt* breakdown() { return page->findChild<HVComboBoxQt*>("breakdownCombo"); }
    // Every box ticked, and "Weekly".
    void change_all() {
        // A click toggles, so the boxes end up ticked only if they were unticked before. Call this
        // on a page that still shows its unticked state.
        for (const char* name : {"narrowCheckbox", "accountTreeCheckbox", "budgetTreeCheckbox"})
            QTest::mouseClick(box(name), Qt::LeftButton);
        // Index 5 counts from zero in the order of kBreakdowns: "All time" is 0, "Monthly by
        // month" is 4 and "Weekly" is 5. An entry inserted before it would shift the choice.
        breakdown()->setCurrentIndex(5);
    }
    // The flags go through std::to_string, so true reads "1" and false "0"; after change_all() and
    // Ok the result is {"1", "1", "1", "Weekly"}.
    static std::vector<std::string> values(HVVezaz& vezaz) {
        const HVFinanceMgr& f = *vezaz.finance_mgr();
        return {std::to_string(f.narrow_view()), std::to_string(f.account_tree()), std::to_string(f.budget_tree()),
                f.budget_breakdown()};
    }

    std::unique_ptr<HVSettingsQt> dialog;
    // Null until open() sets it. The fixture does not delete the page itself.
    HVFinSettingsQt* page = nullptr;
};

TEST_F(FinSettings, TheFormHoldsItsBoxesAndTheSevenBreakdowns) {
    open(world.vezaz());
    EXPECT_EQ(page->objectName(), "HVFinSettingsQt");
    EXPECT_EQ(page->windowTitle(), "Form");
    EXPECT_EQ(page->findChild<QFrame*>("mainFrame")->styleSheet(), "QFrame\n{\nbackground: white;\n}");
    struct Box {
        const char* name;
        const char* text;
        const char* tip;
    } const boxes[] = {
        {"narrowCheckbox", "Use narrow window in statement mode",
         "<html><head/><body><p>When statement view is opened, make the Harvolt Finance window narrower, so that it "
         "can be placed on the screen next to a statement listing.</p></body></html>"},
        {"accountTreeCheckbox", "Show the accounts in tree form",
         "<html><head/><body><p>Show the accounts as a tree, grouped by similar names for the accounts.</p></body></html>"},
        {"budgetTreeCheckbox", "Show the budgets in tree form",
         "<html><head/><body><p>Show the budgets as a tree, grouped by similar names for the budgets.</p></body></html>"},
    };
    for (const Box& b : boxes) {
        ASSERT_NE(box(b.name), nullptr) << b.name;
        EXPECT_EQ(box(b.name)->text().toStdString(), b.text);
        EXPECT_EQ(box(b.name)->toolTip().toStdString(), b.tip);
        // isHidden() asks about the box's own state, so the check works although open() does not
        // call show() on the dialog.
        EXPECT_FALSE(box(b.name)->isHidden());
    }
    EXPECT_EQ(page->findChild<QGroupBox*>("breakdownGroup")->title(), "Breakdown for budget display");
    EXPECT_EQ(breakdown()->toolTip(),
              "<html><head/><body><p>Choose the period of time to show the spend on that budget.</p></body></html>");
    std::vector<std::string> texts;
    for (const auto& item : items_of(breakdown())) texts.push_back(item.first);
    EXPECT_EQ(texts, kBreakdowns);
    EXPECT_EQ(breakdown()->current_text(), "All time");
    std::ostringstream out;
    page->dump(out, 0);
    // rfind with start position 0 can match only at the beginning, so this demands that the dump
    // starts with the class name, not merely that it contains it.
    EXPECT_EQ(out.str().rfind("HVFinSettingsQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(FinSettings, AStoredBreakdownOfNoNameShowsAllTimeAndOkStoresIt) {
    finance().set_budget_breakdown("");
    open(world.vezaz());
    EXPECT_EQ(breakdown()->current_text(), "All time");
    // No widget is touched before Ok, so the entry that the combo fell back to is what gets
    // stored.
    dialog->ok_pressed();
    EXPECT_EQ(finance().budget_breakdown(), "All time");
}

TEST_F(FinSettings, ANewHolderTakesTheConfiguredDefaults) {
    // The settings are written before the holder is built and loaded, because the test expects a
    // new holder to pick its defaults up from them.
    m_settings.set("BudgetBreakdown", "Weekly");
    m_settings.set("NarrowStatement", "1");
    HVVezaz fresh(HVVezaz_AppType);
    ASSERT_EQ(fresh.load(std::string(), false, true, std::string(), false, false, false, false), HVErrC_ok);
    open(fresh);
    EXPECT_EQ(breakdown()->current_text(), "Weekly");
    EXPECT_TRUE(box("narrowCheckbox")->isChecked());
    // Nothing was configured for the two tree boxes, so they show that one configured flag does
    // not spill over to the others.
    EXPECT_FALSE(box("accountTreeCheckbox")->isChecked());
    EXPECT_FALSE(box("budgetTreeCheckbox")->isChecked());
}

TEST_F(FinSettings, ABoxTickedAndUntickedBeforeOkChangesNothing) {
    finance().set_budget_breakdown("Daily");
    open(world.vezaz());
    const std::vector<std::string> before = values(world.vezaz());
    const std::string label = world.vezaz().undo_label();
    // Emptying the modify location after the setup means that anything found in it later was put
    // there by the clicks or by Ok.
    world.vezaz().modify_location().clear();
    // The first click ticks the box and the second unticks it, so the page was edited but its
    // value equals the stored one when Ok compares them.
    QTest::mouseClick(box("narrowCheckbox"), Qt::LeftButton);
    QTest::mouseClick(box("narrowCheckbox"), Qt::LeftButton);
    dialog->ok_pressed();
    EXPECT_EQ(values(world.vezaz()), before);
    EXPECT_TRUE(world.vezaz().modify_location().empty());
    EXPECT_EQ(world.vezaz().undo_label(), label);
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the page keeps what the user ticked and chose, and Ok stores it.
TEST_F(FinSettings, ARedrawKeepsTheChangesForOk) {
    open(world.vezaz());
    change_all();
    // Nothing has been stored yet, so a redraw that reloaded the page from the finance manager
    // would untick the boxes and lose "Weekly".
    ASSERT_EQ(dialog->update_display_all(true), HVErrC_ok);
    for (const char* name : {"narrowCheckbox", "accountTreeCheckbox", "budgetTreeCheckbox"})
        EXPECT_TRUE(box(name)->isChecked()) << name;
    EXPECT_EQ(breakdown()->current_text(), "Weekly");
    dialog->ok_pressed();
    EXPECT_EQ(values(world.vezaz()), (std::vector<std::string>{"1", "1", "1", "Weekly"}));
}

TEST_F(FinSettings, CancelStoresNothing) {
    open(world.vezaz());
    const std::vector<std::string> before = values(world.vezaz());
    // The location is emptied before the edits, so the final check covers the edits as well as the
    // cancel.
    world.vezaz().modify_location().clear();
    change_all();
    dialog->cancel_pressed();
    EXPECT_EQ(values(world.vezaz()), before);
    EXPECT_TRUE(world.vezaz().modify_location().empty());
}

TEST_F(FinSettings, OkStoresTheFourValuesAsOneStepThatASaveKeeps) {
    const std::string file = hvtest::fresh_dir("FinSettings.Save") + "/finance.hvprayer";
    auto vezaz = std::make_unique<HVVezaz>(HVVezaz_AppType);
    ASSERT_EQ(vezaz->create(file, false), HVErrC_ok);
    open(*vezaz);
    change_all();
    dialog->ok_pressed();
    const std::vector<std::string> stored{"1", "1", "1", "Weekly"};
    EXPECT_EQ(values(*vezaz), stored);
    // The four changes were made separately on the page but carry one label, as Ok stores them
    // together.
    EXPECT_EQ(vezaz->undo_label(), "Finance Settings");
    ASSERT_EQ(vezaz->save(true, false, false), HVErrC_ok);
    // The page was built with a pointer to this holder, so the dialog goes first, before the
    // holder is replaced.
    dialog.reset();
    // The new holder is constructed before the assignment destroys the old one. It starts without
    // the stored values, so the last comparison can succeed only through what was read from the
    // file.
    vezaz = std::make_unique<HVVezaz>(HVVezaz_AppType);
    ASSERT_EQ(vezaz->open(file, false, std::string(), true, true, true), HVErrC_ok);
    EXPECT_EQ(values(*vezaz), stored);
}

}  // namespace
