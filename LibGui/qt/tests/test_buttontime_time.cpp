// The time field: typing hours and minutes, AM/PM, advancing, refreshing.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// 2026-03-10 10:30:15 UTC.
const long long kNow = 1773138615;

// A shown picker on the clock asked for, with "now" fixed.
class TimeSelect : public ::testing::Test {
protected:
    // The clock setting belongs to the shared locale object, so without this a test would leave
    // its choice to the tests after it.
    ~TimeSelect() override { HVLocale::instance()->set_24_hour_clock(m_former24); }

    // The clock is chosen before the picker is built, so the picker starts out with it. The window
    // is made active because many tests check which field has the focus. A second call replaces
    // the first picker, and pointers to it become invalid.
    HVTimeSelectQt* make(bool clock24) {
        HVLocale::instance()->set_24_hour_clock(clock24);
        m_picker = std::make_unique<HVTimeSelectQt>(nullptr);
        hvguitest::show_active(m_picker.get());
        return m_picker.get();
    }
    // Today at the given time of day.
    static HVDate today_at(int hours, int minutes, int seconds = 0) {
        // Counts from midnight of the fixed day. today_at(9, 10, 20) adds 32400 + 600 + 20 = 33020
        // seconds.
        return HVDate::now().start_of_day() + HVDuration::from_seconds(hours * 3600 + minutes * 60 + seconds);
    }
    // Selecting first makes the typed text replace the old content. The keys go in one by one as
    // from a user, so the jump to the next field is tried as well.
    void type_into(HVLineEditQt* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Reads the combo box even when it is hidden, so on the 24-hour clock the result still ends in
    // AM or PM.
    QString texts() const {
        return m_picker->hours_field()->text() + ":" + m_picker->minutes_field()->text() + " " +
               m_picker->ampm_combo()->currentText();
    }

    // Declared before the picker and therefore destroyed after it, so "now" stays fixed for the
    // picker's whole life.
    HVFixedClock m_clock{kNow};
    // Read while the fixture is built, before make() can change the setting.
    bool m_former24 = HVLocale::instance()->is_24_hour_clock();
    std::unique_ptr<HVTimeSelectQt> m_picker;
};

// One row of the twelve-hour test: the text typed as hours, the AM/PM index (0 is AM, 1 is PM) and
// the hour expected on a 24-hour scale.
struct ClockCase {
    const char* name;
    const char* hours;
    int ampm;
    int expectedHour;
};

// Found by the test framework through the argument's type, so a failure prints the case's name
// instead of its bytes.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class TimeSelectTwelveHours : public TimeSelect, public ::testing::WithParamInterface<ClockCase> {};

}  // namespace

TEST_P(TimeSelectTwelveHours, TheHourFollowsAmAndPm) {
    const ClockCase& c = GetParam();
    HVTimeSelectQt* picker = make(false);
    // Gives the picker a day and a valid time to edit; the AM/PM choice and the typed digits then
    // change that time.
    picker->set_time(today_at(9, 0));
    picker->ampm_combo()->setCurrentIndex(c.ampm);
    type_into(picker->hours_field(), c.hours);
    type_into(picker->minutes_field(), "45");
    // "12" with AM gives 00:45, "12" with PM stays 12:45, and "07" with PM becomes 19:45.
    EXPECT_EQ(picker->get_time(), today_at(c.expectedHour, 45));
}

