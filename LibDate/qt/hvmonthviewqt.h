#ifndef HVMONTHVIEWQT_H
#define HVMONTHVIEWQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QPoint>
#include <QString>
#include <QUrl>

#include <iosfwd>
#include <vector>

class HVCalendarMgrQt;

// The month around the current day: a grid of six weeks of seven days, each
// day a link to that day over its entries (links to the entries); days of the months around
// are dimmed.
class HVMonthViewQt : public HVTextBrowserQt {
    Q_OBJECT

public:
    explicit HVMonthViewQt(QWidget* parent);
    ~HVMonthViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int draw(const HVCalendarMgrQt& mgr);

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
