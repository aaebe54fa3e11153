// What leaves the picker: Ok with and without the time, the blank date,
// Cancel, "Go to today" and "Now", through pick_date and pick_date_text.
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/tests/datepicktestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using hvguitest::ModalAnswerer;
using hvguitest::PickRecorder;

namespace {

class PickResult : public hvguitest::PickerTest {};

// findChild gives null when no child has that object name. click skips a null button, so a missing
// button shows up in the expectations that follow, not as a crash.
QPushButton* named(QWidget* picker, const char* name) { return picker->findChild<QPushButton*>(name); }

// The bottom-box button whose tool tip begins with the text.
QPushButton* box_button(QWidget* picker, const QString& tip) {
    // The object name matters here: the picker also holds a second HVButtonBoxQt, "mButtonBox",
    // which the last test of this group expects to be hidden. A lookup by type alone could land on
    // that one.
    for (QPushButton* b : picker->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
        if (b->toolTip().startsWith(tip) || b->text() == tip) return b;
    // ADD_FAILURE marks the test as failed but does not leave the function, so null still goes
    // back to the caller, and click then does nothing with it.
    ADD_FAILURE() << "no button " << tip.toStdString();
    return nullptr;
}

// The tests set and read the day on this child directly, so no clicks on day cells are needed.
QCalendarWidget* calendar(QWidget* picker) { return picker->findChild<QCalendarWidget*>("calendarWidget"); }

void click(QPushButton* button) {
    if (button) QTest::mouseClick(button, Qt::LeftButton);
}

// The steps are captured by value, so the lambda passed in may be a temporary. Whatever that
// lambda itself captures by reference must still live while the modal picker runs.
ModalAnswerer::Answer press_in_picker(std::function<void(QWidget*)> steps) {
    return [steps](QWidget* modal) { steps(modal); };
}

// Delivers what the queued connections still hold.
void deliver_queued() { QCoreApplication::processEvents(); }

// plain_text goes to the picker as a bare function pointer, which cannot carry a capture, so its
// texts land in this global. It outlives a single test, and a test that counts its entries must
// clear it first.
std::vector<std::string> g_plainTexts;
void plain_text(std::string text) { g_plainTexts.push_back(text); }

}  // namespace

TEST_F(PickResult, OkWithTheTimeGivesTheKeypadTimeAndItsTextOnce) {
    PickRecorder recorder;
    ModalAnswerer answerer;
    answerer.then(press_in_picker([](QWidget* picker) {
        click(named(picker, "pmButton"));
        click(named(picker, "button7"));  // index 6: 18 with PM
        click(named(picker, "button3"));  // index 2: 10 minutes
        click(box_button(picker, "Ok"));
    }));
    int status = -1;
    // run opens the modal picker from this lambda, so status is set once the picker has closed
    // again, after the steps queued above have been taken.
    answerer.run([&] {
        status = HVDateTimeSelectQt::pick_date_text(&recorder, &PickRecorder::text, true, today_at(9, 40, 12), nullptr);
    });
    EXPECT_EQ(status, HVErrC_ok);
    // This has to be checked before deliver_queued. Once events are processed, a queued text and
    // one sent directly look the same.
    EXPECT_TRUE(recorder.texts.empty()) << "the text is queued";
    deliver_queued();
    // The start is 9:40:12. The keypad replaces the hour and the minute, and the 12 seconds are
    // expected to fall to 0: 18:10:00.
    const HVDate expected = today_at(18, 10, 0);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], expected.format("%E"));
    // The day and the time with seconds, once each: read back it is the same instant.
    EXPECT_EQ(HVDate::parse_expression(recorder.texts[0]), expected);
}

TEST_F(PickResult, OkWithoutTheTimeGivesTheStartOfTheSelectedDay) {
    PickRecorder recorder;
    ModalAnswerer answerer;
    answerer.then(press_in_picker([](QWidget* picker) {
        // isHidden is true for a widget that was itself hidden. Testing for not visible would also
        // pass for a child whose window is simply not on screen.
        EXPECT_TRUE(picker->findChild<HVTimeSelectQt*>("timeEdit")->isHidden());
        EXPECT_TRUE(picker->findChild<QWidget*>("timeGroup")->isHidden());
        calendar(picker)->setSelectedDate(QDate(2024, 2, 29));
        click(box_button(picker, "Ok"));
    }));
    answerer.run([&] {
        // The start carries 9:40, but with the time switched off that part must not reach the
        // result: 29 February 2024 comes back at 00:00:00.
        EXPECT_EQ(HVDateTimeSelectQt::pick_date(&recorder, &PickRecorder::date, false, today_at(9, 40), nullptr),
                  HVErrC_ok);
    });
    // No deliver_queued comes first here, unlike in the tests on texts. The date has to be there
    // as soon as the picker has closed.
    ASSERT_EQ(recorder.dates.size(), 1u) << "the date arrives directly";
    HVDate day;
    hvdate_from_qdate(day, QDate(2024, 2, 29));
    EXPECT_EQ(recorder.dates[0], day);
    // Together with the line above this shows that hvdate_from_qdate itself gives midnight, so the
    // comparison with day does not hide a time of day.
    EXPECT_EQ(recorder.dates[0], day.start_of_day());
    EXPECT_EQ(recorder.dates[0].format("%Y-%m-%d %H:%M:%S"), "2024-02-29 00:00:00");
}

