// The program's single-line field: its buttons inside, completion, the edit menu, word
// selection and its own keys.
#include "LibGui/qt/widget/hvlineeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/dialog/hvcompleterboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs a text field with small buttons inside its right end, fed by a completer. Changes of text,
// resizing and showing each lead to layout_inline_buttons, which places the buttons and reserves
// room for them beside the text. Events pass through event first, which claims keys from window
// shortcuts and offers the rest to the gesture handler before the base field sees them. A choice
// from the completer box comes back through completer_chosen, and the clear button and Ctrl+/
// share clear_pressed.
const char* const kClearIcon = ":/LibGui/images/16/Close.png";
const char* const kExpandIcon = ":/LibGui/images/32/Expand.png";
const int kInlineSize = 20;
const int kInlineGap = 4;
const int kHighlightDelayMs = 100;

// An underscore is no word character here, so a run in "foo_bar" stops after "foo".
bool is_word_char(QChar c) {
    return c.isLetterOrNumber();
}

bool is_function_key(const QKeyEvent* event) { return event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35; }

}  // namespace

HVLineEditQt::HVLineEditQt(QWidget* parent)
    : QLineEdit(parent),
      HVGestureHandlerQt(1, this),
      m_completer(nullptr),
      m_inlineWidget(nullptr),
      m_completerButton(nullptr),
      m_clearButton(nullptr),
      m_lastCursor(-1),
      m_selectOnFocus(false) {
    connect(this, &QLineEdit::textChanged, this, &HVLineEditQt::text_changed);
    connect(this, &QLineEdit::cursorPositionChanged, this, &HVLineEditQt::cursor_moved);
    // While the menu is off double_tap returns at once; it has to be enabled before a tap can open
    // it.
    set_menu_enabled(false);
    setCompleter(&m_completer);
}

HVLineEditQt::~HVLineEditQt() {
    // The completer is a member: detach it before it goes, ahead of the field.
    setCompleter(nullptr);
}

std::ostream& HVLineEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVLineEditQt", &out, indent);
    d.write_line("m_completer");
    m_completer.dump(out, indent + 1);
    d.write_line("Base Class");
    return HVGestureHandlerQt::dump(out, indent + 1);
}

bool HVLineEditQt::swipe(HVSwipeGesture*) {
    return false;
}

bool HVLineEditQt::double_tap(QPoint position, bool /*hasSelection*/) {
    if (!is_menu_enabled()) return false;
    // The menu opens when the tap falls on the position kept in m_lastCursor or when text is
    // selected. Otherwise the current position is stored, so a further tap there can open it.
    // cursor_moved writes the same field, with the position the cursor has just left.
    if (cursorPositionAt(position) == m_lastCursor || hasSelectedText()) return show_menu_at(position, hasSelectedText());
    m_lastCursor = cursorPosition();
    return false;
}

std::string HVLineEditQt::get_text() const {
    return text().toStdString();
}

void HVLineEditQt::set_text(const std::string& value, bool blockSignals, bool keepWhileFocused) {
    // Text being typed is not overwritten; the new value is dropped, not kept for later.
    if (keepWhileFocused && hasFocus()) return;
    // The earlier blocking state is put back at the end, so a caller that had already blocked the
    // signals finds them still blocked.
    const bool wasBlocked = blockSignals ? QObject::blockSignals(true) : signalsBlocked();
    setText(QString::fromStdString(value));
    QObject::blockSignals(wasBlocked);
}

void HVLineEditQt::set_select_on_focus(bool on) {
    m_selectOnFocus = on;
}

void HVLineEditQt::set_display_only(bool on) {
    setReadOnly(on);
    setFrame(!on);
    setStyleSheet(on ? "QLineEdit {background-color: transparent;}" : "QLineEdit {background-color: white;}");
    if (m_inlineWidget != nullptr) m_inlineWidget->setVisible(!on);
}

