// The calendar window: its actions move the manager's day, a selected date
// shows the day view, and Close closes it.
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvcalendarqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/hvmonthviewqt.h"
#include "LibDate/qt/hvweekviewqt.h"
#include "LibDate/qt/tests/calviewtestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QAction>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using calviewtest::click_link;
using calviewtest::entry;
using calviewtest::local;
using calviewtest::text;

namespace {

// The members stand in the order they are needed: locale and clock before the window that is built
// under them, and the window after the calendar it points to, so that it is destroyed first.
class CalviewWindow : public hvguitest::DialogTest {
protected:
    CalviewWindow() {
        m_locale.locale().set_first_day(1);
        m_calendar.add_entry(entry(HVId(12, 3), "Morning prayer", local(2024, 3, 13, 7), local(2024, 3, 13, 7, 30)));
        m_window = std::make_unique<HVCalendarQt>(&m_calendar, nullptr);
        m_window->show();
    }
    // Finds an action by its object name. ASSERT_NE cannot be used in a function that returns a
    // value, so an unknown name is reported here and null goes back to the caller.
    QAction* action(const char* name) {
        auto* found = m_window->findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTabWidget* tabs() { return m_window->findChild<QTabWidget*>("tabWidget"); }
    std::string day() { return text(m_window->mgr()->date()); }

    DateTestLocale m_locale;
    // The clock stands at 09:15:30, while the days checked below are at noon: the manager keeps
    // the day and sets its own time.
    HVFixedClock m_clock{local(2024, 3, 13, 9, 15, 30)};
    HVCalendar m_calendar;
    std::unique_ptr<HVCalendarQt> m_window;
};

TEST_F(CalviewWindow, TheViewsAreTabsAndTheActionsStandInTheToolBar) {
    ASSERT_NE(tabs(), nullptr);
    ASSERT_EQ(tabs()->count(), 3);
    EXPECT_NE(qobject_cast<HVDayViewQt*>(tabs()->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<HVWeekViewQt*>(tabs()->widget(1)), nullptr);
    EXPECT_NE(qobject_cast<HVMonthViewQt*>(tabs()->widget(2)), nullptr);
    EXPECT_EQ(m_window->mgr()->view_count(), 3);
    auto* bar = m_window->findChild<QToolBar*>("calendarToolBar");
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"actionNextDay", "actionPrevDay", "actionNextWeek", "actionPrevWeek", "actionNextMonth",
                             "actionPrevMonth", "actionNextYear", "actionPrevYear", "actionGoToDate", "actionToday"})
        EXPECT_TRUE(bar->actions().contains(action(name))) << name;
    // No step has been taken and no update asked for, so the window must have drawn its views by
    // the time it is shown.
    EXPECT_NE(static_cast<HVDayViewQt*>(tabs()->widget(0))->toPlainText().indexOf("Morning prayer"), -1);
}

TEST_F(CalviewWindow, EachActionRunsItsStep) {
    struct Case {
        const char* action;
        const char* expected;
    } cases[] = {
        {"actionNextDay", "2024-03-14 12:00:00"},   {"actionPrevDay", "2024-03-13 12:00:00"},
        {"actionNextWeek", "2024-03-20 12:00:00"},  {"actionPrevWeek", "2024-03-13 12:00:00"},
        {"actionNextMonth", "2024-04-13 12:00:00"}, {"actionPrevMonth", "2024-03-13 12:00:00"},
        {"actionNextYear", "2025-03-13 12:00:00"},  {"actionPrevYear", "2024-03-13 12:00:00"},
        {"actionPrevYear", "2023-03-13 12:00:00"},  {"actionToday", "2024-03-13 12:00:00"},
    };
    // The cases run in order on one window, each from where the last one stopped. The second step
    // to the previous year leaves the day in 2023, so that the last case has a real distance to go
    // back to the clock's day.
    for (const Case& c : cases) {
        action(c.action)->trigger();
        EXPECT_EQ(day(), c.expected) << c.action;
    }
}

TEST_F(CalviewWindow, AStepRedrawsTheViews) {
    auto* dayView = static_cast<HVDayViewQt*>(tabs()->widget(0));
    // The entry belongs to 13 March, so its text must be gone from the page once the step has been
    // made.
    action("actionNextDay")->trigger();
    EXPECT_NE(dayView->toPlainText().indexOf("Thursday 14 March 2024"), -1);
    EXPECT_EQ(dayView->toPlainText().indexOf("Morning prayer"), -1);
}

TEST_F(CalviewWindow, GoToDateMovesToThePickedDayAndShowsTheDayView) {
    // Starts on the month tab, since the day view is the first tab and a switch to it would
    // otherwise not be seen.
    tabs()->setCurrentIndex(2);
    hvguitest::ModalAnswerer answerer;
    // The answer is prepared before the action is triggered, because the picker is modal and has
    // to be answered while the trigger is still running.
    answerer.then([](QWidget* picker) {
        auto* calendar = picker->findChild<QCalendarWidget*>("calendarWidget");
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 13)) << "opens on the current day";
        calendar->setSelectedDate(QDate(2024, 11, 5));
        // The buttons are told apart by their text within the picker's button box, and a mouse
        // click takes the same path as a user's.
        for (QPushButton* b : picker->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
            if (b->text() == "Ok") QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(answerer.run([&] { action("actionGoToDate")->trigger(); }), 1);
    EXPECT_EQ(day(), "2024-11-05 12:00:00");
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_F(CalviewWindow, ACancelledPickerLeavesTheDay) {
    hvguitest::ModalAnswerer answerer;
    // Closing the picker without Ok counts as cancelling, so the day stays that of the clock.
    answerer.then(hvguitest::close_it());
    answerer.run([&] { action("actionGoToDate")->trigger(); });
    EXPECT_EQ(day(), "2024-03-13 12:00:00");
}

TEST_F(CalviewWindow, ADayPickedInTheMonthShowsItInTheDayView) {
    tabs()->setCurrentIndex(2);
    auto* month = static_cast<HVMonthViewQt*>(tabs()->widget(2));
    // 26 February starts the grid: 20 March is its 23rd day.
    ASSERT_TRUE(click_link(*month, "Cell=23"));
    // The month reports the start of the day clicked, and the manager moves it to noon, as it does
    // with the other dates it is given.
    EXPECT_EQ(day(), "2024-03-20 12:00:00");
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_NE(static_cast<HVDayViewQt*>(tabs()->widget(0))->toPlainText().indexOf("Wednesday 20 March 2024"), -1);
}

TEST_F(CalviewWindow, ClosePressedClosesTheWindow) {
    ASSERT_TRUE(m_window->isVisible());
    action("actionClose")->trigger();
    // The window is still read after it closed, so closing may hide it but must not delete it.
    EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