TEST_F(PickResult, ADateAloneIsWrittenAsTheDayPattern) {
    ModalAnswerer answerer;
    answerer.then(press_in_picker([](QWidget* picker) { click(box_button(picker, "Ok")); }));
    g_plainTexts.clear();
    answerer.run([&] {
        // This overload takes a free function in place of an object and a member function. The
        // text is queued here too, hence deliver_queued before the count.
        EXPECT_EQ(HVDateTimeSelectQt::pick_date_text(&plain_text, false, today_at(9, 40), nullptr), HVErrC_ok);
    });
    deliver_queued();
    ASSERT_EQ(g_plainTexts.size(), 1u);
    EXPECT_EQ(g_plainTexts[0], today_at(0, 0).format("%D"));
    // start_of_day drops any time the parser may give to a bare day, so the check rests on the day
    // alone.
    EXPECT_EQ(HVDate::parse_expression(g_plainTexts[0]).start_of_day(), today_at(0, 0));
}

TEST_F(PickResult, TheBlankDateSendsAnEmptyTextAndTheEndOfTimeBeforeClosing) {
    auto* picker = new HVDateTimeSelectQt(today_at(9, 0), true, nullptr);
    // The lambdas are connected without a context object, so each one runs directly inside the
    // emit. The order of the entries is therefore the order in which the signals are sent.
    std::vector<std::string> log;
    QObject::connect(picker, &HVDateTimeSelectQt::datestr_selected,
                     [&](std::string text) { log.push_back("text '" + text + "'"); });
    QObject::connect(picker, &HVDateTimeSelectQt::date_selected, [&](HVDate date) {
        log.push_back(date == HVDate::end_of_time() ? "end of time" : "date");
    });
    QObject::connect(picker, &HVDialogQt::finished_closing,
                     [&](int result) { log.push_back("closed " + std::to_string(result)); });
    ModalAnswerer answerer;
    answerer.then(press_in_picker([](QWidget* modal) { click(box_button(modal, "Use a blank date.")); }));
    int result = -1;
    answerer.run([&] { result = HVDialogQt::run_dialog(picker); });
    EXPECT_EQ(result, HVErrC_ok);
    // The order is part of what is tested: a receiver has both the empty text and the end of time
    // before the dialog reports that it closed. The blank date also closes with HVErrC_ok, as Ok
    // does.
    EXPECT_EQ(log, (std::vector<std::string>{"text ''", "end of time", "closed " + std::to_string(HVErrC_ok)}));
}