QPushButton* HVLineEditQt::create_inline_button(QWidget* parent) {
    auto* button = new QPushButton(QString(), parent);
    button->setFixedHeight(kInlineSize);
    button->setFixedWidth(kInlineSize);
    // A click must not take the focus out of the field the button sits in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setDefault(false);
    // In a dialog, push buttons are auto-default; without this, Return could press the inline
    // button.
    button->setAutoDefault(false);
    button->setStyleSheet(button->styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    return button;
}

void HVLineEditQt::add_clear_button() {
    // The button is made once, so repeated calls only refresh its visibility and the layout.
    if (m_clearButton == nullptr) {
        m_clearButton = create_inline_button(this);
        m_clearButton->setIcon(QIcon(kClearIcon));
        // The button shows a picture only: a screen reader says what it does.
        m_clearButton->setAccessibleName(tr("Clear"));
        connect(m_clearButton, &QPushButton::clicked, this, &HVLineEditQt::clear_pressed);
    }
    m_clearButton->setVisible(!text().isEmpty());
    layout_inline_buttons();
}

// Nothing is placed here: the button appears at the next layout, and only if the completer has
// choices by then.
void HVLineEditQt::add_completer_button() {
    if (m_completerButton != nullptr) return;
    m_completerButton = create_inline_button(this);
    m_completerButton->setIcon(QIcon(kExpandIcon));
    m_completerButton->setAccessibleName(tr("Show choices"));
    connect(m_completerButton, &QPushButton::clicked, this, &HVLineEditQt::completer_button);
}

QPushButton* HVLineEditQt::add_inline_button(const std::string& icon, const std::string& slot, QObject* receiver) {
    QPushButton* button = create_inline_button(this);
    button->setIcon(QIcon(QString::fromStdString(icon)));
    // This deletes an earlier custom widget, so a pointer returned by a previous call is no longer
    // valid afterwards.
    set_inline_widget(button);
    // The leading 2 is the code Qt's SIGNAL macro puts before a signature, needed because the
    // connection is made by text.
    if (!slot.empty() && receiver != nullptr) HVSlotQt(receiver, slot).connect(button, "2clicked( )", Qt::AutoConnection);
    return button;
}

QPushButton* HVLineEditQt::add_expand_button(QObject* receiver, const std::string& slot) {
    return add_inline_button(kExpandIcon, slot, receiver);
}

void HVLineEditQt::set_inline_widget(QWidget* widget) {
    // Setting the same widget again must stop here, or the delete below would destroy the widget
    // about to be kept. Null is accepted and just removes the old one; the field owns what it is
    // given.
    if (widget == m_inlineWidget) return;
    delete m_inlineWidget;
    m_inlineWidget = widget;
}

// Places one inline widget left of the room already used; its new right edge.
int HVLineEditQt::place_inline(QWidget* widget, int used) {
    widget->show();
    // In a field 200 wide the first 20 pixel button goes to x 178 and returns 20; with the gap of
    // 4 the next one gets 24 and goes to 154.
    widget->move(width() - used - widget->width() - 2, 0);
    if (height() > 5) widget->setMaximumHeight(height());
    return used + widget->width();
}

void HVLineEditQt::layout_inline_buttons() {
    // Buttons are placed from the right: custom widget, completer button, clear button. A hidden
    // one uses no room, so the others move up to the edge.
    int used = 0;
    // A display-only field keeps its custom widget hidden through text changes.
    if (m_inlineWidget != nullptr && !isReadOnly()) used = place_inline(m_inlineWidget, used) + kInlineGap;
    if (m_completerButton != nullptr) {
        if (m_completer.choice_count() == 0) m_completerButton->hide();
        else used = place_inline(m_completerButton, used) + kInlineGap;
    }
    if (m_clearButton != nullptr) {
        if (text().isEmpty()) m_clearButton->hide();
        else used = place_inline(m_clearButton, used);
    }
    // The padding keeps typed text from running under the buttons: three of 20 pixels with two
    // gaps of 4 reserve 68.
    setStyleSheet(QString("QLineEdit { padding-right: %1px; } ").arg(used));
}

void HVLineEditQt::text_changed(QString) {
    layout_inline_buttons();
}

void HVLineEditQt::cut_pressed() {
    cut();
}

void HVLineEditQt::copy_pressed() {
    copy();
}

void HVLineEditQt::paste_pressed() {
    paste();
}

void HVLineEditQt::select_all_pressed() {
    selectAll();
}

void HVLineEditQt::cursor_moved(int oldPosition, int /*newPosition*/) {
    m_lastCursor = oldPosition;
}

void HVLineEditQt::completer_button() {
    // The slot is named by text with the code 1 of Qt's SLOT macro, so a renamed completer_chosen
    // would fail at run time, not when compiling.
    HVCompleterBoxQt::open("", get_text(), m_completer, "1completer_chosen( const string& )", this);
}

void HVLineEditQt::completer_chosen(string value) {
    // An empty choice leaves the text as it is and emits nothing.
    if (value.empty()) return;
    setText(QString::fromStdString(value));
    // Emitted after the text is set, so a receiver that calls get_text reads the chosen value.
    emit completer_was_chosen();
}

void HVLineEditQt::clear_pressed() {
    setText(QString());
    // Ctrl+/ gets here too, in fields that never had a clear button.
    if (m_clearButton != nullptr) m_clearButton->hide();
    setFocus(Qt::OtherFocusReason);
}

void HVLineEditQt::highlight_word() {
    const QString value = text();
    const int start = cursorPosition();
    if (start >= value.size() || value.at(start).isSpace()) return;
    // The character at the cursor decides the kind of run: in "12-ab" position 0 stretches over
    // "12" and position 2 over "-" alone. Spaces end both kinds.
    const bool word = is_word_char(value.at(start));
    auto inRun = [&](QChar c) { return word ? is_word_char(c) : !is_word_char(c) && !c.isSpace(); };
    while (cursorPosition() < value.size() && inRun(value.at(cursorPosition()))) cursorForward(true, 1);
}

bool HVLineEditQt::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !is_function_key(static_cast<QKeyEvent*>(event))) {
        // Every key goes to the field as a key press: no window shortcut over
        // it, but for the function keys, which type nothing.
        event->accept();
        return true;
    }
    if (handle_gesture(event, pos(), hasFocus(), hasSelectedText())) return true;
    return QLineEdit::event(event);
}

