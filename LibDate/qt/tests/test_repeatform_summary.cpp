// The summary page of the repeat-rule form: its widgets before a rule, the
// rows by type and offset mode, reading back, the type change, the first and
// last date pickers and "Create Sequence".
#include "LibDate/date/hvlocale.h"
#include "LibDate/qt/tests/repeatformtestsupport.h"
#include "LibGui/qt/widget/hvdurationqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibDate/date/hvdatedetails.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <map>
#include <sstream>
#include <set>

using hvguitest::ModalAnswerer;
using namespace hvrepeattest;

namespace {

class RepeatSummary : public RepeatFormTest {};

// The rows whose visibility the tests compare. A row left out of this list is not noticed by
// `shown_rows`, whether it shows or not.
const char* const kRows[] = {"everyLabel",    "hmsField",      "everyField",  "onField",
                             "atField",       "forField",      "openField",   "repStartField",
                             "repDueField",   "startRepField", "endRepField", "excludeField"};

// Asks the given predicate about each name in `kRows` and gathers those that show. As the result
// is a set, comparing it with an expected set fails on an extra row as well as on a missing one,
// whatever the order.
std::set<std::string> shown_rows(const RepeatFormTest& test, const std::function<bool(const char*)>& shown) {
    std::set<std::string> rows;
    for (const char* row : kRows)
        if (shown(row)) rows.insert(row);
    (void)test;
    return rows;
}

}  // namespace