TEST_F(PickResult, CancelSendsNothing) {
    PickRecorder recorder;
    ModalAnswerer answerer;
    answerer.then(press_in_picker([](QWidget* picker) {
        // Presses a keypad button first, so that Cancel has an edit to discard.
        click(named(picker, "button5"));
        click(box_button(picker, "Cancel"));
    }));
    answerer.run([&] {
        // A cancelled pick returns HVErrC_ok as well, so the status cannot tell it from Ok. What
        // tells them apart is that the receiver is not called.
        EXPECT_EQ(HVDateTimeSelectQt::pick_date(&recorder, &PickRecorder::date, true, today_at(9, 0), nullptr),
                  HVErrC_ok);
    });
    // Runs the event queue first; otherwise a call still waiting there would be missed and the
    // empty log would prove nothing.
    deliver_queued();
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(PickResult, AStartThatIsNotSetOpensOnNow) {
    // Two values count as not set: a default HVDate and the end of time, which is also what the
    // blank date sends.
    for (const HVDate& start : {HVDate(), HVDate::end_of_time()}) {
        HVDateTimeSelectQt picker(start, true, nullptr);
        EXPECT_EQ(picker.update_display(), HVErrC_ok);
        // Compares with a fresh now(), so the test needs a clock that gives equal values from one
        // call to the next.
        EXPECT_EQ(picker.date(), HVDate::now());
        QDate today;
        EXPECT_EQ(calendar(&picker)->selectedDate(), qdate_from_hvdate(today, HVDate::now()));
        EXPECT_EQ(picker.findChild<HVTimeSelectQt*>("timeEdit")->get_time(), HVDate::now());
    }
}

// Today is the program's today, which a clock of its own may set.
TEST_F(PickResult, GoToTodayMovesOnlyTheCalendar) {
    // Month and day count from 0 in from_fields: 6 and 14 mean 15 July 2023.
    const HVDate start = HVDate::from_fields(2023, 6, 14, 8, 45, 30, 0, HVDate::now().zone());
    // By the same counting this is 20 February 2031, the day expected on the calendar below. The
    // zone is read before the clock is installed.
    HVFixedClock clock(HVDate::from_fields(2031, 1, 19, 12, 0, 0, 0, HVDate::now().zone()));
    HVDateClock::install(&clock);
    // A scope guard: its deleter takes the clock out again, also when an ASSERT leaves the test
    // early. It is declared after the clock and before the picker, so the picker goes first, then
    // the clock is uninstalled, and then the clock object ends.
    const std::unique_ptr<HVFixedClock, void (*)(HVFixedClock*)> uninstall(
        &clock, [](HVFixedClock*) { HVDateClock::install(nullptr); });
    auto picker = std::make_unique<HVDateTimeSelectQt>(start, true, nullptr);
    hvguitest::show_active(picker.get());
    picker->update_display();
    click(box_button(picker.get(), "Go to today."));
    EXPECT_EQ(calendar(picker.get())->selectedDate(), QDate(2031, 2, 20));
    // The calendar has moved, but date() stays on the start until Ok joins the chosen day with the
    // time.
    EXPECT_EQ(picker->date(), start);
    EXPECT_EQ(picker->findChild<HVTimeSelectQt*>("timeEdit")->get_time(), start);
    QSignalSpy picked(picker.get(), &HVDateTimeSelectQt::date_selected);
    click(box_button(picker.get(), "Ok"));
    ASSERT_EQ(picked.count(), 1);
    HVDate expected;
    // The new day with the old time: 20 February 2031 at 8:45:30.
    hvdate_from_qdate_keep_time(expected, QDate(2031, 2, 20), start);
    EXPECT_EQ(picked.at(0).at(0).value<HVDate>(), expected);
}

// The picker draws itself again a moment after it opens and when it is
// refreshed: the day chosen on the calendar, or by "Go to today", stays for Ok.
TEST_F(PickResult, ARedrawKeepsTheChosenDayForOk) {
    const HVDate start = HVDate::from_fields(2023, 6, 14, 8, 45, 30, 0, HVDate::now().zone());
    struct Case {
        bool editTime;
        bool today;
        // Read only when today is false, so the third case leaves it null.
        QDate day;
    } const cases[] = {{false, false, QDate(2024, 2, 29)}, {true, false, QDate(2024, 2, 29)}, {true, true, QDate()}};
    for (const Case& c : cases) {
        PickRecorder recorder;
        QDate chosen, shown;
        ModalAnswerer answerer;
        answerer.then(press_in_picker([&](QWidget* picker) {
            if (c.today)
                click(box_button(picker, "Go to today."));
            else
                calendar(picker)->setSelectedDate(c.day);
            chosen = calendar(picker)->selectedDate();
            // Forces the redraw between choosing the day and Ok, so the test does not depend on
            // when the picker would do it by itself.
            EXPECT_EQ(qobject_cast<HVDialogQt*>(picker)->update_display_all(true), HVErrC_ok);
            shown = calendar(picker)->selectedDate();
            click(box_button(picker, "Ok"));
        }));
        answerer.run([&] {
            EXPECT_EQ(HVDateTimeSelectQt::pick_date(&recorder, &PickRecorder::date, c.editTime, start, nullptr),
                      HVErrC_ok);
        });
        // 15 July 2023 is the day of the start. Without this check, a choice that had no effect
        // would still pass the comparison of shown with chosen.
        EXPECT_NE(chosen, QDate(2023, 7, 15)) << c.editTime << c.today;
        EXPECT_EQ(shown, chosen) << c.editTime << c.today;
        HVDate expected;
        // With the time on, the start's 8:45:30 moves to the chosen day; without it the result is
        // the start of that day.
        if (c.editTime)
            hvdate_from_qdate_keep_time(expected, chosen, start);
        else
            hvdate_from_qdate(expected, chosen);
        ASSERT_EQ(recorder.dates.size(), 1u) << c.editTime << c.today;
        EXPECT_EQ(recorder.dates[0], expected) << c.editTime << c.today;
    }
}

TEST_F(PickResult, NowMovesTheCalendarTheTimeAndTheDate) {
    const HVDate start = HVDate::from_fields(2023, 6, 14, 8, 45, 30, 0, HVDate::now().zone());
    auto picker = std::make_unique<HVDateTimeSelectQt>(start, true, nullptr);
    hvguitest::show_active(picker.get());
    picker->update_display();
    click(named(picker.get(), "nowButton"));
    const HVDate now = HVDate::now();
    // date() follows at once here, whereas "Go to today" leaves it alone until Ok.
    EXPECT_EQ(picker->date(), now);
    EXPECT_EQ(picker->findChild<HVTimeSelectQt*>("timeEdit")->get_time(), now);
    QDate day;
    EXPECT_EQ(calendar(picker.get())->selectedDate(), qdate_from_hvdate(day, now));
}

TEST_F(PickResult, TheBottomButtonsCarryTheirTipsAndShortcuts) {
    HVDateTimeSelectQt picker(today_at(9, 0), true, nullptr);
    QPushButton* blank = box_button(&picker, "Use a blank date.");
    QPushButton* today = box_button(&picker, "Go to today.");
    // ASSERT stops the test here, because both pointers are used on the next lines and box_button
    // gives null when nothing matches.
    ASSERT_TRUE(blank && today);
    EXPECT_EQ(blank->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(today->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_TRUE(picker.findChild<HVButtonBoxQt*>("mButtonBox")->isHidden());
}
