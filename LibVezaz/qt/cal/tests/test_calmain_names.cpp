// The buttons inside the calorie main window's day table as a screen reader
// meets them: each says what it does, for which meal, in words of its own.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include <QPushButton>

#include <set>
#include <string>
#include <vector>

namespace {

class CalMainNames : public calmain::CalMainTest {};

TEST_F(CalMainNames, EachButtonOfTheDayTableHasANameOfItsOwn) {
    open_file();
    window->show();
    set_day({2026, 3, 15, 12});
    window->tabWidget->setCurrentWidget(window->dayTab);
    ASSERT_EQ(vezaz->update(0), 0);
    ASSERT_EQ(window->update_display(), 0);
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

}  // namespace