// "15" with AM is kept as 15, so an hour above twelve is taken as it stands. "7" checks that a
// single digit works without a leading zero. The lambda turns the names into test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TimeSelectTwelveHours,
                         ::testing::Values(ClockCase{"TwelveAm", "12", 0, 0}, ClockCase{"TwelvePm", "12", 1, 12},
                                           ClockCase{"SevenPm", "07", 1, 19}, ClockCase{"FifteenAm", "15", 0, 15},
                                           ClockCase{"SevenAm", "7", 0, 7}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST_F(TimeSelect, ChoosingPmAfterTheHoursMovesTheTime) {
    HVTimeSelectQt* picker = make(false);
    picker->set_time(today_at(7, 15));
    // Created after set_time(), so the count covers the AM/PM choice alone.
    QSignalSpy changed(picker, &HVTimeSelectQt::value_changed);
    // Changing the index from code counts as an edit, just like a user's choice. The hours field
    // still says 7, and PM makes that 7 + 12 = 19.
    picker->ampm_combo()->setCurrentIndex(1);
    EXPECT_EQ(picker->get_time(), today_at(19, 15));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "");
}

TEST_F(TimeSelect, NumbersOutOfRangeReadAsZero) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    // An hour of 25 reads as 0 and leaves the minutes at 10; 75 minutes then read as 0 in the same
    // way. Bad numbers do not clear the time, unlike an empty hours field.
    type_into(picker->hours_field(), "25");
    EXPECT_EQ(picker->get_time(), today_at(0, 10));
    type_into(picker->minutes_field(), "75");
    EXPECT_EQ(picker->get_time(), today_at(0, 0));
    // A letter yields no number, so the hour remains 0.
    type_into(picker->hours_field(), "x");
    EXPECT_EQ(picker->get_time(), today_at(0, 0));
}

TEST_F(TimeSelect, OneDigitHoursWaitUnlessNoSecondDigitCanFollow) {
    HVTimeSelectQt* picker = make(false);
    picker->set_time(today_at(9, 10));
    // "1" may still become 10, 11 or 12, so the focus waits for a second digit.
    type_into(picker->hours_field(), "1");
    EXPECT_TRUE(picker->hours_field()->hasFocus());
    // No hour starts with a 3 and has two digits, so the field is finished after one key. The
    // minutes come up selected, and typing there replaces the 10.
    type_into(picker->hours_field(), "3");
    EXPECT_TRUE(picker->minutes_field()->hasFocus());
    EXPECT_EQ(picker->minutes_field()->selectedText(), "10");
}

TEST_F(TimeSelect, MinutesMoveOnToAmPmOnTheTwelveHourClock) {
    HVTimeSelectQt* picker = make(false);
    picker->set_time(today_at(9, 10));
    // "5" may go on to 50 to 59, while "6" could only lead to 60 or more and therefore moves on at
    // once.
    type_into(picker->minutes_field(), "5");
    EXPECT_TRUE(picker->minutes_field()->hasFocus());
    type_into(picker->minutes_field(), "6");
    EXPECT_TRUE(picker->ampm_combo()->hasFocus());
}

TEST_F(TimeSelect, MinutesMoveOnToSecondsWhenShownAndStayOnTheTwentyFourHourClock) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    // Two digits finish the field, but with seconds and AM/PM both hidden there is no next field
    // to go to.
    type_into(picker->minutes_field(), "59");
    EXPECT_TRUE(picker->minutes_field()->hasFocus());
    picker->set_show_seconds(true);
    // The seconds field appears with this refresh, not with the setting before it.
    picker->set_time(today_at(9, 10, 20));
    // The single 7 completes the minutes. The selected 20 in the next field is then overwritten by
    // 33, which gives 09:07:33.
    type_into(picker->minutes_field(), "7");
    EXPECT_TRUE(picker->seconds_field()->hasFocus());
    EXPECT_EQ(picker->seconds_field()->selectedText(), "20");
    type_into(picker->seconds_field(), "33");
    // On this clock the seconds are the last field, so the focus stays.
    EXPECT_TRUE(picker->seconds_field()->hasFocus());
    EXPECT_EQ(picker->get_time(), today_at(9, 7, 33));
}

