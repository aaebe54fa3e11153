// Calendar model: items and their stored form, calendars, and queries split into days.
#include "LibDate/calendar/hvcalendar.h"
#include "LibDate/calendar/hvcalendarentry.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/tests/repeattestsupport.h"
#include "tests/support/hometestsupport.h"

#include <memory>

using repeattest::at;
using repeattest::RepeatTest;

namespace {

// Checks that calendar items and calendars survive being written to text and read back, and that a
// query cuts its range into whole days. make_entry builds filled items on the heap and written
// turns an object into its text, so the tests can compare complete stored forms as well as single
// fields. The query tests set a range, fill in results and update counts, and then look at what a
// repeated range, a new range or a reset leaves behind.
HVCalendarEntry* make_entry(const std::string& summary, int priority) {
    HVCalendarEntry* entry = new HVCalendarEntry();
    entry->m_summary = summary;
    entry->m_priority = priority;
    entry->m_time = HVDateSlot::from_range(at(2024, 3, 4, 9), at(2024, 3, 4, 10), true);
    return entry;
}

// A failed write is reported as a test failure but does not stop the caller, which then goes on
// with whatever text was produced.
std::string written(const HVObject& object) {
    std::string text;
    EXPECT_FALSE(is_error(object.write_to_text(text, 0)));
    return text;
}

}  // namespace

class CalendarModel : public RepeatTest {};

TEST_F(CalendarModel, NewEntryWritesAllElevenLines) {
    HVObject* made = nullptr;
    ASSERT_FALSE(is_error(HVCalendarEntry::create(&made, nullptr)));
    std::unique_ptr<HVObject> entry(made);
    EXPECT_EQ(written(*entry), hvtest::read_file(HV_TEST_DATA("calendar/default_entry.txt")));
}

// The second half reads a block holding just a summary line, once into a new entry and once into a
// filled one. The new entry shows its defaults (priority 0, view type 3), while the filled one
// keeps priority 4, so a read must not reset fields that the text leaves out.
TEST_F(CalendarModel, EntryReadsBackAndMissingLinesKeepTheirValues) {
    std::unique_ptr<HVCalendarEntry> entry(make_entry("Dentist", 4));
    entry->m_id = HVId(7, 1, 2);
    entry->m_highlighted = true;
    entry->m_details = "Bring the card";
    HVCalendarEntry back;
    ASSERT_FALSE(is_error(back.read_from_text(written(*entry), 0)));
    EXPECT_EQ(written(back), written(*entry));

    HVCalendarEntry fresh;
    ASSERT_FALSE(is_error(fresh.read_from_text("{HVCalendarEntry\n!s!Lunch\n}\n", 0)));
    EXPECT_EQ(fresh.m_priority, 0);
    EXPECT_EQ(fresh.m_viewType, 3);
    EXPECT_EQ(fresh.m_summary, "Lunch");
    ASSERT_FALSE(is_error(entry->read_from_text("{HVCalendarEntry\n!s!Lunch\n}\n", 0)));
    EXPECT_EQ(entry->m_priority, 4);
}

TEST_F(CalendarModel, CalendarKeepsItsItemsInOrder) {
    HVCalendar calendar;
    calendar.add_entry(make_entry("one", 1));
    calendar.add_entry(make_entry("two", 2));
    calendar.add_entry(make_entry("three", 3));
    calendar.set_update_count(5);
    const std::string text = written(calendar);
    size_t blocks = 0;
    // The search resumes one character after the last hit; starting again at the hit itself would
    // find the same block forever.
    for (size_t pos = text.find("@Entry\n"); pos != std::string::npos; pos = text.find("@Entry\n", pos + 1))
        ++blocks;
    EXPECT_EQ(blocks, 3u);

    HVCalendar back;
    ASSERT_FALSE(is_error(back.read_from_text(text, 0)));
    ASSERT_EQ(back.entry_count(), 3);
    EXPECT_EQ(back.entry_at(0)->m_summary, "one");
    EXPECT_EQ(back.entry_at(2)->m_summary, "three");
    // The update count is not carried by the text: 5 was set before writing, yet the calendar read
    // back has 0. Copying, checked next, does carry it.
    EXPECT_EQ(back.update_count(), 0);

    HVCalendar copy(calendar);
    EXPECT_EQ(copy.update_count(), 5);
    ASSERT_EQ(copy.entry_count(), 3);
    // Differing pointers with equal summaries show that the copy holds its own entries and does
    // not share those of the original.
    EXPECT_NE(copy.entry_at(1), calendar.entry_at(1));
    EXPECT_EQ(copy.entry_at(1)->m_summary, "two");
}

