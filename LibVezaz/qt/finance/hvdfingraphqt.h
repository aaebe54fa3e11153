#ifndef HVDFINGRAPHQT_H
#define HVDFINGRAPHQT_H

#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>

class HVIdList;
class HVQueryResult;
class QFrame;
class QGraphicsView;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The graph of money over time under the finance windows: the rows a host
// names of its report, drawn as money on one scale that includes zero. A
// corner button collapses the panel to a strip; the state is one user
// setting ("GraphParam") shared by every panel, so collapsing one collapses
// the others at their next update.
class HVDFinGraphQt : public HVWidgetQt {
    Q_OBJECT

public:
    explicit HVDFinGraphQt(QWidget* parent);
    ~HVDFinGraphQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    // The panel redraws only through update_graph.
    int update_display() override;

    // rows: one id per line, its number a row of the result.
    int update_graph(HVQueryResult& result, const HVIdList& rows);

    HVDFinGraphQt(const HVDFinGraphQt&) = delete;
    HVDFinGraphQt& operator=(const HVDFinGraphQt&) = delete;

public slots:
    void graph_pressed();

private:
    void setup_ui();
    void collapse();

    HVGraphQt m_graph;
    QVBoxLayout* verticalLayout_2;
    QFrame* mainFrame;
    QHBoxLayout* horizontalLayout_2;
    QGraphicsView* graph;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QPushButton* graphButton;
};

#endif
