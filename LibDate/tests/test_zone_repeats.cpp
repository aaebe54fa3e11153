// Repeat rules listed over 2023-2026 in the system's local time, under each zone rule of
// the test command (see zonetestsupport.h). The expected days were worked out with
// Python's calendar module, the 90-minute steps by hand from each zone's rule.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// A local date and time from "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
HVDate local(const std::string& text) {
    // The fields start at zero because a bare "YYYY-MM-DD" ends the stream after the day. The
    // reads that follow fail and leave hour, minute and second at 0, so "2023-01-04" means
    // midnight.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char dash = 0;
    char colon = 0;
    std::istringstream in(text);
    in >> year >> dash >> month >> dash >> day >> hour >> colon >> minute >> colon >> second;
    // from_fields counts months and days from 0, so "2023-01-04" goes in as month 0 and day 3.
    // With the system's local zone the same text means that wall time in whichever zone the test
    // runs under.
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, HVZoneSystemLocal);
}

// Splitting at white space lets a long list of days be written as several adjoining literals. Each
// literal but the last must end in a space, or two days would run together into one word. An empty
// text gives no words.
std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// One row is a rule, the window it is listed over and the whole list expected. The days carry no
// time of their own: expect_listings adds it from the rule's text.
struct Listing {
    // T picks the unit of the step (1 seconds, 2 days, 3 weeks, 4 months, 5 years), N is the
    // number of units and A the second of the day, so A=32400 is 9 * 3600, or 09:00. In a monthly
    // rule the plain days in D count from 0: D=28 is the 29th. In a weekly rule D=2 is Tuesday.
    const char* rule;
    const char* begin;  // empty: none
    const char* from;
    // The end belongs to the window. A bare date would stop at that day's midnight and lose an
    // occurrence at 09:00, so rows that want the whole last day write 23:59:59.
    const char* to;
    const char* days;   // the occurrences' days, each at the rule's time
};

// Reads the rule from its text, gives it a begin if there is one, lists it over the local window
// and returns each occurrence's start in the given pattern. A maximum of 0 sets no limit: the
// longest list expected here has 96 days.
std::vector<std::string> listed(const char* text, const char* begin, const char* from, const char* to,
                                const char* pattern, int maximum = 0) {
    HVDateRepeat rule;
    // EXPECT and not ASSERT, as GoogleTest's ASSERT macros return without a value and this
    // function has one to return. A failure is therefore recorded and the listing still runs.
    EXPECT_FALSE(is_error(rule.read_text(text))) << text;
    // An empty begin leaves the rule without one, which changes the result for steps longer than
    // one unit: the count then runs from the window's start. The text may be empty but not null,
    // as its first character is read.
    if (*begin) rule.set_begin(local(begin), false);
    std::vector<HVDateSlot> out;
    EXPECT_FALSE(is_error(
        rule.list_occurrences(HVDateSlot(), HVDateSlot::from_range(local(from), local(to), true), maximum, nullptr, out)));
    std::vector<std::string> shown;
    // Only the starts are compared, so a wrong end of an occurrence would not show up in these
    // tests.
    for (const HVDateSlot& slot : out) shown.push_back(slot.m_start.format(pattern));
    return shown;
}

// The four years from kStart to kEnd hold one leap year, 2024, so rules on the 29th or on the last
// day of February meet both kinds of February.
const char* const kStart = "2023-01-01";
const char* const kEnd = "2026-12-31 23:59:59";

