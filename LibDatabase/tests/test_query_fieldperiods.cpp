// Query fields: the plain, range and period forms, their text form, and the
// periods a range field divides its range into.
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibDatabase/tests/querycondtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using datetest::at;

// Shared set-up for the tests that call range_periods(). The TEST cases on QueryField further down
// don't use it, since they look at forms, text and copying rather than at evaluated ranges.
class QueryFieldPeriods : public datetest::DateTest {
protected:
    // Builds a field of type 2 from three expressions and returns the periods it makes. A test
    // that expects a refusal or an empty result passes status to see how the call ended; the
    // others leave it null and check the periods alone.
    std::vector<HVDateSlot> periods(const std::string& start, const std::string& end,
                                    const std::string& division, int* status = nullptr) {
        const HVQueryField field("%b", "p", "Amount", "", 2, start, end, division);
        // Starting with two slots makes the empty results in NoPeriods meaningful: a call that
        // left its output untouched would return two slots and fail there.
        std::vector<HVDateSlot> out(2);  // what was there before is dropped
        const int result = field.range_periods(out);
        if (status != nullptr) *status = result;
        return out;
    }
};

// The end of the range is exclusive: a period starting on April 1 would begin at the end itself,
// so there are three periods and not four. January, for example, runs from January 1 0:00:00 to
// January 31 23:59:59.
TEST_F(QueryFieldPeriods, ThreeMonthsEachEndingOneSecondBeforeTheNext) {
    const std::vector<HVDateSlot> months = periods("Jan 1, 2024 0:00", "Apr 1, 2024 0:00", "1 month");
    ASSERT_EQ(months.size(), 3u);
    // The fourth date is no period of its own. It is there so that starts[i + 1] exists for the
    // March period, whose end is worked out from it.
    const HVDate starts[] = {at(2024, 1, 1), at(2024, 2, 1), at(2024, 3, 1), at(2024, 4, 1)};
    for (size_t i = 0; i < months.size(); ++i) {
        EXPECT_EQ(months[i].m_start, starts[i]) << i;
        EXPECT_EQ(months[i].m_end, starts[i + 1] - HVDuration::from_seconds(1)) << i;
    }
}

// What decides is whether a period starts before the end. February 1 lies before February 15, so
// February is made and keeps its full length, up to the 29th because 2024 is a leap year.
TEST_F(QueryFieldPeriods, TheLastPeriodIsNotClippedToTheEnd) {
    const std::vector<HVDateSlot> months = periods("Jan 1, 2024 0:00", "Feb 15, 2024 0:00", "1 month");
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[1].m_end, at(2024, 2, 29, 23, 59, 59));
}

// A range that cannot be evaluated gives no periods rather than periods up to
// the end of time.
TEST_F(QueryFieldPeriods, NoPeriods) {
    // In order: an empty range, a step of zero, a step backwards, an end before its start, then a
    // start, an end and a division that can't be read, and last three blank expressions. The zero
    // and negative steps matter most, as stepping by them would never reach the end.
    struct Case {
        const char* start;
        const char* end;
        const char* division;
    } cases[] = {
        {"Jan 1, 2024 0:00", "Jan 1, 2024 0:00", "1 month"},
        {"Jan 1, 2024 0:00", "Apr 1, 2024 0:00", "0 days"},
        {"Jan 1, 2024 0:00", "Apr 1, 2024 0:00", "-1 month"},
        {"Apr 1, 2024 0:00", "Jan 1, 2024 0:00", "1 month"},
        {"not a date at all", "Apr 1, 2024 0:00", "1 month"},
        {"Jan 1, 2024 0:00", "not a date at all", "1 month"},
        {"Jan 1, 2024 0:00", "Apr 1, 2024 0:00", "(("},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_TRUE(periods(c.start, c.end, c.division, &status).empty())
            << c.start << " to " << c.end << " by " << c.division;
        // Having no periods is an ordinary result here, not an error, so a caller has to look at
        // the list as well as the status. Too many periods is reported differently, as the next
        // test shows.
        EXPECT_EQ(status, HVErrC_ok);
    }
}

