// The graphs' scene: tool tips on a click, and zooming by a middle drag or the wheel.
#include "LibGui/qt/widget/hvgraphicssceneqt.h"

#include "LibCore/debug/hvdump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QPen>
#include <QToolTip>

#include <cmath>

HVGraphicsSceneQt::HVGraphicsSceneQt() : QGraphicsScene(nullptr), m_zoomRect(nullptr) {}

HVGraphicsSceneQt::~HVGraphicsSceneQt() {}

std::ostream& HVGraphicsSceneQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVGraphicsSceneQt", &out, indent);
    return out;
}

// The scene's own clear empties its index at once: removing the items one by
// one updates the index per item. Items added since the event loop last ran
// wait in a list to be polished, which each deleted item is looked for in: the
// scene's queued work is done first, or a redraw of many points without the
// event loop in between grows with the square of the points.
void HVGraphicsSceneQt::clear_items() {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    clear();
    m_zoomRect = nullptr;
}

QRectF HVGraphicsSceneQt::drag_rect(QGraphicsSceneMouseEvent* event, Qt::MouseButton button) const {
    const QPointF p = event->buttonDownScenePos(button);
    const QPointF q = event->scenePos();
    return QRectF(QPointF(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                  QPointF(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
}

void HVGraphicsSceneQt::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    event->accept();
    // A second middle press before the release leaves one rectangle only.
    delete m_zoomRect;
    m_zoomRect = addRect(drag_rect(event, Qt::MiddleButton), QPen(QColor(255, 0, 0, 255), 1), Qt::NoBrush);
    m_zoomRect->setZValue(100);
}

void HVGraphicsSceneQt::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!(event->buttons() & Qt::MiddleButton)) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!m_zoomRect) return;
    const QRectF rect = drag_rect(event, Qt::MiddleButton);
    m_zoomRect->setRect(rect);
    update(rect);
}

void HVGraphicsSceneQt::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPointF at = event->scenePos();
        emit mouse_clicked(at.x(), at.y());
        show_tool_tip_at(at);
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::MiddleButton) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    zoom_to(drag_rect(event, Qt::MiddleButton));
    if (m_zoomRect) {
        removeItem(m_zoomRect);
        delete m_zoomRect;
        m_zoomRect = nullptr;
    }
}

// The topmost item with a tool tip whose shape meets the 10 by 10 square.
void HVGraphicsSceneQt::show_tool_tip_at(const QPointF& position) {
    const QList<QGraphicsItem*> under =
        items(QRectF(position.x() - 5, position.y() - 5, 10, 10), Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : under) {
        if (item->toolTip().isEmpty()) continue;
        if (views().isEmpty()) return;
        QGraphicsView* view = views().first();
        const QRect geometry = view->geometry();
        const QPoint local(geometry.x() + geometry.width() / 2, geometry.y() + 10);
        QToolTip::showText(view->mapToGlobal(local), item->toolTip(), view, QRect(), 5000);
        return;
    }
}

void HVGraphicsSceneQt::zoom_to(const QRectF& rect) {
    for (QGraphicsView* view : views()) view->fitInView(rect, Qt::KeepAspectRatio);
}

void HVGraphicsSceneQt::wheelEvent(QGraphicsSceneWheelEvent* event) {
    event->accept();
    const int steps = event->delta() / 120;
    double factor = 1.0;
    if (steps > 0) factor = std::pow(1.2, steps);
    if (steps < 0) factor = std::pow(0.8, -steps);
    for (QGraphicsView* view : views()) view->setTransform(view->transform().scale(factor, factor));
}
