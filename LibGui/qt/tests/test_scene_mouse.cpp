// The graphics scene's wheel zoom, middle-button zoom, clicks and clearing.
#include "LibGui/qt/widget/hvgraphicssceneqt.h"

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QPen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Drives the scene through a real view, since its zooming changes the view's transform and its
// mouse input arrives through the viewport. Tests convert between scene points and pixels with
// at() and scene_point(), send wheel events straight to the scene, and then read the transform,
// the items, the click signal or the tool tip. The scene is declared before the view, so the view
// is destroyed first. Tool tips are shared by the whole application, so they are hidden before and
// after each test.
struct SceneView : ::testing::Test {
    HVGraphicsSceneQt scene;
    QGraphicsView view;
    SceneView() {
        // Room all round, so that a zoom can centre on any point.
        scene.setSceneRect(-500, -500, 1000, 1000);
        view.setScene(&scene);
        view.resize(300, 300);
        view.show();
        // Mouse positions and the viewport size are dependable only once the window is really on
        // the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        QToolTip::hideText();
    }
    ~SceneView() override { QToolTip::hideText(); }
    QPoint at(double x, double y) const { return view.mapFromScene(QPointF(x, y)); }
    QPointF scene_point(const QPoint& p) const { return view.mapToScene(p); }
    void wheel(int delta) {
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        event.setDelta(delta);
        event.setScenePos(QPointF(50, 50));
        QApplication::sendEvent(&scene, &event);
        // An accepted event shows that the scene used the wheel turn itself, even for a delta that
        // changes nothing.
        EXPECT_TRUE(event.isAccepted());
    }
};

TEST_F(SceneView, WheelStepsZoomByAFixedFactor) {
    struct Case {
        int delta;
        double scale;
    };
    // A whole step is 120. Two steps multiply: 1.2 * 1.2 = 1.44 and 0.8 * 0.8 = 0.64. Half a step
    // of 60 is dropped and leaves the scale at 1.0. One step in and one out gives 0.96, not 1.
    const Case cases[] = {{120, 1.2}, {240, 1.44}, {-120, 0.8}, {-240, 0.64}, {60, 1.0}, {-60, 1.0}, {0, 1.0}};
    for (const Case& c : cases) {
        // Zooming builds on the present transform, so each row has to start from the identity.
        view.resetTransform();
        wheel(c.delta);
        EXPECT_NEAR(view.transform().m11(), c.scale, 1e-9) << c.delta;
        EXPECT_NEAR(view.transform().m22(), c.scale, 1e-9) << c.delta;
    }
}

TEST_F(SceneView, WheelZoomBuildsOnTheCurrentTransform) {
    wheel(120);
    wheel(120);
    EXPECT_NEAR(view.transform().m11(), 1.44, 1e-9);
}

TEST_F(SceneView, AMiddleDragDrawsARedRectangleAndZoomsToIt) {
    // The drag runs up and to the left, so its start is the lower right corner. Both ends are
    // mapped back from whole pixels, because those are the points the scene receives.
    const QPoint from = at(10, 50);
    const QPoint to = at(0, 20);
    const QPointF a = scene_point(from);
    const QPointF b = scene_point(to);
    QTest::mousePress(view.viewport(), Qt::MiddleButton, Qt::NoModifier, from);
    ASSERT_EQ(scene.items().size(), 1);
    QGraphicsRectItem* band = qgraphicsitem_cast<QGraphicsRectItem*>(scene.items().first());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->pen().color(), QColor(255, 0, 0, 255));
    EXPECT_EQ(band->pen().width(), 1);
    EXPECT_EQ(band->brush().style(), Qt::NoBrush);
    EXPECT_EQ(band->zValue(), 100);

    QTest::mouseRelease(view.viewport(), Qt::MiddleButton, Qt::NoModifier, to);
    EXPECT_TRUE(scene.items().isEmpty());
    // Sorting the corners gives the rectangle its normal form, about (0, 20) to (10, 50): 10 wide
    // and 30 high.
    const QRectF zoomed(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    EXPECT_NEAR(zoomed.left(), 0, 1);
    EXPECT_NEAR(zoomed.bottom(), 50, 1);
    // The rectangle is centred and, being tall, fills the view's height.
    const QPointF centre = view.mapToScene(view.viewport()->rect().center());
    EXPECT_NEAR(centre.x(), zoomed.center().x(), 0.5);
    EXPECT_NEAR(centre.y(), zoomed.center().y(), 0.5);
    // The 4 pixels are a margin of 2 above and below, as QGraphicsView::fitInView keeps. With a
    // viewport 298 pixels high, the scale is about 294 / 30 = 9.8.
    const double expected = (view.viewport()->height() - 4) / zoomed.height();
    EXPECT_NEAR(view.transform().m22(), expected, expected * 0.01);
    // Equal scales mean that the proportions are kept and the narrow width does not stretch.
    EXPECT_EQ(view.transform().m11(), view.transform().m22());
}

