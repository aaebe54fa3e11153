// The further pages of the repeat-rule form: times, days, work days,
// exclusions, offset and occurrences, opened from the summary and left by
// their "Done".
#include "LibDate/dateset/hvdateset.h"
#include "LibDate/qt/tests/repeatformtestsupport.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using hvguitest::ModalAnswerer;
using namespace hvrepeattest;

namespace {

// Shared helpers for driving the pages as a user would, by clicks and keys. They look widgets up
// by object name, so renaming a widget in the form breaks them. The tests read results from
// form->repeat(), the copy the form edits.
class RepeatPages : public RepeatFormTest {
protected:
    HVTreeWidgetQt* list(int n) const {
        const std::string name = "onDaysList" + std::to_string(n);
        return child<HVTreeWidgetQt>(name.c_str());
    }
    // The row of a list keyed by the id number.
    void tick_id(HVTreeWidgetQt* in, int id) {
        // Rows are found by id and not by position, because ids need not follow the row order: the
        // last day of the month has id -1 and sits in the second list.
        QTreeWidgetItem* row = in->find_item(HVId(id, -1, -1));
        ASSERT_NE(row, nullptr) << id;
        tick(in, in->indexOfTopLevelItem(row));
    }
    // The edits of the offset page (the pickers hold fields of the same names).
    HVLineEditQt* offset_edit(const char* name) const {
        HVLineEditQt* field = child<QWidget>("offsetPage")->findChild<HVLineEditQt*>(name, Qt::FindDirectChildrenOnly);
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // Typing goes through focus and key clicks because the page reacts to it: a typed value also
    // selects the radio button that the field belongs to.
    void type_offset(const char* name, const char* value) {
        HVLineEditQt* field = offset_edit(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, value);
    }
    QRadioButton* radio(const char* name) const { return child<QRadioButton>(name); }
    void choose_in(HVComboBoxQt* combo, int id) {
        combo->setFocus();
        // Walks down one entry per key press, so the wanted id must be at or below the current
        // entry. From month 0 to month 2 takes two presses.
        while (combo->current_id().m_id != id) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, Qt::Key_Down);
            // On the last entry Down no longer moves the index; without this check a missing id
            // would loop for ever.
            ASSERT_NE(combo->currentIndex(), before);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- days

TEST_F(RepeatPages, AMonthRuleOffersItsSeventyEightDaysInThreeLists) {
    TestConfig config;
    HVDateRepeat rule = make_rule(4, config);
    rule.set_days({0, -1, 41});
    load(rule, &config);
    // The spy must be connected before the page opens, since opening it sends the first signal.
    QSignalSpy toolbar(form, &HVDateRepeatFormQt::show_hide_toolbar_sig);
    expand("onField");
    EXPECT_EQ(page_name(), "onDaysPage");
    // Stops the test if no signal came, because at(0) on an empty spy is out of range. The
    // argument is false to hide the bar and true to show it again.
    ASSERT_EQ(toolbar.count(), 1);
    EXPECT_FALSE(toolbar.at(0).at(0).toBool());
    // The 78 days are split 25 + 25 + 28, so the last list takes the three rows left over.
    EXPECT_EQ(list(1)->topLevelItemCount(), 25);
    EXPECT_EQ(list(2)->topLevelItemCount(), 25);
    EXPECT_EQ(list(3)->topLevelItemCount(), 28);
    EXPECT_TRUE(shown("onDaysList2"));
    EXPECT_TRUE(shown("onDaysList3"));
    EXPECT_FALSE(shown("monthCombo"));
    EXPECT_FALSE(shown("addMonthDay"));
    EXPECT_FALSE(shown("onAddButton"));
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Select the applicable days of the month");
    EXPECT_TRUE(list(1)->m_tickedIds.contains_id(0, -1, -1));
    tick_id(list(1), 4);   // the 5th
    tick_id(list(2), -1);  // un-tick the last day
    click("onDoneButton");
    // From {0, -1, 41}, ticking id 4 adds the 5th and un-ticking -1 takes out the last day. An id
    // is the day of the month less one, and the result comes back in ascending order.
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{0, 4, 41}));
    EXPECT_EQ(page_name(), "summaryPage");
    ASSERT_EQ(toolbar.count(), 2);
    EXPECT_TRUE(toolbar.at(1).at(0).toBool());
    EXPECT_EQ(text("onField"), form->repeat().days_text());
}

TEST_F(RepeatPages, AWeekRuleFillsTheFirstListOnly) {
    TestConfig config;
    HVDateRepeat rule = make_rule(3, config);
    rule.set_days({1});
    load(rule, &config);
    expand("onField");
    // Seven weekdays fit the first list, so the other two are hidden and not shown empty.
    EXPECT_EQ(list(1)->topLevelItemCount(), 7);
    EXPECT_FALSE(shown("onDaysList2"));
    EXPECT_FALSE(shown("onDaysList3"));
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Select the applicable weekdays");
    tick_id(list(1), 5);
    click("onDoneButton");
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{1, 5}));
}

