#ifndef HVCALENDARQT_H
#define HVCALENDARQT_H

#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>

class HVCalendar;
class HVCalendarMgrQt;
class HVDayViewQt;
class HVMonthViewQt;
class HVWeekViewQt;
class QTabWidget;

// The calendar window: the day, week and month views in a tab widget, and a
// tool bar whose actions move the embedded manager's day.
class HVCalendarQt : public HVMainWindowQt {
    Q_OBJECT

public:
    // The calendar stays the caller's.
    HVCalendarQt(HVCalendar* source, QWidget* parent);
    ~HVCalendarQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVCalendarMgrQt* mgr() const { return m_mgr; }

    HVCalendarQt(const HVCalendarQt&) = delete;
    HVCalendarQt& operator=(const HVCalendarQt&) = delete;

public slots:
    void on_actionNextDay_triggered();
    void on_actionPrevDay_triggered();
    void on_actionNextWeek_triggered();
    void on_actionPrevWeek_triggered();
    void on_actionNextMonth_triggered();
    void on_actionPrevMonth_triggered();
    void on_actionNextYear_triggered();
    void on_actionPrevYear_triggered();
    void on_actionGoToDate_triggered();
    void on_actionToday_triggered();
    void date_selected(HVDate date);
    void close_pressed();

private:
    void build_views();
    void build_actions();
    // The end of an action slot: a failure gets the slot's location and is shown.
    static void end_action(int status, const std::string& location);

    QTabWidget* m_tabs;
    HVDayViewQt* m_dayView;
    HVWeekViewQt* m_weekView;
    HVMonthViewQt* m_monthView;
    QWidget* m_dayPage;
    HVCalendarMgrQt* m_mgr;
};

#endif
