// Rules of every kind loaded into the form and confirmed, without edits and
// after an edit of one field: every other field comes back as it went in,
// fixed bits included.
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/qt/tests/repeatformtestsupport.h"

#include <functional>

using namespace hvrepeattest;

namespace {

// The fixture is taken over unchanged; the tests below use its form, its loading and typing
// helpers and its rule comparison.
class RepeatRoundTrip : public RepeatFormTest {};

// One row of the table. `build` fills a rule that already has its configuration, `edit` acts on
// the form, and `expect` makes the same change directly on a copy of the rule. `edit` and `expect`
// go in pairs: the loop tests only `edit` before it calls both, and calling an empty std::function
// throws.
struct RuleCase {
    std::string name;
    int mode;
    bool noTimes;
    std::function<void(HVDateRepeat&)> build;
    // The edit made through the form, and what it changes in the expected rule.
    std::function<void(RepeatFormTest&)> edit;
    std::function<void(HVDateRepeat&)> expect;
};

// Today's month and day carried into 2040, with only the year replaced. 2040 is a leap year, so
// the result is a real date even when the test runs on 29 February.
HVDate year_2040() {
    HVDateDetails details = HVDateDetails::from_date(HVDate::now(), 90001);
    details.m_year = 2040;
    return details.to_date(90001);
}

// Counts from the start of today, not from the present moment, so separate calls on the same day
// give equal dates: soon(2, 6) in an edit and in its expectation agree. The hour becomes seconds,
// 8 giving 28800, and negative days lie in the past.
HVDate soon(int days, int hour) {
    return HVDate::now().start_of_day() + HVDuration::from_parts(days, hour * 3600, 0);
}

// Types a new interval into "Every".
void every(RepeatFormTest& test, const char* count) {
    test.type_into("everyField", count);
}

std::vector<RuleCase> cases() {
    std::vector<RuleCase> all;
    all.push_back({"not repeating", 1, false, [](HVDateRepeat&) {}, nullptr, nullptr});
    // An interval of this type is in seconds, so 5400 is an hour and a half. The edit types the
    // last date as "%E" text and the expectation parses that same text, so whatever the format
    // drops is missing on both sides. The typed date is expected without its fixed bit.
    all.push_back({"hours", 2, false,
                   [](HVDateRepeat& r) {
                       r.set_type(1);
                       r.set_interval(5400);
                       r.set_begin(soon(1, 8), true);
                       r.set_offset_duration(HVDuration::from_seconds(1200));
                   },
                   [](RepeatFormTest& t) { t.type_into("endRepField", soon(30, 12).format("%E")); },
                   [](HVDateRepeat& r) { r.set_end(HVDate::parse_expression(soon(30, 12).format("%E")), false); }});
    // The times are durations from the start of the day, 9:00 and 18:00. Two of them show that the
    // list comes back whole when only the interval goes from 2 to 3.
    all.push_back({"days with two times", 1, false,
                   [](HVDateRepeat& r) {
                       r.set_type(2);
                       r.set_interval(2);
                       r.set_times({HVDuration::from_seconds(9 * 3600), HVDuration::from_seconds(18 * 3600)});
                       r.set_end(year_2040(), false);
                   },
                   [](RepeatFormTest& t) { every(t, "3"); }, [](HVDateRepeat& r) { r.set_interval(3); }});
    // The last date is fixed here and the edit touches only the interval, so both the year 2040
    // and the fixed bit have to survive. The offset time is 7 * 3600 + 1800 = 27000 seconds, or
    // 7:30.
    all.push_back({"weeks, no times, until 2040", 3, true,
                   [](HVDateRepeat& r) {
                       r.set_type(3);
                       r.set_days({1, 4});
                       r.set_end(year_2040(), true);
                       r.set_offset_days_at(HVDuration::from_seconds(7 * 3600 + 1800), 2);
                       r.set_work(2, 3);
                   },
                   [](RepeatFormTest& t) { every(t, "2"); }, [](HVDateRepeat& r) { r.set_interval(2); }});
    // The first date lies three days back and must come back as it is, not moved up to today. The
    // exclusions mix a single day with a range of five days, so both kinds pass through the form.
    all.push_back({"months with exclusions", 2, false,
                   [](HVDateRepeat& r) {
                       r.set_type(4);
                       r.set_days({0, -1, 52});
                       r.set_begin(soon(-3, 0), true);
                       r.exclude_day(soon(12, 0));
                       r.exclude_range(HVDateSlot::from_range(soon(20, 0), soon(25, 0), false));
                       r.set_offset_duration(HVDuration::from_seconds(7200));
                   },
                   [](RepeatFormTest& t) { every(t, "6"); }, [](HVDateRepeat& r) { r.set_interval(6); }});
    all.push_back({"years with an expression offset", 3, false,
                   [](HVDateRepeat& r) {
                       r.set_type(5);
                       r.set_days({make_year_day_code(2, 0), make_year_week_code(0, 0)});
                       r.set_offset_by_expression("-2 Hours");
                       r.set_end(year_2040(), false);
                   },
                   [](RepeatFormTest& t) { every(t, "4"); }, [](HVDateRepeat& r) { r.set_interval(4); }});
    // Only the first date is typed over. The two expressions and the last date keep what they were
    // built with.
    all.push_back({"expression, fixed", 2, false,
                   [](HVDateRepeat& r) {
                       r.set_expression("Now +1 Day", true);
                       r.set_offset_expression("+2 Hours", true);
                       r.set_end(year_2040(), true);
                   },
                   [](RepeatFormTest& t) { t.type_into("startRepField", soon(2, 6).format("%E")); },
                   [](HVDateRepeat& r) { r.set_begin(HVDate::parse_expression(soon(2, 6).format("%E")), false); }});
    all.push_back({"set dates with an offset and a work mode", 3, false,
                   [](HVDateRepeat& r) {
                       r.set_dates({soon(3, 9), soon(9, 14)});
                       r.set_offset_days_at(HVDuration::from_seconds(8 * 3600), 1);
                       r.set_work(1, 2);
                   },
                   nullptr, nullptr});
    all.push_back({"choice", 1, false, [](HVDateRepeat& r) { r.set_type(8); }, nullptr, nullptr});
    return all;
}

}  // namespace

