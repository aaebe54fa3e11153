// A chart on a graphics scene: its view, the axes, grid, x labels, points and their labels.
#include "LibGui/qt/widget/hvgraphqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>

namespace {

// Draws the parts of a line chart as scene items, placing data values through the inherited map_x
// and map_y. attach_view comes first, since it supplies the screen size, and the mapping needs the
// source's extents before draw_axes or draw_points run. draw_axes hands over to the grid and x
// label helpers, and draw_points to the point labels. fit_in_view comes last, because it zooms to
// whatever items the scene then holds.
const QPen kLightPen(QColor(200, 200, 200), 1);
const QPen kMediumPen(QColor(150, 150, 150), 1);
const QPen kDarkPen(QColor(50, 50, 50), 1);

}  // namespace

// -99999 in m_targetLow marks a series without a target band, and has_target tests for just that
// value.
HVGraphQt::Graph::Graph() : m_targetLow(-99999), m_targetHigh(-99999), m_unit(-1) {}

HVGraphQt::Graph::~Graph() {}

std::ostream& HVGraphQt::Graph::dump(std::ostream& out, int indent) const {
    HVDump d("Graph", &out, indent);
    d.add("m_targetLow", dump_text(m_targetLow));
    d.add("m_targetHigh", dump_text(m_targetHigh));
    d.add("m_unit", dump_text(m_unit));
    d.write_line("Base Class");
    HVGraphSource::dump(out, indent + 1);
    return out;
}

bool HVGraphQt::Graph::has_target() const {
    return m_targetLow != -99999;
}

HVGraphQt::HVGraphQt() : m_view(nullptr) {}

HVGraphQt::~HVGraphQt() {}

std::ostream& HVGraphQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVGraphQt", &out, indent);
    d.write_line("Base Class");
    HVGraph::dump(out, indent + 1);
    return out;
}

// The attached view is kept, so a new chart can be drawn without another attach_view.
void HVGraphQt::reset() {
    HVGraph::reset();
    remove_all_items();
}

void HVGraphQt::attach_view(QGraphicsView* view) {
    view->setScene(this);
    m_view = view;
    // The size is read once, here; a view resized later keeps the old mapping until the size is
    // set again.
    set_screen_size(view->width(), view->height());
}

void HVGraphQt::fit_in_view() {
    if (!m_view) return;
    m_view->setRenderHint(QPainter::Antialiasing);
    QRectF bounds = itemsBoundingRect();
    // The margin is 2% on each side: bounds 500 wide grow by 10 left and right, to 520.
    const double dx = bounds.width() * 0.02;
    const double dy = bounds.height() * 0.02;
    bounds.adjust(-dx, -dy, dx, dy);
    m_view->fitInView(bounds, Qt::KeepAspectRatio);
}

// A duration such as "1:30" plots in hours, whole days included ("26:00"
// is 26); any other text is a number, 0 when it is none.
double HVGraphQt::cell_value(const std::string& text) {
    if (text.empty()) return 0;
    // "1:30" is 5400 seconds and gives 1.5; the divisor is a floating-point number, so part hours
    // survive.
    if (text.find(':') != std::string::npos) return HVDuration::from_user_text(text).to_seconds() / 3600.0;
    return HVLocale::instance()->parse_real(text);
}

QGraphicsSimpleTextItem* HVGraphQt::add_text(const std::string& text, int pixelSize) {
    QGraphicsSimpleTextItem* item = addSimpleText(QString::fromUtf8(text.c_str()));
    if (pixelSize > 0) {
        QFont font = item->font();
        font.setPixelSize(pixelSize);
        item->setFont(font);
    }
    return item;
}

int HVGraphQt::draw_axes(HVGraphSource& source, bool grid, bool xLabels, bool frame) {
    const HVRect& e = source.m_extents;
    if (frame) {
        const QPointF low(map_x(e.x_min()), map_y(e.y_min()));
        const QPointF high(map_x(e.x_max()), map_y(e.y_max()));
        // Scene y grows downwards, so the corner of the least values can lie below the other one;
        // normalized() turns the negative height this gives into a proper rectangle.
        addRect(QRectF(low, high).normalized(), kDarkPen, Qt::NoBrush);
        addLine(low.x(), low.y(), high.x(), low.y(), kDarkPen);
    }
    if (grid) draw_grid(source);
    if (xLabels) draw_x_labels(source);
    return HVErrC_ok;
}

