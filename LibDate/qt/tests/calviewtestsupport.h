#ifndef CALVIEWTESTSUPPORT_H
#define CALVIEWTESTSUPPORT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/calendar/hvcalendar.h"
#include "LibDate/calendar/hvcalendarentry.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calviewtest {

// The wall-clock time in the locale's default zone.
inline HVDate local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, HVZoneDefault);
}

inline std::string text(const HVDate& date) { return date.format("%Y-%m-%d %H:%M:%S"); }
inline std::string start_text(const HVCalendarQuery& query) { return text(query.range().m_start); }
inline std::string end_text(const HVCalendarQuery& query) { return text(query.range().m_end); }

// An entry of a test calendar.
inline HVCalendarEntry* entry(const HVId& id, const std::string& summary, const HVDate& start, const HVDate& end) {
    auto* e = new HVCalendarEntry();
    e->m_id = id;
    e->m_summary = summary;
    e->m_time = HVDateSlot::from_range(start, end, true);
    return e;
}

// A fresh locale (Monday first, 24 hours, built-in names) and a clock fixed on
// Wednesday 13 March 2024, 09:15:30.
class CalviewTest : public ::testing::Test {
protected:
    CalviewTest() { m_clock.set_date(local(2024, 3, 13, 9, 15, 30)); }

    DateTestLocale m_locale;
    HVFixedClock m_clock;
    HVCalendar m_calendar;
};

// What a manager or a view sends, in arrival order.
class SignalLog : public QObject {
public:
    template <class Sender>
    void listen(Sender* sender) {
        connect(sender, &Sender::selectId, this, [this](HVId id, HVDate date) {
            ids.push_back(id);
            dates.push_back(date);
            log.push_back("selectId");
        });
        connect(sender, &Sender::contextId, this, [this](HVId id, QPoint point, HVDate date, QWidget* widget) {
            ids.push_back(id);
            dates.push_back(date);
            points.push_back(point);
            widgets.push_back(widget);
            log.push_back("contextId");
        });
        connect(sender, &Sender::dateSelected, this, [this](HVDate date) {
            dates.push_back(date);
            log.push_back("dateSelected");
        });
    }
    void listen_mgr(HVCalendarMgrQt* mgr) {
        listen(mgr);
        connect(mgr, &HVCalendarMgrQt::updateDisplay, this, [this] { log.push_back("updateDisplay"); });
        connect(mgr, &HVCalendarMgrQt::dateChanged, this, [this] { log.push_back("dateChanged"); });
    }
    std::vector<HVId> ids;
    std::vector<HVDate> dates;
    std::vector<QPoint> points;
    std::vector<QWidget*> widgets;
    std::vector<std::string> log;
};

// The links of a browser's page in document order.
inline std::vector<std::string> links(const QTextBrowser& browser) {
    std::vector<std::string> found;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) found.push_back(format.anchorHref().toStdString());
        }
    return found;
}

inline int count_with_prefix(const std::vector<std::string>& texts, const std::string& prefix) {
    int n = 0;
    for (const auto& t : texts) n += t.compare(0, prefix.size(), prefix) == 0;
    return n;
}

// Where the first link of the page with that target is drawn, in the
// viewport; (-1, -1) when there is none.
inline QPoint link_point(QTextBrowser& browser, const QString& href) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(browser.document());
            // Inside the first letter: a long text may wrap.
            cursor.setPosition(fragment.position() + 1);
            return browser.cursorRect(cursor).center();
        }
    ADD_FAILURE() << "no link " << href.toStdString();
    return QPoint(-1, -1);
}

// Clicks the first link of the page with that target, as the user does.
inline bool click_link(QTextBrowser& browser, const QString& href) {
    const QPoint point = link_point(browser, href);
    if (point.x() < 0) return false;
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

// Asks for the context menu over that link, as a right-click does.
inline bool right_click_link(QTextBrowser& browser, const QString& href) {
    const QPoint point = link_point(browser, href);
    if (point.x() < 0) return false;
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, browser.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(browser.viewport(), &event);
    return true;
}

}  // namespace calviewtest

#endif