TEST_F(TimeSelect, SecondsMoveOnToAmPmOnTheTwelveHourClock) {
    HVTimeSelectQt* picker = make(false);
    picker->set_show_seconds(true);
    picker->set_time(today_at(9, 10, 20));
    // Seconds follow the rule for minutes: 5 waits for another digit, and 45 is complete and moves
    // on to AM/PM.
    type_into(picker->seconds_field(), "5");
    EXPECT_TRUE(picker->seconds_field()->hasFocus());
    type_into(picker->seconds_field(), "45");
    EXPECT_TRUE(picker->ampm_combo()->hasFocus());
    EXPECT_EQ(picker->get_time(), today_at(9, 10, 45));
}

TEST_F(TimeSelect, SecondsEnteredWhileHiddenAreIgnored) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    // Puts text straight into a field the user cannot see. The time must stay at 09:10:00, since
    // hidden seconds count as zero.
    picker->seconds_field()->setText("45");
    EXPECT_EQ(picker->get_time(), today_at(9, 10));
}

TEST_F(TimeSelect, ShowingSecondsWaitsForTheNextRefresh) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10, 20));
    EXPECT_TRUE(picker->seconds_field()->isHidden());
    // The setter just records the wish; the field is laid out and filled when a time is next set.
    picker->set_show_seconds(true);
    EXPECT_TRUE(picker->seconds_field()->isHidden());
    picker->set_time(today_at(9, 10, 20));
    EXPECT_FALSE(picker->seconds_field()->isHidden());
    EXPECT_EQ(picker->seconds_field()->text(), "20");
}

TEST_F(TimeSelect, AWholeDayIsTheStartOfTomorrow) {
    HVTimeSelectQt* picker = make(false);
    // 86400 seconds are exactly 24 hours, the largest value accepted. The result is the next
    // midnight, which the twelve-hour clock shows as 12:00 AM.
    picker->set_time_of_day(HVDuration::from_seconds(86400));
    EXPECT_EQ(picker->get_time(), HVDate::now().start_of_day() + HVDuration::from_seconds(86400));
    EXPECT_EQ(texts(), "12:00 AM");
}

TEST_F(TimeSelect, ATimeOfDayOutsideTheDayIsNoTime) {
    HVTimeSelectQt* picker = make(false);
    // One second beyond each end of the accepted range, which runs from 0 to 86400 inclusive.
    for (long long seconds : {86401LL, -1LL}) {
        // A valid time is put back in every round, so the second value cannot pass on what the
        // first one left behind.
        picker->set_time(today_at(9, 10));
        picker->set_time_of_day(HVDuration::from_seconds(seconds));
        // The end of time serves as the picker's "no time" value, with empty fields to match.
        EXPECT_TRUE(picker->get_time().is_end_of_time()) << seconds;
        EXPECT_EQ(picker->hours_field()->text(), "") << seconds;
        EXPECT_EQ(picker->minutes_field()->text(), "") << seconds;
        // Without a time the time of day is 90000 seconds, or 25 hours. That lies beyond the
        // largest accepted value, so it cannot be mistaken for a real one.
        EXPECT_EQ(picker->time_of_day(), HVDuration::from_seconds(90000)) << seconds;
    }
}

TEST_F(TimeSelect, TheTimeOfDayIsCountedFromMidnight) {
    HVTimeSelectQt* picker = make(true);
    // 3 * 3600 + 25 * 60 = 12300 seconds, which must come back unchanged.
    picker->set_time_of_day(HVDuration::from_seconds(3 * 3600 + 25 * 60));
    EXPECT_EQ(picker->time_of_day(), HVDuration::from_seconds(3 * 3600 + 25 * 60));
    EXPECT_EQ(texts(), "03:25 AM");
    EXPECT_TRUE(picker->ampm_combo()->isHidden());
}

TEST_F(TimeSelect, ClearingTheHoursMeansNoTime) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    picker->hours_field()->setFocus();
    picker->hours_field()->selectAll();
    // Deletes the selected hours and leaves the minutes at 10. Empty hours are enough to mean no
    // time.
    QTest::keyClick(picker->hours_field(), Qt::Key_Backspace);
    EXPECT_TRUE(picker->get_time().is_end_of_time());
    EXPECT_EQ(picker->time_of_day(), HVDuration::from_seconds(90000));
}