// One step is asked for per 15 pixels of screen height, so a height of 300 passes 20.
void HVGraphQt::draw_grid(const HVGraphSource& source) {
    const HVRect& e = source.m_extents;
    const double left = map_x(e.x_min());
    const double right = map_x(e.x_max());
    // A view under 15 pixels asks for no steps at all.
    for (const HVAxisTick& tick : source.y_ticks(static_cast<int>(m_screen.y_max() / 15), 2)) {
        const double y = map_y(tick.first);
        // A tick without text is an intermediate line: it gets the lighter pen and no label.
        if (tick.second.empty()) {
            addLine(left, y, right, y, kLightPen);
            continue;
        }
        QGraphicsSimpleTextItem* label = add_text(tick.second, 12);
        const QRectF box = label->boundingRect();
        // Right-aligned to end 2 pixels before the chart and centred on its line: a text 30 wide
        // with left at 0 starts at -32.
        label->setPos(left - box.width() - 2, y - box.height() / 2);
        addLine(left, y, right, y, kMediumPen);
    }
}

void HVGraphQt::draw_x_labels(const HVGraphSource& source) {
    const double bottom = map_y(source.m_extents.y_min());
    // The first 50 pixels stay free of labels.
    double limit = map_x(source.m_extents.x_min()) + 50;
    for (int i = 0; i < source.m_point.size(); ++i) {
        const HVGraphPoint* point = source.m_point.at(i);
        if (point->m_xLabel.empty()) continue;
        const double p = map_x(point->x());
        // Labels that would crowd the one before are dropped, which relies on points running left
        // to right. After a label at 60 that is 40 wide the limit is 120, so one at 100 is skipped
        // and one at 130 is drawn.
        if (p <= limit) continue;
        QGraphicsSimpleTextItem* label = add_text(point->m_xLabel, 12);
        label->setPos(p, bottom);
        addLine(p, bottom - 1, p, bottom + 1, QPen());
        limit = p + label->boundingRect().width() + 20;
    }
}

int HVGraphQt::draw_points(HVGraphSource& source) {
    const QPen red(QColor(255, 0, 0), 1);
    for (int i = 0; i < source.m_point.size(); ++i) {
        const HVGraphPoint* point = source.m_point.at(i);
        const double x = map_x(point->x());
        const double y = map_y(point->y());
        // The first point has no predecessor to join. The line is added before the marker, so the
        // marker lies on top of it.
        if (i > 0) {
            const HVGraphPoint* previous = source.m_point.at(i - 1);
            addLine(map_x(previous->x()), map_y(previous->y()), x, y, red);
        }
        QGraphicsRectItem* marker = addRect(x - 1, y - 1, 3, 3, QPen(), Qt::NoBrush);
        if (!point->m_toolTip.empty()) marker->setToolTip(QString::fromUtf8(point->m_toolTip.c_str()));
        if (!point->m_label.empty()) draw_point_label(source, i);
    }
    return HVErrC_ok;
}

// Beside the point, away from the line: above at a peak or on a fall.
void HVGraphQt::draw_point_label(const HVGraphSource& source, int index) {
    const HVGraphPoint* point = source.m_point.at(index);
    const HVGraphPoint* previous = index > 0 ? source.m_point.at(index - 1) : nullptr;
    const HVGraphPoint* next = index + 1 < source.m_point.size() ? source.m_point.at(index + 1) : nullptr;
    // A missing neighbour and an equal value both count as rising, so a lone point falls through
    // to the default place.
    const bool rising = !previous || previous->y() <= point->y();
    const bool risingOn = !next || next->y() >= point->y();
    QGraphicsSimpleTextItem* label = add_text(point->m_label, 12);
    const QRectF box = label->boundingRect();
    double x = map_x(point->x());
    double y = map_y(point->y());
    // With 1, 5, 2 the label of 5 goes up and to the left; with 5, 3, 1 the label of 3 only goes
    // up. On a rise or in a valley it hangs below and to the right of the point.
    if (rising && !risingOn) {
        x -= box.width();
        y -= box.height();
    } else if (!rising && !risingOn) {
        y -= box.height();
    }
    label->setPos(x, y);
}
