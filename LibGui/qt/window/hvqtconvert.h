#ifndef HVQTCONVERT_H
#define HVQTCONVERT_H

// Converters between the framework's dates and colours and Qt's.

class HVDate;
class QDate;
class QColor;
class QDateTime;

// 00:00:00 of the day in the locale's default zone.
HVDate& hvdate_from_qdate(HVDate& out, const QDate& day);
// The day with the time of day and zone of timeSource.
HVDate& hvdate_from_qdate_keep_time(HVDate& out, const QDate& day, const HVDate& timeSource);
// To the second, in a zone by the time spec: local time, a fixed offset, else UTC.
HVDate& hvdate_from_qdatetime(HVDate& out, const QDateTime& dateTime);
// The calendar day in the date's own zone.
QDate& qdate_from_hvdate(QDate& out, const HVDate& date);
// To the second, in the date's own zone as a fixed offset.
QDateTime& qdatetime_from_hvdate(QDateTime& out, const HVDate& date);

// A colour for text on the background: black, or white on a dark one.
QColor& contrasting_qcolor(QColor& out, const QColor& background);

#endif
