#ifndef HVGRAPHICSSCENEQT_H
#define HVGRAPHICSSCENEQT_H

#include <QGraphicsScene>
#include <QRectF>

#include <iosfwd>

class QGraphicsRectItem;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;

// The scene the graphs are drawn on. A left click reports its scene
// position and shows the tool tip of the item under it; a middle drag zooms
// every view to the dragged rectangle; the wheel zooms every view.
class HVGraphicsSceneQt : public QGraphicsScene {
    Q_OBJECT

public:
    HVGraphicsSceneQt();
    ~HVGraphicsSceneQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Every item goes, with its children.
    void clear_items();
    void remove_all_items() { clear_items(); }
    // From where the button went down to where the pointer is now.
    QRectF drag_rect(QGraphicsSceneMouseEvent* event, Qt::MouseButton button) const;

signals:
    void mouse_clicked(double x, double y);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void show_tool_tip_at(const QPointF& position);
    void zoom_to(const QRectF& rect);

    QGraphicsRectItem* m_zoomRect;
};

#endif