// The day lists have nothing to head their columns with: no empty row above them.
TEST_F(RepeatPages, TheDayListsHaveNoEmptyHeader) {
    TestConfig config;
    load(make_rule(3, config), &config);
    expand("onField");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(list(n)->isHeaderHidden()) << n;
}

TEST_F(RepeatPages, AddingMonthDaysOfAYearEncodesThemAndReturnsToTheList) {
    TestConfig config;
    HVDateRepeat rule = make_rule(5, config);
    // Code 500 is March 1st: month 2 counted from 0, day id 0.
    rule.set_days({500});
    load(rule, &config);
    QSignalSpy toolbar(form, &HVDateRepeatFormQt::show_hide_toolbar_sig);
    expand("onField");
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Use buttons to add the days of the year to repeat on");
    EXPECT_TRUE(shown("addMonthDay"));
    EXPECT_TRUE(shown("addWeekDay"));
    // In a year rule the plain list holds just the days already chosen, keyed by their codes; new
    // ones come through the two add buttons.
    EXPECT_EQ(row_ids(list(1)), std::vector<int>{500});
    click("addMonthDay");
    // One page serves three views: mode 0 is the plain list, 1 picks a month and day, 2 picks a
    // weekday and week. The mode decides which buttons, label and combo are shown.
    EXPECT_EQ(form->page_mode(), 1);
    EXPECT_TRUE(shown("monthCombo"));
    EXPECT_FALSE(shown("addMonthDay"));
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Select the month and the day of the month");
    EXPECT_EQ(child<HVComboBoxQt>("monthCombo")->count(), 12);
    EXPECT_EQ(list(1)->topLevelItemCount() + list(2)->topLevelItemCount() + list(3)->topLevelItemCount(), 78);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(list(n)->m_tickedIds.size(), 0) << "nothing ticked on opening";
    // January (0): its last day; March (2): the 1st.
    tick_id(list(2), -1);
    click("onDoneButton");
    // The codes fit 100 + 200 * month + day id: January's last day is 100 + 0 - 1 = 99, and March
    // 1st is 100 + 400 + 0 = 500.
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{99, 500}));
    // The first Done in a picking mode stores the ticks and goes back to mode 0 without leaving
    // the page. A second Done, from the plain list, returns to the summary.
    EXPECT_EQ(form->page_mode(), 0);
    EXPECT_EQ(page_name(), "onDaysPage") << "back to the plain list";
    EXPECT_EQ(toolbar.count(), 1) << "the bar stays hidden while the days page is open";
    click("addMonthDay");
    choose_in(child<HVComboBoxQt>("monthCombo"), 2);
    tick_id(list(1), 0);
    click("onDoneButton");
    // Adding a day that the rule already has leaves one entry, not two.
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{99, 500})) << "March 1st is already there";
    click("addMonthDay");
    choose_in(child<HVComboBoxQt>("monthCombo"), 2);
    tick_id(list(1), 1);
    click("onDoneButton");
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{99, 500, 501}));
    click("onDoneButton");
    EXPECT_EQ(page_name(), "summaryPage");
    EXPECT_EQ(form->repeat().days(), (std::vector<int>{99, 500, 501}));
}

