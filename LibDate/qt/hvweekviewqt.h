#ifndef HVWEEKVIEWQT_H
#define HVWEEKVIEWQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QPoint>
#include <QString>
#include <QUrl>

#include <iosfwd>
#include <string>
#include <vector>

class HVCalendarMgrQt;
class HVCalendarQuery;

// The week around the current day: seven day columns, each headed by its day
// (a link to that day) over its entries (links to the entries).
class HVWeekViewQt : public HVTextBrowserQt {
    Q_OBJECT

public:
    explicit HVWeekViewQt(QWidget* parent);
    ~HVWeekViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int draw(const HVCalendarMgrQt& mgr);

    // What a grid link stands for: nothing, a day ("Cell=" and the day's index)
    // or an entry on a day ("Id=", the id text, ";" and the day's index).
    enum GridLink { NoLink, DayLink, EntryLink };
    // The week and month pages: rows of seven days of a per-day query, the
    // current day marked, days outside the month (when 0 to 11) dimmed; the
    // starts of the days drawn go to days.
    static std::string grid_html(const HVCalendarMgrQt& mgr, const HVCalendarQuery& query, int rows, int month,
                                 std::vector<HVDate>& days);
    // With wholeId false the id is the value's leading number alone.
    static GridLink read_grid_link(const QString& link, const std::vector<HVDate>& days, bool wholeId, HVId& id,
                                   HVDate& date);
    // A grid view's click and context request on a link, run as its slots
    // date_selected, item_selected and context_requested.
    static void relay_click(QObject* view, const QUrl& url, const std::vector<HVDate>& days);
    static void relay_context(QWidget* view, const QString& anchor, QPoint point, const std::vector<HVDate>& days);

signals:
    void selectId(HVId id, HVDate date);
    void contextId(HVId id, QPoint point, HVDate date, QWidget* widget);
    void dateSelected(HVDate date);

public slots:
    void item_selected(HVId id, HVDate date);
    void context_requested(HVId id, QPoint point, HVDate date, QWidget* widget);
    void date_selected(HVDate date);

private:
    void link_clicked(const QUrl& url);
    void link_context(const QString& anchor, QPoint point);

    std::vector<HVDate> m_days;
};

#endif
