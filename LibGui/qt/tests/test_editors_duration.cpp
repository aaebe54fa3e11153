// The hours/minutes/seconds field: what it shows, what typing gives, and
// where the focus goes.
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvdurationqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Drives an HVDurationQt through its three line edits, found by object name, and compares the
// seconds that get_duration returns with durations built by hand. The fixture shows and activates
// the widget before a test body runs, because the focus checks need an active window. A typical
// test loads a start value with set_duration, changes one field and reads the whole duration back,
// so it also sees what the two untouched fields contribute.
class Duration : public ::testing::Test {
protected:
    Duration() : m_widget(std::make_unique<HVDurationQt>(nullptr)) { hvguitest::show_active(m_widget.get()); }

    HVLineEditQt* field(const char* name) const { return m_widget->findChild<HVLineEditQt*>(name); }
    HVLineEditQt* hours() const { return field("hoursField"); }
    HVLineEditQt* minutes() const { return field("minutesField"); }
    HVLineEditQt* seconds() const { return field("secondsField"); }
    // Selecting everything lets the first key replace the old text: "45" typed over "0" passes
    // through "4" and then "45". The keys are sent to f itself, even if the widget has moved the
    // focus on after the first one.
    void type_into(HVLineEditQt* f, const char* text) const {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    QString texts() const { return hours()->text() + ":" + minutes()->text() + ":" + seconds()->text(); }
    // The parts are added up without a range check; hms(5, 10, 20) gives 18620 seconds.
    static HVDuration hms(int h, int m, int s) { return HVDuration::from_seconds(h * 3600LL + m * 60 + s); }

    std::unique_ptr<HVDurationQt> m_widget;
};

}  // namespace

TEST_F(Duration, FieldsShowTotalHoursMinutesAndSecondsWithoutEmitting) {
    // The spy exists before set_duration, so a count of zero shows that loading a value is silent.
    QSignalSpy changed(m_widget.get(), &HVDurationQt::value_changed);
    HVDuration duration;
    // One day plus 7384 seconds. The day turns into 24 more hours, which gives 26:3:4, and the
    // fields are not padded with zeros.
    duration.set(1, 2 * 3600 + 3 * 60 + 4, 0);
    EXPECT_EQ(m_widget->set_duration(duration), HVErrC_ok);
    EXPECT_EQ(texts(), "26:3:4");
    EXPECT_EQ(m_widget->get_duration().to_seconds(), duration.to_seconds());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(Duration, BeforeADurationIsGivenTheFieldsShowPlaceholders) {
    EXPECT_EQ(texts(), "::");
    EXPECT_EQ(hours()->placeholderText(), "HH");
    EXPECT_EQ(minutes()->placeholderText(), "MM");
    EXPECT_EQ(seconds()->placeholderText(), "SS");
    EXPECT_EQ(m_widget->get_duration().to_seconds(), 0);
}

TEST_F(Duration, TypingRebuildsTheDurationAndEmitsAnEmptyText) {
    m_widget->set_duration(hms(1, 10, 0));
    // Created after the start value is loaded, so the count covers the typing alone: one signal
    // for each of the two keys.
    QSignalSpy changed(m_widget.get(), &HVDurationQt::value_changed);
    type_into(seconds(), "45");
    EXPECT_EQ(m_widget->get_duration().to_seconds(), hms(1, 10, 45).to_seconds());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), "");
}

TEST_F(Duration, OutOfRangeAndEmptyFieldsCountZero) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        double seconds;
    };
    // Each row starts again from 5:10:20. A bad minute or second counts zero by itself, so 75
    // minutes leave 5 hours and 20 seconds, 18020, while empty hours bring the whole duration to
    // zero.
    const Case cases[] = {
        {"empty hours", "hoursField", "", 0},
        {"75 minutes", "minutesField", "75", 5 * 3600 + 20},
        {"75 seconds", "secondsField", "75", 5 * 3600 + 10 * 60},
        {"letters", "minutesField", "x", 5 * 3600 + 20},
    };
    for (const Case& c : cases) {
        m_widget->set_duration(hms(5, 10, 20));
        HVLineEditQt* f = field(c.field);
        f->setFocus();
        f->clear();
        QTest::keyClicks(f, c.text);
        EXPECT_EQ(m_widget->get_duration().to_seconds(), c.seconds) << c.name;
    }
}

TEST_F(Duration, EmptyHoursMakeZeroWhateverTheOtherFieldsHold) {
    m_widget->set_duration(hms(5, 10, 20));
    hours()->clear();
    EXPECT_EQ(m_widget->get_duration().to_seconds(), 0);
    type_into(seconds(), "30");
    EXPECT_EQ(m_widget->get_duration().to_seconds(), 0);
}

TEST_F(Duration, AFieldMovesOnWhenNoFurtherDigitCanFollow) {
    struct Case {
        const char* from;
        const char* text;
        const char* focused;
    };
    // A field keeps the focus while a second digit could still make a valid value: 2 may become
    // 23, but 3 can start no hour of the day. Minutes wait after 5 and move on after 6, and two
    // digits such as 07 always complete a field. The seconds have no field to move on to.
    const Case cases[] = {{"hoursField", "2", "hoursField"},     {"hoursField", "3", "minutesField"},
                          {"hoursField", "12", "minutesField"},  {"minutesField", "5", "minutesField"},
                          {"minutesField", "6", "secondsField"}, {"minutesField", "07", "secondsField"},
                          {"secondsField", "9", "secondsField"}};
    for (const Case& c : cases) {
        m_widget->set_duration(hms(0, 0, 0));
        field(c.from)->setFocus();
        field(c.from)->clear();
        QTest::keyClicks(field(c.from), c.text);
        EXPECT_TRUE(field(c.focused)->hasFocus()) << c.from << " " << c.text;
    }
}

TEST_F(Duration, TheNextFieldHasItsTextSelectedWhenTheFocusMoves) {
    m_widget->set_duration(hms(1, 42, 0));
    type_into(hours(), "4");
    EXPECT_TRUE(minutes()->hasFocus());
    // With the old text selected, the next key typed replaces 42 instead of adding to it.
    EXPECT_EQ(minutes()->selectedText(), "42");
}

TEST_F(Duration, HundredsOfHoursSurviveALaterKeystroke) {
    m_widget->set_duration(hms(120, 5, 0));
    EXPECT_EQ(hours()->text(), "120");
    // A key in the seconds rebuilds the value from the texts of all the fields, so hours above 23
    // must be read back uncut: 120:5:9 is 432309 seconds.
    type_into(seconds(), "9");
    EXPECT_EQ(m_widget->get_duration().to_seconds(), hms(120, 5, 9).to_seconds());
}

TEST_F(Duration, TheDumpIsItsHeadingOnly) {
    std::ostringstream dump;
    m_widget->dump(dump, 0);
    EXPECT_EQ(dump.str(), "HVDurationQt\n");
    EXPECT_EQ(m_widget->objectName(), "HVDurationQt");
}