TEST_F(RepeatPages, AddingWeekDaysOfAYearOffersFiftyThreeWeeks) {
    TestConfig config;
    load(make_rule(5, config), &config);
    expand("onField");
    click("addWeekDay");
    EXPECT_EQ(form->page_mode(), 2);
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Select the weekday and week number");
    EXPECT_EQ(list(1)->topLevelItemCount(), 25);
    EXPECT_EQ(list(2)->topLevelItemCount(), 25);
    // 53 weeks are split 25 + 25 + 3 over the same lists that hold the month days.
    EXPECT_EQ(list(3)->topLevelItemCount(), 3);
    auto* combo = child<HVComboBoxQt>("monthCombo");
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->current_id().m_id, 0) << "Sunday";
    tick_id(list(1), 0);
    click("onDoneButton");
    // Weekday 0 with week row 0 gives 5000, clear of the month-day codes seen in the test above,
    // so both kinds can share one list of days.
    EXPECT_EQ(form->repeat().days(), std::vector<int>{5000});
}

TEST_F(RepeatPages, SetDatesAreAddedAndRemovedKeepingTheOffsetAndWorkMode) {
    TestConfig config(3);
    HVDateRepeat rule = make_rule(7, config);
    rule.set_dates({today_at(9, 0) + HVDuration::from_parts(3, 0, 0)});
    rule.set_offset_days_at(HVDuration::from_seconds(8 * 3600), 1);
    rule.set_work(1, 2);
    // Read back from the rule instead of written as a number, so this test does not depend on how
    // offsets are encoded.
    const int offset = rule.offset();
    load(rule, &config);
    expand("onField");
    EXPECT_EQ(child<QLabel>("onDaysLabel")->text(), "Use '+' to add extra dates for the repeat");
    EXPECT_TRUE(shown("onAddButton"));
    EXPECT_FALSE(shown("addMonthDay"));
    // Two days later than the date already in the rule, so the new one is expected at index 1. It
    // travels to the form as text, and the comparison below needs that text to keep the time as
    // well.
    const HVDate added = today_at(15, 30) + HVDuration::from_parts(5, 0, 0);
    bool editTime = false;
    ModalAnswerer answerer;
    answerer.then(pick_text(added.format("%E"), &editTime));
    answerer.run([&] { click("onAddButton"); });
    deliver();
    // Set dates carry a time of day, so the picker must be opened with its time part editable.
    EXPECT_TRUE(editTime);
    ASSERT_EQ(form->repeat().dates().size(), 2u);
    EXPECT_EQ(form->repeat().dates()[1], added);
    // Storing a new list of dates must leave the offset and work mode alone. The same values are
    // checked again after a removal, which stores the list once more.
    EXPECT_EQ(form->repeat().offset(), offset);
    int mode = 0, kind = 0;
    form->repeat().work_rule(&mode, &kind);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(list(1)->topLevelItemCount(), 2);
    // A click on a row's tick marks the date for removal; after Done the date added above is the
    // one left.
    tick(list(1), 0);
    click("onDoneButton");
    ASSERT_EQ(form->repeat().dates().size(), 1u);
    EXPECT_EQ(form->repeat().dates()[0], added);
    EXPECT_EQ(form->repeat().type(), 7);
    EXPECT_EQ(form->repeat().offset(), offset);
    form->repeat().work_rule(&mode, &kind);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(kind, 2);
}

TEST_F(RepeatPages, ABlankPickedDateAddsNothing) {
    TestConfig config;
    HVDateRepeat rule = make_rule(7, config);
    rule.set_dates({today_at(9, 0)});
    load(rule, &config);
    expand("onField");
    ModalAnswerer answerer;
    answerer.then(pick_text(std::string()));
    answerer.run([&] { click("onAddButton"); });
    deliver();
    EXPECT_EQ(form->repeat().dates().size(), 1u);
}