TEST_F(CalendarModel, ReadingReplacesTheItems) {
    HVCalendar one;
    one.add_entry(make_entry("kept", 1));
    HVCalendar calendar;
    calendar.add_entry(make_entry("old one", 1));
    calendar.add_entry(make_entry("old two", 2));
    ASSERT_FALSE(is_error(calendar.read_from_text(written(one), 0)));
    ASSERT_EQ(calendar.entry_count(), 1);
    EXPECT_EQ(calendar.entry_at(0)->m_summary, "kept");
}

// The inner block is well formed but names HVCalendar where an entry is expected. The read must
// throw and leave no half-read item in the calendar.
TEST_F(CalendarModel, AnEntryBlockOfAnotherClassFailsTheRead) {
    HVCalendar calendar;
    const std::string text = "{HVCalendar\n@Entry\n{HVCalendar\n}\n}\n";
    EXPECT_THROW(calendar.read_from_text(text, 0), HVErrDetails);
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_DynamicCast);
    EXPECT_EQ(calendar.entry_count(), 0);
}

// The second argument of create is an object that must be of the class being created. On a
// mismatch create throws before it touches the output pointer, so made is still null after both
// calls.
TEST_F(CalendarModel, CreateRefusesAnotherClass) {
    HVCalendarEntry entry;
    HVObject* made = nullptr;
    EXPECT_THROW(HVCalendar::create(&made, &entry), HVErrDetails);
    EXPECT_EQ(last_message(), "Dynamic cast to HVCalendar failed.");
    HVCalendar calendar;
    EXPECT_THROW(HVCalendarEntry::create(&made, &calendar), HVErrDetails);
    EXPECT_EQ(last_message(), "Dynamic cast to HVCalendarEntry failed.");
    EXPECT_EQ(made, nullptr);
}

class CalendarQuery : public RepeatTest {};

TEST_F(CalendarQuery, AWeekSplitsIntoSevenDays) {
    HVCalendarQuery query;
    // The end, midnight of 11 March, does not open an eighth day. The sub-queries run from the 4th
    // to the 10th, and each ends at 23:59:59.
    query.set_range(HVDateSlot::from_range(at(2024, 3, 4), at(2024, 3, 11), true), true);
    ASSERT_EQ(query.sub_query_count(), 7);
    for (int i = 0; i < 7; ++i) {
        const HVDateSlot& day = query.sub_query_at(i)->range();
        EXPECT_EQ(day.m_start, at(2024, 3, 4 + i)) << i;
        EXPECT_EQ(day.m_end, at(2024, 3, 4 + i, 23, 59, 59)) << i;
        EXPECT_EQ(query.sub_query_at(i)->sub_query_count(), 0);
    }
}

TEST_F(CalendarQuery, PartOfADayGivesThatWholeDay) {
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(at(2024, 3, 4, 10), at(2024, 3, 4, 18), true), true);
    ASSERT_EQ(query.sub_query_count(), 1);
    EXPECT_EQ(query.sub_query_at(0)->range(),
              HVDateSlot::from_range(at(2024, 3, 4), at(2024, 3, 4, 23, 59, 59), true));
}

