#ifndef HVSCROLLAREAQT_H
#define HVSCROLLAREAQT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"

#include <QScrollArea>

#include <iosfwd>

// The scroll area of edit and settings pages: its mode fixes the content's
// width (1, vertical scrolling), height (2, horizontal scrolling), both (3) or
// nothing (0) to the area, with optional minimum content sizes, refitted at
// every resize of the area.
class HVScrollAreaQt : public QScrollArea, public HVGestureHandlerQt {
    Q_OBJECT
public:
    explicit HVScrollAreaQt(QWidget* parent);
    ~HVScrollAreaQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;

    // Takes effect at the next resize of the area.
    void set_scroll_mode(int mode, int minimumWidth, int minimumHeight);
    int scroll_mode() const { return m_scrollMode; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

protected:
    bool event(QEvent* event) override;

private:
    void fit_content();
    void fit_along(bool vertical);

    int m_scrollMode;
    int m_minimumWidth;
    int m_minimumHeight;
};

#endif