// ---------------------------------------------------------------- times

TEST_F(RepeatPages, TimesAreAddedWithReturnAndRemovedAtOnceByUnticking) {
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    rule.set_times({HVDuration::from_seconds(9 * 3600)});
    load(rule, &config);
    expand("atField");
    EXPECT_EQ(page_name(), "atPage");
    auto* times = child<HVSelectListQt>("atSelectList");
    EXPECT_EQ(times->headerItem()->text(0), "Un-tick to remove");
    EXPECT_EQ(times->headerItem()->text(1), "Select the times during the day...");
    ASSERT_EQ(times->topLevelItemCount(), 1);
    auto* field = child<HVTimeSelectQt>("atTimeField");
    field->set_time(today_at(17, 30));
    QTest::keyClick(field->hours_field(), Qt::Key_Return);
    // Waits for the added time and does not assume that it is stored by the time the key click
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->repeat().times().size() == 2; }, hvtest::kEventWaitMs));
    EXPECT_EQ(form->repeat().times(),
              (std::vector<HVDuration>{HVDuration::from_seconds(9 * 3600), HVDuration::from_seconds(17 * 3600 + 1800)}));
    // The blank matters because Done also stores a time still standing in the field; a leftover
    // 17:30 would be taken up again.
    EXPECT_FALSE(field->get_time().is_valid()) << "blanked after adding";
    field->set_time(today_at(9, 0));
    // The button is the other way to add. Here it meets 9:00, which the rule has already, so
    // neither the times nor the rows grow.
    click("atAddButton");
    EXPECT_EQ(form->repeat().times().size(), 2u) << "a repeated time stays one";
    EXPECT_EQ(times->topLevelItemCount(), 2);
    tick(times, 0);
    // Un-ticking takes effect without Done on this page, unlike on the exclusions page. Of 32400
    // and 63000 seconds, the second is left.
    EXPECT_EQ(form->repeat().times(), std::vector<HVDuration>{HVDuration::from_seconds(17 * 3600 + 1800)});
    EXPECT_EQ(times->topLevelItemCount(), 1);
    EXPECT_TRUE(key_to_page(times, Qt::Key_Escape, "summaryPage")) << "Esc is Done";
    EXPECT_EQ(text("atField"), today_at(17, 30).format("%t"));
}

TEST_F(RepeatPages, ATypedTimeIsKeptByDone) {
    TestConfig config;
    load(make_rule(3, config), &config);
    expand("atField");
    // Neither Return nor the add button is used, so Done itself has to pick the time up: 6:45 is 6
    // * 3600 + 45 * 60 = 24300 seconds.
    child<HVTimeSelectQt>("atTimeField")->set_time(today_at(6, 45));
    click("atDoneButton");
    EXPECT_EQ(form->repeat().times(), std::vector<HVDuration>{HVDuration::from_seconds(6 * 3600 + 45 * 60)});
}

// ---------------------------------------------------------------- work days

TEST_F(RepeatPages, WorkDaysAreChosenByRadioAndKind) {
    // With the third argument true the configuration offers two kinds of work day, and the "for"
    // row appears on the summary; the plain configuration in the next test leaves it hidden.
    TestConfig config(1, false, true);
    HVDateRepeat rule = make_rule(2, config);
    load(rule, &config);
    EXPECT_TRUE(shown("forField"));
    expand("forField");
    EXPECT_EQ(page_name(), "workdaysPage");
    EXPECT_TRUE(radio("workdayAnyRadio")->isChecked());
    auto* kinds = child<HVTreeWidgetQt>("timeTypeList");
    ASSERT_EQ(kinds->topLevelItemCount(), 2);
    // Clicks the middle of the second row in viewport coordinates, which is where an item view
    // takes its mouse events.
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, Qt::NoModifier,
                      kinds->visualItemRect(kinds->topLevelItem(1)).center());
    EXPECT_TRUE(radio("workdayNextRadio")->isChecked()) << "a kind picks a work-day mode";
    click("workDoneButton");
    int mode = 0, kind = 0;
    form->repeat().work_rule(&mode, &kind);
    // Mode 1 is the "next" radio, and the second row gives kind 2, so kinds count from 1 while
    // rows count from 0.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(page_name(), "summaryPage");

    expand("forField");
    EXPECT_TRUE(radio("workdayNextRadio")->isChecked());
    click("workdayAnyRadio");
    click("workDoneButton");
    form->repeat().work_rule(&mode, &kind);
    EXPECT_EQ(mode, 0) << "any day, although a kind stays selected";
    // With mode 0 the written rule has no work part at all, even though a kind is still selected
    // in the list.
    EXPECT_EQ(form->repeat().write_text().find("W="), std::string::npos);
}

