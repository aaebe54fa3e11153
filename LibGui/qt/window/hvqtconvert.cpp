// Conversions between the framework's dates and colours and Qt's.
#include "LibGui/qt/window/hvqtconvert.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/base/data/hvcolour.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {
// Converts dates through their calendar fields and colours through percentages. The framework
// counts months and days of the month from 0 and Qt from 1, so 15 March is month 2, day 14 on the
// framework's side, and each direction shifts both. set_day() writes only the day's fields, which
// lets a caller keep a time of day. Results go into the caller's out, which is also returned.
void set_day(HVDateDetails& details, const QDate& day) {
    details.m_year = day.year();
    details.m_month = day.month() - 1;
    details.m_dayMonth = day.day() - 1;
}

int zone_of_spec(const QDateTime& dateTime) {
    switch (dateTime.timeSpec()) {
        case Qt::LocalTime:
            return HVZoneSystemLocal;
        case Qt::OffsetFromUTC:
            return make_zone_code(dateTime.offsetFromUtc(), false, false);
        default:
            return 0;
    }
}
}  // namespace

HVDate& hvdate_from_qdate(HVDate& out, const QDate& day) {
    HVDateDetails details;
    set_day(details, day);
    out = details.to_date(HVZoneKeep);
    return out;
}

HVDate& hvdate_from_qdate_keep_time(HVDate& out, const QDate& day, const HVDate& timeSource) {
    // The details start as those of timeSource, and only the day is replaced. They are a separate
    // object, so out and timeSource may be the same date.
    HVDateDetails details = HVDateDetails::from_date(timeSource, HVZoneKeep);
    set_day(details, day);
    out = details.to_date(HVZoneKeep);
    return out;
}

HVDate& hvdate_from_qdatetime(HVDate& out, const QDateTime& dateTime) {
    const QDate day = dateTime.date();
    const QTime time = dateTime.time();
    out = HVDate::from_fields(day.year(), day.month() - 1, day.day() - 1, time.hour(), time.minute(), time.second(),
                              0, zone_of_spec(dateTime));
    return out;
}

QDate& qdate_from_hvdate(QDate& out, const HVDate& date) {
    const HVDateDetails details = HVDateDetails::from_date(date, HVZoneKeep);
    out = QDate(details.m_year, details.m_month + 1, details.m_dayMonth + 1);
    return out;
}

QDateTime& qdatetime_from_hvdate(QDateTime& out, const HVDate& date) {
    // These fields are read in the date's own zone, so the offset given to Qt below has to be that
    // zone's, or the result would name another instant.
    const HVDateDetails details = HVDateDetails::from_date(date, HVZoneKeep);
    // System local time has the offset of the system's clock at that instant.
    out = QDateTime(QDate(details.m_year, details.m_month + 1, details.m_dayMonth + 1),
                    QTime(details.m_hour, details.m_minute, details.m_second),
                    QTimeZone(zone_offset_at(date.zone(), date.to_unix_seconds())));
    return out;
}

// Percentages in whole numbers, as the model keeps them.
QColor& contrasting_qcolor(QColor& out, const QColor& background) {
    // Both steps cut off fractions: 128 becomes 50 percent, and 50 percent becomes 127. The ends
    // are exact, 0 staying 0 and 255 going to 100 and back.
    const auto percent = [](int c) { return static_cast<double>(c * 100 / 255); };
    const auto byte = [](double p) { return static_cast<int>(p * 255 / 100); };
    const HVColour text = HVColour::contrasting(HVColour(percent(background.red()), percent(background.green()),
                                                         percent(background.blue()), percent(background.alpha())));
    out = QColor(byte(text.m_red), byte(text.m_green), byte(text.m_blue), byte(text.m_opacity));
    return out;
}
