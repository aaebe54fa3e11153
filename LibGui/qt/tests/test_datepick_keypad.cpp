// The picker's clock-face keypad: hours on the 12- and 24-hour clocks, then
// minutes, AM and PM, Back, and the calendar's first weekday.
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/tests/datepicktestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Works the picker's twelve number keys and checks the time they leave in its time field. The
// keypad has two states: hour keys first, with AM and PM, then minute keys with Back, and picking
// an hour moves from one to the other. The Keypad fixture builds a picker through make and finds
// its parts by object name, so those names are part of what the tests rely on. Tests therefore
// have to choose AM or PM before the hour, and make has to come before any helper that reads the
// picker.
class Keypad : public hvguitest::PickerTest {
protected:
    HVDateTimeSelectQt* make(bool clock24, const HVDate& start) {
        // The clock is chosen before the picker is built and its keys are labelled. The fixture
        // owns the result; calling make again deletes the earlier picker, so its pointer must not
        // be kept.
        HVLocale::instance()->set_24_hour_clock(clock24);
        m_picker = std::make_unique<HVDateTimeSelectQt>(start, true, nullptr);
        hvguitest::show_active(m_picker.get());
        EXPECT_EQ(m_picker->update_display(), HVErrC_ok);
        return m_picker.get();
    }
    QPushButton* button(const char* name) const { return m_picker->findChild<QPushButton*>(name); }
    // Counts from 0 while the object names count from 1, so index 0 is "button1" and index 11 is
    // "button12".
    QPushButton* number(int index) const { return button(("button" + std::to_string(index + 1)).c_str()); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The number button that reads the label.
    void press(const QString& label) const {
        // Finds the key by its exact label, not its place: the same key may read "5" as an hour
        // and "25" as a minute. It returns after one click, as the click can relabel the keys.
        for (int i = 0; i < 12; ++i)
            if (number(i)->text() == label) return QTest::mouseClick(number(i), Qt::LeftButton);
        ADD_FAILURE() << "no key " << label.toStdString();
    }
    QString labels() const {
        QStringList texts;
        for (int i = 0; i < 12; ++i) texts << number(i)->text();
        return texts.join(" ");
    }
    QString title() const { return m_picker->findChild<QGroupBox*>("timeGroup")->title(); }
    HVDate time() const { return m_picker->findChild<HVTimeSelectQt*>("timeEdit")->get_time(); }
    int hour() const { return HVDateDetails::from_date(time(), HVZoneKeep).m_hour; }

    std::unique_ptr<HVDateTimeSelectQt> m_picker;
};

// Listed by button number, starting with button1. The hours begin with 12 and the minutes with 00,
// as at the top of a clock face.
const char* const kHours12 = "12 1 2 3 4 5 6 7 8 9 10 11";
const char* const kMinutes = "00 05 10 15 20 25 30 35 40 45 50 55";

// The ampm field is the object name of a button, key is the label to press, and hour is the result
// counted from 0 to 23 on either clock.
struct HourCase {
    const char* name;
    bool clock24;
    const char* ampm;
    const char* key;
    int hour;
};

void PrintTo(const HourCase& c, std::ostream* out) { *out << c.name; }

class KeypadHours : public Keypad, public ::testing::WithParamInterface<HourCase> {};

}  // namespace

TEST_P(KeypadHours, AnHourPickSetsTheHourAndZeroesMinutesAndSeconds) {
    const HourCase& c = GetParam();
    // Starts at 9:37:15 so that minutes and seconds left over from the start would show up in the
    // comparison.
    make(c.clock24, today_at(9, 37, 15));
    // Has to come before the number: the pick switches to minutes, where AM and PM are hidden.
    click(c.ampm);
    press(c.key);
    EXPECT_EQ(time(), today_at(c.hour, 0, 0));
    EXPECT_TRUE(m_picker->minute_mode());
}

// On the 12-hour clock 12 is the special case: with AM it gives 0 and with PM 12, while 11 with PM
// gives 11 + 12 = 23. On the 24-hour clock the label is already the hour, and PM merely brings up
// the keys from 12 to 23.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadHours,
    ::testing::Values(HourCase{"TwelveAm", false, "amButton", "12", 0},
                      HourCase{"TwelvePm", false, "pmButton", "12", 12},
                      HourCase{"ElevenPm", false, "pmButton", "11", 23}, HourCase{"FiveAm", false, "amButton", "5", 5},
                      HourCase{"ZeroOn24", true, "amButton", "0", 0}, HourCase{"ElevenOn24", true, "amButton", "11", 11},
                      HourCase{"TwelveOn24", true, "pmButton", "12", 12},
                      HourCase{"TwentyThreeOn24", true, "pmButton", "23", 23}),
    [](const ::testing::TestParamInfo<HourCase>& info) { return info.param.name; });

TEST_F(Keypad, TheTwelveHourClockReadsTwelveThenOneToEleven) {
    make(false, today_at(15, 0));
    EXPECT_EQ(labels(), kHours12);
    EXPECT_TRUE(button("pmButton")->isChecked());
    EXPECT_EQ(title(), "Hour");
}

