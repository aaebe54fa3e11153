// The calorie main window as a screen reader meets it: every control, the
// buttons inside the day table too, says what it does or holds, for which
// meal or food, in words of its own.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include <QPushButton>

#include <set>
#include <string>
#include <vector>

namespace {

class CalMainNames : public calmain::CalMainTest {
protected:
    // The day's table shown, the first record of its first meal a plan.
    void show_day_with_a_plan() {
        open_file();
        window->show();
        set_day({2026, 3, 15, 12});
        HVDBObject* made = nullptr;
        ASSERT_EQ(manager().add_record(day(), manager().meal_at(0)->id(), world.id_of("Banana"), true, nullptr, made),
                  0);
        plan = dynamic_cast<HVDRecord*>(made);
        ASSERT_NE(plan, nullptr);
        window->tabWidget->setCurrentWidget(window->dayTab);
        ASSERT_EQ(vezaz->update(0), 0);
        ASSERT_EQ(window->update_display(), 0);
    }
    QPushButton* button_named(const QString& name) {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (hvguitest::accessible_name(button) == name) return button;
        return nullptr;
    }
    HVDRecord* plan = nullptr;
};

TEST_F(CalMainNames, EachButtonOfTheDayTableHasANameOfItsOwn) {
    show_day_with_a_plan();
    std::vector<std::string> faults;
    std::set<QString> names;
    const QList<QPushButton*> buttons = window->dayTable->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QPushButton* button : buttons) {
        const QString name = hvguitest::accessible_name(button);
        if (name.isEmpty()) faults.push_back(button->toolTip().toStdString() + ": unnamed");
        else if (!names.insert(name).second) faults.push_back(name.toStdString() + ": named twice");
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(names.count("Add a record to Breakfast"), 1u);
}

// The plan's toggle says whose plan it is, and that it is ticked until the
// food is eaten.
TEST_F(CalMainNames, APlanToggleIsNamedForItsFoodAndMealAndTellsItsState) {
    show_day_with_a_plan();
    const HVDInput* food = manager().find_input(plan->input_id());
    ASSERT_NE(food, nullptr);
    const QString name =
        QString::fromStdString(food->name() + " planned for " + manager().meal_at(0)->name());
    QPushButton* toggle = button_named(name);
    ASSERT_NE(toggle, nullptr) << name.toStdString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(toggle);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_TRUE(face->state().checked);
    EXPECT_EQ(hvguitest::control_fault(toggle), "");
}

// Every field and button of the window, the day's and the filter's fields too,
// on the tabs that show them.
TEST_F(CalMainNames, EveryControlOfTheWindowHasAName) {
    show_day_with_a_plan();
    for (QWidget* tab : {window->dayTab, window->foodTab}) {
        window->tabWidget->setCurrentWidget(tab);
        ASSERT_EQ(window->update_display(), 0);
        EXPECT_EQ(hvguitest::control_faults(window.get()), std::vector<std::string>{})
            << tab->objectName().toStdString();
    }
    const struct {
        const char* field;
        const char* name;
    } cases[] = {{"dayField", "Day shown"}, {"filterField", "Filter the rows"}};
    for (const auto& c : cases)
        EXPECT_EQ(hvguitest::accessible_name(window->findChild<QLineEdit*>(c.field)).toStdString(), c.name);
}

}  // namespace
