// Date slots: periods, containment, texts, merging and splitting.
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <sstream>

namespace {
// Checks date slots, pairs of a start and an end date, through their compact stream form, calendar
// periods, comparisons, display texts, day keys, merging and splitting. Helpers build the dates
// and slots; each test compares results with slots written out by hand. The fixture holds the
// clock at one instant, because some texts depend on what day it is. utc_date takes months and
// days from 1, while HVDate::from_fields counts both from 0, so a direct call with (2024, 2, 4)
// means 5 March.
HVDate utc_date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, 0);
}

// set_zone changes the zone the date is shown in, not its instant: 14:07:09 UTC on 5 March reads
// 00:07:09 on 6 March at code 72000, which is GMT+10.
HVDate sydney_instant() {
    HVDate date = utc_date(2024, 3, 5, 14, 7, 9);
    date.set_zone(72000);
    return date;
}

// Passing false keeps the ends as given, so tests can also build slots with an open end.
HVDateSlot slot(const HVDate& start, const HVDate& end) {
    return HVDateSlot::from_range(start, end, false);
}

// The stream comes by reference, so successive calls read successive slots. The result is returned
// even after a failed read; callers check the stream's state themselves.
HVDateSlot read_slot(std::istringstream& in) {
    HVDateSlot result;
    in >> result;
    return result;
}

class DateSlot : public ::testing::Test {
protected:
    DateTestLocale m_locale;
    // "Now" is 5 March 2024, 15:00 UTC. DisplayTexts relies on this: 5 March is today there and 4
    // March is yesterday.
    HVFixedClock m_clock{utc_date(2024, 3, 5, 15)};
};
}  // namespace

TEST_F(DateSlot, CompactFormGolden) {
    HVDate start = sydney_instant();
    std::ostringstream out;
    out << HVDateSlot::from_date(start) << "\n"
        << slot(start, start + HVDuration::from_seconds(3600)) << "\n"
        << HVDateSlot() << "\n";
    // One file serves both directions: it must equal what was written, and reading it back must
    // give the same three slots.
    std::string golden = hvtest::read_file(HV_TEST_DATA("slot/compact.txt"));
    EXPECT_EQ(out.str(), golden);

    std::istringstream in(golden);
    EXPECT_EQ(read_slot(in), HVDateSlot::from_date(start));
    // Reading a slot must stop right behind it; the line break is still there to be taken by hand
    // before the next slot.
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(read_slot(in), slot(start, start + HVDuration::from_seconds(3600)));
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(read_slot(in), HVDateSlot());
    EXPECT_FALSE(in.fail());
}

TEST_F(DateSlot, ReadsALengthInSeconds) {
    HVDate start = sydney_instant();
    // The digits run second 09, minute 07, hour 14, day 04 and month 02 (both from 0), year 2024
    // and zone code 072000. The time is in UTC, not in the zone's wall clock. After the plus sign
    // comes the length in seconds.
    std::istringstream later("090714040202024072000+3600");
    EXPECT_EQ(read_slot(later), slot(start, start + HVDuration::from_seconds(3600)));
    // A negative length puts the other end before the date that was read, so that date becomes the
    // end of the slot.
    std::istringstream earlier("090714040202024072000+-3600");
    EXPECT_EQ(read_slot(earlier), slot(start - HVDuration::from_seconds(3600), start));
    std::istringstream blank("090714040202024072000+ 60x");
    EXPECT_EQ(read_slot(blank), slot(start, start + HVDuration::from_seconds(60)));
    EXPECT_EQ(blank.peek(), 'x');
}

TEST_F(DateSlot, AnyOtherSeparatorFails) {
    for (const char* text : {"090714040202024072000", "090714040202024072000x", "090714040202024072000@"}) {
        std::istringstream in(text);
        HVDateSlot result = read_slot(in);
        EXPECT_TRUE(in.fail()) << text;
        // The start is already stored when the separator turns out wrong, so a failed read still
        // changes the slot.
        EXPECT_EQ(result.m_start, sydney_instant()) << text;
    }
}