TEST_F(RepeatPages, WithoutAConfigurationTheOnlyForRowIsHidden) {
    TestConfig plain;
    // A null configuration and one without work kinds must both hide the row, so the form has to
    // check the pointer before asking it anything.
    load(make_rule(2, plain), nullptr);
    EXPECT_FALSE(shown("forField"));
    load(make_rule(2, plain), &plain);
    EXPECT_FALSE(shown("forField"));
}

// ---------------------------------------------------------------- exclusions

TEST_F(RepeatPages, ExclusionsListAsDaysAndRangesAndGoOnlyByDone) {
    TestConfig config;
    load(make_rule(2, config), &config);
    expand("excludeField");
    EXPECT_EQ(page_name(), "excludePage");
    const HVDate day = today_at(0, 0) + HVDuration::from_parts(4, 0, 0);
    ModalAnswerer first;
    first.then(pick_text(day.format("%D")));
    first.run([&] { click("excludeDayButton"); });
    deliver();
    auto* exclusions = child<HVSelectListQt>("excludeList");
    ASSERT_EQ(exclusions->topLevelItemCount(), 1);
    EXPECT_EQ(exclusions->topLevelItem(0)->text(1).toStdString(), day.format("%D"));

    const HVDate from = today_at(0, 0) + HVDuration::from_parts(10, 0, 0);
    const HVDate to = today_at(0, 0) + HVDuration::from_parts(12, 0, 0);
    ModalAnswerer range;
    // The two answers are used in the order they are queued: the first picker gets the start, the
    // second the end.
    range.then(pick_text(from.format("%D")));
    range.then(pick_text(to.format("%D")));
    // The wait sits inside run so that the answerer is still active when the second picker opens;
    // outside it, that picker would be left open with nobody to answer it.
    range.run([&] {
        click("excludeRangeButton");
        // The second picker opens from the range timer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->repeat().exclusions().size() == 2; }, hvtest::kEventWaitMs));
    });
    // The start is kept in a static member between the two pickers, and it still holds the picked
    // day after the range has been stored.
    EXPECT_EQ(HVDateRepeatFormQt::s_rangeStart, HVDate::parse_expression(from.format("%D")));
    ASSERT_EQ(exclusions->topLevelItemCount(), 2);
    EXPECT_EQ(exclusions->topLevelItem(1)->text(1).toStdString(), from.format("%D") + " to " + to.format("%D"));

    // Marks row 0, the single day, so the range is what should be left after Done.
    tick(exclusions, 0);
    EXPECT_EQ(form->repeat().exclusions().size(), 2) << "only Done removes";
    click("excludeDone");
    EXPECT_EQ(page_name(), "summaryPage");
    ASSERT_EQ(form->repeat().exclusions().size(), 1);
    // A range covers both end days in full, from the start of the first to the end of the last:
    // days 10 to 12 from today exclude three days.
    EXPECT_EQ(form->repeat().exclusions().at(0)->m_date.m_start, from.start_of_day());
    EXPECT_EQ(form->repeat().exclusions().at(0)->m_date.m_end, to.end_of_day());
    EXPECT_EQ(text("excludeField"), form->repeat().exclusions_text());
}