// Each rule is compared straight after loading, after a confirmation without edits, and after one
// edit. The first comparison tells a fault in loading from one in confirming.
TEST_F(RepeatRoundTrip, EveryKindOfRuleComesBackAsItWentIn) {
    HVLocale::instance()->set_date_style(0);  // "dd/mm/yy": 2040 shows as "40"
    for (const RuleCase& c : cases()) {
        SCOPED_TRACE(c.name);
        TestConfig config(c.mode, c.noTimes);
        HVDateRepeat rule;
        rule.configure(&config);
        c.build(rule);
        load(rule, &config, HVDateSlot::from_range(soon(0, 9), soon(0, 10), false));
        expect_same_rule(form->repeat(), rule, "loaded");
        // A failed confirmation ends the whole test, so later cases do not run; the trace above
        // names the case that stopped it.
        ASSERT_EQ(form->apply(true), HVErrC_ok);
        expect_same_rule(form->repeat(), rule, "confirmed without edits");
        if (!c.edit) continue;
        c.edit(*this);
        // Starting from a copy of the loaded rule makes the last comparison cover the untouched
        // fields as well as the edited one.
        HVDateRepeat expected = rule;
        c.expect(expected);
        expect_same_rule(form->repeat(), expected, "after one edit");
    }
}

// The typed 9 exists only in the form's rule, so it must vanish when the second rule comes in. The
// "On" text is checked too, since the fields have to be redrawn along with the rule. The seed slot
// is then replaced by itself, without another load.
TEST_F(RepeatRoundTrip, AReloadedRuleReplacesTheEditedOne) {
    TestConfig config;
    HVDateRepeat first = make_rule(2, config);
    load(first, &config);
    type_into("everyField", "9");
    HVDateRepeat second = make_rule(3, config);
    second.set_days({2});
    ASSERT_EQ(form->reload_repeat(second), HVErrC_ok);
    expect_same_rule(form->repeat(), second, "reloaded");
    EXPECT_EQ(text("onField"), second.days_text());
    const HVDateSlot slot = HVDateSlot::from_range(soon(1, 9), soon(1, 11), false);
    form->reset_seed(slot);
    EXPECT_EQ(form->seed().m_start, slot.m_start);
    EXPECT_EQ(form->seed().m_end, slot.m_end);
}
