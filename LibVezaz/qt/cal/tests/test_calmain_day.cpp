// The calorie main window moving from day to day: the next, last and today
// commands, the typed day and the day the field shows, in English and in
// local month names.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include <QAction>

namespace {

using calmain::CalMainTest;

// Moves the calorie main window between days and checks both the day it holds and the text in its
// day field. Each step sets a start day, triggers an action found by its object name and expects
// noon of the day reached, whatever the starting hour. Typed days go in through key presses ended
// by Return. A derived fixture repeats the checks with Dutch month names.
struct Step {
    calmain::Day from;
    const char* action;
    const char* reached;
};

class CalMainDays : public CalMainTest {
protected:
    explicit CalMainDays(const HVFixedLocaleSource& locale = HVFixedLocaleSource()) : CalMainTest(locale) {}
    void SetUp() override { open_file(); }

    void check_steps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            set_day(step.from);
            window->findChild<QAction*>(step.action)->trigger();
            EXPECT_EQ(day_shown(), step.reached) << step.action;
            // The field shows the day without a time, so noon is added to compare it with the same
            // expected text.
            EXPECT_EQ(day_field()->text().toStdString() + " 12:00", step.reached);
        }
    }
    void type_day(const std::string& text) {
        // A field gets the keyboard focus only in the active window, so the window is activated
        // first.
        QApplication::setActiveWindow(window.get());
        day_field()->setFocus();
        day_field()->selectAll();
        if (text.empty())
            QTest::keyClick(day_field(), Qt::Key_Delete);
        else
            QTest::keyClicks(day_field(), QString::fromStdString(text));
        QTest::keyClick(day_field(), Qt::Key_Return);
    }
};

TEST_F(CalMainDays, NextAndLastDayCrossYearEndsAndLeapDaysAtNoon) {
    window->show();
    // The leap year shows in the pairs: a day before 1 March is 29 February in 2024, while a day
    // after 28 February is 1 March in 2026.
    check_steps({{{2026, 12, 31, 9}, "actionNextDay", "01-Jan-2027 12:00"},
                 {{2027, 1, 1, 23}, "actionLastDay", "31-Dec-2026 12:00"},
                 {{2024, 3, 1, 12}, "actionLastDay", "29-Feb-2024 12:00"},
                 {{2024, 2, 28, 12}, "actionNextDay", "29-Feb-2024 12:00"},
                 {{2026, 2, 28, 12}, "actionNextDay", "01-Mar-2026 12:00"}});
}

TEST_F(CalMainDays, TodayIsNoonOfTheClocksDay) {
    window->show();
    // The start lies two years back, so the day reached can only come from the clock.
    check_steps({{{2024, 3, 1, 12}, "actionToday", "16-Mar-2026 12:00"}});
}

TEST_F(CalMainDays, ATypedDayIsTakenAtNoon) {
    window->show();
    type_day("3-Mar-2024");
    EXPECT_EQ(day_shown(), "03-Mar-2024 12:00");
}

TEST_F(CalMainDays, AnEmptyFieldGivesTheExpressionOfNoonAlone) {
    window->show();
    set_day({2024, 3, 1, 12});
    type_day("");
    // With no day typed, only the noon part is left to parse.
    EXPECT_EQ(day(), HVDate::parse_expression(" 12PM"));
}

TEST_F(CalMainDays, AChosenDateBecomesTheDay) {
    window->date_browsed(HVDate::parse_expression("5-Jun-2025 12PM"));
    EXPECT_EQ(day_shown(), "05-Jun-2025 12:00");
    EXPECT_GT(window->redraws, 0);
}

class CalMainLocalDays : public CalMainDays {
protected:
    // This runs before SetUp opens the file, so the local names are already in force when the
    // first day is shown.
    CalMainLocalDays() : CalMainDays(calmain::dutch_months()) { m_locale.locale().set_uses_default_names(false); }
};

TEST_F(CalMainLocalDays, TheSameDaysUnderLocalMonthNames) {
    window->show();
    check_steps({{{2026, 12, 31, 9}, "actionNextDay", "01-jan-2027 12:00"},
                 {{2024, 3, 1, 12}, "actionLastDay", "29-feb-2024 12:00"},
                 {{2024, 4, 30, 12}, "actionNextDay", "01-mei-2024 12:00"}});
    type_day("3-mrt-2024");
    EXPECT_EQ(day_shown(), "03-mrt-2024 12:00");
}

}  // namespace