TEST_F(TimeSelect, TypingAfterClearingGivesToday) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    picker->hours_field()->setFocus();
    picker->hours_field()->selectAll();
    QTest::keyClick(picker->hours_field(), Qt::Key_Backspace);
    // The minutes were not cleared, so typing the hours alone makes a full time again. "No time"
    // has no usable day, so the picker takes today from the clock.
    type_into(picker->hours_field(), "08");
    EXPECT_EQ(picker->get_time(), today_at(8, 10));
    // Guards against a date built on the end of time, whose year would be far off.
    EXPECT_EQ(picker->get_time().year(), 2026);
}

TEST_F(TimeSelect, TypingAfterATimeOutOfRangeGivesToday) {
    HVTimeSelectQt* picker = make(true);
    // This empties both fields, so hours and minutes both have to be typed to get 06:30.
    picker->set_time_of_day(HVDuration::from_seconds(-1));
    type_into(picker->hours_field(), "06");
    type_into(picker->minutes_field(), "30");
    EXPECT_EQ(picker->get_time(), today_at(6, 30));
}

TEST_F(TimeSelect, TheDayIsThatOfTheTimeLastSet) {
    HVTimeSelectQt* picker = make(true);
    // Exactly seven days back, at the same time of day.
    const HVDate lastWeek = today_at(9, 10) - HVDuration::from_seconds(7 * 86400);
    picker->set_time(lastWeek);
    type_into(picker->hours_field(), "11");
    // Going from 09:10 to 11:10 is two hours on the same day last week; typing must not pull the
    // date to today.
    EXPECT_EQ(picker->get_time(), lastWeek + HVDuration::from_seconds(2 * 3600));
}

TEST_F(TimeSelect, ARefreshNeverReportsAChange) {
    HVTimeSelectQt* picker = make(false);
    // Listens before the first refresh, so filling the fields from code would be caught as well.
    // Each kind of refresh has its own check, which shows which one sent a signal.
    QSignalSpy changed(picker, &HVTimeSelectQt::value_changed);
    picker->set_time(today_at(21, 5));
    EXPECT_EQ(changed.count(), 0);
    picker->set_time_of_day(HVDuration::from_seconds(3600));
    EXPECT_EQ(changed.count(), 0);
    picker->set_show_seconds(true);
    picker->set_time(today_at(13, 14, 15));
    EXPECT_EQ(changed.count(), 0);
    picker->set_display_only(true);
    EXPECT_EQ(changed.count(), 0);
    picker->set_display_only(false);
    EXPECT_EQ(changed.count(), 0);
    picker->set_time_of_day(HVDuration::from_seconds(-1));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TimeSelect, EveryEditReportsAnEmptyText) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    QSignalSpy changed(picker, &HVTimeSelectQt::value_changed);
    // One key replaces the selected "09" in a single change, so two fields with one key each give
    // two signals.
    type_into(picker->hours_field(), "1");
    type_into(picker->minutes_field(), "2");
    ASSERT_EQ(changed.count(), 2);
    // The signal says only that something changed; a listener has to ask get_time() for the value.
    EXPECT_EQ(changed.at(1).at(0).toString(), "");
}

