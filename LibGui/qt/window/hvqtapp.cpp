// The program's QApplication: the desktop's file-open requests and the GUI hooks it installs.
#include "LibGui/qt/window/hvqtapp.h"

#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/notify/hvdbusnotifierqt.h"
#include "LibGui/qt/window/hvdesktopurlopenerqt.h"
#include "LibGui/qt/dialog/hverrorqt.h"
#include "LibGui/qt/help/hvhelpviewerqt.h"
#include "LibGui/qt/window/hvswipegesturerecognizer.h"

#include <QFileOpenEvent>
#include <QWidget>

Qt::GestureType swipe_gesture_type = Qt::CustomGesture;

namespace {
HVActiveWindowName g_formerActiveWindowHook = nullptr;
HVHelp::Viewer g_formerHelpViewer = nullptr;
HVErrorPresenter g_formerErrorPresenter = nullptr;

std::string active_window_object_name() {
    QWidget* window = QApplication::activeWindow();
    return window ? window->objectName().toStdString() : std::string();
}

// A file the desktop asked to open: a failure is shown, a thrown detail too.
int open_requested_file(HVApplicationQt* applicationQt, const std::string& path) {
    int status = HVErrC_ok;
    try {
        status = applicationQt->open_file(path);
        if (is_error(status)) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    if (is_error(status)) display_error_status(status, 2);
    return status;
}
}  // namespace

HVQtApp::HVQtApp(int& argc, char** argv)
    : QApplication(argc, argv), m_applicationQt(nullptr), m_urlOpener(new HVDesktopUrlOpenerQt) {
    // Qt owns the recogniser once it is registered.
    swipe_gesture_type = QGestureRecognizer::registerRecognizer(new HVSwipeGestureRecognizer());
    g_formerActiveWindowHook = set_active_window_hook(active_window_object_name);
    g_formerHelpViewer = HVHelp::set_viewer(HVHelpViewerQt::open_viewer);
    g_formerErrorPresenter = set_error_presenter(&HVErrorQt::present_error);
    HVDBusNotifierQt::install_at_start();
}

HVQtApp::~HVQtApp() {
    HVDBusNotifierQt::remove_at_end();
    set_error_presenter(g_formerErrorPresenter);
    set_active_window_hook(g_formerActiveWindowHook);
    HVHelp::set_viewer(g_formerHelpViewer);
    delete m_urlOpener;
}

void HVQtApp::set_application(HVApplicationQt* applicationQt) { m_applicationQt = applicationQt; }

bool HVQtApp::event(QEvent* event) {
    if (event->type() != QEvent::FileOpen) return QApplication::event(event);
    // Every file-open event is consumed, whatever becomes of it.
    open_requested(event);
    return true;
}

// A file goes to the program, else a URL to the URL commands; an event of
// neither, or before the application object exists, has no effect.
void HVQtApp::open_requested(QEvent* event) {
    auto* fileOpen = dynamic_cast<QFileOpenEvent*>(event);
    if (!fileOpen || !m_applicationQt) return;
    if (!fileOpen->file().isEmpty()) {
        open_requested_file(m_applicationQt, fileOpen->file().toStdString());
    } else if (!fileOpen->url().isEmpty()) {
        HVApplicationQt* applicationQt = HVApplicationQt::instance();
        if (applicationQt) applicationQt->url_scheme(fileOpen->url());
    }
}
