// Table rows drawn as line series with a target band, value texts, a grid,
// x labels and a legend.
#include "LibGui/qt/widget/hvgraphqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibObject/object/hvidlist.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPen>

#include <memory>

// Turns table rows into coloured lines on one chart. draw_graph empties the scene, has make_series
// read each row into a Graph, widens the ranges, lets share_scales align them and only then calls
// draw_series, which divides by the height of the final range. The first series also supplies the
// axes, the edge texts and the target band, so those show its scale alone. The Graph objects live
// only as long as the draw_graph call; the scene items stay.
HVGraphQt::Graph* HVGraphQt::make_series(HVTable& table, int row, int valueType) {
    Graph* series = new Graph();
    series->set_value_type(valueType);
    const HVDataHandlerRange* range = dynamic_cast<const HVDataHandlerRange*>(table.row_handler(row));
    const double none = HVDataHandlerRange::kNoLimit;
    // One limit is enough for a band, the recorded extreme standing in for the other: minimum 4,
    // no maximum and a recorded maximum of 9 give 4 to 9.
    if (range && (range->m_minimum != none || range->m_maximum != none)) {
        series->m_targetLow = range->m_minimum != none ? range->m_minimum : range->m_recordedMin;
        series->m_targetHigh = range->m_maximum != none ? range->m_maximum : range->m_recordedMax;
        // A recorded extreme can lie on the wrong side of the limit: minimum 10 with a recorded
        // maximum of 8 gives a band of no height at 10.
        if (series->m_targetHigh < series->m_targetLow) series->m_targetHigh = series->m_targetLow;
        // Both edges join the extents, so the band stays inside the chart even when no value
        // reaches it.
        series->include_point(0, series->m_targetLow);
        series->include_point(0, series->m_targetHigh);
    }
    for (int column = 0; column < table.column_count(); ++column) {
        HVTableEntry& cell = table.cell(column, row);
        // The column number serves as x, and an empty cell plots as 0.
        series->add_point(column, cell_value(cell.m_text), "", "", table.column_header(column).m_text);
        // Each column overwrites the unit, so the last one decides which series share a scale in
        // mode 1.
        series->m_unit = cell.m_unit;
    }
    return series;
}

void HVGraphQt::share_scales(std::vector<Graph*>& series, const HVRect& total, int scaleMode) {
    // Mode 0 gives the series one common range, mode 1 joins those of equal unit, and other modes
    // leave each its own.
    if (scaleMode == 0) {
        for (Graph* one : series) {
            one->include_point(total.x_min(), total.y_min());
            one->include_point(total.x_max(), total.y_max());
        }
        return;
    }
    if (scaleMode != 1) return;
    for (size_t a = 0; a < series.size(); ++a) {
        for (size_t b = a + 1; b < series.size(); ++b) {
            if (series[a]->m_unit != series[b]->m_unit) continue;
            const HVRect& eb = series[b]->m_extents;
            series[a]->include_point(eb.x_min(), eb.y_min());
            series[a]->include_point(eb.x_max(), eb.y_max());
            // Read after a has grown, so b receives the union. One pass is enough: ranges 0..5,
            // 2..9 and -1..3 of one unit all end at -1..9.
            const HVRect& ea = series[a]->m_extents;
            series[b]->include_point(ea.x_min(), ea.y_min());
            series[b]->include_point(ea.x_max(), ea.y_max());
        }
    }
}