TEST_F(RepeatPages, TheRealPickerExcludesTheDayChosenInItsCalendar) {
    TestConfig config;
    load(make_rule(2, config), &config);
    expand("excludeField");
    ModalAnswerer answerer;
    // Starts as true, so the check for false below also proves that the steps ran and read the
    // picker.
    bool editTime = true;
    answerer.then([&](QWidget* modal) {
        auto* picker = qobject_cast<HVDateTimeSelectQt*>(modal);
        ASSERT_NE(picker, nullptr);
        editTime = picker->edit_time();
        // A fixed date gives the expected texts below whatever day the test runs on.
        picker->findChild<QCalendarWidget*>("calendarWidget")->setSelectedDate(QDate(2026, 3, 20));
        for (QPushButton* b : picker->findChild<QWidget*>("buttonBox")->findChildren<QPushButton*>())
            if (b->text() == "Ok") QTest::mouseClick(b, Qt::LeftButton);
    });
    answerer.run([&] { click("excludeDayButton"); });
    deliver();
    EXPECT_FALSE(editTime) << "a day, no time";
    ASSERT_EQ(form->repeat().exclusions().size(), 1);
    // A single day is stored as a slot from its first to its last second, the same form a range
    // has.
    const HVDateSlot& slot = form->repeat().exclusions().at(0)->m_date;
    EXPECT_EQ(slot.m_start.format("%Y-%m-%d %H:%M:%S"), "2026-03-20 00:00:00");
    EXPECT_EQ(slot.m_end.format("%Y-%m-%d %H:%M:%S"), "2026-03-20 23:59:59");
    EXPECT_EQ(child<HVSelectListQt>("excludeList")->topLevelItemCount(), 1);
}

TEST_F(RepeatPages, ABlankFirstPickOfARangeClearsItsStart) {
    TestConfig config;
    load(make_rule(2, config), &config);
    expand("excludeField");
    // The member is static and outlives each form, so it may hold a value from another test.
    // Setting a real date first shows that the blank pick is what clears it, which reads as end of
    // time.
    HVDateRepeatFormQt::s_rangeStart = today_at(0, 0);
    ModalAnswerer answerer;
    answerer.then(pick_text(std::string()));
    answerer.run([&] { click("excludeRangeButton"); });
    deliver();
    EXPECT_TRUE(HVDateRepeatFormQt::s_rangeStart.is_end_of_time());
    EXPECT_EQ(form->repeat().exclusions().size(), 0);
}

// ---------------------------------------------------------------- offset

TEST_F(RepeatPages, TheOffsetPageStoresDurationsAndDaysAtATime) {
    TestConfig config(3);
    load(make_rule(2, config), &config);
    EXPECT_TRUE(shown("openField"));
    expand("openField");
    EXPECT_EQ(page_name(), "offsetPage");
    EXPECT_EQ(child<QLabel>("offsetTypeLabel")->text(), "Set start after time to...");
    EXPECT_EQ(radio("radioHours")->text(), "Before the due date...");
    EXPECT_TRUE(shown("radioBlank"));
    EXPECT_TRUE(shown("radioEndLast"));
    type_offset("daysField", "1");
    EXPECT_TRUE(radio("radioHours")->isChecked());
    type_offset("hoursField", "2");
    type_offset("minutesField", "30");
    type_offset("secondsField", "0");
    click("offsetDoneButton");
    // A duration is stored as its seconds plus 10: 86400 + 7200 + 1800 = 95400, giving 95410.
    // Small values are left for the other choices: 0 for the end of the last repeat, 1 for an
    // expression and 2 for blank.
    EXPECT_EQ(form->repeat().offset(), 95410);
    EXPECT_EQ(page_name(), "summaryPage");

    expand("openField");
    // Opening the page again must split 95410 back into the same fields, or a visit without edits
    // would change the rule.
    EXPECT_EQ(offset_edit("daysField")->get_text(), "1");
    EXPECT_EQ(offset_edit("hoursField")->get_text(), "2");
    EXPECT_EQ(offset_edit("minutesField")->get_text(), "30");
    type_offset("days2Field", "2");
    EXPECT_TRUE(radio("radioDays")->isChecked());
    child<HVTimeSelectQt>("offsetTimeField")->set_time(today_at(7, 30));
    click("offsetDoneButton");
    // Days at a time of day are stored as a negative number: 2 * 100000 + 27000 seconds for 7:30 +
    // 10 = 227010, then negated. The sign tells them apart from plain durations.
    EXPECT_EQ(form->repeat().offset(), -227010);

    expand("openField");
    EXPECT_TRUE(radio("radioDays")->isChecked());
    EXPECT_EQ(offset_edit("days2Field")->get_text(), "2");
    click("radioBlank");
    click("offsetDoneButton");
    EXPECT_EQ(form->repeat().offset(), 2);
    expand("openField");
    click("radioEndLast");
    EXPECT_TRUE(key_to_page(radio("radioEndLast"), Qt::Key_Escape, "summaryPage"));
    EXPECT_EQ(form->repeat().offset(), 0);
}

