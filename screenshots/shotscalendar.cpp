// The calendar window on a month with entries.
#include "LibCore/textstr/hvid.h"
#include "LibDate/calendar/hvcalendar.h"
#include "LibDate/calendar/hvcalendarentry.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvcalendarqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QTabWidget>

namespace hvshots {

namespace {

// Puts eight entries with fixed dates in June 2025 into a calendar and saves the window drawn over
// it. june() counts month and day from zero for from_fields, so june(12, 9, 0) passes 5 and 11 for
// 12 June at 9:00. The clock is built first, then the calendar, then the window that points to it,
// so they are destroyed in the reverse order.
HVDate june(int day, int hour, int minute) { return HVDate::from_fields(2025, 5, day - 1, hour, minute, 0, 0, HVZoneDefault); }

void add(HVCalendar& calendar, int id, const char* summary, HVDate start, HVDate end) {
    // Allocated on the heap because the calendar is given the pointer itself; nothing here deletes
    // it.
    auto* entry = new HVCalendarEntry();
    entry->m_id = HVId(id);
    entry->m_summary = summary;
    entry->m_time = HVDateSlot::from_range(start, end, true);
    calendar.add_entry(entry);
}

}  // namespace

bool draw_calendar(const std::string& folder) {
    // A day long past: the picture does not depend on the day it is drawn.
    HVFixedClock clock(june(12, 9, 0));
    HVCalendar calendar;
    add(calendar, 1, "Morning prayer", june(2, 7, 0), june(2, 7, 30));
    add(calendar, 2, "Prayer group", june(4, 19, 30), june(4, 21, 0));
    add(calendar, 3, "Fast day", june(6, 0, 0), june(6, 23, 59));
    add(calendar, 4, "Prayer group", june(11, 19, 30), june(11, 21, 0));
    add(calendar, 5, "Pray for Anna's exam", june(12, 8, 0), june(12, 8, 15));
    add(calendar, 6, "Retreat", june(20, 17, 0), june(22, 14, 0));
    add(calendar, 7, "Prayer group", june(25, 19, 30), june(25, 21, 0));
    add(calendar, 8, "Thanksgiving", june(29, 10, 0), june(29, 11, 0));
    HVCalendarQt window(&calendar, nullptr);
    window.resize(1000, 720);
    // Tabs count from zero, so 2 is the third one. It is made current before the window is shown,
    // so the grab finds it in front.
    window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(2);
    if (!shown_and_exposed(&window)) return false;
    return save_picture(window.grab(), folder, "calendar-month.png");
}

}  // namespace hvshots
