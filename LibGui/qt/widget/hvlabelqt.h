#ifndef HVLABELQT_H
#define HVLABELQT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"

#include <QLabel>

#include <iosfwd>
#include <string>

// The program's text label: selectable with the mouse, with a read-only
// pop-up menu (Copy, Select All) through the gesture mix-in.
class HVLabelQt : public QLabel, public HVGestureHandlerQt {
    Q_OBJECT
public:
    explicit HVLabelQt(QWidget* parent);
    ~HVLabelQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;

    // Any label's text from an 8-bit string, read as UTF-8 and shown as plain text.
    static void set_text(QLabel* label, const std::string& text);

signals:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

public slots:
    void copy_pressed();
    void select_all_pressed();

protected:
    bool event(QEvent* event) override;

private:
    typedef void (HVLabelQt::*Emitter)();
    static Emitter swipe_signal(const HVSwipeGesture* gesture);
};

#endif
