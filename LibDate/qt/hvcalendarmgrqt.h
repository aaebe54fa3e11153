#ifndef HVCALENDARMGRQT_H
#define HVCALENDARMGRQT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QObject>
#include <QPoint>

#include <iosfwd>

class HVCalendar;
class QWidget;

// The non-visual heart of the calendar: the current day (always at noon), the
// queries over its day, its week and its month grid, the moves by day, week,
// month and year, and the relay of the attached views' selections. Its
// update_display fills the queries from the calendar and redraws the views.
class HVCalendarMgrQt : public QObject, public HVWindowQt {
    Q_OBJECT

public:
    // The calendar stays the caller's; the manager starts on today.
    HVCalendarMgrQt(HVCalendar* source, QObject* parent);
    ~HVCalendarMgrQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    void set_date(const HVDate& date);
    int next_day();
    int prev_day();
    int next_week();
    int prev_week();
    int next_month();
    int prev_month();
    int next_year();
    int prev_year();
    int go_today();
    int go_to_date(QWidget* parent);

    // Lists a view (an HVDayViewQt, HVWeekViewQt or HVMonthViewQt), relays its
    // signals and redraws.
    int attach(QObject* view);

    const HVDate& date() const { return m_date; }
    HVCalendar* source() const { return m_source; }
    const HVCalendarQuery& day_query() const { return m_dayQuery; }
    const HVCalendarQuery& week_query() const { return m_weekQuery; }
    const HVCalendarQuery& month_query() const { return m_monthQuery; }
    int view_count() const { return m_widgets.size(); }

    HVCalendarMgrQt(const HVCalendarMgrQt&) = delete;
    HVCalendarMgrQt& operator=(const HVCalendarMgrQt&) = delete;

signals:
    void selectId(HVId id, HVDate date);
    void contextId(HVId id, QPoint point, HVDate date, QWidget* widget);
    void updateDisplay();
    void dateSelected(HVDate date);
    void dateChanged();

public slots:
    void widget_deleted(QObject* object);
    void item_selected(HVId id, HVDate date);
    void context_requested(HVId id, QPoint point, HVDate date, QWidget* widget);
    void date_selected(HVDate date);
    void date_chosen(HVDate date);
    void do_update_display();

private:
    int move_to(const HVDate& date);
    int step_days(int days);
    int step_months(int months, int years);
    void fill_query(HVCalendarQuery& query) const;
    int draw_view(QObject* view);

    HVCalendar* m_source;
    HVCalendarQuery m_dayQuery;
    HVCalendarQuery m_weekQuery;
    HVCalendarQuery m_monthQuery;
    HVDate m_date;
    HVPtrArray<QObject> m_widgets;
};

#endif