// clang-format off
const Listing kListings[] = {
    // Monthly on a day that some months lack: only the months that have it.
    {"T=4@N=1@D=28@A=32400;", "", kStart, kEnd,
     "2023-01-29 2023-03-29 2023-04-29 2023-05-29 2023-06-29 2023-07-29 2023-08-29 2023-09-29 2023-10-29 "
     "2023-11-29 2023-12-29 2024-01-29 2024-02-29 2024-03-29 2024-04-29 2024-05-29 2024-06-29 2024-07-29 "
     "2024-08-29 2024-09-29 2024-10-29 2024-11-29 2024-12-29 2025-01-29 2025-03-29 2025-04-29 2025-05-29 "
     "2025-06-29 2025-07-29 2025-08-29 2025-09-29 2025-10-29 2025-11-29 2025-12-29 2026-01-29 2026-03-29 "
     "2026-04-29 2026-05-29 2026-06-29 2026-07-29 2026-08-29 2026-09-29 2026-10-29 2026-11-29 2026-12-29"},
    {"T=4@N=1@D=29@A=32400;", "", kStart, kEnd,
     "2023-01-30 2023-03-30 2023-04-30 2023-05-30 2023-06-30 2023-07-30 2023-08-30 2023-09-30 2023-10-30 "
     "2023-11-30 2023-12-30 2024-01-30 2024-03-30 2024-04-30 2024-05-30 2024-06-30 2024-07-30 2024-08-30 "
     "2024-09-30 2024-10-30 2024-11-30 2024-12-30 2025-01-30 2025-03-30 2025-04-30 2025-05-30 2025-06-30 "
     "2025-07-30 2025-08-30 2025-09-30 2025-10-30 2025-11-30 2025-12-30 2026-01-30 2026-03-30 2026-04-30 "
     "2026-05-30 2026-06-30 2026-07-30 2026-08-30 2026-09-30 2026-10-30 2026-11-30 2026-12-30"},
    {"T=4@N=1@D=30@A=32400;", "", kStart, kEnd,
     "2023-01-31 2023-03-31 2023-05-31 2023-07-31 2023-08-31 2023-10-31 2023-12-31 2024-01-31 2024-03-31 "
     "2024-05-31 2024-07-31 2024-08-31 2024-10-31 2024-12-31 2025-01-31 2025-03-31 2025-05-31 2025-07-31 "
     "2025-08-31 2025-10-31 2025-12-31 2026-01-31 2026-03-31 2026-05-31 2026-07-31 2026-08-31 2026-10-31 "
     "2026-12-31"},
    // Every second month on the 31st: of January, March, May, July, September and
    // November, September lacks it.
    {"T=4@N=2@D=30@A=32400;", "2023-01-01", kStart, "2023-12-31 23:59:59",
     "2023-01-31 2023-03-31 2023-05-31 2023-07-31"},
    // The 29th and the 31st together.
    {"T=4@N=1@D=28,30@A=32400;", "", kStart, "2023-05-31 23:59:59",
     "2023-01-29 2023-01-31 2023-03-29 2023-03-31 2023-04-29 2023-05-29 2023-05-31"},
    {"T=4@N=1@D=85@A=32400;", "", kStart, kEnd,
     "2023-03-31 2023-06-30 2023-09-29 2023-12-29 2024-03-29 2024-05-31 2024-08-30 2024-11-29 2025-01-31 "
     "2025-05-30 2025-08-29 2025-10-31 2026-01-30 2026-05-29 2026-07-31 2026-10-30"},
    {"T=4@N=1@D=-1;", "", kStart, kEnd,
     "2023-01-31 2023-02-28 2023-03-31 2023-04-30 2023-05-31 2023-06-30 2023-07-31 2023-08-31 2023-09-30 "
     "2023-10-31 2023-11-30 2023-12-31 2024-01-31 2024-02-29 2024-03-31 2024-04-30 2024-05-31 2024-06-30 "
     "2024-07-31 2024-08-31 2024-09-30 2024-10-31 2024-11-30 2024-12-31 2025-01-31 2025-02-28 2025-03-31 "
     "2025-04-30 2025-05-31 2025-06-30 2025-07-31 2025-08-31 2025-09-30 2025-10-31 2025-11-30 2025-12-31 "
     "2026-01-31 2026-02-28 2026-03-31 2026-04-30 2026-05-31 2026-06-30 2026-07-31 2026-08-31 2026-09-30 "
     "2026-10-31 2026-11-30 2026-12-31"},
    {"T=4@N=1@D=40,60@A=32400;", "", kStart, kEnd,
     "2023-01-01 2023-01-15 2023-02-05 2023-02-19 2023-03-05 2023-03-19 2023-04-02 2023-04-16 2023-05-07 "
     "2023-05-21 2023-06-04 2023-06-18 2023-07-02 2023-07-16 2023-08-06 2023-08-20 2023-09-03 2023-09-17 "
     "2023-10-01 2023-10-15 2023-11-05 2023-11-19 2023-12-03 2023-12-17 2024-01-07 2024-01-21 2024-02-04 "
     "2024-02-18 2024-03-03 2024-03-17 2024-04-07 2024-04-21 2024-05-05 2024-05-19 2024-06-02 2024-06-16 "
     "2024-07-07 2024-07-21 2024-08-04 2024-08-18 2024-09-01 2024-09-15 2024-10-06 2024-10-20 2024-11-03 "
     "2024-11-17 2024-12-01 2024-12-15 2025-01-05 2025-01-19 2025-02-02 2025-02-16 2025-03-02 2025-03-16 "
     "2025-04-06 2025-04-20 2025-05-04 2025-05-18 2025-06-01 2025-06-15 2025-07-06 2025-07-20 2025-08-03 "
     "2025-08-17 2025-09-07 2025-09-21 2025-10-05 2025-10-19 2025-11-02 2025-11-16 2025-12-07 2025-12-21 "
     "2026-01-04 2026-01-18 2026-02-01 2026-02-15 2026-03-01 2026-03-15 2026-04-05 2026-04-19 2026-05-03 "
     "2026-05-17 2026-06-07 2026-06-21 2026-07-05 2026-07-19 2026-08-02 2026-08-16 2026-09-06 2026-09-20 "
     "2026-10-04 2026-10-18 2026-11-01 2026-11-15 2026-12-06 2026-12-20"},
    // Yearly: the 2nd Monday of October, the last day of February, 29 February.
    {"T=5@N=1@D=1951@A=32400;", "", kStart, kEnd, "2023-10-09 2024-10-14 2025-10-13 2026-10-12"},
    {"T=5@N=1@D=299@A=32400;", "", kStart, kEnd, "2023-02-28 2024-02-29 2025-02-28 2026-02-28"},
    {"T=5@N=1@D=328@A=32400;", "", kStart, kEnd, "2024-02-29"},
    // Every 2 days from 1 January 2023: the begin's phase, whatever the window.
    {"T=2@N=2;", "2023-01-01", "2023-02-06", "2023-02-11 23:59:59", "2023-02-06 2023-02-08 2023-02-10"},
    {"T=2@N=2;", "2023-01-01", "2023-02-07", "2023-02-12 23:59:59", "2023-02-08 2023-02-10 2023-02-12"},
    {"T=2@N=2@A=32400;", "2023-01-01", "2023-02-07", "2023-02-12 23:59:59", "2023-02-08 2023-02-10 2023-02-12"},
    {"T=2@N=2;", "2023-01-01", "2024-03-01", "2024-03-06 23:59:59", "2024-03-02 2024-03-04 2024-03-06"},
    {"T=2@N=2;", "2023-01-01", "2025-07-15", "2025-07-20 23:59:59", "2025-07-15 2025-07-17 2025-07-19"},
    {"T=2@N=2;", "2023-01-01", "2026-12-27", kEnd, "2026-12-27 2026-12-29 2026-12-31"},
    // Without a begin the window's start is the anchor.
    {"T=2@N=2;", "", "2023-02-07", "2023-02-12 23:59:59", "2023-02-09 2023-02-11"},
    // Every 3 weeks on Tuesday from Wednesday 4 January 2023 (weeks from Monday).
    {"T=3@N=3@D=2@A=32400;", "2023-01-04", kStart, kEnd,
     "2023-01-24 2023-02-14 2023-03-07 2023-03-28 2023-04-18 2023-05-09 2023-05-30 2023-06-20 2023-07-11 "
     "2023-08-01 2023-08-22 2023-09-12 2023-10-03 2023-10-24 2023-11-14 2023-12-05 2023-12-26 2024-01-16 "
     "2024-02-06 2024-02-27 2024-03-19 2024-04-09 2024-04-30 2024-05-21 2024-06-11 2024-07-02 2024-07-23 "
     "2024-08-13 2024-09-03 2024-09-24 2024-10-15 2024-11-05 2024-11-26 2024-12-17 2025-01-07 2025-01-28 "
     "2025-02-18 2025-03-11 2025-04-01 2025-04-22 2025-05-13 2025-06-03 2025-06-24 2025-07-15 2025-08-05 "
     "2025-08-26 2025-09-16 2025-10-07 2025-10-28 2025-11-18 2025-12-09 2025-12-30 2026-01-20 2026-02-10 "
     "2026-03-03 2026-03-24 2026-04-14 2026-05-05 2026-05-26 2026-06-16 2026-07-07 2026-07-28 2026-08-18 "
     "2026-09-08 2026-09-29 2026-10-20 2026-11-10 2026-12-01 2026-12-22"},
    {"T=3@N=3@D=2@A=32400;", "2023-01-04", "2024-06-01", "2024-07-31 23:59:59", "2024-06-11 2024-07-02 2024-07-23"},
};
// clang-format on

