// Date expressions: the parser, the text writer and their round trip.
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/rules/hvdateexpparser.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

using T = HVDateExpTerm;

// Failure messages show the terms as type:value:tag.
void PrintTo(const HVDateExp& exp, std::ostream* out) {
    // PrintTo stands outside the anonymous namespace because GoogleTest finds it by
    // argument-dependent lookup, in the namespace of HVDateExp itself.
    for (int i = 0; i < exp.size(); ++i)
        *out << " " << exp.term(i).m_type << ":" << exp.term(i).m_value << ":" << exp.term(i).m_tag;
    *out << " @" << exp.relative();
}

namespace {

// Builds the expected expression term by term in the order given. Order matters, as it is the
// order in which the terms are applied.
HVDateExp terms(std::initializer_list<HVDateExpTerm> list) {
    HVDateExp exp;
    for (const HVDateExpTerm& term : list) exp.add_term(term.m_type, term.m_value, term.m_tag);
    return exp;
}

// An expected HVDateExp() means that the text was accepted but gave no terms. This differs from a
// rejected text, which gives a single Invalid term.
struct ParseCase {
    const char* text;
    HVDateExp expected;
};

// Adds nothing to DateTest but a name for the group. The fixed current time still matters to
// parsing, because two-digit years are read relative to it.
class DateExpParse : public datetest::DateTest {};

// An unknown word or character rejects the whole text, while a known word that lacks its other
// half is just dropped: "minute", "9:" and "24" leave nothing behind, and "now next fish" keeps
// only Now. A minus sign needs a plus before it, so "Now -1 Day" loses the step and "Now +-1 Day"
// keeps it.
TEST_F(DateExpParse, ReadsTheLanguage) {
    // Days, months and weeks are stored from 0, so 3 June is SetDay 2 with SetMonth 5, and "week
    // 12" is 11. A date gives its terms as day, month, year however it was typed. A counted
    // weekday is packed into one number: "2nd Tue" is 50 + 2 and "6th Fri" is 90 + 5. A clock time
    // also sets the parts not typed to 0, and a fraction is scaled to microseconds, so .5 is
    // 500000 and .000123 is 123.
    const ParseCase cases[] = {
        {"", terms({{T::EndOfTime}})},
        {"   \t ", terms({{T::EndOfTime}})},
        {"blah", terms({{T::Invalid}})},
        {"Now #3", terms({{T::Invalid}})},
        {"Now / 3", terms({{T::Invalid}})},
        {"Now +6Hours 23:59",
         terms({{T::Now}, {T::AddHour, 6}, {T::SetHour, 23}, {T::SetMinute, 59}, {T::SetSecond, 0}, {T::SetMicro, 0}})},
        {"Now +6 Hours +3 Days 23:59",
         terms({{T::Now}, {T::AddHour, 6}, {T::AddDay, 3}, {T::SetHour, 23}, {T::SetMinute, 59}, {T::SetSecond, 0},
                {T::SetMicro, 0}})},
        {"Now -1 Day", terms({{T::Now}})},
        {"Now +-1 Day", terms({{T::Now}, {T::AddDay, -1}})},
        {"next mon", terms({{T::AddDay, 7}, {T::SetWeekday, 1}})},
        {"last week", terms({{T::AddDay, -7}})},
        {"last month", terms({{T::AddMonth, -1}})},
        {"next year", terms({{T::AddYear, 1}})},
        {"now next fish", terms({{T::Now}})},
        {"last workdayfor hols", terms({{T::WorkDay, -1, "HOLS"}})},
        {"10am", terms({{T::SetHour, 10}, {T::SetMinute, 0}, {T::SetSecond, 0}, {T::SetMicro, 0}, {T::Am, 1}})},
        {"10:30PM", terms({{T::SetHour, 10}, {T::SetMinute, 30}, {T::SetSecond, 0}, {T::SetMicro, 0}, {T::Pm, 1}})},
        {"hour 5 pm", terms({{T::SetHour, 5}, {T::Pm, 1}})},
        {"hour 5", terms({{T::SetHour, 5}})},
        {"minute 7 second 8 usecond 9 week 12",
         terms({{T::SetMinute, 7}, {T::SetSecond, 8}, {T::SetMicro, 9}, {T::SetWeek, 11}})},
        {"minute", HVDateExp()},
        {"9:30:15.5", terms({{T::SetHour, 9}, {T::SetMinute, 30}, {T::SetSecond, 15}, {T::SetMicro, 500000}})},
        {"9:30:15.000123", terms({{T::SetHour, 9}, {T::SetMinute, 30}, {T::SetSecond, 15}, {T::SetMicro, 123}})},
        {"9;30", terms({{T::SetHour, 9}, {T::SetMinute, 30}, {T::SetSecond, 0}, {T::SetMicro, 0}})},
        {"9:", HVDateExp()},
        {"tomorrow 9:30 am",
         terms({{T::Tomorrow}, {T::SetHour, 9}, {T::SetMinute, 30}, {T::SetSecond, 0}, {T::SetMicro, 0}, {T::Am, 1}})},
        {"tom yes tod today yesterday", terms({{T::Tomorrow}, {T::Yesterday}, {T::Today}, {T::Today}, {T::Yesterday}})},
        {"2024-06-03", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {"Jun 3", terms({{T::SetDay, 2}, {T::SetMonth, 5}})},
        {"3 Jun", terms({{T::SetDay, 2}, {T::SetMonth, 5}})},
        {"3 Jun. 2024", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {"Jun", terms({{T::SetMonth, 5}})},
        {"Jun 3, 2024", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {"3-Jun-2024", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {"2024-Jun-03", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {"2024", terms({{T::SetYear, 2024}})},
        {"24", HVDateExp()},
        {"2nd Tue", terms({{T::SetWeekday, 52}})},
        {"6th Fri", terms({{T::SetWeekday, 95}})},
        {"3rd", terms({{T::SetDay, 2}})},
        {"+3 WorkDayFor x", terms({{T::WorkDay, 3, "X"}})},
        {"+1 WorkDay", terms({{T::WorkDay, 1}})},
        {"workday fixed fixedfor a", terms({{T::WorkDay, 0}, {T::Fixed}, {T::Fixed, 0, "A"}})},
        {"+1 M", HVDateExp()},
        {"+2 weeks +1 mon +3 Years +4 min +5 s +6 us +7 d +8 h",
         terms({{T::AddDay, 14}, {T::AddMonth, 1}, {T::AddYear, 3}, {T::AddMinute, 4}, {T::AddSecond, 5},
                {T::AddMicro, 6}, {T::AddDay, 7}, {T::AddHour, 8}})},
        {"+1:30", terms({{T::AddHour, 1}, {T::AddMinute, 30}})},
        {"+-0:45:10", terms({{T::AddHour, 0}, {T::AddMinute, -45}, {T::AddSecond, -10}})},
        {"+ Day", HVDateExp()},
        {"@time", terms({{T::Relative, 0, "TIME"}})},
        {"(Mon | Thu) 10:00",
         terms({{T::ChoiceOpen}, {T::SetWeekday, 1}, {T::ChoiceOr}, {T::SetWeekday, 4}, {T::ChoiceClose},
                {T::SetHour, 10}, {T::SetMinute, 0}, {T::SetSecond, 0}, {T::SetMicro, 0}})},
        {"UTC+10:30 9:00",
         terms({{T::Zone, 75600}, {T::SetHour, 9}, {T::SetMinute, 0}, {T::SetSecond, 0}, {T::SetMicro, 0}})},
        {"gmt-5", terms({{T::Zone, -36000}})},
        {"UTC", terms({{T::Zone, 0}})},
        {"UTC 9:00", terms({{T::Zone, 0}, {T::SetHour, 9}, {T::SetMinute, 0}, {T::SetSecond, 0}, {T::SetMicro, 0}})},
        {"UTC+25", terms({{T::Zone, 0}})},
        {"UTC+24", terms({{T::Zone, 172800}})},
        {"UTC-24:01", terms({{T::Zone, 0}})},
        {"UTC+1000000", terms({{T::Zone, 0}})},
        {"UTC+10:", HVDateExp()},
        {"dst nodst defaultzone local", terms({{T::Dst, 1}, {T::Dst, 0}, {T::Zone, 90002}, {T::Zone, 90000}})},
    };
    // Zone values are twice the offset in seconds: UTC+10:30 is 37800 s and so 75600. Offsets up
    // to 24 hours are accepted; "UTC+25" and "UTC-24:01" go beyond and fall back to 0 instead of
    // rejecting the text. In "+-0:45:10" the sign covers all parts, so minutes and seconds turn
    // negative although the hour is 0.
    for (const ParseCase& c : cases) EXPECT_EQ(c.expected, parse_date_expression(c.text)) << "text: " << c.text;
}

// The marker is kept beside the terms and in upper case. clear() has to empty both, or a reused
// expression would still claim to be relative.
TEST_F(DateExpParse, RelativeTermSetsTheMarkerAndClearEmptiesIt) {
    HVDateExp exp = parse_date_expression("now @time +1 day");
    EXPECT_EQ("TIME", exp.relative());
    exp.clear();
    EXPECT_EQ(0, exp.size());
    EXPECT_EQ("", exp.relative());
}

// "@time" has been read and has set the marker by the time "blah" is met. Rejecting the text must
// undo that as well as replace the terms.
TEST_F(DateExpParse, RejectClearsTheMarker) {
    HVDateExp exp = parse_date_expression("@time blah");
    EXPECT_EQ(terms({{T::Invalid}}), exp);
    EXPECT_EQ("", exp.relative());
}

// One text read under one date style. The same text appears under several styles, since its
// meaning may depend on nothing else.
struct DateStyleCase {
    int style;
    const char* text;
    HVDateExp expected;
};

TEST_F(DateExpParse, NumericDatesFollowTheLocaleOrder) {
    HVLocale* locale = HVLocale::instance();
    const int dayFirst = 0;    // "dd/mm/yy"
    const int monthFirst = 4;  // "mm/dd/yy"
    const int yearFirst = 7;   // "yyyy-mm-dd"
    // "3/6" is 3 June when the day comes first and 6 March when the month does. Under the
    // year-first style even a named month follows the order, so "3-Jun-24" is 24 June 2003. A
    // leading four-digit year settles the matter: "2024-06-03" reads the same under all three
    // styles.
    const DateStyleCase cases[] = {
        {dayFirst, "3/6", terms({{T::SetDay, 2}, {T::SetMonth, 5}})},
        {dayFirst, "3/6/24", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {dayFirst, "3/6/2024", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {dayFirst, "24/12", terms({{T::SetDay, 23}, {T::SetMonth, 11}})},
        {monthFirst, "3/6", terms({{T::SetDay, 5}, {T::SetMonth, 2}})},
        {monthFirst, "3/6/24", terms({{T::SetDay, 5}, {T::SetMonth, 2}, {T::SetYear, 2024}})},
        {monthFirst, "3/6/2024", terms({{T::SetDay, 5}, {T::SetMonth, 2}, {T::SetYear, 2024}})},
        {yearFirst, "24/6/3", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {yearFirst, "3-Jun-24", terms({{T::SetDay, 23}, {T::SetMonth, 5}, {T::SetYear, 2003}})},
        {dayFirst, "3-Jun-24", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {dayFirst, "2024-06-03", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {monthFirst, "2024-06-03", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {yearFirst, "2024-06-03", terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}})},
        {dayFirst, "Jun 3/4", terms({{T::SetDay, 2}, {T::SetMonth, 5}})},
        {dayFirst, "3/", HVDateExp()},
    };
    for (const DateStyleCase& c : cases) {
        // The parser looks at the locale while it reads, so the style has to be in place before
        // each parse.
        locale->set_date_style(c.style);
        EXPECT_EQ(c.expected, parse_date_expression(c.text)) << "style " << c.style << ": " << c.text;
    }
}

// A day the month does not have is a slip of typing: refused, never carried
// into the next month (31-Feb-2027 is no 3-Mar-2027).
TEST_F(DateExpParse, ADayTheMonthDoesNotHaveIsRefused) {
    // Day-first order is set on purpose: "31/4/2027" is then 31 April, and "3/13/2027" asks for
    // month 13.
    HVLocale::instance()->set_date_style(0);
    for (const char* text : {"31-Feb-2027", "29-Feb-2027", "32-Jan-2027", "31/4/2027", "0/3/2027", "3/13/2027",
                             "30-Feb", "Feb 30"})
        EXPECT_EQ(terms({{T::Invalid}}), parse_date_expression(text)) << text;
    EXPECT_EQ(terms({{T::SetDay, 28}, {T::SetMonth, 1}, {T::SetYear, 2028}}), parse_date_expression("29-Feb-2028"));
    // Without a year 29 February is accepted, because some years have it, while 30 February is
    // refused above because none do.
    EXPECT_EQ(terms({{T::SetDay, 28}, {T::SetMonth, 1}}), parse_date_expression("29-Feb"));
    EXPECT_EQ(terms({{T::SetDay, 30}, {T::SetMonth, 11}, {T::SetYear, 2027}}), parse_date_expression("31-Dec-2027"));
}

// Two digits mean the year at most ten years ahead of now, otherwise the one a century earlier. In
// 2026, 36 gives 2036, but 37 would be eleven years ahead and becomes 1937.
TEST_F(DateExpParse, TwoDigitYearsStayWithinTenYearsAhead) {
    set_now(datetest::at(2026, 7, 1));
    EXPECT_EQ(2036, expand_two_digit_year(36));
    EXPECT_EQ(1937, expand_two_digit_year(37));
    EXPECT_EQ(2026, expand_two_digit_year(26));
    EXPECT_EQ(2000, expand_two_digit_year(0));
    EXPECT_EQ(terms({{T::SetDay, 0}, {T::SetMonth, 0}, {T::SetYear, 1999}}), parse_date_expression("1/1/99"));
}

// A local source with French names: typed local names read like the English
// short names, English long names do not.
class DateExpLocalNames : public datetest::DateTest {
protected:
    // The base class goes first so that its own setup can't overwrite the names installed here.
    // The source has to be set before load_names, which takes the names from it.
    void SetUp() override {
        datetest::DateTest::SetUp();
        // The lists start with Sunday, which gives "lundi" the index 1 that SetWeekday uses for
        // Monday.
        m_source.set_weekday_names({"dim", "lun", "mar", "mer", "jeu", "ven", "sam"},
                                   {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"});
        m_source.set_month_names({"janv", "fevr", "mars", "avr", "mai", "juin", "juil", "aout", "sept", "oct", "nov", "dec"},
                                 {"janvier", "fevrier", "mars", "avril", "mai", "juin", "juillet", "aout", "septembre",
                                  "octobre", "novembre", "decembre"});
        HVLocale::set_source(&m_source);
        HVLocale::instance()->load_names();
        // Tells the locale that its names are no longer the default ones, which the parser needs
        // to know to treat local and English names differently.
        HVLocale::instance()->set_uses_default_names(false);
    }
    // Undoes SetUp before the base class cleans up. HVLocale is shared between tests, so names or
    // a flag left behind would change how later tests read their texts.
    void TearDown() override {
        HVLocale::set_source(nullptr);
        HVLocale::instance()->load_names();
        HVLocale::instance()->set_uses_default_names(true);
        datetest::DateTest::TearDown();
    }
    // HVLocale is given a pointer to this object, not ownership. As a member it outlives the test
    // body and TearDown, which takes the pointer back before the object is destroyed.
    HVFixedLocaleSource m_source;
};

// Both the short and the long local names are understood, and the English short names go on
// working beside them. The English long name is an unknown word here and rejects the text.
TEST_F(DateExpLocalNames, LocalNamesReadLikeEnglishShortNames) {
    EXPECT_EQ(terms({{T::SetDay, 2}, {T::SetMonth, 5}}), parse_date_expression("3 juin"));
    EXPECT_EQ(terms({{T::SetWeekday, 1}}), parse_date_expression("lundi"));
    EXPECT_EQ(terms({{T::SetWeekday, 1}}), parse_date_expression("Mon"));
    EXPECT_EQ(terms({{T::Invalid}}), parse_date_expression("Monday"));
}

// One expression and the exact text expected for it, leading space included.
struct TextCase {
    HVDateExp exp;
    const char* text;
};

TEST_F(DateExpParse, WritesTermsAsText) {
    // A term's text depends on its neighbours. Hour, minute and second in a row join into "
    // 23:59:00", while a minute alone needs its name, " Minute 7". Numbers stored from 0 are
    // written from 1, so SetWeek 11 is "Week 12". The zone -36001 is five hours behind with an
    // hour of DST, hence "UTC-4". A negative step is written "+-3", as the parser would ignore a
    // bare minus.
    const TextCase cases[] = {
        {HVDateExp(), ""},
        {terms({{T::EndOfTime}}), ""},
        {terms({{T::Invalid}}), "INVALID"},
        {terms({{T::Now}, {T::AddHour, 6}, {T::SetHour, 23}, {T::SetMinute, 59}, {T::SetSecond, 0}, {T::SetMicro, 0}}),
         " Now +6 Hour 23:59:00"},
        {terms({{T::SetDay, 2}, {T::SetMonth, 5}, {T::SetYear, 2024}}), " 3/Jun/2024"},
        {terms({{T::SetHour, 10}, {T::SetMinute, 30}, {T::SetSecond, 0}, {T::SetMicro, 0}, {T::Pm, 1}}), " 10:30:00PM"},
        {terms({{T::SetSecond, 5}, {T::SetMicro, 500}}), " Second 5.000500"},
        {terms({{T::SetMicro, 7}}), " uSecond 7"},
        {terms({{T::SetMinute, 7}}), " Minute 7"},
        {terms({{T::SetHour, 7}}), " Hour 7"},
        {terms({{T::SetWeekday, 51}}), " 2nd Mon"},
        {terms({{T::SetWeekday, 95}}), " 6th Fri"},
        {terms({{T::SetWeekday, 3}}), " Wed"},
        {terms({{T::SetDay, 2}}), " 3rd"},
        {terms({{T::SetDay, -1}}), " last"},
        {terms({{T::SetDay, -2}}), " 2nd last"},
        {terms({{T::SetMonth, 5}, {T::SetDay, 2}}), " Jun/3"},
        {terms({{T::SetWeek, 11}}), " Week 12"},
        {terms({{T::SetYear, 2024}}), " 2024"},
        {terms({{T::Zone, 75600}}), " UTC+10:30"},
        {terms({{T::Zone, -36000}}), " UTC-5"},
        {terms({{T::Zone, -36001}}), " UTC-4"},
        {terms({{T::Zone, 0}}), " UTC"},
        {terms({{T::Zone, 90000}, {T::Zone, 90002}, {T::Dst, 1}, {T::Dst, 0}}), " LOCAL DEFAULTZONE DST NODST"},
        {terms({{T::WorkDay, 3, "X"}}), " +3 WorkDayFor X"},
        {terms({{T::WorkDay, 0}, {T::WorkDay, -1}}), " WorkDay WorkDay"},
        {terms({{T::Fixed}, {T::Fixed, 0, "X"}}), " Fixed FixedFor X"},
        {terms({{T::AddDay, -3}}), " +-3 Day"},
        {terms({{T::AddMicro, 1}, {T::AddSecond, 2}, {T::AddMinute, 3}, {T::AddWeek, 4}, {T::AddMonth, 5}, {T::AddYear, 6}}),
         " +1 USecond +2 Second +3 Minute +4 Week +5 Month +6 Year"},
        {terms({{T::Today}, {T::Tomorrow}, {T::Yesterday}, {T::Relative, 0, "TIME"}}), " Today Tomorrow Yesterday @TIME"},
        {terms({{T::ChoiceOpen}, {T::SetWeekday, 1}, {T::ChoiceOr}, {T::SetWeekday, 4}, {T::ChoiceClose}}),
         "( Mon| Thu)"},
    };
    // Writing can lose a difference: an expression without terms and one with EndOfTime both give
    // an empty text, which reads back as EndOfTime. Likewise WorkDay with 0 and with -1 are
    // written alike.
    for (const TextCase& c : cases) EXPECT_EQ(c.text, c.exp.to_text());
}

TEST_F(DateExpParse, MicrosecondsAfterSecondsWriteOnlyWhenSet) {
    HVDateExpTerm micro(T::SetMicro, 500);
    // The first argument is the type of the term before, the second that of the term after. The
    // fraction is padded to six digits because 500 written as ".5" would read back as 500000.
    EXPECT_EQ(".000500", micro.to_text(T::SetSecond, T::NoTerm));
    // Zero microseconds after the seconds write nothing, which loses nothing: a typed time without
    // a fraction sets them to 0 anyway.
    EXPECT_EQ("", HVDateExpTerm(T::SetMicro, 0).to_text(T::SetSecond, T::NoTerm));
}

// The text a user sees is read back to the same terms.
TEST_F(DateExpParse, WrittenTextReadsBack) {
    const char* texts[] = {"Now +6Hours 23:59", "next mon 10:30:15.25 pm", "2nd Tue +3 WorkDayFor x",
                           "(Mon | Thu) 10:00 @time", "Jun 3, 2024 UTC+10:30", "+-1 Day Fixed tomorrow",
                           "3 Jun 2024 9am utc-5 dst", "utc 9:00 gmt 10pm", "+1 mon +2 y +3 us week 4 hour 5"};
    for (const char* text : texts) {
        HVDateExp exp = parse_date_expression(text);
        // Compares terms rather than texts, because the written form may differ from the typed
        // one: "+6Hours" comes back as "+6 Hour".
        EXPECT_EQ(exp, parse_date_expression(exp.to_text())) << text << " -> " << exp.to_text();
    }
}

// Type, value and tag each have to make a difference on their own, so each EXPECT_NE on terms
// changes just one of them.
TEST_F(DateExpParse, TermsCompareByTypeValueAndTag) {
    EXPECT_EQ(HVDateExpTerm(T::WorkDay, 1, "A"), HVDateExpTerm(T::WorkDay, 1, "A"));
    EXPECT_NE(HVDateExpTerm(T::WorkDay, 1, "A"), HVDateExpTerm(T::WorkDay, 1, "B"));
    EXPECT_NE(HVDateExpTerm(T::WorkDay, 1), HVDateExpTerm(T::WorkDay, 2));
    EXPECT_NE(HVDateExpTerm(T::AddDay, 1), HVDateExpTerm(T::WorkDay, 1));
    HVDateExp a = terms({{T::Now}});
    HVDateExp b = a;
    b.add_term(T::Relative, 0, "X");
    EXPECT_NE(a, b);
    // Appending an expression must have the same effect as adding its terms one by one, and has to
    // bring the relative marker along.
    a.append(terms({{T::Relative, 0, "X"}}));
    EXPECT_EQ(a, b);
    EXPECT_EQ("X", a.relative());
}

// 36307 seconds are 10:05:07. No SetMicro term is added, unlike for a typed time, so evaluating
// the result leaves the microseconds of the base as they are.
TEST_F(DateExpParse, AddTimeTermsSplitsTheTimeOfDay) {
    HVDateExp exp;
    exp.add_time_terms(HVDuration::from_seconds(10 * 3600 + 5 * 60 + 7));
    EXPECT_EQ(terms({{T::SetHour, 10}, {T::SetMinute, 5}, {T::SetSecond, 7}}), exp);
}

// Both dumps go into one stream and are compared with the stored file as a whole, so a change to
// either output means updating dump.txt.
TEST_F(DateExpParse, DumpMatchesGolden) {
    std::ostringstream out;
    parse_date_expression("@time 9:30").dump(out, 0);
    HVRepeatConfig().dump(out, 1);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("dateexp/dump.txt")), out.str());
}

// An upper bound of 0 does not mean "no limit": only the lower character itself matches then, so
// "5" fails against '.' although it sorts after it. An empty text has no first character and gives
// false.
TEST(DateExpSplit, FirstCharInRange) {
    EXPECT_TRUE(first_char_in_range("5x", '0', '9'));
    EXPECT_FALSE(first_char_in_range("x5", '0', '9'));
    EXPECT_TRUE(first_char_in_range(".5", '.', 0));
    EXPECT_FALSE(first_char_in_range("5", '.', 0));
    EXPECT_FALSE(first_char_in_range("", '0', '9'));
}

}  // namespace