// Checks both sides of the limit. From January 1, 2024 there are 366 + 365 = 731 days to January
// 1, 2026 and 269 more to September 27, which makes exactly 1000 one-day periods. One day later
// makes 1001.
TEST_F(QueryFieldPeriods, AThousandPeriodsAreMadeAndMoreAreRefused) {
    hvtest::QuietErrors quiet;
    int status = -1;
    EXPECT_EQ(periods("Jan 1, 2024 0:00", "Sep 27, 2026 0:00", "1 day", &status).size(), 1000u);
    EXPECT_EQ(status, HVErrC_ok);
    // The refusal gives an empty list, not the first thousand periods, so a caller can't mistake a
    // cut list for a whole one.
    EXPECT_TRUE(periods("Jan 1, 2024 0:00", "Sep 28, 2026 0:00", "1 day", &status).empty());
    EXPECT_EQ(status_severity(status), 1);
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->message(0), "The range makes more than 1000 periods.");
}

// This constructor takes a finished period instead of expressions. The field then reports type 2
// and no division, so it stands for one column and isn't divided again.
TEST_F(QueryFieldPeriods, APeriodColumnCarriesItsPeriodAsQualifiers) {
    const HVDateSlot period = HVDateSlot::from_range(at(2024, 2, 1), at(2024, 2, 29, 23, 59, 59), true);
    const HVQueryField column("Feb", "p", "Amount", "Format=x,Start=old", period);
    EXPECT_EQ(column.field_type(), 2);
    EXPECT_FALSE(column.has_division());
    EXPECT_EQ(column.date_range(), period);
    // The Start given in the qualifier is replaced, Format keeps its place, and the period's own
    // Start and End follow it. Dates are written day first, so 01/02/24 is February 1.
    EXPECT_EQ(column.qualifier_text(), "Format=x,Start=Thu 01/02/24 00:00:00,End=Thu 29/02/24 23:59:59");
    const std::unique_ptr<HVQueryField> back = querytest::read_back(column);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->field_type(), 2);
    // The period has to survive the text form both as the date range and as the Start and End
    // qualifiers, since either may be asked for after reading.
    EXPECT_EQ(back->date_range(), period);
    EXPECT_EQ(back->qualifier_value("Start"), "Thu 01/02/24 00:00:00");
    EXPECT_EQ(back->qualifier_value("End"), "Thu 29/02/24 23:59:59");
}

// The object type is lowered to "person" while the field name keeps its capital. With no range
// given, both ends of the date range are the beginning of time.
TEST(QueryField, PlainAndRangeForms) {
    const HVQueryField plain("Name", "Person", "Name", "Format=%s");
    EXPECT_EQ(plain.title(), "Name");
    EXPECT_EQ(plain.object_text(), "person");
    EXPECT_EQ(plain.field_type(), 0);
    EXPECT_FALSE(plain.has_division());
    EXPECT_TRUE(plain.date_range().m_start.is_beginning_of_time());
    EXPECT_TRUE(plain.date_range().m_end.is_beginning_of_time());
    EXPECT_FALSE(plain.match("", nullptr));
    // A division doesn't depend on the type: this field has type 0 and still reports one, because
    // its division expression isn't blank.
    const HVQueryField range("%b", "p", "Amount", "", 0, "Now", "Now +1 year", "1 month");
    EXPECT_TRUE(range.has_division());
    EXPECT_EQ(range.field_type(), 0);
}