TEST_F(DateSlot, Periods) {
    HVDate sydneyMorning = HVDate::from_fields(2024, 2, 4, 10, 30, 0, 0, 72000);
    HVDateSlot day = HVDateSlot::day_of(sydneyMorning);
    EXPECT_EQ(day.m_start, HVDate::from_fields(2024, 2, 4, 0, 0, 0, 0, 72000));
    // A period ends on its last second, 23:59:59, not on the next midnight, and keeps the zone of
    // the date it came from.
    EXPECT_EQ(day.m_end, HVDate::from_fields(2024, 2, 4, 23, 59, 59, 0, 72000));

    // 7 January 2024 is a Sunday and still belongs to the week that began on Monday the 1st.
    HVDateSlot week = HVDateSlot::week_of(utc_date(2024, 1, 7, 10));
    EXPECT_EQ(week.m_start, utc_date(2024, 1, 1));
    EXPECT_EQ(week.m_end, utc_date(2024, 1, 7, 23, 59, 59));

    HVDateSlot month = HVDateSlot::month_of(utc_date(2024, 2, 10, 8));
    EXPECT_EQ(month.m_start, utc_date(2024, 2, 1));
    EXPECT_EQ(month.m_end, utc_date(2024, 2, 29, 23, 59, 59));

    HVDateSlot year = HVDateSlot::year_of(utc_date(2024, 7, 1));
    EXPECT_EQ(year.m_start, utc_date(2024, 1, 1));
    EXPECT_EQ(year.m_end, utc_date(2024, 12, 31, 23, 59, 59));

    for (const HVDate& open : {HVDate(), HVDate::end_of_time()}) {
        EXPECT_EQ(HVDateSlot::day_of(open), HVDateSlot::s_invalid);
        EXPECT_EQ(HVDateSlot::month_of(open), HVDateSlot::s_invalid);
    }
    EXPECT_TRUE(HVDateSlot::s_invalid.m_start.is_end_of_time());
    EXPECT_TRUE(HVDateSlot::s_invalid.m_end.is_end_of_time());
}

TEST_F(DateSlot, ValidityAndContainment) {
    HVDate a = utc_date(2024, 3, 5);
    HVDate b = utc_date(2024, 3, 9);
    EXPECT_TRUE(slot(a, b).is_valid());
    EXPECT_TRUE(slot(HVDate::beginning_of_time(), b).is_valid());
    EXPECT_FALSE(slot(a, HVDate()).is_valid());
    EXPECT_FALSE(HVDateSlot().is_valid());

    // A slot with both ends open is not valid, yet it contains a date, since neither end rules it
    // out.
    EXPECT_TRUE(HVDateSlot().contains(a));
    EXPECT_TRUE(HVDateSlot::from_date(a).contains(a));
    EXPECT_TRUE(slot(a, b).contains(utc_date(2024, 3, 7)));
    EXPECT_FALSE(slot(a, b).contains(utc_date(2024, 3, 10)));
    EXPECT_TRUE(slot(HVDate(), b).contains(a));
    EXPECT_FALSE(slot(HVDate(), b).contains(HVDate::end_of_time()));
    EXPECT_TRUE(slot(a, HVDate::end_of_time()).contains(HVDate()));
    EXPECT_FALSE(slot(b, HVDate()).contains(a));
}

TEST_F(DateSlot, OrderingOverlapAndOpenEnds) {
    HVDate a = utc_date(2024, 3, 1);
    HVDate b = utc_date(2024, 3, 5);
    HVDate c = utc_date(2024, 3, 9);
    // With true the ends are put in order; with false, as on the next line, the later date stays
    // the start.
    EXPECT_EQ(HVDateSlot::from_range(c, a, true), slot(a, c));
    EXPECT_EQ(HVDateSlot::from_range(c, a, false).m_start, c);
    EXPECT_TRUE(slot(a, b) < slot(a, c));
    EXPECT_TRUE(slot(a, c) < slot(b, c));
    EXPECT_TRUE(slot(b, c) > slot(a, c));
    EXPECT_TRUE(slot(a, b).overlaps(slot(utc_date(2024, 3, 4), c)));
    // Slots that only touch, one ending at the instant the other starts, do not overlap.
    EXPECT_FALSE(slot(a, b).overlaps(slot(b, c)));

    HVDateSlot openEnd = slot(a, HVDate());
    // The open end takes the date of the known one, leaving a slot of a single instant. Both
    // HVDate() and end_of_time() count as open; with no known end there is nothing to copy and the
    // call returns false.
    EXPECT_TRUE(openEnd.fill_open_end());
    EXPECT_EQ(openEnd, HVDateSlot::from_date(a));
    HVDateSlot openStart = slot(HVDate::end_of_time(), b);
    EXPECT_TRUE(openStart.fill_open_end());
    EXPECT_EQ(openStart, HVDateSlot::from_date(b));
    HVDateSlot open;
    EXPECT_FALSE(open.fill_open_end());

    HVDateSlot lengthSlot;
    // One day back from 5 March gives 4 March, so the given start ends up as the slot's end.
    lengthSlot.set_start_duration(b, HVDuration::from_seconds(-86400), true);
    EXPECT_EQ(lengthSlot, slot(utc_date(2024, 3, 4), b));
}

