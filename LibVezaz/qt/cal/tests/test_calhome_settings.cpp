// The home page's settings form: loading from the vezaz, ticks, the main graph
// target, the fields, and writing only on apply.
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdcalsettingsqt.h"
#include "LibVezaz/qt/cal/tests/calhometestsupport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>

#include <sstream>

using namespace calhome;

namespace {

// Loads the home page's settings form from a test vezaz, works it with mouse clicks and key
// presses, and compares the manager's values before and after apply_settings. The fixture holds
// the targets in the manager's order, and the form's rows are expected in that order too, so one
// index serves for a target and its row. A test calls update_display before it clicks, since that
// call fills the lists. The last test carries an applied setting on to the home page and looks for
// its effect there.
class HomeSettings : public HomePageTest {
protected:
    // Both flags are cleared on each target, so the ticks a test finds after loading come only
    // from what it set itself.
    HomeSettings() : targets(manager().targets_in_order()), form(&world.vezaz(), nullptr) {
        for (int i = 0; i < targets.size(); ++i) {
            targets.at(i)->set_show_home(false);
            targets.at(i)->set_show_graph(false);
        }
        // Shown at once, because the clicks need rows that are laid out and the typing needs
        // fields that can take the focus.
        form.show();
    }
    HVTreeWidgetQt* list(const char* name) { return form.findChild<HVTreeWidgetQt*>(name); }
    HVLineEditQt* edit(const char* name) { return form.findChild<HVLineEditQt*>(name); }
    // The index must be that of an existing row: topLevelItem gives null outside the range, and
    // row_text reads the item without a check.
    QTreeWidgetItem* row(const char* listName, int index) { return list(listName)->topLevelItem(index); }
    std::string row_text(int index) { return row("graphList", index)->text(0).toStdString(); }
    // A click in the tick column, as a user ticks or unticks a row.
    void tick(const char* listName, int index) {
        // The click lands five pixels inside column 0, at the middle height of the row.
        // sectionPosition takes no account of sideways scrolling, so the point is right only while
        // the list is not scrolled.
        HVTreeWidgetQt* l = list(listName);
        const QRect cell = l->visualItemRect(row(listName, index));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(l->header()->sectionPosition(0) + 5, cell.center().y()));
    }
    void set_field(const char* name, const char* text) {
        HVLineEditQt* field = edit(name);
        field->setFocus();
        field->selectAll();
        // Delete empties the field even when the new text is empty; keyClicks with no characters
        // would send nothing and leave the old value standing.
        QTest::keyClick(field, Qt::Key_Delete);
        if (*text) QTest::keyClicks(field, text);
    }

    HVPtrArray<HVDCalTarget> targets;
    HVDCalSettingsQt form;
};

