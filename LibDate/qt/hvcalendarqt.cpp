// The calendar window: day, week and month views in tabs, and the tool bar that moves the day.
#include "LibDate/qt/hvcalendarqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/hvmonthviewqt.h"
#include "LibDate/qt/hvweekviewqt.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>

namespace {
// Builds the calendar window and turns tool-bar clicks into calls on the manager, which moves the
// day, refills its queries and redraws the attached views. Each action slot hands the manager's
// status to end_action for reporting. In the other direction, the manager's dateSelected signal
// brings the day page to the front. The constructor's order matters: views and actions must exist
// before they are attached or connected by name.
struct ActionSpec {
    const char* name;
    const char* text;
};

// In tool-bar order; the slots connect to them by name.
const ActionSpec kActions[] = {
    {"actionPrevYear", "Previous Year"},
    {"actionPrevMonth", "Previous Month"},
    {"actionPrevWeek", "Previous Week"},
    {"actionPrevDay", "Previous Day"},
    {"actionToday", "Today"},
    {"actionGoToDate", "Go To Date"},
    {"actionNextDay", "Next Day"},
    {"actionNextWeek", "Next Week"},
    {"actionNextMonth", "Next Month"},
    {"actionNextYear", "Next Year"},
};
}  // namespace

// The manager gets this window as its parent, so Qt deletes it along with the window.
HVCalendarQt::HVCalendarQt(HVCalendar* source, QWidget* parent)
    : HVMainWindowQt(parent),
      m_tabs(nullptr),
      m_dayView(nullptr),
      m_weekView(nullptr),
      m_monthView(nullptr),
      m_dayPage(nullptr),
      m_mgr(new HVCalendarMgrQt(source, this)) {
    setObjectName("calendarWindow");
    setWindowTitle("Calendar");
    build_views();
    build_actions();
    connect(m_mgr, &HVCalendarMgrQt::dateSelected, this, &HVCalendarQt::date_selected);
    // Matches slots named on_<object name>_<signal> to child objects, so it has to follow
    // build_actions; an action added later would stay unconnected.
    QMetaObject::connectSlotsByName(this);
    // Each attach also refills the queries and redraws the views attached so far, so the window
    // has its content before it is first shown.
    m_mgr->attach(m_dayView);
    m_mgr->attach(m_weekView);
    m_mgr->attach(m_monthView);
}

HVCalendarQt::~HVCalendarQt() = default;

std::ostream& HVCalendarQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalendarQt", &out, indent);
    // The index follows the order of addTab: 0 is Day, 1 is Week, 2 is Month.
    d.add("m_tabs", std::to_string(m_tabs->currentIndex()));
    d.write_line("m_mgr");
    m_mgr->dump(out, indent + 1);
    d.write_line("Base Class");
    return HVMainWindowQt::dump(out, indent + 1);
}

int HVCalendarQt::update_display() {
    if (is_error(m_mgr->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// This slot and those below pass their own HV_LOCATION, so an error is traced to the action that
// met it and not to end_action.
void HVCalendarQt::on_actionNextDay_triggered() { end_action(m_mgr->next_day(), HV_LOCATION); }
void HVCalendarQt::on_actionPrevDay_triggered() { end_action(m_mgr->prev_day(), HV_LOCATION); }
void HVCalendarQt::on_actionNextWeek_triggered() { end_action(m_mgr->next_week(), HV_LOCATION); }
void HVCalendarQt::on_actionPrevWeek_triggered() { end_action(m_mgr->prev_week(), HV_LOCATION); }
void HVCalendarQt::on_actionNextMonth_triggered() { end_action(m_mgr->next_month(), HV_LOCATION); }
void HVCalendarQt::on_actionPrevMonth_triggered() { end_action(m_mgr->prev_month(), HV_LOCATION); }
void HVCalendarQt::on_actionNextYear_triggered() { end_action(m_mgr->next_year(), HV_LOCATION); }
void HVCalendarQt::on_actionPrevYear_triggered() { end_action(m_mgr->prev_year(), HV_LOCATION); }
// The status does not tell whether a date was picked. A chosen date reaches the manager through
// date_chosen, which moves the day and emits dateSelected.
void HVCalendarQt::on_actionGoToDate_triggered() { end_action(m_mgr->go_to_date(this), HV_LOCATION); }
void HVCalendarQt::on_actionToday_triggered() { end_action(m_mgr->go_today(), HV_LOCATION); }

// The manager emits dateSelected for a date selected in a view or picked in the dialog, not for
// the step actions or Today, so those leave the current tab in place.
void HVCalendarQt::date_selected(HVDate /*date*/) { m_tabs->setCurrentWidget(m_dayPage); }

void HVCalendarQt::close_pressed() { close(); }

void HVCalendarQt::build_views() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabWidget");
    m_dayView = new HVDayViewQt(m_tabs);
    m_weekView = new HVWeekViewQt(m_tabs);
    m_monthView = new HVMonthViewQt(m_tabs);
    // The same widget as m_dayView, kept as the page that date_selected brings forward; it must be
    // a page of m_tabs for setCurrentWidget to work.
    m_dayPage = m_dayView;
    m_tabs->addTab(m_dayView, "Day");
    m_tabs->addTab(m_weekView, "Week");
    m_tabs->addTab(m_monthView, "Month");
    setCentralWidget(m_tabs);
}

void HVCalendarQt::build_actions() {
    QToolBar* bar = addToolBar("Calendar");
    bar->setObjectName("calendarToolBar");
    bar->setMovable(false);
    for (const ActionSpec& spec : kActions) {
        auto* action = new QAction(spec.text, this);
        // The name must match the middle part of its slot's name: actionNextDay triggers
        // on_actionNextDay_triggered. A change on one side only breaks the link at run time, not
        // at compile time.
        action->setObjectName(spec.name);
        bar->addAction(action);
    }
    bar->addSeparator();
    QAction* close = bar->addAction("Close");
    close->setObjectName("actionClose");
    // Connected directly because close_pressed does not follow the naming pattern used by
    // connectSlotsByName.
    connect(close, &QAction::triggered, this, &HVCalendarQt::close_pressed);
}

// An error is traced first, and the status that trace_error returns is the one displayed; a good
// status is passed on unchanged.
void HVCalendarQt::end_action(int status, const std::string& location) {
    if (is_error(status)) status = trace_error(location);
    display_error_status(status, 2);
}