TEST_F(DateSlot, DisplayTexts) {
    HVDate nine = utc_date(2024, 2, 20, 9);
    HVDate ten = utc_date(2024, 2, 20, 10);
    // Both ends give the same text here, so it is shown once. The same happens below for ends 30
    // seconds apart in a format without seconds.
    EXPECT_EQ(slot(nine, ten).to_text("%O"), "20/02");
    EXPECT_EQ(slot(nine, utc_date(2024, 2, 21, 10)).to_text("%O"), "20/02 to 21/02");
    EXPECT_EQ(slot(nine, ten).to_text("%D %H:%M"), "20/02/24 09:00 to 20/02/24 10:00");
    EXPECT_EQ(slot(nine, utc_date(2024, 2, 20, 9, 0, 30)).to_text("%D %H:%M"), "20/02/24 09:00");
    // Both ends fall on the same Monday, so the day is written only before the first time.
    EXPECT_EQ(slot(utc_date(2024, 3, 4, 9), utc_date(2024, 3, 4, 10)).to_text("%C"), "Mon  09:00 to 10:00");
    EXPECT_EQ(slot(utc_date(2024, 3, 5, 9), utc_date(2024, 3, 5, 10)).to_text("%O"), "09:00 to 10:00");
    EXPECT_EQ(slot(utc_date(2024, 3, 5, 9), utc_date(2024, 3, 5, 9, 0, 40)).to_text("%O"), "09:00");
    EXPECT_EQ(slot(nine, HVDate()).to_text("%D"), "20/02/24");
    EXPECT_EQ(HVDateSlot::from_date(nine).to_text("%D"), "20/02/24");
}

TEST_F(DateSlot, DayKeys) {
    HVDateSlot day = HVDateSlot::day_of(utc_date(2024, 3, 5, 12));
    EXPECT_EQ(day.to_day_key(), "20240305");
    HVDateSlot days = slot(utc_date(2024, 3, 5), utc_date(2024, 3, 7, 23, 59, 59));
    EXPECT_EQ(days.to_day_key(), "2024030520240307");
    // With one end open only the known day is written, so this key has the same shape as that of a
    // one-day slot.
    EXPECT_EQ(slot(HVDate(), utc_date(2024, 3, 7)).to_day_key(), "20240307");
    EXPECT_EQ(HVDateSlot().to_day_key(), "");

    HVDateSlot back;
    // A single key reads back as the whole day, from 00:00:00 to 23:59:59.
    EXPECT_TRUE(back.from_day_keys("20240305"));
    EXPECT_EQ(back, day);
    EXPECT_TRUE(back.from_day_keys("2024030520240307"));
    EXPECT_EQ(back, days);
    HVDateSlot unchanged = day;
    // Seven digits are one short of a key; the slot must keep its old value.
    EXPECT_FALSE(unchanged.from_day_keys("2024030"));
    EXPECT_EQ(unchanged, day);
    EXPECT_EQ(text_int_at("20240305", 4, 2, 7), 3);
    // Position 8 is just past the text, so the last argument comes back as the default.
    EXPECT_EQ(text_int_at("20240305", 8, 2, 7), 7);
}

TEST_F(DateSlot, Merging) {
    HVDateSlot first = slot(utc_date(2024, 3, 1), utc_date(2024, 3, 5));
    HVDateSlot second = slot(utc_date(2024, 3, 4), utc_date(2024, 3, 9));
    EXPECT_TRUE(first.merge(second, false));
    EXPECT_EQ(first, slot(utc_date(2024, 3, 1), utc_date(2024, 3, 9)));
    // The slot merged in is reduced to the single instant where the joined slot ends.
    EXPECT_EQ(second, HVDateSlot::from_date(utc_date(2024, 3, 9)));

    HVDateSlot summed = slot(utc_date(2024, 3, 1), utc_date(2024, 3, 5));
    HVDateSlot other = slot(utc_date(2024, 3, 4), utc_date(2024, 3, 9));
    // With true the lengths are added: 4 days and 5 days make 9, counted from 1 March, so the end
    // is 10 March, although the two overlap by a day.
    EXPECT_TRUE(summed.merge(other, true));
    EXPECT_EQ(summed, slot(utc_date(2024, 3, 1), utc_date(2024, 3, 10)));

    HVDateSlot apart = slot(utc_date(2024, 3, 1), utc_date(2024, 3, 2));
    HVDateSlot later = slot(utc_date(2024, 3, 3), utc_date(2024, 3, 4));
    EXPECT_FALSE(apart.merge(later, false));
    EXPECT_EQ(later, slot(utc_date(2024, 3, 3), utc_date(2024, 3, 4)));
}