void expect_listings() {
    // The table is the same for every zone that calls this: rules by days, weeks, months and years
    // keep to the local calendar and clock, so a change of the clocks must not move a day or its
    // time.
    for (const Listing& c : kListings) {
        // Only two times of day are known here, 09:00 for rules with A=32400 and midnight for the
        // rest. A row with another A needs this choice extended, or it would be held against
        // 00:00.
        const bool atNine = std::string(c.rule).find("A=32400") != std::string::npos;
        std::vector<std::string> expected;
        for (const std::string& day : words_of(c.days)) expected.push_back(day + (atNine ? " 09:00" : " 00:00"));
        // Whole lists are compared, so a missing day, an extra one, a wrong order or a time
        // shifted by an hour each fail the row.
        EXPECT_EQ(listed(c.rule, c.begin, c.from, c.to, "%Y-%m-%d %H:%M"), expected)
            << c.rule << " begin " << c.begin << " from " << c.from;
    }
}

// Every 90 minutes: steps of elapsed time, so the clock readings jump with the change and
// keep their phase afterwards.
struct Steps {
    // With an empty begin the steps are counted from the window's start, which is not listed
    // itself: from 22:30 the first reading is 00:00.
    const char* begin;
    const char* from;
    const char* to;
    // Readings include the zone's name and daylight state, as the clock time alone can't tell the
    // two showings of a doubled hour apart.
    std::vector<std::string> shown;
};

