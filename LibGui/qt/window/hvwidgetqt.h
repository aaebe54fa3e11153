#ifndef HVWIDGETQT_H
#define HVWIDGETQT_H

#include "LibGui/qt/window/hvanimatedqt.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QWidget>

#include <iosfwd>

class QEvent;
class HVSwipeGesture;

// The base of the pages: widgets that sit inside a main window, a dialog or a
// container dialog, forward their refreshes to that window and turn swipes
// into signals.
class HVWidgetQt : public QWidget, public HVGestureHandlerQt, public HVAnimatedQt, public HVWindowQt {
    Q_OBJECT

public:
    explicit HVWidgetQt(QWidget* parent = nullptr);
    ~HVWidgetQt() override;

    virtual QWidget* owner_window();
    virtual bool can_apply();
    virtual int apply(bool ok);
    virtual int cancel_changes();

    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;
    QWidget* widget() override;

    // One override serves the animation part and the window part.
    int update_data() override;
    int update_display() override;
    int update_other() override;
    int update_data_all(bool force) override;
    int update_display_all(bool force) override;
    int update_other_all(bool force) override;
    void request_update() override;

    // Under the touch layout grabs the program's swipe on w; nothing otherwise.
    static void grab_swipe_gesture(QWidget* w);
    void set_container(bool contained, QWidget* owner);
    bool is_contained() const { return m_contained; }

signals:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void widget_closed(int result);

protected:
    bool event(QEvent* event) override;

private:
    // The window the refreshes go to: an HVWindowQt other than the page, or null.
    HVWindowQt* forward_window();
    int forward_level(int (HVWindowQt::*level)(), int (HVWindowQt::*levelAll)(bool));
    int forward_all(bool force, int (HVWindowQt::*levelAll)(bool), int (HVWidgetQt::*own)());
    bool emit_if_connected(void (HVWidgetQt::*emitter)());

    bool m_contained;
    QWidget* m_ownerWindow;
};

#endif
