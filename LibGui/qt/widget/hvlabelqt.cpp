// The program's text label: its copy menu, swipes and text setting.
#include "LibGui/qt/widget/hvlabelqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaMethod>

HVLabelQt::HVLabelQt(QWidget* parent) : QLabel(parent), HVGestureHandlerQt(0, this) {
    connect(menu(), &HVPlatformMenuQt::copy_selected, this, &HVLabelQt::copy_pressed);
    connect(menu(), &HVPlatformMenuQt::select_all_selected, this, &HVLabelQt::select_all_pressed);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

HVLabelQt::~HVLabelQt() {}

std::ostream& HVLabelQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVLabelQt", &out, indent);
    d.write_line("Base Class");
    return HVGestureHandlerQt::dump(out, indent + 1);
}

bool HVLabelQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), true)) return true;
    return QLabel::event(event);
}

void HVLabelQt::copy_pressed() {
    QApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void HVLabelQt::select_all_pressed() {
    setSelection(0, text().length());
}

// The signal of the gesture's first direction (left, right, up, down), null
// when it has none.
HVLabelQt::Emitter HVLabelQt::swipe_signal(const HVSwipeGesture* gesture) {
    if (gesture->is_left()) return &HVLabelQt::swipe_left;
    if (gesture->is_right()) return &HVLabelQt::swipe_right;
    if (gesture->is_up()) return &HVLabelQt::swipe_up;
    if (gesture->is_down()) return &HVLabelQt::swipe_down;
    return nullptr;
}

bool HVLabelQt::swipe(HVSwipeGesture* gesture) {
    setSelection(0, 0);
    const Emitter emitter = swipe_signal(gesture);
    if (emitter == nullptr) return true;
    if (!isSignalConnected(QMetaMethod::fromSignal(emitter))) return pass_swipe_to_parent(this, gesture);
    (this->*emitter)();
    return true;
}

void HVLabelQt::set_text(QLabel* label, const std::string& text) {
    // Record text is what the user typed: a "<b>" in it is shown, not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text.c_str()));
}