// The rule is the same for all cases: 5400 seconds are 90 minutes. Only the begin and the window
// differ.
void expect_steps(const std::vector<Steps>& cases) {
    for (const Steps& c : cases)
        EXPECT_EQ(listed("T=1@N=5400;", c.begin, c.from, c.to, "%Y-%m-%d %H:%M %Z"), c.shown) << c.from;
}

}  // namespace

// Without changes of the clocks the steps are evenly spaced and serve as the plain case. A day
// holds 16 steps of 90 minutes, so the phase set at 22:30 on 11 March still gives 00:00, 01:30 and
// 03:00 on 1 July. The last reading of each window falls exactly on its end and is listed.
TEST(ZoneUtc, RepeatListingsOver2023To2026) {
    HV_REQUIRE_ZONE(zonetest::kUtc);
    expect_listings();
    expect_steps({
        {"", "2023-03-11 22:30:00", "2023-03-12 06:00:00",
         {"2023-03-12 00:00 GMT NODST", "2023-03-12 01:30 GMT NODST", "2023-03-12 03:00 GMT NODST",
          "2023-03-12 04:30 GMT NODST", "2023-03-12 06:00 GMT NODST"}},
        {"2023-03-11 22:30:00", "2023-07-01", "2023-07-01 03:00:00",
         {"2023-07-01 00:00 GMT NODST", "2023-07-01 01:30 GMT NODST", "2023-07-01 03:00 GMT NODST"}},
    });
}

// On 1 October 2023 the clocks go from 02:00 to 03:00, so 90 minutes after 01:30 they show 04:00.
// From then on the readings are an hour later than in standard time, which is why December has
// 01:00 and 02:30. On 7 April 2024 they go back from 03:00 to 02:00: 90 minutes after 02:30 DST is
// 03:00 NODST.
TEST(ZoneSydney, RepeatListingsOver2023To2026) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_listings();
    expect_steps({
        {"", "2023-09-30 22:30:00", "2023-10-01 06:00:00",
         {"2023-10-01 00:00 GMT+10 NODST", "2023-10-01 01:30 GMT+10 NODST", "2023-10-01 04:00 GMT+10 DST",
          "2023-10-01 05:30 GMT+10 DST"}},
        {"2023-09-30 22:30:00", "2023-12-01", "2023-12-01 03:00:00",
         {"2023-12-01 01:00 GMT+10 DST", "2023-12-01 02:30 GMT+10 DST"}},
        {"2023-09-30 22:30:00", "2024-04-07", "2024-04-07 04:00:00",
         {"2024-04-07 01:00 GMT+10 DST", "2024-04-07 02:30 GMT+10 DST", "2024-04-07 03:00 GMT+10 NODST"}},
    });
}

// In March 01:30 is followed by 04:00, as 02:00 to 03:00 is skipped. In November 01:00 DST is
// followed by 01:30 NODST: one hour brings the clock to 01:00 again, and the other half hour to
// the second 01:30. Steps taken on the wall clock would give 02:30 there.
TEST(ZoneNewYork, RepeatListingsOver2023To2026) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_listings();
    expect_steps({
        {"", "2023-03-11 22:30:00", "2023-03-12 06:00:00",
         {"2023-03-12 00:00 GMT-05 NODST", "2023-03-12 01:30 GMT-05 NODST", "2023-03-12 04:00 GMT-05 DST",
          "2023-03-12 05:30 GMT-05 DST"}},
        {"2023-03-11 22:30:00", "2023-07-01", "2023-07-01 03:00:00",
         {"2023-07-01 01:00 GMT-05 DST", "2023-07-01 02:30 GMT-05 DST"}},
        {"2023-03-11 22:30:00", "2023-11-04 23:00:00", "2023-11-05 03:00:00",
         {"2023-11-04 23:30 GMT-05 DST", "2023-11-05 01:00 GMT-05 DST", "2023-11-05 01:30 GMT-05 NODST",
          "2023-11-05 03:00 GMT-05 NODST"}},
    });
}
