// Dates between the framework and Qt: days, times to the second and zones.
#include "LibGui/qt/window/hvqtconvert.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// "year-month-day hour:minute:second" with the month and day counted from 1.
std::string fields_of(const HVDate& date) {
    // HVZoneKeep reads the fields in the date's own zone, so the text shows its clock time and not
    // a converted one.
    const HVDateDetails d = HVDateDetails::from_date(date, HVZoneKeep);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.m_year, d.m_month + 1, d.m_dayMonth + 1,
                  d.m_hour, d.m_minute, d.m_second);
    return text;
}

// Ten hours ahead of UTC, in seconds.
const int kPlusTen = make_zone_code(36000, false, false);

TEST(Convert, AQtDayIsMidnightOfThatDay) {
    HVDate out;
    EXPECT_EQ(&hvdate_from_qdate(out, QDate(2026, 12, 15)), &out);
    EXPECT_EQ(fields_of(out), "2026-12-15 00:00:00");
}

TEST(Convert, ADayKeepsTheTimeAndZoneOfItsSource) {
    // from_fields counts month and day from 0, so this is 5 March 2024. Only 13:45:10 and the zone
    // carry over to the new day.
    const HVDate source = HVDate::from_fields(2024, 2, 4, 13, 45, 10, 0, kPlusTen);
    HVDate out;
    hvdate_from_qdate_keep_time(out, QDate(2026, 12, 15), source);
    EXPECT_EQ(fields_of(out), "2026-12-15 13:45:10");
    EXPECT_EQ(out.zone(), kPlusTen);
}

TEST(Convert, AQtTimeTakesItsZoneFromTheTimeSpec) {
    const QDate day(2026, 12, 15);
    // The 999 milliseconds are cut off and not rounded: the seconds stay 15.
    const QTime time(8, 30, 15, 999);
    HVDate out;
    hvdate_from_qdatetime(out, QDateTime(day, time, Qt::OffsetFromUTC, 3600));
    EXPECT_EQ(fields_of(out), "2026-12-15 08:30:15");
    EXPECT_EQ(out.zone(), make_zone_code(3600, false, false));
    hvdate_from_qdatetime(out, QDateTime(day, time, Qt::UTC));
    EXPECT_EQ(out.zone(), 0);
    hvdate_from_qdatetime(out, QDateTime(day, time, Qt::LocalTime));
    EXPECT_EQ(fields_of(out), "2026-12-15 08:30:15");
    // Local time stays marked as system local instead of being fixed to the offset of that day.
    EXPECT_TRUE(out.zone_is_system_local());
}

TEST(Convert, AFrameworkDateGoesToQtInItsOwnZone) {
    // Month 11 and day 14 counted from 0 are 15 December. At ten hours ahead, 23:30:05 is 13:30:05
    // UTC on the same day.
    const HVDate date = HVDate::from_fields(2026, 11, 14, 23, 30, 5, 0, kPlusTen);
    QDate day;
    EXPECT_EQ(qdate_from_hvdate(day, date), QDate(2026, 12, 15));
    QDateTime moment;
    qdatetime_from_hvdate(moment, date);
    EXPECT_EQ(moment.offsetFromUtc(), 36000);
    EXPECT_EQ(moment.toUTC(), QDateTime(QDate(2026, 12, 15), QTime(13, 30, 5), Qt::UTC));
    // The way back gives the same clock time, so the round trip loses nothing down to the second.
    HVDate back;
    hvdate_from_qdatetime(back, moment);
    EXPECT_EQ(fields_of(back), "2026-12-15 23:30:05");
}

TEST(Convert, SystemLocalTimeIsResolvedForThatDay) {
    const HVDate date = HVDate::from_fields(2026, 5, 1, 12, 0, 0, 0, HVZoneSystemLocal);
    QDateTime moment;
    qdatetime_from_hvdate(moment, date);
    // The expected offset is calculated because it depends on the zone of the machine; the date is
    // passed along since the offset can change within the year.
    EXPECT_EQ(moment.offsetFromUtc(), zone_offset_seconds(resolve_zone_code(HVZoneSystemLocal, date), true));
    EXPECT_EQ(moment.time(), QTime(12, 0, 0));
}

// Dublin's winter time is daylight time below the standard offset: Qt gets the clock's offset.
TEST(ConvertDublin, SystemLocalTimeGoesToQtAtTheOffsetOfTheClock) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    // January and July stand for the two halves of the year: noon is 12:00 UTC at offset 0 and
    // 11:00 UTC at offset 3600.
    for (int month : {0, 6}) {
        const HVDate date = HVDate::from_fields(2023, month, 0, 12, 0, 0, 0, HVZoneSystemLocal);
        QDateTime moment;
        qdatetime_from_hvdate(moment, date);
        EXPECT_EQ(moment.time(), QTime(12, 0, 0)) << month;
        EXPECT_EQ(moment.offsetFromUtc(), month == 0 ? 0 : 3600) << month;
        EXPECT_EQ(moment.toUTC(), QDateTime(QDate(2023, month + 1, 1), QTime(month == 0 ? 12 : 11, 0), Qt::UTC));
    }
}

}  // namespace