TEST_F(RepeatPages, InModeTwoTheOffsetIsAnEndAfterTheStart) {
    TestConfig config(2);
    HVDateRepeat rule = make_rule(2, config);
    load(rule, &config);
    EXPECT_EQ(child<QLabel>("openLabel")->text(), "End");
    expand("openField");
    EXPECT_EQ(child<QLabel>("offsetTypeLabel")->text(), "Set end time to...");
    EXPECT_EQ(radio("radioDays")->text(), "After the start time...");
    EXPECT_FALSE(shown("radioBlank"));
    EXPECT_FALSE(shown("radioEndLast"));
    // The value changes when the page opens, before Done is pressed: 3600 seconds + 10.
    EXPECT_EQ(form->repeat().offset(), 3610) << "an end of last repeat becomes an hour";
    radio("radioEndLast")->setChecked(true);  // hidden, so no choice of the user
    click("offsetDoneButton");
    // Had the hidden button counted, the offset would now be 0, as it is for that choice in mode
    // 3.
    EXPECT_EQ(form->repeat().offset(), 3610);
}

TEST_F(RepeatPages, InModeThreeNoChoiceIsTheEndOfTheLastRepeat) {
    TestConfig config(3);
    HVDateRepeat rule = make_rule(3, config);
    // A stored duration to start from, so that the 0 at the end can only come from Done and not
    // from an untouched rule.
    rule.set_offset_duration(HVDuration::from_seconds(600));
    load(rule, &config);
    expand("openField");
    for (const char* name : {"radioHours", "radioDays", "radioEndLast", "radioBlank", "radioExpression"}) {
        // Qt does not let the checked button of an exclusive group be unchecked directly, so
        // exclusivity is turned off first to reach the state with no choice.
        radio(name)->setAutoExclusive(false);
        radio(name)->setChecked(false);
    }
    click("offsetDoneButton");
    EXPECT_EQ(form->repeat().offset(), 0);
}

TEST_F(RepeatPages, AnExpressionOffsetKeepsAWeeklyRuleWeekly) {
    TestConfig config(3);
    HVDateRepeat rule = make_rule(3, config);
    rule.set_days({2});
    load(rule, &config);
    expand("openField");
    click("radioExpression");
    type_offset("expressionField", "-2 Hours");
    click("offsetDoneButton");
    // Storing the expression must change the offset alone; the type and the chosen weekday are
    // checked because they share the rule with it.
    EXPECT_EQ(form->repeat().type(), 3);
    EXPECT_EQ(form->repeat().days(), std::vector<int>{2});
    // Offset 1 only marks that an expression is in use; the text itself is kept apart from the
    // number.
    EXPECT_EQ(form->repeat().offset(), 1);
    EXPECT_EQ(form->repeat().offset_expression(), "-2 Hours");
    EXPECT_TRUE(shown("repStartField"));
    EXPECT_EQ(text("repStartField"), "-2 Hours");
}

