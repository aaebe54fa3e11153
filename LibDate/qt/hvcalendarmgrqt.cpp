// The calendar's manager: the current day, the day, week and month queries, the
// moves and the views' relays.
#include "LibDate/qt/hvcalendarmgrqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/calendar/hvcalendar.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/hvmonthviewqt.h"
#include "LibDate/qt/hvweekviewqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"

#include <QWidget>

#include <algorithm>
#include <sstream>

namespace {
// The month grid: six weeks and one day.
const int kGridDays = 43;

// The start of the day of the details, read in the locale's default zone.
HVDate start_of(HVDateDetails day) {
    day.m_hour = 0;
    day.m_minute = 0;
    day.m_second = 0;
    day.m_timeZone = HVZoneDefault;
    return day.to_date(HVZoneKeep);
}

// The last second of the day of the details: one before the next day starts.
HVDate end_of(const HVDateDetails& day) {
    return start_of(day).end_of_day();
}

// The start of the given weekday of the week (from the locale's first day) of the day.
HVDateDetails weekday_of(const HVDateDetails& day, int weekday) {
    HVDateDetails moved = day;
    moved.set_weekday_in_week(weekday, day.m_dayMonth, day.m_month, day.m_year);
    return moved;
}

// Whether an entry shows within a range: an entry without an end is a point in
// time, and one that ends as the range starts belongs to the day before.
bool shows_in(const HVDateSlot& entry, const HVDateSlot& range) {
    const HVDate& start = entry.m_start;
    const HVDate& end = entry.m_end.is_not_set() ? start : entry.m_end;
    if (!start.is_valid() || !(start <= range.m_end)) return false;
    return end > range.m_start || (end == start && start >= range.m_start);
}

std::string slot_text(const HVDateSlot& slot) {
    std::ostringstream text;
    text << slot;
    return text.str();
}
}  // namespace

HVCalendarMgrQt::HVCalendarMgrQt(HVCalendar* source, QObject* parent)
    : QObject(parent),
      m_source(source),
      m_dayQuery(source),
      m_weekQuery(source),
      m_monthQuery(source),
      m_widgets(false) {
    set_date(HVDate::now());
}

HVCalendarMgrQt::~HVCalendarMgrQt() = default;

std::ostream& HVCalendarMgrQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalendarMgrQt", &out, indent);
    d.add("m_date", m_date.format("%Y-%m-%d %H:%M:%S %Z"));
    d.add("m_dayQuery", slot_text(m_dayQuery.range()));
    d.add("m_weekQuery", slot_text(m_weekQuery.range()));
    d.add("m_monthQuery", slot_text(m_monthQuery.range()));
    d.add("m_widgets", std::to_string(m_widgets.size()));
    d.write_line("Base Class");
    return HVWindowQt::dump(out, indent + 1);
}

// The ends are set by calendar fields, not by adding seconds: a week or grid
// across a daylight-saving change still ends with the last second of its last day.
void HVCalendarMgrQt::set_date(const HVDate& date) {
    const HVDate old = m_date;
    const HVDateDetails day = HVDateDetails::from_date(date, HVZoneKeep);
    m_dayQuery.set_range(HVDateSlot::from_range(start_of(day), end_of(day), true), false);

    const int first = HVLocale::instance()->first_day();
    // The week's range ends with the day after its last day: eight days less a second.
    HVDateDetails dayAfterWeek = weekday_of(day, (first + 6) % 7);
    dayAfterWeek.m_dayMonth += 1;
    m_weekQuery.set_range(HVDateSlot::from_range(start_of(weekday_of(day, first)), end_of(dayAfterWeek), true), true);

    HVDateDetails firstOfMonth = day;
    firstOfMonth.m_dayMonth = 0;
    firstOfMonth.normalise();
    const HVDateDetails gridStart = weekday_of(firstOfMonth, first);
    HVDateDetails gridLast = gridStart;
    gridLast.m_dayMonth += kGridDays - 1;
    m_monthQuery.set_range(HVDateSlot::from_range(start_of(gridStart), end_of(gridLast), true), true);

    HVDateDetails noon = day;
    noon.m_hour = 12;
    noon.m_minute = 0;
    noon.m_second = 0;
    m_date = noon.to_date(HVZoneKeep);
    if (m_date != old) emit dateChanged();
}