TEST_F(HomeSettings, TheFormIsBuiltWithItsWidgetsAndTexts) {
    EXPECT_EQ(form.objectName(), "HVDCalSettingsQt");
    EXPECT_EQ(form.windowTitle(), "Form");
    EXPECT_EQ(list("targetList")->headerItem()->text(0), "Show target on home page.");
    EXPECT_EQ(list("graphList")->headerItem()->text(0), "Show target on home graph.");
    EXPECT_EQ(form.findChild<QLabel*>("daysLabel")->text(), "Number of days for home graph");
    EXPECT_EQ(form.findChild<QLabel*>("suggestLabel")->text(), "Number of suggestions to show");
    EXPECT_EQ(form.findChild<QCheckBox*>("goalCheck")->text(), "Show food/exercise goals in list");
    EXPECT_EQ(edit("daysField")->maxLength(), 5);
    EXPECT_EQ(edit("daysField")->maximumWidth(), 50);
    EXPECT_EQ(edit("suggestField")->maximumWidth(), 50);
    EXPECT_EQ(list("targetList")->mode(), 2);
    std::ostringstream out;
    form.dump(out, 0);
    // rfind from position 0 can match only at the very start, so this checks that the dump begins
    // with the name.
    EXPECT_EQ(out.str().rfind("HomeSettingsQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(HomeSettings, LoadingTicksTheFlaggedTargetsAndStarsTheMainOne) {
    // Each list gets a different row flagged, so a form that mixed up the home and graph flags
    // would fail.
    targets.at(0)->set_show_home(true);
    targets.at(1)->set_show_graph(true);
    manager().set_main_home(targets.at(1)->id());
    manager().set_suggest_count(4);
    ASSERT_EQ(form.update_display(), 0);
    ASSERT_EQ(list("targetList")->topLevelItemCount(), targets.size());
    EXPECT_EQ(list("targetList")->m_tickedIds.ids(), std::vector<int>{targets.at(0)->id()});
    EXPECT_EQ(list("graphList")->m_tickedIds.ids(), std::vector<int>{targets.at(1)->id()});
    EXPECT_EQ(row("targetList", 1)->text(0).toStdString(), targets.at(1)->name());
    EXPECT_EQ(row_text(1), "*" + targets.at(1)->name());
    EXPECT_EQ(row_text(0), targets.at(0)->name());
    // The days and the goals are not set by this test, so 7 and the checked box are the values the
    // test vezaz starts with.
    EXPECT_EQ(edit("daysField")->text(), "7");
    EXPECT_EQ(edit("suggestField")->text(), "4");
    EXPECT_TRUE(form.findChild<QCheckBox*>("goalCheck")->isChecked());
}

TEST_F(HomeSettings, GraphTicksMoveTheStarInsideTheFormAndOnlyApplyWritesThem) {
    ASSERT_EQ(form.update_display(), 0);
    // The star follows the latest tick: row 0 gets it first, then row 2 takes it and row 0 shows
    // its plain name again, though it stays ticked.
    tick("graphList", 0);
    EXPECT_EQ(row_text(0), "*" + targets.at(0)->name());
    tick("graphList", 2);
    EXPECT_EQ(row_text(0), targets.at(0)->name());
    EXPECT_EQ(row_text(2), "*" + targets.at(2)->name());
    EXPECT_EQ(form.main_target(), targets.at(2)->id());
    // Nothing reaches the vezaz before Ok: a Cancel leaves it as it was.
    EXPECT_EQ(manager().main_home(), -1);
    EXPECT_FALSE(targets.at(0)->show_graph());
    // Unticking the main target makes the last one still ticked the main one.
    tick("graphList", 2);
    EXPECT_EQ(row_text(0), "*" + targets.at(0)->name());
    EXPECT_EQ(list("graphList")->m_tickedIds.ids(), std::vector<int>{targets.at(0)->id()});
    // Only row 0 is still ticked, so target 2 must end without its graph flag although it was the
    // main one for a while.
    ASSERT_EQ(form.apply_settings(), 0);
    EXPECT_EQ(manager().main_home(), targets.at(0)->id());
    EXPECT_TRUE(targets.at(0)->show_graph());
    EXPECT_FALSE(targets.at(2)->show_graph());
    // With no ticked row left there is no target to fall back on, so the main one becomes -1, and
    // applying must overwrite the id stored before.
    tick("graphList", 0);
    EXPECT_EQ(form.main_target(), -1);
    ASSERT_EQ(form.apply_settings(), 0);
    EXPECT_EQ(manager().main_home(), -1);
}

TEST_F(HomeSettings, ApplyWritesTheTicksAndTheFieldsWithNonNumbersAsZero) {
    ASSERT_EQ(form.update_display(), 0);
    tick("targetList", 1);
    set_field("daysField", "");
    // The text has a digit in it but is not a number as a whole, so it counts as 0 and not as 2.
    set_field("suggestField", "x2");
    form.findChild<QCheckBox*>("goalCheck")->click();
    ASSERT_EQ(form.apply_settings(), 0);
    EXPECT_TRUE(targets.at(1)->show_home());
    EXPECT_FALSE(targets.at(0)->show_home());
    EXPECT_EQ(manager().home_days(), 0);
    EXPECT_EQ(manager().suggest_count(), 0);
    EXPECT_FALSE(manager().target_goals());
    // The form is not loaded again, so the second apply must read the fields afresh.
    set_field("daysField", "30");
    set_field("suggestField", "3");
    ASSERT_EQ(form.apply_settings(), 0);
    EXPECT_EQ(manager().home_days(), 30);
    EXPECT_EQ(manager().suggest_count(), 3);
}

TEST_F(HomeSettings, UncheckingTheGoalsRemovesTheHomePagesHints) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    HVDCalTarget* protein = target(calworld::CalWorld::kProtein);
    // Sets the same shortfall on every call, 0 reached of a minimum of 50, then refills the page
    // and looks for the target's hint by its id. As the numbers are equal both times, only the
    // goals setting can change the answer.
    auto hinted = [&] {
        protein->m_periodTotal = 0;
        protein->m_periodMinimum = 50;
        protein->m_periodExpected = 0;
        EXPECT_EQ(page.fill_rows(), 0);
        return rows()->find_item(protein->make_id(-1)) != nullptr;
    };
    EXPECT_TRUE(hinted());
    ASSERT_EQ(form.update_display(), 0);
    form.findChild<QCheckBox*>("goalCheck")->click();
    ASSERT_EQ(form.apply_settings(), 0);
    EXPECT_FALSE(hinted());
}

}  // namespace