int HVGraphQt::draw_graph(HVTable& table, HVIdList& rows, bool includeZero, int scaleMode, int valueType) {
    reset();
    const int columns = table.column_count();
    if (columns == 0 || !m_view) return HVErrC_ok;
    const double width = m_view->width();
    // Five columns on 400 pixels stand 100 apart; a single column takes the whole width instead of
    // dividing by zero.
    const double spacing = columns > 1 ? width / (columns - 1) : width;
    std::vector<std::unique_ptr<Graph>> owned;
    std::vector<Graph*> series;
    HVRect total;
    for (const HVId& id : rows) {
        Graph* one = make_series(table, id.m_id, valueType);
        owned.emplace_back(one);
        series.push_back(one);
        // A single value is repeated at x 1, which makes it a flat line rather than a dot.
        if (one->m_point.size() == 1) one->add_point(1, one->m_point.at(0)->y(), "", "", "");
        if (includeZero) one->include_point(one->m_extents.x_min(), 0);
        total.unite(one->m_extents);
        // A flat series would make draw_series divide by zero. A constant 7 gets the range 6 to 8;
        // total was united before this, so the padding does not reach it.
        if (one->m_extents.height() <= 0.00001) {
            const double low = one->m_extents.y_min();
            one->include_point(one->m_extents.x_min(), low + 1);
            one->include_point(one->m_extents.x_min(), low - 1);
        }
    }
    share_scales(series, total, scaleMode);
    for (size_t i = 0; i < series.size(); ++i)
        draw_series(table, *series[i], rows.at(static_cast<int>(i)).m_id, static_cast<int>(i),
                    static_cast<int>(series.size()), spacing);
    fit_in_view();
    return HVErrC_ok;
}

void HVGraphQt::draw_series(HVTable& table, Graph& series, int row, int index, int count, double spacing) {
    const double w = m_view->width();
    const double h = m_view->height();
    set_extents(series);
    if (index == 0) draw_axes(series, true, true, true);
    const double yMin = series.m_extents.y_min();
    const double yMax = series.m_extents.y_max();
    // With h 200 and a range of 0 to 10 the scale is 20, and a value of 4 lands at y 120.
    const double scale = h / (yMax - yMin);
    // Hues are spread evenly: three series get 0, 120 and 240.
    const QColor colour = QColor::fromHsv(index * 360 / count, 255, 255, 255);
    const QPen pen(QBrush(colour), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const std::string name = table.row_header(row).m_text;
    QPointF previous;
    for (int j = 0; j < series.m_point.size(); ++j) {
        const double value = series.m_point.at(j)->y();
        const QPointF at(j * spacing, h - (value - yMin) * scale);
        const std::string tip = table.column_header(j).m_text + ", " +
                                format_axis_value(value, series.m_valueType) + " " + name;
        if (j > 0) addLine(QLineF(previous, at), pen);
        addRect(at.x(), at.y(), 1, 1, pen, Qt::NoBrush)->setToolTip(QString::fromUtf8(tip.c_str()));
        previous = at;
    }
    if (index == 0) {
        QGraphicsSimpleTextItem* top = add_text(format_axis_value(yMax, series.m_valueType), 0);
        top->setPos(-top->boundingRect().width(), -top->boundingRect().height());
        QGraphicsSimpleTextItem* bottom = add_text(format_axis_value(yMin, series.m_valueType), 0);
        bottom->setPos(-bottom->boundingRect().width(), h);
        if (series.has_target()) draw_target_band(series, scale);
    }
    // A zero line is drawn only when zero lies strictly inside the range: from -5 at scale 10 and
    // h 200 it sits at y 150.
    if (yMin < 0 && 0 < yMax) addLine(0, h + yMin * scale, w, h + yMin * scale, QPen());
    addLine(w + 10, 20 * index + 10, w + 30, 20 * index + 10, pen);
    add_text(name, 0)->setPos(w + 40, 20 * index);
}

void HVGraphQt::draw_target_band(const Graph& series, double scale) {
    const double w = m_view->width();
    const double h = m_view->height();
    const double yMin = series.m_extents.y_min();
    // A target of 4 to 8 at scale 20 and h 200 starts at y 40 and is 80 high.
    const double top = h - (series.m_targetHigh - yMin) * scale;
    addRect(0, top, w, (series.m_targetHigh - series.m_targetLow) * scale, QPen(), QBrush(QColor(100, 255, 100, 30)));
    auto edge_text = [&](double value) {
        QGraphicsSimpleTextItem* text = add_text(format_axis_value(value, series.m_valueType), 0);
        text->setPos(w - 10 - text->boundingRect().width(), h - (value - yMin) * scale);
    };
    // An edge that is also the end of the range already has its text beside the chart, so it is
    // not written twice.
    if (series.m_targetHigh != series.m_extents.y_max()) edge_text(series.m_targetHigh);
    if (series.m_targetLow != yMin) edge_text(series.m_targetLow);
}
