// The month view: six weeks of day links over their entries.
#include "LibDate/qt/hvmonthviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/hvweekviewqt.h"

#include <QTextBrowser>

namespace {
// The grid shows six weeks; its query holds one day more.
const int kWeekRows = 6;
}  // namespace

// Both signals come from the base browser: a plain click ends in link_clicked() and a context
// request in link_context(), and each resolves its link against m_days.
HVMonthViewQt::HVMonthViewQt(QWidget* parent) : HVTextBrowserQt(parent) {
    setObjectName("monthView");
    connect(this, &QTextBrowser::anchorClicked, this, &HVMonthViewQt::link_clicked);
    connect(this, &HVTextBrowserQt::contextRequested, this, &HVMonthViewQt::link_context);
}

HVMonthViewQt::~HVMonthViewQt() = default;

std::ostream& HVMonthViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVMonthViewQt", &out, indent);
    d.add("m_days", std::to_string(m_days.size()));
    d.write_line("Base Class");
    return HVTextBrowserQt::dump(out, indent + 1);
}

// The month number passed on does two jobs in grid_html(): any value from 0 up adds the row of
// weekday names, and cells of another month are dimmed.
int HVMonthViewQt::draw(const HVCalendarMgrQt& mgr) {
    const int month = HVDateDetails::from_date(mgr.date(), HVZoneKeep).m_month;
    std::string page = "<p align=\"center\"><b>" + HVDayViewQt::escaped(mgr.date().format("%B %Y")) + "</b></p>";
    // Refills m_days along with the page, so the indices in the links fit the days drawn. Six rows
    // of seven use indices 0 to 41, which leaves the query's extra day undrawn.
    page += HVWeekViewQt::grid_html(mgr, mgr.month_query(), kWeekRows, month, m_days);
    set_text_keep_scroll(page);
    return HVErrC_ok;
}

// relay_click() calls this slot by its name at run time, so a change of name or parameter types
// still compiles but the click no longer arrives.
void HVMonthViewQt::item_selected(HVId id, HVDate date) { emit selectId(id, date); }

void HVMonthViewQt::context_requested(HVId id, QPoint point, HVDate date, QWidget* widget) {
    emit contextId(id, point, date, widget);
}

void HVMonthViewQt::date_selected(HVDate date) { emit dateSelected(date); }

void HVMonthViewQt::link_clicked(const QUrl& url) { HVWeekViewQt::relay_click(this, url, m_days); }

void HVMonthViewQt::link_context(const QString& anchor, QPoint point) {
    HVWeekViewQt::relay_context(this, anchor, point, m_days);
}
