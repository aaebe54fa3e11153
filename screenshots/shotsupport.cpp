// The screenshot program's steps: waiting, showing, focusing, grabbing dialogs and saving
// the pictures.
#include "screenshots/shotsupport.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace hvshots {

namespace {
// The longest wait in milliseconds, 10 seconds, for a condition in wait_until() and for a modal
// dialog in grab_modal().
const int kWaitMs = 10000;
// The white space in pixels between pictures that are saved side by side.
const int kGap = 24;

// A widget has no window handle until its native window is made, so that is tested first. Visible
// is not enough for a picture: exposed means that the window really is on the screen.
bool exposed(QWidget* widget) { return widget->windowHandle() && widget->windowHandle()->isExposed(); }
}  // namespace

// Runs the event loop until the condition holds or the time is up, looking every 20 ms. The
// condition is asked many times, and once more at the end after the last events, so it must be
// cheap and change nothing. The final answer is what counts, also after a timeout.
bool wait_until(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > kWaitMs) loop.quit();
    });
    poll.start(20);
    // A condition that already holds skips the loop and its first 20 ms.
    if (!done()) loop.exec();
    QCoreApplication::processEvents();
    return done();
}

// Showing a window merely asks for it; the window system answers later through events, hence the
// wait.
bool shown_and_exposed(QWidget* widget) {
    widget->show();
    if (wait_until([widget] { return exposed(widget); })) return true;
    std::fprintf(stderr, "The window was never shown.\n");
    return false;
}

// Without a window manager nothing activates a window or moves the focus: a
// greyed dialog would keep its text cursor, an open one would show none.
bool focus_and_wait(QWidget* widget) {
    // Looks along the focus chain for the first enabled widget that Tab can reach. The chain is a
    // ring, so a window without such a widget leads back to itself and the search ends there.
    widget->activateWindow();
    QWidget* first = widget->nextInFocusChain();
    while (first != widget && !(first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    if (wait_until([first] { return first->hasFocus(); })) return true;
    std::fprintf(stderr, "The window did not take the focus.\n");
    return false;
}

bool save_picture(const QPixmap& picture, const std::string& folder, const char* name) {
    // The folder must exist already, as saving does not create it.
    const std::string path = folder + "/" + name;
    if (picture.save(QString::fromStdString(path), "PNG")) return true;
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    return false;
}

// Two pictures 300 pixels wide give a row of 300 + 24 + 300 = 624, with the second drawn at x =
// 324. The height is that of the tallest; shorter ones stand at the top with white below. An empty
// list gives a null pixmap, which cannot be saved.
bool save_side_by_side(const std::vector<QPixmap>& pictures, const std::string& folder, const char* name) {
    int width = 0;
    int height = 0;
    for (const QPixmap& picture : pictures) {
        width += picture.width() + (width > 0 ? kGap : 0);
        height = std::max(height, picture.height());
    }
    QPixmap row(width, height);
    // A new pixmap has undefined contents, so the gaps must be filled before anything is drawn.
    row.fill(Qt::white);
    QPainter painter(&row);
    int x = 0;
    for (const QPixmap& picture : pictures) {
        painter.drawPixmap(x, 0, picture);
        x += picture.width() + kGap;
    }
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    return save_picture(row, folder, name);
}

bool grab_dialog(HVDialogQt* dialog, QPixmap& picture) {
    // A size remembered from earlier use would change the picture, so the dialog is told not to
    // restore one before it is shown.
    dialog->set_restore_geometry(false);
    if (!shown_and_exposed(dialog)) return false;
    if (is_error(dialog->update_display())) {
        std::fprintf(stderr, "The %s could not show its contents.\n", dialog->metaObject()->className());
        return false;
    }
    QCoreApplication::processEvents();
    picture = dialog->grab();
    return true;
}

// Opening a modal dialog blocks until it is closed, so the work is left to timers that run inside
// the dialog's own event loop. They must be started before open() is called. One timer grabs and
// closes the dialog, the other closes it if that has not happened in time.
bool grab_modal(const std::function<void()>& open, QPixmap& picture, const std::function<void(QWidget*)>& prepare) {
    bool grabbed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !exposed(modal)) return;
        // Stopped before anything else: prepare() and the event processing below may run timers,
        // and this function would otherwise be entered again.
        poll.stop();
        if (prepare) prepare(modal);
        QCoreApplication::processEvents();
        picture = modal->grab();
        grabbed = true;
        // Closing the dialog is what lets open() return.
        modal->close();
    });
    poll.start(20);
    // A dialog that cannot be drawn must not leave the program waiting.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    giveUp.start(kWaitMs);
    // Returns after one of the timers, or the dialog itself, has closed it. The variable grabbed
    // tells a picture from a dialog that was given up.
    open();
    if (!grabbed) std::fprintf(stderr, "The dialog was never shown.\n");
    return grabbed;
}

QLabel* heading(const char* text) { return new QLabel(QString("<h3>%1</h3>").arg(text)); }

// Opens a dialog through the given function, waits until the manager's top dialog is at rest and
// saves the whole window around it. The window must be on the screen already. Each call expects to
// find its own dialog on top, so it leaves the stack empty for the next.
bool draw_over(QWidget& window, HVWidgetMgrQt* manager, const std::function<int()>& open, const std::string& folder,
               const char* name) {
    if (is_error(open())) {
        std::fprintf(stderr, "%s: the window did not open\n", name);
        return false;
    }
    HVDialogQt* dialog = manager->stack_top_dialog();
    if (dialog == nullptr || !wait_until([dialog] { return dialog->isVisible() && !dialog->is_moving(); }))
        return false;
    dialog->update_display();
    QCoreApplication::processEvents();
    const bool saved = save_picture(window.grab(), folder, name);
    // Closed even when saving failed; the events handled after it let the closing take effect
    // before another dialog is opened.
    manager->close_all();
    QCoreApplication::processEvents();
    return saved;
}

}  // namespace hvshots