// The field's own entries come first and those of its base follow under the HVQueryCond+ prefix.
// Stored text depends on these names, so renaming an entry breaks the reading of what was saved
// before.
TEST(QueryField, TextFormIsExactAndReadsBack) {
    const HVQueryField field("%b %Y", "Prayer", "Amount", "Format=x", 2, "Now", "Now +3 months", "1 month");
    EXPECT_EQ(dbtest::written(field),
              "{HVQueryField\n"
              "!Title!%b %Y\n"
              "!FieldType!2\n"
              "!DateRange!000000000000000000000&\n"
              "!ExpStart!Now\n"
              "!ExpEnd!Now +3 months\n"
              "!ExpDivision!1 month\n"
              "!HVQueryCond+object!prayer\n"
              "!HVQueryCond+field!Amount\n"
              "!HVQueryCond+qualifier!Format=x\n"
              "}\n");
    const std::unique_ptr<HVQueryField> back = querytest::read_back(field);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title(), "%b %Y");
    EXPECT_EQ(back->field_type(), 2);
    EXPECT_EQ(back->date_range(), field.date_range());
    EXPECT_EQ(back->exp_start(), "Now");
    EXPECT_EQ(back->exp_end(), "Now +3 months");
    EXPECT_EQ(back->exp_division(), "1 month");
    EXPECT_EQ(back->object_text(), "prayer");
    EXPECT_EQ(back->field(), "Amount");
    EXPECT_EQ(back->qualifier_text(), "Format=x");
}

// For a stored 5, field_type() answers 0 but the text written again still says 5, so loading and
// saving doesn't change the stored value. The 1 is the contrast: it is reported as it stands.
TEST(QueryField, AStoredTypeOutsideOneAndTwoIsKeptButReportedAsZero) {
    for (const char* type : {"5", "1"}) {
        HVObject* read = nullptr;
        // One entry is enough to read a field; the other entries may be left out of the text.
        ASSERT_EQ(HVObject::read_new_from_text(std::string("{HVQueryField\n!FieldType!") + type + "\n}\n", &read, 0),
                  HVErrC_ok);
        std::unique_ptr<HVQueryField> field(dynamic_cast<HVQueryField*>(read));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->field_type(), type[0] == '1' ? 1 : 0);
        EXPECT_NE(dbtest::written(*field).find(std::string("!FieldType!") + type + "\n"), std::string::npos);
    }
}

// Blank expressions still get their lines, and each base class is indented further than the class
// derived from it. The date range text is taken from the field itself, so this test doesn't fix
// how an unset range is worded.
TEST(QueryField, DumpIsExact) {
    const HVQueryField field("T", "p", "V", "");
    EXPECT_EQ(dbtest::dumped(field),
              "HVQueryField\n"
              " title:       T\n"
              " fieldType:   0\n"
              " dateRange:   " + field.date_range().to_text(std::string()) + "\n"
              " expStart:    \n"
              " expEnd:      \n"
              " expDivision: \n"
              " Base Class\n"
              "    HVQueryCond\n"
              "     object[0]: p\n"
              "     field:     V\n"
              "     Base Class\n"
              "        HVObject\n"
              "         Read Entries\n"
              "         Connections\n");
}

TEST(QueryField, CreateCopiesFieldsOnly) {
    const HVQueryPrompt prompt("t", "v");
    HVObject* made = nullptr;
    // A source of another class throws rather than returning a status, and the output pointer
    // stays null, so there is nothing to free after the failure.
    EXPECT_EQ(hvtest::thrown_message([&] { HVQueryField::create(&made, &prompt); }),
              "Dynamic cast to HVQueryField failed.");
    EXPECT_EQ(made, nullptr);
    const HVQueryField source("T", "p", "V", "", 2, "a", "b", "c");
    ASSERT_EQ(HVQueryField::create(&made, &source), HVErrC_ok);
    // create() hands back a raw pointer that the caller owns, so it goes into a unique_ptr before
    // anything else is checked.
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVQueryField&>(*copy).exp_division(), "c");
    EXPECT_EQ(dynamic_cast<HVQueryField&>(*copy).title(), "T");
}

}  // namespace
