// The window part's refresh levels and services: kept geometry and tabs, unavailable
// actions, the widget manager, id combo boxes.
#include "LibGui/qt/window/hvwindowqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvscreenqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// Marks where a reason starts in a tip. The two tip helpers below both search for this exact text,
// so a tip that contains it for another reason would be cut there.
const char* const kUnavailable = " - Unavailable: ";

std::string object_name(const QObject* object) { return object->objectName().toStdString(); }

// An absent or empty value reads as -1, one that is not a number as 0.
int stored_int(const std::string& key) { return text_to_int(HVParam::instance()->system_value(key, ""), -1); }

// Writes the value only when it differs from the stored one; OK or the failing
// write's status.
int store_if_changed(const std::string& key, int stored, int value) {
    // An absent value was read as -1, so a new value of -1 is not written either; it reads back
    // the same.
    if (stored == value) return HVErrC_ok;
    std::string text;
    const int status = HVParam::instance()->set_system_value(key, int_to_text(text, value, ""));
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

// The part of a tip before its unavailable reason.
QString tip_without_reason(const QString& tip) {
    // "Save - Unavailable: no file" becomes "Save"; a tip without the marker comes back whole.
    const int at = tip.indexOf(kUnavailable);
    return at < 0 ? tip : tip.left(at);
}

QString tip_with_reason(const QString& tip, const std::string& reason) {
    // A tip that already has a reason is kept as it is, so reasons do not pile up and the first
    // one stays until enable_action strips it.
    return tip.contains(kUnavailable) ? tip : tip + kUnavailable + QString::fromStdString(reason);
}
}  // namespace

// No manager until set_widget_mgr hands one over, and no level marked as running.
HVWindowQt::HVWindowQt() : m_widgetMgr(nullptr), m_embeddedLevel(nullptr) {}

// The manager is not deleted here: this part only keeps the pointer.
HVWindowQt::~HVWindowQt() = default;

std::ostream& HVWindowQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVWindowQt", &out, indent);
    return d.flush();
}

bool HVWindowQt::needs_update() { return true; }

// The refresh levels do nothing and report OK by default, so a window overrides just those it has
// work for.
int HVWindowQt::update_data_all(bool /*force*/) { return HVErrC_ok; }

int HVWindowQt::update_display_all(bool /*force*/) { return HVErrC_ok; }

int HVWindowQt::update_other_all(bool /*force*/) { return HVErrC_ok; }

int HVWindowQt::update_data() { return HVErrC_ok; }

int HVWindowQt::update_display() { return HVErrC_ok; }

int HVWindowQt::update_other() { return HVErrC_ok; }

void HVWindowQt::request_update() {}

bool HVWindowQt::action_visible(QAction* /*action*/) { return true; }

int HVWindowQt::restore_geometry(QWidget* w) {
    const std::string name = object_name(w);
    const int x = stored_int(name + ".x");
    const int y = stored_int(name + ".y");
    const int width = stored_int(name + ".width");
    const int height = stored_int(name + ".height");
    // A window stored as maximised skips the stored size and position; the other state flags are
    // kept.
    if (stored_int(name + ".max") == 1) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return HVErrC_ok;
    }
    // A size that was never stored reads as -1 and leaves the window as it is.
    if (width < 0 || height < 0) return HVErrC_ok;
    // The full screen, not the available area; the saved size decides.
    const QRect screen = HVScreenQt::current().primary_geometry();
    // A position that is negative, not stored or too far right falls back to 0. On a screen 1920
    // wide, x 1500 with width 600 would end at 2100, so left becomes 0; x 1320 ends at exactly
    // 1920 and is kept.
    const int left = x < 0 || x + width > screen.width() ? 0 : x;
    const int top = y < 0 || y + height > screen.height() ? 0 : y;
    w->resize(std::min(width, screen.width()), std::min(height, screen.height()));
    w->move(left, top);
    return HVErrC_ok;
}

