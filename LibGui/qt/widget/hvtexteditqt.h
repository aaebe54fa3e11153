#ifndef HVTEXTEDITQT_H
#define HVTEXTEDITQT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QTextEdit>

#include <iosfwd>
#include <string>

class QFocusEvent;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;

// The multi-line plain-text field: hands its text over as UTF-8, cleans text
// pasted from other programs (plain quotes, hard-wrapped lines joined) and
// reports swipes as signals.
class HVTextEditQt : public QTextEdit, public HVGestureHandlerQt, public HVWindowQt {
    Q_OBJECT
public:
    explicit HVTextEditQt(QWidget* parent);
    ~HVTextEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;

    std::string get_text() const;
    // Replaces the text and the undo history.
    void set_text(const std::string& text);
    void set_details_window(bool detailsWindow) { m_detailsWindow = detailsWindow; }
    bool details_window() const { return m_detailsWindow; }

signals:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();

public slots:
    void cut_pressed();
    void copy_pressed();
    void paste_pressed();
    void select_all_pressed();
    void details_finished(string text);
    void set_focus();
    void clean_text();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Under the touch layout, whether tapping in opens the full-screen editor.
    bool m_detailsWindow;
};

#endif
