// The week view: seven day columns of entry links.
#include "LibDate/qt/hvweekviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"

#include <QTextBrowser>

namespace {
const int kDaysPerRow = 7;

// A month below 0 means the week view: the label then carries weekday, day and month, and no cell
// is dimmed. From 0 up the label is the day of the month alone, and days outside that month are
// dimmed.
std::string cell_html(const HVCalendarMgrQt& mgr, const HVCalendarQuery& day, int index, int month) {
    const HVDate start = day.range().m_start;
    const HVDateDetails fields = HVDateDetails::from_date(start, HVZoneKeep);
    const bool current = HVDateSlot::from_range(start, day.range().m_end, true).contains(mgr.date());
    const bool outside = month >= 0 && fields.m_month != month;
    // Goes into the entry links, where read_grid_link() finds the day again behind the last
    // semicolon. The day's own link carries the same index, as in "Cell=9".
    const std::string suffix = ";" + std::to_string(index);
    std::string label = HVDayViewQt::escaped(month >= 0 ? start.format("%e") : start.format("%a %d %b"));
    if (current) label = "<b>" + label + "</b>";
    std::string cell = std::string("<td width=\"14%\" valign=\"top\"") + (current ? " bgcolor=\"#fff4c0\"" : "") +
                       (outside ? " bgcolor=\"#eeeeee\"" : "") + ">";
    cell += "<a href=\"Cell=" + std::to_string(index) + "\">" + label + "</a>";
    cell += HVDayViewQt::entries_html(mgr.source(), day, suffix);
    return cell + "</td>";
}

// Days are drawn as long as the query has them.
const HVCalendarQuery* day_query(const HVCalendarQuery& query, int index) {
    return index < query.sub_query_count() ? query.sub_query_at(index) : nullptr;
}

// Turns the index text of a link back into a position in the list of drawn days, or -1 if it names
// none of them.
int day_index(const std::string& text, size_t count) {
    // Digits only and six at most, so std::stoi() can neither throw nor overflow; "", "-1" and
    // "1234567" are all turned down.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int index = std::stoi(text);
    // With 42 days drawn "41" is the last index accepted, and "42" gives -1.
    return static_cast<size_t>(index) < count ? index : -1;
}
}  // namespace

HVWeekViewQt::HVWeekViewQt(QWidget* parent) : HVTextBrowserQt(parent) {
    setObjectName("weekView");
    connect(this, &QTextBrowser::anchorClicked, this, &HVWeekViewQt::link_clicked);
    connect(this, &HVTextBrowserQt::contextRequested, this, &HVWeekViewQt::link_context);
}

HVWeekViewQt::~HVWeekViewQt() = default;

std::ostream& HVWeekViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVWeekViewQt", &out, indent);
    d.add("m_days", std::to_string(m_days.size()));
    d.write_line("Base Class");
    return HVTextBrowserQt::dump(out, indent + 1);
}

int HVWeekViewQt::draw(const HVCalendarMgrQt& mgr) {
    // One row, and -1 for the month, which leaves out the header of weekday names and the dimming.
    set_text_keep_scroll(grid_html(mgr, mgr.week_query(), 1, -1, m_days));
    return HVErrC_ok;
}

// Shared with the month view. It fills days in step with the cells, and the caller must keep that
// list as long as the page is shown, since the links hold only indices into it.
std::string HVWeekViewQt::grid_html(const HVCalendarMgrQt& mgr, const HVCalendarQuery& query, int rows, int month,
                                    std::vector<HVDate>& days) {
    days.clear();
    std::string html = "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">";
    if (month >= 0) {
        html += "<tr>";
        const int first = HVLocale::instance()->first_day();
        // Wraps round the week from the locale's first day: with first at 1 the columns take
        // weekdays 1 to 6 and then 0.
        for (int column = 0; column < kDaysPerRow; ++column)
            html += "<th>" + HVDayViewQt::escaped(HVLocale::instance()->weekday_name((first + column) % 7, true)) +
                    "</th>";
        html += "</tr>";
    }
    for (int row = 0; row < rows; ++row) {
        html += "<tr>";
        for (int column = 0; column < kDaysPerRow; ++column) {
            // Row 2, column 3 gives 17, the same number that the cell's links carry.
            const int index = row * kDaysPerRow + column;
            const HVCalendarQuery* day = day_query(query, index);
            // A missing day gets no cell and no place in days, so missing days may only come at
            // the end: a gap earlier would shift the later days against their indices.
            if (day == nullptr) continue;
            days.push_back(day->range().m_start);
            html += cell_html(mgr, *day, index, month);
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// Reads "Cell=9" as a day, and "Id=", an id, ";9" as an entry on that day. The id is set only for
// EntryLink, and date only when the index fits the list.
HVWeekViewQt::GridLink HVWeekViewQt::read_grid_link(const QString& link, const std::vector<HVDate>& days,
                                                    bool wholeId, HVId& id, HVDate& date) {
    std::string key;
    std::string value;
    HVDayViewQt::split_link(link, key, value);
    // The last semicolon counts, so one inside the id itself stays part of it.
    const size_t mark = value.rfind(';');
    const std::string dayText = key == "Cell" ? value : mark == std::string::npos ? "" : value.substr(mark + 1);
    const int index = day_index(dayText, days.size());
    // An entry link without a semicolon also ends here, through its empty day text, so mark is a
    // real position when the id is cut out below.
    if (index < 0) return NoLink;
    date = days[static_cast<size_t>(index)];
    if (key == "Cell") return DayLink;
    if (key != "Id") return NoLink;
    id = HVId(value.substr(0, mark));
    // Rebuilds the id from its m_id alone, dropping whatever else the link's text gave it.
    if (!wholeId) id = HVId(id.m_id);
    return EntryLink;
}

void HVWeekViewQt::item_selected(HVId id, HVDate date) { emit selectId(id, date); }

void HVWeekViewQt::context_requested(HVId id, QPoint point, HVDate date, QWidget* widget) {
    emit contextId(id, point, date, widget);
}

void HVWeekViewQt::date_selected(HVDate date) { emit dateSelected(date); }

// Static, so that both views can use it. The slots are called by name, so view must have
// date_selected() and item_selected() with exactly these argument types.
void HVWeekViewQt::relay_click(QObject* view, const QUrl& url, const std::vector<HVDate>& days) {
    HVId id;
    HVDate date;
    switch (read_grid_link(HVDayViewQt::link_text(url), days, true, id, date)) {
    case DayLink: QMetaObject::invokeMethod(view, "date_selected", Q_ARG(HVDate, date)); break;
    case EntryLink: QMetaObject::invokeMethod(view, "item_selected", Q_ARG(HVId, id), Q_ARG(HVDate, date)); break;
    case NoLink: break;
    }
}

// Only entries answer a context request; a day link or an unreadable one is ignored. The id is
// passed on in its short form, unlike for a click, and view goes along as the widget.
void HVWeekViewQt::relay_context(QWidget* view, const QString& anchor, QPoint point,
                                 const std::vector<HVDate>& days) {
    HVId id;
    HVDate date;
    if (read_grid_link(anchor, days, false, id, date) == EntryLink)
        QMetaObject::invokeMethod(view, "context_requested", Q_ARG(HVId, id), Q_ARG(QPoint, point),
                                  Q_ARG(HVDate, date), Q_ARG(QWidget*, view));
}

void HVWeekViewQt::link_clicked(const QUrl& url) { relay_click(this, url, m_days); }

void HVWeekViewQt::link_context(const QString& anchor, QPoint point) { relay_context(this, anchor, point, m_days); }