// 2024 is a leap year, so the days are 28 February, 29 February and 1 March; 2 March is the
// excluded end.
TEST_F(CalendarQuery, SplitCrossesTheEndOfAMonth) {
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(at(2024, 2, 28), at(2024, 3, 2), true), true);
    ASSERT_EQ(query.sub_query_count(), 3);
    EXPECT_EQ(query.sub_query_at(1)->range().m_start, at(2024, 2, 29));
    EXPECT_EQ(query.sub_query_at(2)->range().m_start, at(2024, 3, 1));
}

TEST_F(CalendarQuery, SameRangeChangesNothingAndANewOneDropsTheDays) {
    HVCalendarQuery query;
    const HVDateSlot week = HVDateSlot::from_range(at(2024, 3, 4), at(2024, 3, 11), true);
    query.set_range(week, true);
    query.result().push_back(12);
    query.set_update_count(3);
    query.sub_query_at(2)->result().push_back(4);
    // Setting an equal range again must be harmless: the stored result, the update count of 3 and
    // the seven days stay.
    query.set_range(week, true);
    EXPECT_EQ(query.result().size(), 1u);
    EXPECT_EQ(query.update_count(), 3);
    EXPECT_EQ(query.sub_query_count(), 7);

    // With false as the second argument no days are made, so the old seven must go. The result is
    // emptied too, and the update count falls back to -1.
    query.set_range(HVDateSlot::from_range(at(2024, 3, 5), at(2024, 3, 6), true), false);
    EXPECT_EQ(query.sub_query_count(), 0);
    EXPECT_TRUE(query.result().empty());
    EXPECT_EQ(query.update_count(), -1);
}

// The range gives three days, each filled with a result and a count, so a reset that handled just
// the outer query would be noticed.
TEST_F(CalendarQuery, ResetReachesEveryDay) {
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(at(2024, 3, 4), at(2024, 3, 7), true), true);
    query.set_update_count(2);
    for (int i = 0; i < query.sub_query_count(); ++i) {
        query.sub_query_at(i)->result().push_back(i);
        query.sub_query_at(i)->set_update_count(1);
    }
    query.reset();
    EXPECT_EQ(query.update_count(), -1);
    for (int i = 0; i < query.sub_query_count(); ++i) {
        EXPECT_TRUE(query.sub_query_at(i)->result().empty());
        EXPECT_EQ(query.sub_query_at(i)->update_count(), -1);
    }
}

// An open end gives no days at all. An open start is a real date in year 0, over 700,000 days
// before March 2024, so the split has to stop at s_maxDays.
TEST_F(CalendarQuery, OpenAndHugeRangesEnd) {
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(at(2024, 3, 4), HVDate::end_of_time(), false), true);
    EXPECT_EQ(query.sub_query_count(), 0);
    query.set_range(HVDateSlot::from_range(HVDate::beginning_of_time(), at(2024, 3, 4), false), true);
    EXPECT_EQ(query.sub_query_count(), HVCalendarQuery::s_maxDays);
}

TEST_F(CalendarQuery, SplitDaysFollowTheDefaultZone) {
    HVLocale::instance()->set_default_zone(72000);  // UTC+10:00
    HVDate start = at(2024, 3, 4, 2);              // 12:00 local
    // set_zone keeps the moment and changes the zone it is shown in, so the start is still 02:00
    // UTC.
    start.set_zone(72000);
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(start, start + HVDuration::from_parts(1, 0, 0), true), true);
    ASSERT_EQ(query.sub_query_count(), 2);
    // The range runs from noon to noon local time and so touches two local days. Local midnight of
    // 4 March is 14:00 UTC on 3 March, which is where the first day must begin; a split by UTC
    // days would begin at 00:00 UTC.
    HVDate localMidnight = at(2024, 3, 3, 14);
    localMidnight.set_zone(72000);
    EXPECT_EQ(query.sub_query_at(0)->range().m_start, localMidnight);
    EXPECT_EQ(query.sub_query_at(1)->range().m_start, localMidnight + HVDuration::from_parts(1, 0, 0));
}