TEST_F(DateSlot, SplittingIntoPeriods) {
    // Every day touched counts whole: the first slot starts at midnight although the range starts
    // at 10:00.
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(utc_date(2024, 3, 5, 10), utc_date(2024, 3, 7, 9), 0);
    ASSERT_EQ(days.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(days[i], slot(utc_date(2024, 3, 5 + i), utc_date(2024, 3, 5 + i, 23, 59, 59)));

    // The end of the range is included, so an end at exactly midnight still brings in the day it
    // begins.
    std::vector<HVDateSlot> atStart = HVDateSlot::split_into_periods(utc_date(2024, 3, 5), utc_date(2024, 3, 6), 0);
    ASSERT_EQ(atStart.size(), 2u);
    EXPECT_EQ(atStart[1].m_start, utc_date(2024, 3, 6));

    std::vector<HVDateSlot> weeks = HVDateSlot::split_into_periods(utc_date(2024, 3, 6), utc_date(2024, 3, 20), 1);
    ASSERT_EQ(weeks.size(), 3u);
    EXPECT_EQ(weeks[0], slot(utc_date(2024, 3, 4), utc_date(2024, 3, 10, 23, 59, 59)));

    // Starting from the 31st must not skip February, which has no such day.
    std::vector<HVDateSlot> months = HVDateSlot::split_into_periods(utc_date(2024, 1, 31), utc_date(2024, 3, 1, 1), 2);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[1], slot(utc_date(2024, 2, 1), utc_date(2024, 2, 29, 23, 59, 59)));

    EXPECT_TRUE(HVDateSlot::split_into_periods(utc_date(2024, 3, 5), HVDate(), 0).empty());
    EXPECT_TRUE(HVDateSlot::split_into_periods(utc_date(2024, 3, 5), HVDate::end_of_time(), 1).empty());
    EXPECT_TRUE(HVDateSlot::split_into_periods(HVDate(), utc_date(2024, 3, 5), 0).empty());
    EXPECT_TRUE(HVDateSlot::split_into_periods(utc_date(2024, 3, 5), utc_date(2024, 3, 9), 3).empty());
}

TEST_F(DateSlot, SplittingStopsWhereTheCalendarEnds) {
    // Years are held at the largest int: days after the last one do not move on.
    HVDate lastDays = HVDate::from_fields(INT_MAX, 11, 27, 10, 0, 0, 0, 0);
    HVDate lastHour = HVDate::from_fields(INT_MAX, 11, 30, 23, 0, 0, 0, 0);
    // The range touches 28 to 31 December of the last year; the list ends with the 30th (day 29
    // from 0).
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(lastDays, lastHour, 0);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[2].m_start, HVDate::from_fields(INT_MAX, 11, 29, 0, 0, 0, 0, 0));
    EXPECT_LE(HVDateSlot::split_into_periods(lastDays, lastHour, 2).size(), 1u);
}

TEST_F(DateSlot, SplittingStopsAtThePeriodLimit) {
    const HVDate start = utc_date(2000, 1, 1, 12);
    // One day less than the limit, because the starting day counts too: the range touches exactly
    // s_periodLimit days.
    const HVDuration lastDay = HVDuration::from_parts(static_cast<int>(HVDateSlot::s_periodLimit) - 1, 0, 0);
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(start, start + lastDay, 0);
    ASSERT_EQ(days.size(), HVDateSlot::s_periodLimit);
    EXPECT_EQ(days.back().m_start, utc_date(2000, 1, 1) + lastDay);

    const HVDuration beyond = HVDuration::from_parts(static_cast<int>(HVDateSlot::s_periodLimit) + 5, 0, 0);
    std::vector<HVDateSlot> capped = HVDateSlot::split_into_periods(start, start + beyond, 0);
    ASSERT_EQ(capped.size(), HVDateSlot::s_periodLimit);
    // A longer range is cut at its far end, so both lists finish with the same day.
    EXPECT_EQ(capped.back(), days.back());
}

TEST_F(DateSlot, WallClockAndDump) {
    HVDateSlot sydney = HVDateSlot::day_of(HVDate::from_fields(2024, 2, 4, 10, 0, 0, 0, 72000));
    // The fields stay and the zone becomes UTC, so the instants move by ten hours: the start goes
    // from 4 March 14:00 UTC to 5 March 00:00 UTC.
    sydney.to_wall_clock_as_utc();
    EXPECT_EQ(sydney, slot(utc_date(2024, 3, 5), utc_date(2024, 3, 5, 23, 59, 59)));
    std::ostringstream out;
    sydney.dump(out, 0);
    EXPECT_NE(out.str().find("Tue 05-Mar-2024 23:59:59"), std::string::npos) << out.str();
}
