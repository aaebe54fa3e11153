#ifndef HVDATECONVERT_H
#define HVDATECONVERT_H

class HVDate;
class QDateTime;

// A toolkit date-time as a date: a local time is shown in the system's local
// time, a time at an offset from UTC in the zone of that offset (in UTC when
// the offset is beyond twelve hours), any other in UTC. An invalid date-time
// gives a date that is not set.
HVDate& hvdate_from_qdatetime(HVDate& out, const QDateTime& dateTime);

#endif
