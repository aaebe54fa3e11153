// The calorie home page's list as a screen reader meets it: every button and
// field of a row says what it does or holds, for which meal, food or target.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/cal/tests/calhometestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"


#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace calhome;

namespace {

// Every kind of row: meals, a record, a plan, a target's hint and its suggestion.
class HomeNames : public HomePageTest {
protected:
    HVDCalTarget* protein() { return target(calworld::CalWorld::kProtein); }
    // A total and projection of 0 against a minimum of 100 force a hint for the target, and a
    // suggestion count of 1 gives it one child row. The figures are set after the update, which
    // would replace them, and then just the rows are filled.
    void SetUp() override {
        record_today(meal_named("Breakfast"), "Apple");
        record_today(meal_named("Dinner"), "Rice")->set_planned(true);
        ASSERT_EQ(world.vezaz().update(0), 0);
        manager().set_suggest_count(1);
        protein()->m_periodTotal = 0;
        protein()->m_periodMinimum = 100;
        protein()->m_periodExpected = 0;
        protein()->m_periodMaximum = -1;
        ASSERT_EQ(page.fill_rows(), 0);
        ASSERT_NE(hint(), nullptr);
        ASSERT_EQ(hint()->childCount(), 1);
    }
    QTreeWidgetItem* hint() { return rows()->find_item(protein()->make_id(-1)); }
    // Which food is suggested is not fixed by the test, so its name is read from the suggestion's
    // row. The fallback text turns a missing food into a readable mismatch.
    std::string suggested() {
        const HVDInput* food = manager().find_input(rows()->item_id(hint()->child(0)).m_id);
        return food != nullptr ? food->name() : std::string("(none)");
    }
    // A missing row or control gives a text that matches no expected name, so the test reports it
    // instead of crashing.
    QString name_at(QTreeWidgetItem* row, int column) {
        QWidget* control = row != nullptr ? rows()->itemWidget(row, column) : nullptr;
        return control != nullptr ? hvguitest::accessible_name(control) : QString("(no control)");
    }
};

// Names carry the subject because a row's buttons look alike from meal to meal. Record rows start
// with two spaces, which the lookups must include.
TEST_F(HomeNames, EachControlOfARowIsNamedForItsSubject) {
    const std::string target = protein()->name();
    const struct {
        std::function<QTreeWidgetItem*()> row;
        int column;
        std::string name;
    } cases[] = {
        {[&] { return row_starting("Lunch"); }, 0, "Record a food for Lunch"},
        {[&] { return row_starting("Lunch"); }, 1, "Mark Lunch as complete"},
        {[&] { return row_starting("Workout"); }, 0, "Record an exercise session for Workout"},
        {[&] { return row_starting("Workout"); }, 1, "Mark Workout as complete"},
        {[&] { return row_starting("  Apple"); }, 1, "Serves of Apple at Breakfast"},
        {[&] { return row_starting("  Rice"); }, 1, "Serves of Rice at Dinner"},
        {[&] { return row_starting("  Rice"); }, 2, "Make the plan of Rice at Dinner a record"},
        {[&] { return hint(); }, 0, "Dismiss the " + target + " target for today"},
        {[&] { return hint(); }, 1, "Go to suggestions for " + target},
        {[&] { return hint()->child(0); }, 1, "Plan or record " + suggested() + " for " + target},
    };
    for (const auto& c : cases) EXPECT_EQ(name_at(c.row(), c.column).toStdString(), c.name);
}

// Faults are gathered over the whole list and compared once, so a single failure shows them all.
TEST_F(HomeNames, NoTwoControlsOfTheListShareAName) {
    std::vector<std::string> faults;
    std::set<QString> names;
    for (QTreeWidgetItem* row : rows()->all_items()) {
        for (int column = 0; column < rows()->columnCount(); ++column) {
            QWidget* control = rows()->itemWidget(row, column);
            if (control == nullptr) continue;
        const std::string fault = hvguitest::control_fault(control);
        const QString name = hvguitest::accessible_name(control);
            // A control with a faulty name is reported by its tooltip. A sound name goes into the
            // set, and insert() returning false in its second value means another control already
            // has it.
            if (!fault.empty()) faults.push_back(control->toolTip().toStdString() + ": " + fault);
            else if (!names.insert(name).second) faults.push_back(name.toStdString() + ": named twice");
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Ten is the number of controls checked by name above; the floor keeps an empty list from
    // passing as free of duplicates.
    EXPECT_GE(names.size(), 10u);
}

}  // namespace
