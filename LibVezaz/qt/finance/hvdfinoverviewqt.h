#ifndef HVDFINOVERVIEWQT_H
#define HVDFINOVERVIEWQT_H

#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVDFinGraphQt;
class HVTextBrowserQt;
class HVVezaz;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

// The finance page shown while no account or budget is chosen: the yearly
// and monthly summaries of the whole database, side by side on a wide page
// or one above the other on a narrow one, over the graph of the running
// total of every account. Embedded in the main window it has no buttons; in
// a container its bottom bar holds Close.
class HVDFinOverviewQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVDFinOverviewQt(QWidget* parent);
    ~HVDFinOverviewQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The panes are laid out here only: two beyond 800 pixels of width, else one.
    int set_database(HVVezaz* vezaz);
    int build_graph();

    HVDFinOverviewQt(const HVDFinOverviewQt&) = delete;
    HVDFinOverviewQt& operator=(const HVDFinOverviewQt&) = delete;

public slots:
    void close_pressed();

private:
    void setup_ui();

    HVVezaz* m_vezaz;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    HVTextBrowserQt* browser1;
    HVTextBrowserQt* browser2;
    HVDFinGraphQt* graph;
    HVButtonBoxQt* buttonBox;
};

#endif