// Nothing is loaded here, so this is the state the form is built in. Hiding rows comes only with a
// rule.
TEST_F(RepeatSummary, BeforeARuleEveryRowShowsOnTheSummaryPage) {
    EXPECT_EQ(page_name(), "summaryPage");
    for (const char* row : kRows) EXPECT_TRUE(shown(row)) << row;
    EXPECT_TRUE(shown("sequenceButton"));
    EXPECT_TRUE(shown("repeatCombo"));
    EXPECT_TRUE(shown("infoButton"));
    EXPECT_EQ(child<QPushButton>("sequenceButton")->toolTip().toStdString(),
              "<html><head/><body><p>Convert the repeats into actual instances (which can be modified "
              "individually).</p><p>NOTE: You must define a &quot;Repeat Until&quot; date for the "
              "sequence.</p></body></html>");
    EXPECT_EQ(child<QLabel>("repeatLabel")->text(), "Repeat");
    EXPECT_EQ(child<QLabel>("startRepLabel")->text(), "Start Repeating");
    EXPECT_EQ(child<QLabel>("endRepLabel")->text(), "Repeat Until");
    EXPECT_EQ(child<QLabel>("excludeLabel")->text(), "Exclude Dates");
    EXPECT_EQ(edit("atField")->placeholderText(), "The time of day");
    EXPECT_EQ(form->objectName(), "HVDateRepeatFormQt");
    std::ostringstream dumped;
    form->dump(dumped, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the dump starts with the name.
    EXPECT_EQ(dumped.str().rfind("HVDateRepeatFormQt", 0), 0u) << dumped.str();
    EXPECT_NE(dumped.str().find("HVWidgetQt"), std::string::npos) << dumped.str();
    const char* pages[] = {"summaryPage", "atPage", "onDaysPage", "workdaysPage", "excludePage", "offsetPage",
                           "listPage"};
    auto* stack = child<QStackedWidget>("stackedWidget");
    // The count is asserted first because the loop asks for each page by index, and a missing page
    // would come back as null. The order matters as well: each index must hold the page named at
    // that place.
    ASSERT_EQ(stack->count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(stack->widget(i)->objectName().toStdString(), pages[i]);
}

TEST_F(RepeatSummary, TheDisplayOnlyRowsKeepVisibleInlineButtons) {
    for (const char* name : {"onField", "atField", "openField", "forField"}) {
        HVLineEditQt* field = edit(name);
        EXPECT_TRUE(field->isReadOnly()) << name;
        // Asserted, not just expected, because the next lines read through the pointer.
        ASSERT_NE(field->inline_widget(), nullptr) << name;
        EXPECT_TRUE(field->inline_widget()->isVisible()) << name;
        // At the right end, clear of the text.
        EXPECT_GE(field->inline_widget()->x(), field->width() - field->inline_widget()->width() - 4) << name;
    }
    HVLineEditQt* exclude = edit("excludeField");
    ASSERT_NE(exclude->inline_widget(), nullptr);
    EXPECT_TRUE(exclude->isReadOnly());
    // The position is relative to the field, with 4 pixels of slack. In a field 200 wide with a
    // button of 20, the button must start at 176 or further right.
    EXPECT_GE(exclude->inline_widget()->x(), exclude->width() - exclude->inline_widget()->width() - 4);
    // The two date fields have inline buttons as well but also accept typed text, so they must not
    // be read-only.
    for (const char* name : {"startRepField", "endRepField"}) {
        EXPECT_FALSE(edit(name)->isReadOnly()) << name;
        EXPECT_NE(edit(name)->inline_widget(), nullptr) << name;
    }
}

// Follows Qt's focus chain from the type combo until it comes round again, noting each expected
// name when first met. A missing or misplaced widget fails the comparison; a widget in the chain
// that is not in the list is passed over, so a new one has to be added here to be checked.
TEST_F(RepeatSummary, TheTabOrderRunsDownTheSummaryAndThroughThePages) {
    const std::vector<std::string> expected = {
        "repeatCombo",     "everyField",       "onField",         "atField",          "forField",
        "openField",       "repStartField",    "repDueField",     "startRepField",    "endRepField",
        "excludeField",    "infoButton",       "sequenceButton",  "atSelectList",     "atAddButton",
        "atDoneButton",    "monthCombo",       "onDaysList1",     "onDaysList2",      "onDaysList3",
        "onAddButton",     "addMonthDay",      "addWeekDay",      "onDoneButton",     "workdayAnyRadio",
        "workdayNextRadio", "workdayFixedRadio", "timeTypeList",  "workDoneButton",   "excludeList",
        "excludeDayButton", "excludeRangeButton", "excludeDone",  "radioHours",       "daysField",
        "hoursField",      "minutesField",     "secondsField",    "radioDays",        "days2Field",
        "radioEndLast",    "radioBlank",       "radioExpression", "expressionField",  "offsetDoneButton",
        "naturalField",    "expressionsField", "slotList",        "listDoneButton"};
    const std::set<std::string> names(expected.begin(), expected.end());
    std::vector<std::string> met;
    QWidget* start = child<QWidget>("repeatCombo");
    QWidget* w = start;
    // The chain holds the fields inside the duration and time pickers too; only the form's own count.
    for (int steps = 0; steps < 2000; ++steps) {
        const std::string name = w->objectName().toStdString();
        // Object names are not unique in the form: the picker `hmsField` has its own "hoursField"
        // and "minutesField", the same names the offset page uses. Counted, they could take the
        // place of the page's fields in the order.
        const bool inner = qobject_cast<HVDurationQt*>(w->parentWidget()) || qobject_cast<HVTimeSelectQt*>(w->parentWidget());
        if (!inner && names.count(name) && std::find(met.begin(), met.end(), name) == met.end()) met.push_back(name);
        w = w->nextInFocusChain();
        // The chain is a ring, so meeting the start again means every widget was seen. The step
        // limit above only ends the loop if the ring never returns to the start.
        if (w == start) break;
    }
    EXPECT_EQ(met, expected);
}

// The same form takes all nine types in turn, so each load must also bring back rows that the one
// before had hidden, and hide those no longer wanted.
TEST_F(RepeatSummary, EachTypeShowsItsRows) {
    TestConfig config;
    const std::map<int, std::set<std::string>> expected = {
        {0, {}},
        {1, {"everyLabel", "hmsField", "startRepField", "endRepField", "excludeField"}},
        {2, {"everyLabel", "everyField", "atField", "startRepField", "endRepField", "excludeField"}},
        {3, {"everyLabel", "everyField", "onField", "atField", "startRepField", "endRepField", "excludeField"}},
        {4, {"everyLabel", "everyField", "onField", "atField", "startRepField", "endRepField", "excludeField"}},
        {5, {"everyLabel", "everyField", "onField", "atField", "startRepField", "endRepField", "excludeField"}},
        {6, {"repDueField", "startRepField", "endRepField", "excludeField"}},
        {7, {"onField"}},
        {8, {}}};
    for (const auto& entry : expected) {
        HVDateRepeat rule = make_rule(entry.first, config);
        // An expression rule gets its expression before it is loaded, as an empty one stands for
        // no repeats when it is typed in the form.
        if (entry.first == 6) rule.set_expression("Now +1 Day", false);
        load(rule, &config);
        EXPECT_EQ(shown_rows(*this, [this](const char* row) { return shown(row); }), entry.second)
            << "type " << entry.first;
        EXPECT_TRUE(shown("repeatCombo"));
        EXPECT_TRUE(shown("infoButton"));
        EXPECT_EQ(child<HVComboBoxQt>("repeatCombo")->current_id().m_id, entry.first);
        // The combo offers types 0 to 8 whatever rule is loaded; the current type never shortens
        // the list.
        EXPECT_EQ(child<HVComboBoxQt>("repeatCombo")->count(), 9);
    }
}

// The day rule loaded first has an interval of 1, which would mean one second in the new type. The
// change of type therefore has to set 3600 instead of carrying the number over.
TEST_F(RepeatSummary, HoursMinutesSecondsStartAtAnHourAndReadBackInSeconds) {
    TestConfig config;
    load(make_rule(2, config), &config);
    choose_type(1);
    EXPECT_EQ(form->repeat().type(), 1);
    EXPECT_EQ(form->repeat().interval(), 3600);
    EXPECT_TRUE(shown("hmsField"));
    EXPECT_FALSE(shown("everyField"));
    auto* hms = child<HVDurationQt>("hmsField");
    EXPECT_EQ(hms->get_duration().whole_seconds(), 3600);
    HVLineEditQt* minutes = hms->findChild<HVLineEditQt*>("minutesField");
    ASSERT_NE(minutes, nullptr);
    minutes->setFocus();
    // Selecting everything makes the typed keys replace the old text instead of adding to it. With
    // the hour left alone, 30 minutes give 3600 + 1800 = 5400 seconds.
    minutes->selectAll();
    QTest::keyClicks(minutes, "30");
    EXPECT_EQ(form->repeat().interval(), hms->get_duration().whole_seconds());
    EXPECT_EQ(form->repeat().interval(), 5400);
}

// A redraw (a moment after the dialog opens, or at a refresh) keeps what the
// user typed in the hours, minutes and seconds, a time under a second that is
// not stored yet included; the rule's own changes are still drawn.
TEST_F(RepeatSummary, ARedrawKeepsTheHoursMinutesAndSecondsTyped) {
    TestConfig config;
    load(make_rule(2, config), &config);
    choose_type(1);
    ASSERT_EQ(form->repeat().interval(), 3600);
    auto* hms = child<HVDurationQt>("hmsField");
    HVLineEditQt* hours = hms->findChild<HVLineEditQt*>("hoursField");
    HVLineEditQt* minutes = hms->findChild<HVLineEditQt*>("minutesField");
    ASSERT_NE(hours, nullptr);
    ASSERT_NE(minutes, nullptr);
    hours->setFocus();
    hours->selectAll();
    QTest::keyClicks(hours, "0");
    // With hours at 0 the picker holds no time at all. That is not stored, so the rule stays at
    // 3600 while the field already shows 0.
    EXPECT_EQ(form->repeat().interval(), 3600);
    minutes->setFocus();
    minutes->selectAll();
    // The redraw falls between two keystrokes, while rule and picker disagree. Drawing the stored
    // 3600 here would bring the hour back, and the 1 typed next would give 3660 instead of 60.
    ASSERT_EQ(form->update_display(), HVErrC_ok);
    EXPECT_EQ(hours->text(), "0");
    QTest::keyClicks(minutes, "1");
    EXPECT_EQ(form->repeat().interval(), 60);
    ASSERT_EQ(form->update_display(), HVErrC_ok);
    EXPECT_EQ(hms->get_duration().whole_seconds(), 60);
    // A change that comes from outside the picker must reach it, so a reload with 7200 replaces
    // the typed minute.
    HVDateRepeat other = form->repeat();
    other.set_interval(7200);
    ASSERT_EQ(form->reload_repeat(other), HVErrC_ok);
    EXPECT_EQ(hms->get_duration().whole_seconds(), 7200);
    // Times stored in turn, then one under a second, with no redraw between.
    HVLineEditQt* seconds = hms->findChild<HVLineEditQt*>("secondsField");
    ASSERT_NE(seconds, nullptr);
    // From 7200 the steps give 7260, then 60, then nothing. The last is not stored, so the rule
    // stays at 60 while the picker is at zero.
    const std::pair<HVLineEditQt*, const char*> typed[] = {{minutes, "1"}, {hours, "0"}, {minutes, "0"}};
    for (const auto& t : typed) {
        t.first->setFocus();
        t.first->selectAll();
        QTest::keyClicks(t.first, t.second);
    }
    EXPECT_EQ(form->repeat().interval(), 60);
    // Here the redraw must compare with the latest stored time, not with the one last drawn. If it
    // put the stored minute back, typing 9 seconds would give 69 and not 9.
    ASSERT_EQ(form->update_display(), HVErrC_ok);
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, "9");
    EXPECT_EQ(form->repeat().interval(), 9);
}

// The duration set here has no whole second in it. Storing it as whole seconds would make the
// interval 0, so the form has to keep the 120 it had.
TEST_F(RepeatSummary, ADurationUnderASecondLeavesTheInterval) {
    TestConfig config;
    HVDateRepeat rule = make_rule(1, config);
    rule.set_interval(120);
    load(rule, &config);
    child<HVDurationQt>("hmsField")->set_duration(HVDuration::from_parts(0, 0, 500000));
    // The signal is sent by hand so that the form reads the picker at this point, without relying
    // on `set_duration` to announce the change.
    emit child<HVDurationQt>("hmsField")->value_changed(QString());
    EXPECT_EQ(form->repeat().interval(), 120);
}

TEST_F(RepeatSummary, EveryReadsWholeNumbersFromOneAndNamesTheUnit) {
    TestConfig config;
    load(make_rule(2, config), &config);
    EXPECT_EQ(text("everyField"), "1");
    EXPECT_EQ(child<QLabel>("everyUnit")->text(), "day");
    type_into("everyField", "3");
    EXPECT_EQ(form->repeat().interval(), 3);
    EXPECT_EQ(child<QLabel>("everyUnit")->text(), "days");
    // The empty text follows a valid 3, so the 1 expected for it shows that unusable text falls
    // back to 1 and does not keep the last good number. Zero and negative numbers end at 1 in the
    // same way.
    const std::pair<const char*, int> cases[] = {{"", 1}, {"0", 1}, {"-4", 1}, {"12", 12}};
    for (const auto& c : cases) {
        type_into("everyField", c.first);
        EXPECT_EQ(form->repeat().interval(), c.second) << "'" << c.first << "'";
    }
    // The last text was "12", hence the plural. The unit follows the number in both directions,
    // going back to the singular at 1.
    EXPECT_EQ(child<QLabel>("everyUnit")->text(), "days");
    type_into("everyField", "1");
    EXPECT_EQ(child<QLabel>("everyUnit")->text(), "day");
}

TEST_F(RepeatSummary, WithoutTimesOfDayTheAtRowIsHidden) {
    // The second argument is the only difference between the two configurations. Loading them in
    // turn for each type checks that the row also comes back after it was hidden.
    TestConfig noTimes(1, true);
    TestConfig times(1, false);
    for (int type = 2; type <= 5; ++type) {
        load(make_rule(type, noTimes), &noTimes);
        EXPECT_FALSE(shown("atField")) << type;
        EXPECT_FALSE(shown("atLabel")) << type;
        load(make_rule(type, times), &times);
        EXPECT_TRUE(shown("atField")) << type;
    }
}

// The times are stored as durations, 32400 and 63000 seconds, but shown as 9:00 and 17:30. The
// expected text is made with the same "%t" format from today's start, so the test does not depend
// on how the locale writes a time.
TEST_F(RepeatSummary, TheTimesShowAsTimesOfDay) {
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    rule.set_times({HVDuration::from_seconds(9 * 3600), HVDuration::from_seconds(17 * 3600 + 1800)});
    load(rule, &config);
    const HVDate today = HVDate::now().start_of_day();
    EXPECT_EQ(text("atField"), (today + HVDuration::from_seconds(9 * 3600)).format("%t") + ", " +
                                   (today + HVDuration::from_seconds(17 * 3600 + 1800)).format("%t"));
}

// Which expression a field holds depends on the mode. In mode 2 the start field has the occurrence
// and the due field the offset; in modes 3 and 1 they are the other way round. Code that reads the
// fields has to make the same swap as code that fills them.
TEST_F(RepeatSummary, TheExpressionRowsSwapInOffsetModeTwoAndHideInModeOne) {
    struct Case {
        int mode;
        bool startShown;
        bool dueShown;
        std::string startText;
        std::string dueText;
        const char* openLabel;
    };
    const Case cases[] = {{2, true, true, "Now +1 Day", "+2 Hours", "End"},
                          {3, true, true, "+2 Hours", "Now +1 Day", "Open"},
                          {1, false, true, "+2 Hours", "Now +1 Day", "Open"}};
    for (const Case& c : cases) {
        TestConfig config(c.mode);
        HVDateRepeat rule = make_rule(0, config);
        rule.set_expression("Now +1 Day", false);
        rule.set_offset_by_expression("+2 Hours");
        load(rule, &config);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(shown("repStartField"), c.startShown);
        EXPECT_EQ(shown("repStartLabel"), c.startShown);
        EXPECT_EQ(shown("repDueField"), c.dueShown);
        // The text is compared even when the row is hidden: in mode 1 the start field still
        // receives the offset, though the user does not see it.
        EXPECT_EQ(text("repStartField"), c.startText);
        EXPECT_EQ(text("repDueField"), c.dueText);
        EXPECT_FALSE(shown("openField"));
        EXPECT_EQ(child<QLabel>("openLabel")->text().toStdString(), c.openLabel);
    }
    // A weekly rule with an expression offset shows it in the offset row of modes 2 and 3 only.
    for (int mode = 1; mode <= 3; ++mode) {
        TestConfig config(mode);
        HVDateRepeat rule = make_rule(3, config);
        rule.set_offset_by_expression("+2 Hours");
        load(rule, &config);
        // Mode 1 falls to the start field, which is the one that mode hides, so one comparison
        // with `mode != 1` serves all three modes.
        const char* offsetRow = mode == 2 ? "repDueField" : "repStartField";
        EXPECT_EQ(shown(offsetRow), mode != 1) << mode;
        EXPECT_EQ(shown("openField"), mode != 1) << mode;
        if (mode != 1) {
            EXPECT_EQ(text(offsetRow), "+2 Hours");
        }
    }
}

// In mode 2 the due field is the offset, so typing there must change the offset expression and
// leave "Now +1 Day" alone. Emptying the other field takes the occurrence away, and the type goes
// from 6 to 0.
TEST_F(RepeatSummary, TypingAnExpressionMakesAnExpressionRule) {
    TestConfig config(2);
    HVDateRepeat rule = make_rule(0, config);
    rule.set_expression("Now +1 Day", false);
    load(rule, &config);
    type_into("repDueField", "+3 Hours");
    EXPECT_EQ(form->repeat().type(), 6);
    EXPECT_EQ(form->repeat().expression(), "Now +1 Day");
    EXPECT_EQ(form->repeat().offset_expression(), "+3 Hours");
    type_into("repStartField", "");
    EXPECT_EQ(form->repeat().type(), 0) << "an empty occurrence expression stops the repeats";
}

TEST_F(RepeatSummary, FixedFieldsAreDisabledUntilAnApplyWritesThem) {
    TestConfig config;
    HVDateRepeat rule;
    rule.configure(&config);
    rule.set_fixed(true);
    // The interval has no part in the fixed fields checked here, so "Every" stays enabled and
    // serves for an edit that must leave the other bits as they are.
    rule.set_type(2);
    const HVDate begin = HVDate::now().start_of_day() + HVDuration::from_parts(2, 0, 0);
    rule.set_begin(begin, true);
    rule.set_end(begin + HVDuration::from_parts(30, 0, 0), true);
    load(rule, &config);
    EXPECT_FALSE(child<QWidget>("repeatCombo")->isEnabled());
    EXPECT_FALSE(edit("startRepField")->isEnabled());
    EXPECT_FALSE(edit("endRepField")->isEnabled());
    EXPECT_TRUE(edit("everyField")->isEnabled());
    type_into("everyField", "2");
    EXPECT_TRUE(form->repeat().is_fixed(HVDateRepeat::FixedBegin)) << "an untouched field keeps its bit";
    EXPECT_TRUE(form->repeat().is_fixed(HVDateRepeat::FixedEnd));
    EXPECT_TRUE(form->repeat().is_fixed(HVDateRepeat::FixedType));
    // Text set from code reaches the field although it is disabled and would ignore keys. The date
    // goes in first so that emptying the field afterwards is a real change of text, which a line
    // edit needs to announce it. Only the bit of this field may go; the last date stays fixed.
    edit("startRepField")->setText(QString::fromStdString(begin.format("%E")));
    edit("startRepField")->setText("");
    EXPECT_FALSE(form->repeat().is_fixed(HVDateRepeat::FixedBegin));
    EXPECT_FALSE(form->repeat().begin().is_valid()) << "an empty text is no date";
    EXPECT_TRUE(form->repeat().is_fixed(HVDateRepeat::FixedEnd));
}

// In this date style the field shows only "40" for the year, so the text cannot tell the century.
// An edit of another field must therefore leave the stored last date alone, value and fixed bit,
// and not parse its text again.
TEST_F(RepeatSummary, AnUntouchedLastDateFarAheadIsNotReadBackThroughItsShortText) {
    HVLocale::instance()->set_date_style(0);  // "dd/mm/yy"
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    HVDateDetails details = HVDateDetails::from_date(HVDate::now(), 90001);
    details.m_year = 2040;
    const HVDate until = details.to_date(90001);
    rule.set_end(until, true);
    load(rule, &config);
    type_into("everyField", "4");
    EXPECT_EQ(form->repeat().interval(), 4);
    EXPECT_EQ(form->repeat().end(), until);
    EXPECT_TRUE(form->repeat().is_fixed(HVDateRepeat::FixedEnd));
}

// The rule is given days, fixed first and last dates and an exclusion, so that each check below
// has something to clear. Types 0 and 8 show no rows, and anything left over would stay in the
// rule without the user seeing it.
TEST_F(RepeatSummary, NotRepeatingAndChoiceResetTheWholeRule) {
    TestConfig config;
    for (int target : {0, 8}) {
        HVDateRepeat rule = make_rule(3, config);
        rule.set_days({1, 3});
        rule.set_begin(HVDate::now().start_of_day(), true);
        rule.set_end(HVDate::now().start_of_day() + HVDuration::from_parts(40, 0, 0), true);
        rule.exclude_day(HVDate::now() + HVDuration::from_parts(3, 0, 0));
        load(rule, &config);
        choose_type(target);
        const HVDateRepeat& edited = form->repeat();
        EXPECT_EQ(edited.type(), target);
        EXPECT_TRUE(edited.days().empty());
        EXPECT_FALSE(edited.begin().is_valid());
        EXPECT_FALSE(edited.end().is_valid());
        EXPECT_EQ(edited.exclusions().size(), 0);
        // Bits 0 to 5 are all tested, not just those of the two dates fixed above.
        for (int bit = 0; bit <= 5; ++bit) EXPECT_FALSE(edited.is_fixed(bit)) << bit;
        EXPECT_EQ(shown_rows(*this, [this](const char* row) { return shown(row); }), std::set<std::string>());
    }
}

// From days to weeks the times of day still make sense and stay at 8:00. The interval does not, as
// 3 days would turn into 3 weeks, so it goes back to 1.
TEST_F(RepeatSummary, ChangingTypeKeepsTheTimesOfADayRule) {
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    rule.set_times({HVDuration::from_seconds(8 * 3600)});
    rule.set_interval(3);
    load(rule, &config);
    choose_type(3);
    EXPECT_EQ(form->repeat().type(), 3);
    EXPECT_EQ(form->repeat().interval(), 1);
    EXPECT_EQ(form->repeat().times(), std::vector<HVDuration>{HVDuration::from_seconds(8 * 3600)});
    EXPECT_TRUE(shown("onField"));
}

// The button only sends a signal with the proposed number of occurrences; the spy reads that
// number from the first argument. The last parameter of `set_repeat` decides whether the button is
// offered, which the final load checks by passing false.
TEST_F(RepeatSummary, CreateSequenceProposesTenOrTheOccurrencesUpToTheLastDate) {
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    rule.set_times({HVDuration::from_seconds(9 * 3600)});
    const HVDateSlot slot = HVDateSlot::from_date(today_at(9, 0));
    ASSERT_EQ(form->set_repeat(rule, &config, slot, true), HVErrC_ok);
    EXPECT_TRUE(shown("sequenceButton"));
    QSignalSpy spy(form, &HVDateRepeatFormQt::create_sequence_sig);
    click("sequenceButton");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 10) << "no last date";

    HVDateRepeat until = rule;
    // The last date is 23:00 five days from today. A daily 9:00 then falls on six days if today's
    // occurrence counts and on five if it does not, and the test accepts both.
    until.set_end(today_at(23, 0) + HVDuration::from_parts(5, 0, 0), false);
    ASSERT_EQ(form->set_repeat(until, &config, slot, true), HVErrC_ok);
    click("sequenceButton");
    ASSERT_EQ(spy.count(), 2);
    const int count = spy.at(1).at(0).toInt();
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 6);

    HVDateRepeat often = make_rule(1, config);
    often.set_interval(60);
    // Once a minute for 300 days is 300 * 1440 = 432000 occurrences, far above the limit, so the
    // proposal must stop at 200.
    often.set_end(HVDate::now() + HVDuration::from_parts(300, 0, 0), false);
    ASSERT_EQ(form->set_repeat(often, &config, slot, true), HVErrC_ok);
    click("sequenceButton");
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 200) << "at most 200";

    ASSERT_EQ(form->set_repeat(rule, &config, slot, false), HVErrC_ok);
    EXPECT_FALSE(shown("sequenceButton"));
}

