// The multi-line plain-text field: its text as UTF-8, its edit menu, and pasted text cleaned.
#include "LibGui/qt/widget/hvtexteditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvswipesignalsqt.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

namespace {
const int kEditableMenu = 1;

// Text as the core's clean-up takes it: a selection's paragraph separators
// become line feeds, so that its lines are joined too.
std::string cleaned(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    std::string output;
    return join_wrapped_lines(output, text.toStdString());
}
}  // namespace

HVTextEditQt::HVTextEditQt(QWidget* parent)
    : QTextEdit(parent), HVGestureHandlerQt(kEditableMenu, this), m_detailsWindow(true) {
    // Scroll bar style, kinetic scrolling and the swipe grab belong to the
    // touch layout, which this build does not have.
    set_menu_enabled(false);
}

HVTextEditQt::~HVTextEditQt() = default;

std::ostream& HVTextEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTextEditQt", &out, indent);
    d.add("m_detailsWindow", dump_text(m_detailsWindow));
    d.write_line("Base Class");
    return HVGestureHandlerQt::dump(out, indent + 1);
}

bool HVTextEditQt::swipe(HVSwipeGesture* gesture) {
    return emit_swipe_or_pass(this, gesture, [this](const QMetaMethod& signal) { return isSignalConnected(signal); });
}

std::string HVTextEditQt::get_text() const { return toPlainText().toStdString(); }

void HVTextEditQt::set_text(const std::string& text) { setPlainText(QString::fromStdString(text)); }

void HVTextEditQt::cut_pressed() { cut(); }

void HVTextEditQt::copy_pressed() { copy(); }

void HVTextEditQt::paste_pressed() { paste(); }

void HVTextEditQt::select_all_pressed() { selectAll(); }

void HVTextEditQt::details_finished(string text) {
    set_text(text);
    clearFocus();
    HVDialogQt* dialog = HVDialogQt::find_dialog(this);
    if (dialog == nullptr) return;
    const int status = dialog->apply(false);
    if (is_error(status)) display_error_status(trace_error(HV_LOCATION), 2);
}

void HVTextEditQt::set_focus() { setFocus(Qt::OtherFocusReason); }

void HVTextEditQt::clean_text() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        setPlainText(QString::fromStdString(cleaned(toPlainText())));
        return;
    }
    cursor.insertText(QString::fromStdString(cleaned(cursor.selectedText())));
}

bool HVTextEditQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), textCursor().hasSelection())) return true;
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) event->accept();
    return QTextEdit::event(event);
}

void HVTextEditQt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_M && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) clean_text();
    QTextEdit::keyPressEvent(event);
}

// The full-screen editor and the delayed focus belong to the touch layout,
// which this build does not have.
void HVTextEditQt::focusInEvent(QFocusEvent* event) { QTextEdit::focusInEvent(event); }

void HVTextEditQt::resizeEvent(QResizeEvent* event) { QTextEdit::resizeEvent(event); }

void HVTextEditQt::showEvent(QShowEvent* event) { QTextEdit::showEvent(event); }
