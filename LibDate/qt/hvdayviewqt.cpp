// The day view: the day's entries and the days around it as links in a rich-text page.
#include "LibDate/qt/hvdayviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/calendar/hvcalendar.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/qt/hvcalendarmgrqt.h"

#include <QTextBrowser>

#include <sstream>

namespace {
// A day's link value: a date expression of that day.
std::string day_expression(const HVDate& day) { return day.format("%d %b %Y"); }

// Writes the id as m_id/m_seq and adds the group only when it isn't negative: 12, 3 and -1 give
// "12/3", while group 0 gives "12/3/0". The click and context slots build an HVId from this text,
// so its form must stay one that HVId reads.
std::string id_text(const HVId& id) {
    std::ostringstream text;
    text << id.m_id << "/" << id.m_seq;
    if (id.m_group >= 0) text << "/" << id.m_group;
    return text.str();
}
}  // namespace

HVDayViewQt::HVDayViewQt(QWidget* parent) : HVTextBrowserQt(parent) {
    setObjectName("dayView");
    connect(this, &QTextBrowser::anchorClicked, this, &HVDayViewQt::urlClicked);
    connect(this, &HVTextBrowserQt::contextRequested, this, &HVDayViewQt::urlContext);
}

HVDayViewQt::~HVDayViewQt() = default;

std::ostream& HVDayViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDayViewQt", &out, indent);
    d.add("m_date", m_date.format("%Y-%m-%d %H:%M:%S"));
    d.write_line("Base Class");
    return HVTextBrowserQt::dump(out, indent + 1);
}

// Builds the whole page in one string, the heading with its two day links first and the entries
// after it. The string is kept in m_page so that reload() can show it again without the manager.
int HVDayViewQt::draw(const HVCalendarMgrQt& mgr) {
    m_date = mgr.date();
    const HVDuration oneDay = HVDuration::from_parts(1, 0, 0);
    std::string page = "<p align=\"center\">" + day_link(m_date - oneDay, "&lt;&lt;") + "&nbsp;&nbsp;<b>" +
                       escaped(m_date.format("%A %d %B %Y")) + "</b>&nbsp;&nbsp;" +
                       day_link(m_date + oneDay, "&gt;&gt;") + "</p>";
    page += entries_html(mgr.source(), mgr.day_query(), std::string());
    m_page = page;
    set_text_keep_scroll(m_page);
    return HVErrC_ok;
}

// Percent escapes undone.
QString HVDayViewQt::link_text(const QUrl& url) { return QUrl::fromPercentEncoding(url.toEncoded()); }

// Only the first "=" separates: "Day=05 Jan 2024" gives "Day" and "05 Jan 2024", "a=b=c" gives "a"
// and "b=c", and "abc" gives an empty key and "abc".
void HVDayViewQt::split_link(const QString& link, std::string& key, std::string& value) {
    const std::string text = link.toUtf8().constData();
    const size_t equals = text.find('=');
    key = equals == std::string::npos ? std::string() : text.substr(0, equals);
    value = equals == std::string::npos ? text : text.substr(equals + 1);
}

// The label goes in as HTML, so callers escape it themselves, as draw() does with "&lt;&lt;". The
// day may contain spaces; link_text() undoes their percent encoding after a click.
std::string HVDayViewQt::day_link(const HVDate& day, const std::string& label) {
    return "<a href=\"Day=" + escaped(day_expression(day)) + "\">" + label + "</a>";
}

std::string HVDayViewQt::entry_html(const HVCalendarEntry& entry, const HVDateSlot& day,
                                    const std::string& linkSuffix) {
    // Escaping comes before the bold tags are added, or the tags would show as text. The
    // placeholder gives an entry without a summary some text to click.
    std::string summary = escaped(entry.m_summary.empty() ? std::string("(no summary)") : entry.m_summary);
    if (entry.m_highlighted) summary = "<b>" + summary + "</b>";
    return escaped(time_text(entry.m_time, day)) + " <a href=\"Id=" + id_text(entry.m_id) + linkSuffix + "\">" +
           summary + "</a>";
}

// The times of the entry that fall on the day: an entry of several days shows
// its start on its first day, its end on its last and "..." between.
std::string HVDayViewQt::time_text(const HVDateSlot& time, const HVDateSlot& day) {
    // For an entry from Monday to Wednesday, Monday shows the start and "-...", Tuesday "...-...",
    // and Wednesday "...-" and the end. Without a valid end, or with an end equal to the start, a
    // single time is shown without a dash.
    const bool startsToday = day.contains(time.m_start);
    const bool endsToday = time.m_end.is_valid() && day.contains(time.m_end);
    const std::string start = startsToday ? time.m_start.format("%i%N") : "...";
    if (!time.m_end.is_valid() || time.m_end == time.m_start) return start;
    return start + "-" + (endsToday ? time.m_end.format("%i%N") : "...");
}

std::string HVDayViewQt::entries_html(const HVCalendar* calendar, const HVCalendarQuery& query,
                                      const std::string& linkSuffix) {
    std::string html;
    if (calendar == nullptr) return html;
    // The result holds indexes into the calendar, and an index that yields no entry is skipped.
    // The query's own range serves as the day against which the times are cut.
    for (int index : query.result()) {
        const HVCalendarEntry* entry = calendar->entry_at(index);
        if (entry != nullptr) html += "<div>" + entry_html(*entry, query.range(), linkSuffix) + "</div>";
    }
    return html;
}

// Double quotes are escaped as well as <, > and &, which matters because day_link() puts the
// result inside a quoted href.
std::string HVDayViewQt::escaped(const std::string& text) {
    return QString::fromUtf8(text.c_str()).toHtmlEscaped().toUtf8().constData();
}

void HVDayViewQt::urlClicked(QUrl url) {
    std::string key;
    std::string value;
    split_link(link_text(url), key, value);
    // The page is redrawn for every clicked link, even one whose key is neither "Day" nor "Id" and
    // which has no other effect.
    reload();
    if (key == "Day") {
        HVDate date;
        date.set_from_expression(value, nullptr, nullptr);
        emit dateSelected(date);
    } else if (key == "Id") {
        emit selectId(HVId(value), m_date);
    }
}

void HVDayViewQt::urlContext(QString anchor, QPoint point) {
    // sender() is null when this is called directly instead of through a signal, and then nothing
    // is emitted. The browser found here is also the widget passed on with contextId.
    auto* browser = qobject_cast<QTextBrowser*>(sender());
    if (browser == nullptr) return;
    std::string key;
    std::string value;
    split_link(anchor, key, value);
    // Only m_id is passed on, without the sequence and group, whereas a click passes the id built
    // from the whole value.
    if (key == "Id") emit contextId(HVId(HVId(value).m_id), point, m_date, browser);
}

void HVDayViewQt::reload() { set_text_keep_scroll(m_page); }
