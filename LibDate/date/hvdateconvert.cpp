// A toolkit date-time as a date, in the zone its offset names.
#include "LibDate/date/hvdateconvert.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvzonecode.h"

#include <QDateTime>

namespace {
void copy_fields(HVDate& out, const QDateTime& dateTime, int zone) {
    const QDate day = dateTime.date();
    const QTime time = dateTime.time();
    out.set_fields(day.year(), day.month() - 1, day.day() - 1, time.hour(), time.minute(), time.second(), 0, zone);
}

// Offsets beyond twelve hours (UTC+13:00, UTC+14:00) have no real zone code:
// their fields would be read in the default zone, so the instant goes through UTC.
void copy_offset_fields(HVDate& out, const QDateTime& dateTime) {
    int code = make_zone_code(dateTime.offsetFromUtc(), false, false);
    if (is_real_zone_code(code))
        copy_fields(out, dateTime, code);
    else
        copy_fields(out, dateTime.toUTC(), 0);
}
}  // namespace

HVDate& hvdate_from_qdatetime(HVDate& out, const QDateTime& dateTime) {
    if (!dateTime.isValid()) {
        out.clear();
        return out;
    }
    switch (dateTime.timeSpec()) {
    case Qt::LocalTime: copy_fields(out, dateTime, HVZoneSystemLocal); break;
    case Qt::OffsetFromUTC: copy_offset_fields(out, dateTime); break;
    case Qt::UTC: copy_fields(out, dateTime, 0); break;
    // A time in a named zone: its fields are not UTC, so the instant is taken through UTC.
    case Qt::TimeZone: copy_fields(out, dateTime.toUTC(), 0); break;
    }
    return out;
}