TEST_F(Keypad, TheTwentyFourHourClockReadsByHalfOfTheDay) {
    make(true, today_at(9, 0));
    EXPECT_EQ(labels(), "0 1 2 3 4 5 6 7 8 9 10 11");
    click("pmButton");
    EXPECT_EQ(labels(), "12 13 14 15 16 17 18 19 20 21 22 23");
    // PM does more than relabel the keys: it moves the time as well, from 9 to 9 + 12 = 21.
    EXPECT_EQ(hour(), 21);
    EXPECT_TRUE(button("amButton")->isVisible());
    EXPECT_TRUE(button("pmButton")->isVisible());
    EXPECT_FALSE(button("backButton")->isVisible());
}

TEST_F(Keypad, AfterTheHourTheKeysPickMinutesAndBackShowsTheHours) {
    make(false, today_at(9, 37, 15));
    press("4");
    EXPECT_EQ(labels(), kMinutes);
    EXPECT_EQ(title(), "Minute");
    EXPECT_TRUE(button("backButton")->isVisible());
    EXPECT_FALSE(button("amButton")->isVisible());
    EXPECT_FALSE(button("pmButton")->isVisible());
    // The hour pick left 4:00:00, so this gives 4:25. The keypad stays on minutes, and the next
    // pick replaces 25 with 50 instead of adding to it.
    press("25");
    EXPECT_EQ(time(), today_at(4, 25, 0));
    EXPECT_TRUE(m_picker->minute_mode());
    press("50");
    EXPECT_EQ(time(), today_at(4, 50, 0));
    click("backButton");
    EXPECT_FALSE(m_picker->minute_mode());
    EXPECT_EQ(labels(), kHours12);
    EXPECT_EQ(title(), "Hour");
    // Back changes the keys alone; the time picked so far is kept.
    EXPECT_EQ(time(), today_at(4, 50, 0));
}

TEST_F(Keypad, AmAndPmMoveTheHourOnlyAcrossNoon) {
    struct Case {
        int startHour;
        const char* button;
        int hour;
    };
    // Twelve hours are added or taken off just when the button names the other half of the day: 9
    // with PM gives 21, 21 with AM gives 9, and 12 with AM gives 0. A time already in that half
    // stays, as 12 with PM does.
    const Case cases[] = {{9, "amButton", 9}, {9, "pmButton", 21}, {12, "pmButton", 12},
                          {21, "pmButton", 21}, {21, "amButton", 9}, {12, "amButton", 0}};
    for (const Case& c : cases) {
        // Each case gets a new picker, and the 20 minutes and 5 seconds must come through
        // unchanged.
        make(false, today_at(c.startHour, 20, 5));
        click(c.button);
        EXPECT_EQ(time(), today_at(c.hour, 20, 5)) << c.startHour << " " << c.button;
        EXPECT_FALSE(m_picker->minute_mode());
    }
}

TEST_F(Keypad, AmAndPmInMinuteModeKeepTheMinuteKeys) {
    make(true, today_at(9, 0));
    // The first press is read as the hour 10, although a minute key has the same label, because a
    // new picker starts with the hours.
    press("10");
    // Only the hour keys offer AM and PM; the hidden buttons still answer their slot.
    m_picker->ampm_pressed();
    EXPECT_TRUE(m_picker->minute_mode());
    EXPECT_EQ(labels(), kMinutes);
}

TEST_F(Keypad, TheCalendarWeekStartsOnTheLocalesFirstDay) {
    struct Case {
        int firstDay;
        Qt::DayOfWeek expected;
    };
    // The locale counts from 0 for Sunday, while Qt numbers Monday 1 to Sunday 7. So 0 has to be
    // translated, and 1 and 6 keep their numbers.
    for (const Case& c : {Case{0, Qt::Sunday}, Case{1, Qt::Monday}, Case{6, Qt::Saturday}}) {
        // Set before the picker is made, so that each one is built under the day being tested.
        HVLocale::instance()->set_first_day(c.firstDay);
        HVDateTimeSelectQt picker(HVDate(), false, nullptr);
        EXPECT_EQ(picker.findChild<QCalendarWidget*>("calendarWidget")->firstDayOfWeek(), c.expected) << c.firstDay;
    }
}

TEST_F(Keypad, TheFormIsBuiltAsDescribed) {
    make(false, today_at(9, 0));
    EXPECT_EQ(m_picker->objectName(), "HVDateTimeSelectQt");
    EXPECT_EQ(m_picker->windowTitle(), "Select Date/Time");
    EXPECT_EQ(m_picker->styleSheet(), "QDialog\n{\nbackground: white;\n}");
    EXPECT_TRUE(m_picker->isModal());
    EXPECT_EQ(button("nowButton")->text(), "Now");
    EXPECT_EQ(button("amButton")->text(), "AM");
    EXPECT_EQ(button("pmButton")->text(), "PM");
    EXPECT_TRUE(button("backButton")->text().isEmpty());
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(number(i)->isFlat());
    std::ostringstream dump;
    m_picker->dump(dump, 0);
    const std::string text = dump.str();
    EXPECT_EQ(text.rfind("HVDateTimeSelectQt\n date\n    HVDate\n", 0), 0u) << text;
    const size_t editTime = text.find(" editTime");
    ASSERT_NE(editTime, std::string::npos) << text;
    // Looks for the end of the editTime line and takes the character before it, so the check does
    // not depend on the padding between name and value.
    EXPECT_EQ(text.substr(text.find('\n', editTime) - 1, 1), "1") << text;
    // The picker's own fields must come before the part written by its base class.
    EXPECT_LT(editTime, text.find(" Base Class\n    HVDialogQt")) << text;
}