void HVLineEditQt::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    // Bound to the field, so it never fires after the field has gone.
    QTimer::singleShot(kHighlightDelayMs, this, &HVLineEditQt::highlight_word);
}

// Delivered from the parent up, as an unhandled key would be; accepted here
// afterwards so that Qt does not hand it up a second time.
void HVLineEditQt::send_to_parent(QKeyEvent* event) {
    event->ignore();
    // Without a parent the event stays ignored.
    if (parentWidget() == nullptr) return;
    QCoreApplication::sendEvent(parentWidget(), event);
    event->accept();
}

void HVLineEditQt::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // Ctrl+Return serves both: the field handles it first, then the parent gets it. Escape skips
    // the field altogether.
    if (enter && ctrl) {
        QLineEdit::keyPressEvent(event);
        send_to_parent(event);
    } else if (event->key() == Qt::Key_Escape) {
        send_to_parent(event);
    } else if (event->key() == Qt::Key_Slash && ctrl) {
        clear_pressed();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void HVLineEditQt::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Focus that returns when a pop-up closes is no new visit: selecting everything would lose the
    // user's selection, and focused is not emitted.
    if (event->reason() == Qt::PopupFocusReason) return;
    if (m_selectOnFocus) selectAll();
    emit focused();
}

void HVLineEditQt::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The buttons sit at fixed positions worked out from the width, so they have to be moved when
    // it changes.
    layout_inline_buttons();
}

void HVLineEditQt::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    layout_inline_buttons();
}