// ---------------------------------------------------------------- occurrences

TEST_F(RepeatPages, TheOccurrencesPageListsAtMostTwoHundred) {
    TestConfig config(1);
    HVDateRepeat rule = make_rule(1, config);
    // The interval is short enough for the rule to have far more than 200 occurrences, so the
    // count below shows the cap and not the end of the rule.
    rule.set_interval(3600);
    load(rule, &config, HVDateSlot::from_date(today_at(9, 0)));
    QSignalSpy toolbar(form, &HVDateRepeatFormQt::show_hide_toolbar_sig);
    click("infoButton");
    EXPECT_EQ(page_name(), "listPage");
    auto* occurrenceRows = child<HVTreeWidgetQt>("slotList");
    EXPECT_EQ(occurrenceRows->topLevelItemCount(), 200);
    EXPECT_EQ(occurrenceRows->headerItem()->text(0), "Repeat Time");
    EXPECT_EQ(occurrenceRows->headerItem()->text(1), "");
    EXPECT_EQ(child<HVTextBrowserQt>("naturalField")->toPlainText().toStdString(),
              form->repeat().description(&config));
    click("listDoneButton");
    EXPECT_EQ(page_name(), "summaryPage");
    // One signal on opening and one on leaving, so the bar is hidden while the list is open and
    // comes back with the summary.
    ASSERT_EQ(toolbar.count(), 2);
    EXPECT_FALSE(toolbar.at(0).at(0).toBool());
    EXPECT_TRUE(toolbar.at(1).at(0).toBool());
}

TEST_F(RepeatPages, TheOccurrencesStayWithinAHundredYearsAndNameTheirEnds) {
    // The mode decides the two column headings and the word that the description begins with, so
    // each row of the table names them together.
    struct Case {
        int mode;
        const char* first;
        const char* second;
        const char* natural;
    };
    const Case cases[] = {{2, "Start", "End", "Start: "}, {3, "Start After", "Due", "Due: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TestConfig config(c.mode);
        HVDateRepeat rule = make_rule(5, config);
        // In steps of 40 years a span of a hundred holds at most three occurrences, at 0, 40 and
        // 80. The count may be 2 or 3, as the place of June 1st relative to today varies with the
        // day the test runs.
        rule.set_interval(40);
        rule.set_days({make_year_day_code(5, 0)});  // June 1st
        const HVDate base = today_at(9, 0);
        load(rule, &config, HVDateSlot::from_range(base, base + HVDuration::from_seconds(3600), false));
        click("infoButton");
        auto* occurrenceRows = child<HVTreeWidgetQt>("slotList");
        EXPECT_EQ(occurrenceRows->headerItem()->text(0).toStdString(), c.first);
        EXPECT_EQ(occurrenceRows->headerItem()->text(1).toStdString(), c.second);
        EXPECT_GE(occurrenceRows->topLevelItemCount(), 2);
        EXPECT_LE(occurrenceRows->topLevelItemCount(), 3);
        const std::string natural = child<HVTextBrowserQt>("naturalField")->toPlainText().toStdString();
        EXPECT_EQ(natural.rfind(c.natural, 0), 0u) << natural;
        EXPECT_NE(natural.find('\n'), std::string::npos);
        EXPECT_TRUE(key_to_page(occurrenceRows, Qt::Key_Escape, "summaryPage"));
    }
}

TEST_F(RepeatPages, TheOwnersNamesAreShownAsTextNotMarkup) {
    TestConfig config(1, false, true, "<b>Shop</b>");
    HVDateRepeat rule = make_rule(2, config);
    rule.set_work(1, 2);
    load(rule, &config);
    click("infoButton");
    const std::string natural = child<HVTextBrowserQt>("naturalField")->toPlainText().toStdString();
    // toPlainText drops tags that were taken as markup, so finding them in the text shows that the
    // name was put in literally.
    EXPECT_NE(natural.find("<b>Shop</b>"), std::string::npos) << natural;
    EXPECT_EQ(natural, form->repeat().description(&config));
}
