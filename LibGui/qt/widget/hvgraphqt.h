#ifndef HVGRAPHQT_H
#define HVGRAPHQT_H

#include "LibGui/base/hvgraph.h"
#include "LibGui/base/hvgraphsource.h"
#include "LibGui/qt/widget/hvgraphicssceneqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class QGraphicsSimpleTextItem;
class QGraphicsView;
class HVIdList;
class HVTable;

// A chart on a graphics scene: plots table rows as line series
// (draw_graph), or takes pieces (axes, points) from a window that composes
// its own picture. Scene coordinates span the view's size in pixels.
class HVGraphQt : public HVGraphicsSceneQt, public HVGraph {
    Q_OBJECT

public:
    // One series of draw_graph: a table row with its target band and unit.
    class Graph : public HVGraphSource {
    public:
        Graph();
        ~Graph() override;
        std::ostream& dump(std::ostream& out, int indent) const override;

        bool has_target() const;

        double m_targetLow;
        double m_targetHigh;
        int m_unit;
    };

    HVGraphQt();
    ~HVGraphQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // The model forgets its range and the scene is emptied.
    void reset() override;

    void attach_view(QGraphicsView* view);
    QGraphicsView* view() const { return m_view; }
    void fit_in_view();
    // rows: one id per series, the id number a row of the table.
    int draw_graph(HVTable& table, HVIdList& rows, bool includeZero, int scaleMode, int valueType);
    int draw_axes(HVGraphSource& source, bool grid, bool xLabels, bool frame);
    int draw_points(HVGraphSource& source);

    // The y value a table cell plots as.
    static double cell_value(const std::string& text);

private:
    Graph* make_series(HVTable& table, int row, int valueType);
    void share_scales(std::vector<Graph*>& series, const HVRect& total, int scaleMode);
    void draw_series(HVTable& table, Graph& series, int row, int index, int count, double spacing);
    void draw_target_band(const Graph& series, double scale);
    void draw_grid(const HVGraphSource& source);
    void draw_x_labels(const HVGraphSource& source);
    void draw_point_label(const HVGraphSource& source, int index);
    // A text item at its default place; pixelSize 0 keeps the default font.
    QGraphicsSimpleTextItem* add_text(const std::string& text, int pixelSize);

    QGraphicsView* m_view;
};

#endif
