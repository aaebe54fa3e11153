// Dates taken from the toolkit's date-times.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateconvert.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Checks how a QDateTime becomes an HVDate for UTC, fixed offsets, local time, a named zone and an
// invalid value. The helper passes an unset date to hvdate_from_qdatetime and returns its result,
// which the test compares by moment and by zone.
HVDate converted(const QDateTime& dateTime) {
    HVDate date;
    return hvdate_from_qdatetime(date, dateTime);
}

// QDate counts months and days from 1 and from_fields from 0, so this day appears as 2, 4 in the
// expected dates.
const QDate kDay(2024, 3, 5);
const QTime kTime(14, 7, 9);
}  // namespace

TEST(DateConvert, EachKindOfToolkitTime) {
    DateTestLocale locale;
    HVDate utc = HVDate::from_fields(2024, 2, 4, 14, 7, 9, 0, 0);
    EXPECT_EQ(converted(QDateTime(kDay, kTime, Qt::UTC)), utc);

    // The toolkit's offset is in seconds and the zone code is twice that: 36000 becomes 72000. The
    // same clock time further east is an earlier moment, hence -36000.
    HVDate atOffset = converted(QDateTime(kDay, kTime, Qt::OffsetFromUTC, 36000));
    EXPECT_EQ(atOffset.zone(), 72000);
    EXPECT_EQ(atOffset.duration_since(utc).whole_seconds(), -36000);

    HVDate farEast = converted(QDateTime(kDay, kTime, Qt::OffsetFromUTC, 14 * 3600));
    EXPECT_EQ(farEast, HVDate::from_fields(2024, 2, 4, 0, 7, 9, 0, 0));  // no zone code: kept in UTC
    HVDate farWest = converted(QDateTime(kDay, kTime, Qt::OffsetFromUTC, -43200));
    EXPECT_EQ(farWest.zone(), -86400);
    EXPECT_EQ(farWest.duration_since(utc).whole_seconds(), 43200);

    HVDate local = converted(QDateTime(kDay, kTime, Qt::LocalTime));
    EXPECT_EQ(local.zone(), locale.locale().local_zone());
    EXPECT_EQ(local.format("%H:%M:%S"), "14:07:09");

    QDateTime named(kDay, kTime, QTimeZone(QByteArray("UTC+03:00")));
    ASSERT_TRUE(named.isValid());
    HVDate fromNamed = converted(named);
    // A named zone is not kept; the moment is stored in UTC, 14:07:09 less three hours.
    EXPECT_EQ(fromNamed.zone(), 0);
    EXPECT_EQ(fromNamed, HVDate::from_fields(2024, 2, 4, 11, 7, 9, 0, 0));

    // The date starts out set, so this shows that an invalid input clears it.
    HVDate notSet = utc;
    EXPECT_TRUE(hvdate_from_qdatetime(notSet, QDateTime()).is_not_set());
}
