#ifndef HVDAYVIEWQT_H
#define HVDAYVIEWQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QPoint>
#include <QString>
#include <QUrl>

#include <iosfwd>
#include <string>

class HVCalendar;
class HVCalendarEntry;
class HVCalendarMgrQt;
class HVCalendarQuery;
class HVDateSlot;

// The current day as a rich-text page: the day's entries (time, summary and an
// "Id=" link each) and "Day=" links to the days around it. A link is a command
// of the form key=value, never a document to load.
class HVDayViewQt : public HVTextBrowserQt {
    Q_OBJECT

public:
    explicit HVDayViewQt(QWidget* parent);
    ~HVDayViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Draws the manager's day.
    int draw(const HVCalendarMgrQt& mgr);
    const HVDate& date() const { return m_date; }

    // The views' shared link forms. A link's text is as written in the page. A link's key is its text before the first
    // "=", its value the rest; without "=" the key is empty.
    static QString link_text(const QUrl& url);
    static void split_link(const QString& link, std::string& key, std::string& value);
    static std::string day_link(const HVDate& day, const std::string& label);
    // The entry's time on the day and its summary as an "Id=" link, the suffix after the id.
    static std::string entry_html(const HVCalendarEntry& entry, const HVDateSlot& day,
                                  const std::string& linkSuffix);
    static std::string time_text(const HVDateSlot& time, const HVDateSlot& day);
    // The entries of a query's result, one a line.
    static std::string entries_html(const HVCalendar* calendar, const HVCalendarQuery& query,
                                    const std::string& linkSuffix);
    static std::string escaped(const std::string& text);

signals:
    void selectId(HVId id, HVDate date);
    void contextId(HVId id, QPoint point, HVDate date, QWidget* widget);
    void dateSelected(HVDate date);

public slots:
    void urlClicked(QUrl url);
    void urlContext(QString anchor, QPoint point);
    // Draws the last page again: a link is never loaded as a document.
    void reload() override;

private:
    HVDate m_date;
    std::string m_page;
};

#endif