TEST_F(SceneView, AMiddleClickWithoutMovingKeepsTheZoom) {
    // Press and release at one point span an empty rectangle, which gives no scale to zoom to.
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, at(40, 40));
    EXPECT_TRUE(scene.items().isEmpty());
    EXPECT_TRUE(view.transform().isIdentity());
}

TEST_F(SceneView, ClearingDuringADragLeavesNoRectangleBehind) {
    QTest::mousePress(view.viewport(), Qt::MiddleButton, Qt::NoModifier, at(10, 10));
    // Clearing removes the drag rectangle while the button is still down, so the release must not
    // use the old item or leave a new one.
    scene.clear_items();
    QTest::mouseRelease(view.viewport(), Qt::MiddleButton, Qt::NoModifier, at(60, 60));
    EXPECT_TRUE(scene.items().isEmpty());
}

TEST_F(SceneView, ALeftClickReportsItsPositionAndTheTopmostToolTip) {
    // Both items with a tool tip end at (102, 102), while the click is at (103, 103). They are
    // found because the search covers a small area around the point, and the higher z value then
    // decides for "high".
    QGraphicsRectItem* low = scene.addRect(98, 98, 4, 4);
    low->setToolTip("low");
    QGraphicsRectItem* high = scene.addRect(99, 99, 3, 3);
    high->setToolTip("high");
    high->setZValue(1);
    // Without a tool tip of its own the top item is passed over.
    scene.addRect(97, 97, 6, 6)->setZValue(2);
    QSignalSpy clicked(&scene, &HVGraphicsSceneQt::mouse_clicked);
    const QPoint p = at(103, 103);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the scene position of the clicked pixel, so it is compared with the
    // mapped pixel rather than with 103.
    EXPECT_DOUBLE_EQ(clicked.at(0).at(0).toDouble(), scene_point(p).x());
    EXPECT_DOUBLE_EQ(clicked.at(0).at(1).toDouble(), scene_point(p).y());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "high");
}

TEST_F(SceneView, AClickAwayFromToolTipsOnlyReportsThePosition) {
    scene.addRect(10, 10, 4, 4)->setToolTip("far");
    QSignalSpy clicked(&scene, &HVGraphicsSceneQt::mouse_clicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(100, 100));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(SceneView, ClearItemsRemovesGroupsAndTheirChildren) {
    // Clearing an empty scene is allowed, as is the repeated removal at the end.
    scene.clear_items();
    EXPECT_TRUE(scene.items().isEmpty());
    QGraphicsItemGroup* group = new QGraphicsItemGroup();
    group->addToGroup(new QGraphicsRectItem(0, 0, 5, 5));
    group->addToGroup(new QGraphicsRectItem(10, 10, 5, 5));
    scene.addItem(group);
    scene.addLine(0, 0, 20, 20);
    // items() lists children too: the group, its two rectangles and the line make 4. Deleting a
    // group deletes its children, so clearing must not delete them again.
    ASSERT_EQ(scene.items().size(), 4);
    scene.clear_items();
    EXPECT_TRUE(scene.items().isEmpty());
    scene.remove_all_items();
    EXPECT_TRUE(scene.items().isEmpty());
}

TEST_F(SceneView, TheDumpIsItsHeadingOnly) {
    std::ostringstream out;
    scene.dump(out, 0);
    EXPECT_EQ(out.str(), "HVGraphicsSceneQt\n");
}

}  // namespace