TEST_F(RepeatSummary, TheRepeatUntilPickerStartsAtTheEndOfTodayOrOfTheFirstDate) {
    TestConfig config;
    HVDateRepeat rule = make_rule(2, config);
    load(rule, &config);
    HVDate initial;
    bool editTime = false;
    ModalAnswerer answerer;
    // The lambda runs while the picker is open, which is the only time its starting date can be
    // read. It stores the date in a variable outside and then answers the dialog, so the checks
    // can wait until it has closed.
    answerer.then([&](QWidget* modal) {
        initial = qobject_cast<HVDateTimeSelectQt*>(modal)->date();
        pick_text(std::string(), &editTime)(modal);
    });
    answerer.run([&] { expand("endRepField"); });
    deliver();
    EXPECT_EQ(initial, HVDate::now().end_of_day());
    EXPECT_TRUE(editTime);

    const HVDate first = today_at(8, 0) + HVDuration::from_parts(10, 0, 0);
    rule.set_begin(first, false);
    load(rule, &config);
    // The picked date is twenty days and one hour after the first one, so 9:00 instead of 8:00. It
    // differs in day and time from the proposal, and a picker that merely returned its starting
    // date would fail.
    const std::string picked = (first + HVDuration::from_parts(20, 3600, 0)).format("%E");
    ModalAnswerer second;
    second.then([&](QWidget* modal) {
        initial = qobject_cast<HVDateTimeSelectQt*>(modal)->date();
        pick_text(picked)(modal);
    });
    second.run([&] { expand("endRepField"); });
    deliver();
    // With a first date set, the proposal moves from the end of today to the end of that day. Both
    // sides are compared as text down to the second.
    EXPECT_EQ(initial.format("%Y-%m-%d %H:%M:%S"), first.end_of_day().format("%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(form->repeat().end(), HVDate::parse_expression(picked));
    // The field shows the stored date in the "%C" format, not the "%E" text that was picked.
    EXPECT_EQ(text("endRepField"), form->repeat().end().format("%C")) << "redrawn";
}

// Without a first date the picker starts at the beginning of today, where the one for the last
// date starts at the end. The field keeps the picked text as it is, unlike "Repeat Until", which
// is drawn again in another format.
TEST_F(RepeatSummary, TheStartRepeatingPickerWritesThePickedText) {
    TestConfig config;
    load(make_rule(3, config), &config);
    const std::string picked = today_at(7, 15).format("%E");
    HVDate initial;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        initial = qobject_cast<HVDateTimeSelectQt*>(modal)->date();
        pick_text(picked)(modal);
    });
    answerer.run([&] { expand("startRepField"); });
    deliver();
    EXPECT_EQ(initial, HVDate::now().start_of_day());
    EXPECT_EQ(text("startRepField"), picked);
    EXPECT_EQ(form->repeat().begin(), today_at(7, 15));
}