// The frame is known once the desktop has drawn it, or told the margins it
// will draw; until then room is kept for the title bar and the borders the
// style would draw.
QSize HVWindowQt::frame_room(const QWidget* w) {
    // An outer size of 816 x 639 around a client area of 800 x 600 gives 16 x 39. Both differences
    // must be positive, or the next source is tried.
    const QSize drawn = w->frameGeometry().size() - w->size();
    if (drawn.width() > 0 && drawn.height() > 0) return drawn;
    // There is no window handle before the native window exists, which is why fit_to_screen calls
    // winId first.
    const QMargins told = w->windowHandle() != nullptr ? w->windowHandle()->frameMargins() : QMargins();
    if (!told.isNull()) return QSize(told.left() + told.right(), told.top() + told.bottom());
    const int border = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // With a frame width of 1 and a title bar of 24 this gives 2 x 26.
    return QSize(border, border + w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// A dialog that cannot shrink to the room at its least size shows its
// contents in a scroll area instead: every control stays there to reach. Its
// own least size, when it has one, is kept within the room.
void HVWindowQt::scroll_when_larger(QWidget* w, const QSize& room) {
    QLayout* layout = w->layout();
    if (qobject_cast<QDialog*>(w) == nullptr || layout == nullptr) return;
    // Brings the layout up to date, so that the size hint read next reflects the present contents.
    layout->activate();
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    if (least.width() <= room.width() && least.height() <= room.height()) return;
    auto* contents = new QWidget();
    contents->setObjectName("fittedContents");
    // The layout takes its widgets with it.
    contents->setLayout(layout);
    auto* scroll = new QScrollArea(w);
    scroll->setObjectName("fittedScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // The contents grow with the dialog, and scroll bars are needed only below their least size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    // Possible only because the old layout has moved to the contents: Qt gives a widget one layout
    // at a time.
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // A least size of 900 x 700 in a room of 800 x 760 becomes 800 x 700; left alone, it would
    // stop the later resize from reaching the room.
    w->setMinimumSize(w->minimumSize().boundedTo(room));
}

void HVWindowQt::fit_to_screen(QWidget* w) {
    // A widget embedded in a window has no screen of its own to fit and is left alone.
    const QScreen* screen = w->isWindow() ? w->screen() : nullptr;
    // A maximised window is the desktop's to place.
    if (screen == nullptr || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) return;
    // Made now rather than when shown, so that the desktop can tell its frame.
    w->winId();
    const QSize frame = frame_room(w);
    const QRect room = screen->availableGeometry();
    // Must come before the resize, which cannot go below the least size that this step may lower.
    scroll_when_larger(w, room.size() - frame);
    // Only ever shrinks. A free area of 1920 x 1040 with a frame of 16 x 39 allows at most 1904 x
    // 1001.
    const QSize size(std::min(w->width(), room.width() - frame.width()),
                     std::min(w->height(), room.height() - frame.height()));
    if (size != w->size()) w->resize(size);
    // QRect::right() is one less than the true edge, hence the + 1. In a free area from 0 to 1920,
    // a window 800 wide with a frame of 16 moves from x 1500 to 1104. The outer maximum makes the
    // left edge win when both cannot fit.
    const int left = std::max(room.left(), std::min(w->x(), room.right() + 1 - w->width() - frame.width()));
    const int top = std::max(room.top(), std::min(w->y(), room.bottom() + 1 - w->height() - frame.height()));
    if (left != w->x() || top != w->y()) w->move(left, top);
}

int HVWindowQt::save_geometry(QWidget* w) {
    const std::string name = object_name(w);
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    // Above zero only when the frame adds more to the width than to the height: 16 and 8 give 8,
    // which is taken off the stored y, while 16 and 39 give 0.
    const int offset = std::max(0, (frame.width() - client.width()) - (frame.height() - client.height()));
    // Full screen is stored as maximised too, so such a window is restored maximised.
    const bool max = (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    const std::string maxKey = name + ".max";
    const struct {
        std::string key;
        int stored;
        int value;
    } keys[] = {{name + ".x", stored_int(name + ".x"), w->pos().x()},
                {name + ".y", stored_int(name + ".y"), w->pos().y() - offset},
                {name + ".width", stored_int(name + ".width"), w->size().width()},
                {name + ".height", stored_int(name + ".height"), w->size().height()},
                {maxKey, text_to_bool(HVParam::instance()->system_value(maxKey, ""), false) ? 1 : 0, max ? 1 : 0}};
    // Stops at the first write that fails; the values written before it stay stored.
    for (const auto& entry : keys) {
        const int status = store_if_changed(entry.key, entry.stored, entry.value);
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

namespace {
// Window "main" with tabs "pages" gives "main.pages.selectedTab". Saving and restoring share this
// key, so renaming either object loses the stored choice.
std::string selected_tab_key(const QTabWidget* tabs) {
    return object_name(tabs->window()) + "." + object_name(tabs) + ".selectedTab";
}
}  // namespace

int HVWindowQt::save_selected_tab(QTabWidget* tabs) {
    // The page is stored by name, not by index, so the choice survives a new page order. Without a
    // current page an empty name is stored, which restores nothing.
    const QWidget* page = tabs->currentWidget();
    const std::string key = selected_tab_key(tabs);
    const int status = HVParam::instance()->set_system_value(key, page ? object_name(page) : std::string());
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

void HVWindowQt::restore_selected_tab(QTabWidget* tabs) {
    const std::string name = HVParam::instance()->system_value(selected_tab_key(tabs), "");
    for (int i = 0; i < tabs->count() && !name.empty(); ++i)
        if (object_name(tabs->widget(i)) == name) tabs->setCurrentIndex(i);
}

// With the reason "no data", the tip "Print" becomes "Print - Unavailable: no data"; enable_action
// takes it back to "Print".
void HVWindowQt::disable_action(QAction* action, const std::string& reason) {
    action->setToolTip(tip_with_reason(action->toolTip(), reason));
    action->setStatusTip(tip_with_reason(action->statusTip(), reason));
    action->setEnabled(false);
}

void HVWindowQt::enable_action(QAction* action) {
    action->setToolTip(tip_without_reason(action->toolTip()));
    action->setStatusTip(tip_without_reason(action->statusTip()));
    action->setEnabled(true);
}

// Replaces both tips entirely, along with a reason that disable_action may have added.
void HVWindowQt::set_action(QAction* action, bool enabled, const std::string& tip) {
    action->setEnabled(enabled);
    action->setToolTip(QString::fromStdString(tip));
    action->setStatusTip(QString::fromStdString(tip));
}

HVWidgetMgrQt* HVWindowQt::find_widget_mgr(QWidget* w) {
    // The dialog is asked first, and its answer stands even when it has no manager; the main
    // window counts only for a widget outside a dialog.
    if (HVDialogQt* dialog = HVDialogQt::find_dialog(w)) return dialog->widget_mgr();
    HVMainWindowQt* window = HVMainWindowQt::find_main_window(w);
    return window ? window->widget_mgr() : nullptr;
}

QWidget* HVWindowQt::dialog_parent(QWidget* w) { return HVWidgetMgrQt::current_widget(w); }

bool HVWindowQt::has_open_widgets(QWidget* w) {
    // The cast gives null for a widget that has no window part, and the answer is then false.
    const auto* part = dynamic_cast<const HVWindowQt*>(HVWidgetMgrQt::current_widget(w));
    return part && part->widget_mgr() && part->widget_mgr()->widget_count() > 0;
}

int HVWindowQt::fill_id_combo(QComboBox* box, const HVIdString& names, int selectedId) {
    if (!box) return HVErrC_ok;
    // Keeps clearing and refilling from reaching the box's listeners as if the user had chosen
    // something.
    box->blockSignals(true);
    box->clear();
    for (int i = 0; i < names.size(); ++i) {
        box->addItem(QIcon(), QString::fromStdString(names.name_at(i)), QVariant(names.id_at(i).m_id));
        // When an id occurs twice, the later entry ends up selected.
        if (names.id_at(i).m_id == selectedId) box->setCurrentIndex(i);
    }
    box->blockSignals(false);
    return HVErrC_ok;
}

int HVWindowQt::exit_application(int status) {
    HVError::instance()->clear_details();
    // A negative status counts as OK, both for the exit and for the caller.
    const int kept = status < 0 ? HVErrC_ok : status;
    if (HVApplicationQt::exists()) {
        HVApplicationQt::instance()->exit_with_status(kept);
    } else {
        // Without the application object, the process exit code is the severity, not the full
        // status.
        QCoreApplication::exit(status_severity(kept));
    }
    return kept;
}
