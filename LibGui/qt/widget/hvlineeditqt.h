#ifndef HVLINEEDITQT_H
#define HVLINEEDITQT_H

#include "LibGui/qt/widget/hvcompleterqt.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QLineEdit>

#include <iosfwd>
#include <string>

class QPushButton;

// The program's single-line field: a completer, up to three small buttons
// inside its right end (custom widget, completer button, clear button), select
// on focus, a double click that stretches the selection over the word, and a
// few keys of its own (Ctrl+/ clears; Escape and Ctrl+Return go to the parent).
class HVLineEditQt : public QLineEdit, public HVGestureHandlerQt {
    Q_OBJECT
public:
    explicit HVLineEditQt(QWidget* parent);
    ~HVLineEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;
    bool double_tap(QPoint position, bool hasSelection) override;

    std::string get_text() const;
    // keepWhileFocused leaves the text alone while the user is in the field.
    void set_text(const std::string& text, bool blockSignals, bool keepWhileFocused);
    void set_select_on_focus(bool on);
    void set_display_only(bool on);

    void add_clear_button();
    void add_completer_button();
    // The button becomes the custom inline widget; its clicked() goes to the
    // receiver's slot (coded text form) when both are given.
    QPushButton* add_inline_button(const std::string& icon, const std::string& slot, QObject* receiver);
    // The inline button with the expand icon.
    QPushButton* add_expand_button(QObject* receiver, const std::string& slot);
    void set_inline_widget(QWidget* widget);
    void layout_inline_buttons();

    // A small flat button inside a field, also used to build custom inline widgets.
    static QPushButton* create_inline_button(QWidget* parent);

    QWidget* inline_widget() const { return m_inlineWidget; }
    QPushButton* completer_button_widget() const { return m_completerButton; }
    QPushButton* clear_button() const { return m_clearButton; }

    // Public: the field's owners set its choices directly.
    HVCompleterQt m_completer;

signals:
    void focused();
    void completer_was_chosen();

public slots:
    void text_changed(QString text);
    void cut_pressed();
    void copy_pressed();
    void paste_pressed();
    void select_all_pressed();
    void cursor_moved(int oldPosition, int newPosition);
    void completer_button();
    void completer_chosen(string text);
    void clear_pressed();
    void highlight_word();

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int place_inline(QWidget* widget, int used);
    void send_to_parent(QKeyEvent* event);

    QWidget* m_inlineWidget;
    QPushButton* m_completerButton;
    QPushButton* m_clearButton;
    int m_lastCursor;
    bool m_selectOnFocus;
};

#endif