TEST_F(TimeSelect, TheFieldsShowPlaceholdersUntilTheFirstRefresh) {
    HVTimeSelectQt* picker = make(false);
    // Nothing has been set yet, so this is the state straight after construction. Any call to
    // set_time() before these checks would fill the fields.
    EXPECT_EQ(picker->objectName(), "HVTimeSelectQt");
    EXPECT_EQ(picker->windowTitle(), "Form");
    EXPECT_EQ(picker->hours_field()->text(), "");
    EXPECT_EQ(picker->hours_field()->placeholderText(), "HH");
    EXPECT_EQ(picker->minutes_field()->placeholderText(), "MM");
    EXPECT_EQ(picker->seconds_field()->placeholderText(), "SS");
    EXPECT_EQ(picker->hours_field()->maxLength(), 2);
    EXPECT_EQ(picker->hours_field()->inputMethodHints(), Qt::ImhDigitsOnly);
    EXPECT_EQ(picker->ampm_combo()->count(), 2);
    EXPECT_EQ(picker->ampm_combo()->itemText(0), "AM");
    EXPECT_EQ(picker->ampm_combo()->itemText(1), "PM");
    EXPECT_EQ(picker->ampm_combo()->focusPolicy(), Qt::StrongFocus);
    // The labels are looked up by object name, so renaming them in the widget breaks this test.
    EXPECT_EQ(picker->findChild<QLabel*>("hoursSeparator")->text(), ":");
    EXPECT_EQ(picker->findChild<QLabel*>("secondsSeparator")->text(), "");
}

TEST_F(TimeSelect, TheTwelveHourClockShowsHoursOneToTwelve) {
    HVTimeSelectQt* picker = make(false);
    // Hour 0 shows as 12 AM and hour 12 as 12 PM. From 13 on twelve is subtracted, so 19 becomes
    // 07 with a leading zero.
    picker->set_time(today_at(0, 5));
    EXPECT_EQ(texts(), "12:05 AM");
    picker->set_time(today_at(12, 5));
    EXPECT_EQ(texts(), "12:05 PM");
    picker->set_time(today_at(19, 30));
    EXPECT_EQ(texts(), "07:30 PM");
    EXPECT_FALSE(picker->ampm_combo()->isHidden());
}

TEST_F(TimeSelect, DisplayOnlyShowsTheFormattedTimeAlone) {
    HVTimeSelectQt* picker = make(false);
    const HVDate time = today_at(19, 30);
    picker->set_time(time);
    // The hours field now carries the whole formatted time, which needs a longer text limit and
    // more width than two digits; the other fields are hidden.
    picker->set_display_only(true);
    // The expected text comes from the same format call, so the test holds for any time format of
    // the locale.
    EXPECT_EQ(picker->hours_field()->get_text(), time.format("%t"));
    EXPECT_TRUE(picker->hours_field()->isReadOnly());
    EXPECT_EQ(picker->hours_field()->maxLength(), 100);
    EXPECT_EQ(picker->hours_field()->maximumWidth(), 300);
    EXPECT_TRUE(picker->minutes_field()->isHidden());
    EXPECT_TRUE(picker->ampm_combo()->isHidden());
    // Leaving this mode must undo the limits too, or the hours field would accept more than two
    // characters.
    picker->set_display_only(false);
    EXPECT_FALSE(picker->hours_field()->isReadOnly());
    EXPECT_EQ(picker->hours_field()->maxLength(), 2);
    EXPECT_EQ(texts(), "07:30 PM");
}

TEST_F(TimeSelect, FocusHoursSelectsTheHours) {
    HVTimeSelectQt* picker = make(true);
    picker->set_time(today_at(9, 10));
    // Moves the focus away first, so that focus_hours() has something to do.
    picker->minutes_field()->setFocus();
    picker->focus_hours();
    EXPECT_TRUE(picker->hours_field()->hasFocus());
    EXPECT_EQ(picker->hours_field()->selectedText(), "09");
}

TEST_F(TimeSelect, TheDumpShowsTheSettings) {
    HVTimeSelectQt* picker = make(true);
    picker->set_show_seconds(true);
    std::ostringstream out;
    picker->dump(out, 0);
    // rfind() from position 0 can match only at the very start, so this checks that the dump
    // begins with the class name.
    EXPECT_EQ(out.str().rfind("HVTimeSelectQt\n", 0), 0u);
    // The setting is dumped at once, although the seconds field itself would wait for the next
    // refresh.
    EXPECT_NE(out.str().find("showSeconds: 1"), std::string::npos) << out.str();
}