int HVCalendarMgrQt::next_day() { return step_days(1); }
int HVCalendarMgrQt::prev_day() { return step_days(-1); }
int HVCalendarMgrQt::next_week() { return step_days(7); }
int HVCalendarMgrQt::prev_week() { return step_days(-7); }
int HVCalendarMgrQt::next_month() { return step_months(1, 0); }
int HVCalendarMgrQt::prev_month() { return step_months(-1, 0); }
int HVCalendarMgrQt::next_year() { return step_months(0, 1); }
int HVCalendarMgrQt::prev_year() { return step_months(0, -1); }
int HVCalendarMgrQt::go_today() { return move_to(HVDate::now()); }

int HVCalendarMgrQt::go_to_date(QWidget* parent) {
    // A picker that fails to open leaves the day as it was; that is no failure of the calendar.
    HVDateTimeSelectQt::pick_date(this, &HVCalendarMgrQt::date_chosen, false, m_dayQuery.range().m_start, parent);
    return HVErrC_ok;
}

int HVCalendarMgrQt::attach(QObject* view) {
    if (view == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "No view to attach.");
    if (m_widgets.find(view, 0) < 0) {
        m_widgets.add(view);
        connect(view, &QObject::destroyed, this, &HVCalendarMgrQt::widget_deleted);
        // The three views share these signals but no base, so they connect by name.
        connect(view, SIGNAL(selectId(HVId, HVDate)), this, SLOT(item_selected(HVId, HVDate)));
        connect(view, SIGNAL(contextId(HVId, QPoint, HVDate, QWidget*)), this,
                SLOT(context_requested(HVId, QPoint, HVDate, QWidget*)));
        connect(view, SIGNAL(dateSelected(HVDate)), this, SLOT(date_selected(HVDate)));
    }
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalendarMgrQt::update_display() {
    try {
        fill_query(m_dayQuery);
        fill_query(m_weekQuery);
        fill_query(m_monthQuery);
        for (int i = 0; i < m_widgets.size(); ++i)
            if (is_error(draw_view(m_widgets.at(i)))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVCalendarMgrQt::widget_deleted(QObject* object) {
    const int index = m_widgets.find(object, 0);
    if (index >= 0) m_widgets.take_at(index);
}

void HVCalendarMgrQt::item_selected(HVId id, HVDate date) { emit selectId(id, date); }

void HVCalendarMgrQt::context_requested(HVId id, QPoint point, HVDate date, QWidget* widget) {
    emit contextId(id, point, date, widget);
}

// A "Day" link whose value reads as no date asks for nothing.
void HVCalendarMgrQt::date_selected(HVDate date) {
    if (!date.is_valid()) return;
    int status = move_to(date);
    if (is_error(status)) status = trace_error(HV_LOCATION);
    if (display_error_status(status, 2) >= 2) return;
    emit updateDisplay();
    emit dateSelected(date);
}

void HVCalendarMgrQt::date_chosen(HVDate date) { date_selected(date); }

void HVCalendarMgrQt::do_update_display() {
    int status = update_display();
    if (is_error(status)) status = trace_error(HV_LOCATION);
    display_error_status(status, 2);
}

int HVCalendarMgrQt::move_to(const HVDate& date) {
    try {
        set_date(date);
        if (is_error(update_display())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVCalendarMgrQt::step_days(int days) {
    return move_to(m_date + HVDuration::from_parts(days, 0, 0));
}

// The same day of the month, clamped to the new month's last day.
int HVCalendarMgrQt::step_months(int months, int years) {
    HVDateDetails d = HVDateDetails::from_date(m_date, HVZoneKeep);
    const int day = d.m_dayMonth;
    d.m_month += months;
    d.m_year += years;
    d.m_dayMonth = 0;
    d.normalise();
    d.m_dayMonth = std::min(day, days_in_month(d.m_month, d.m_year) - 1);
    return move_to(d.to_date(HVZoneKeep));
}

// The indexes of the calendar's entries that overlap each range.
void HVCalendarMgrQt::fill_query(HVCalendarQuery& query) const {
    query.reset();
    if (m_source == nullptr) return;
    for (int i = 0; i < m_source->entry_count(); ++i) {
        const HVCalendarEntry* entry = m_source->entry_at(i);
        if (entry != nullptr && shows_in(entry->m_time, query.range())) query.result().push_back(i);
    }
    query.set_update_count(m_source->update_count());
    for (int i = 0; i < query.sub_query_count(); ++i) fill_query(*query.sub_query_at(i));
}

int HVCalendarMgrQt::draw_view(QObject* view) {
    if (auto* day = qobject_cast<HVDayViewQt*>(view)) return day->draw(*this);
    if (auto* week = qobject_cast<HVWeekViewQt*>(view)) return week->draw(*this);
    if (auto* month = qobject_cast<HVMonthViewQt*>(view)) return month->draw(*this);
    return HVErrC_ok;
}
