#ifndef PAGETESTSUPPORT_H
#define PAGETESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvanimatedqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hvguitest {

// What the pages, dialogs and windows of a test did, in order.
typedef std::vector<std::string> Events;

// A page that records its redraws under its object name.
class TestPage : public HVWidgetQt {
public:
    TestPage(const char* name, Events* events, QWidget* parent = nullptr) : HVWidgetQt(parent), m_events(events) {
        setObjectName(name);
    }
    int update_display() override {
        if (m_events) m_events->push_back(objectName().toStdString() + " display");
        return displayStatus;
    }
    int update_data() override {
        if (m_events) m_events->push_back(objectName().toStdString() + " data");
        return HVErrC_ok;
    }
    int displayStatus = HVErrC_ok;

private:
    Events* m_events;
};

// A dialog that records its applies and redraws; an apply may be made to fail.
class TestDialog : public HVDialogQt {
public:
    TestDialog(const char* name, QWidget* parent, Events* events) : HVDialogQt(parent), m_events(events) {
        setObjectName(name);
        resize(200, 150);
    }
    int apply(bool /*ok*/) override {
        m_events->push_back(objectName().toStdString() + " apply");
        return applyStatus;
    }
    int update_display() override {
        m_events->push_back(objectName().toStdString() + " display");
        return HVErrC_ok;
    }
    int applyStatus = HVErrC_ok;

private:
    Events* m_events;
};

// A main window that counts its redraws and refresh requests.
class PageWindow : public HVMainWindowQt {
public:
    int update_display() override {
        ++display;
        return displayStatus;
    }
    int update_other() override {
        ++other;
        return HVErrC_ok;
    }
    int update_display_all(bool force) override {
        ++displayAll;
        lastForce = force;
        return HVErrC_ok;
    }
    void request_update() override { ++requests; }
    int display = 0;
    int other = 0;
    int displayAll = 0;
    int requests = 0;
    bool lastForce = false;
    int displayStatus = HVErrC_ok;
};

// Waits until no entry of the manager moves any more and the moves' ends have
// been handled; false when they did not end.
inline bool settle(HVWidgetMgrQt* mgr) {
    const bool ended = QTest::qWaitFor(
        [&] {
            for (int i = 0; i < mgr->widget_count(); ++i)
                if (mgr->entry(i)->is_moving()) return false;
            return true;
        },
        hvtest::kEventWaitMs);
    QCoreApplication::processEvents();
    return ended;
}

// A window width of 300 mm on the managed window's screen.
constexpr int k300mm = 1200;

// A shown main window whose central widget is a widget manager holding one
// base page, on a screen of 480 mm over 1920 pixels (4 pixels a millimetre).
class ManagedWindow {
public:
    ManagedWindow(int widthPx, int maxColumns) : m_settings("widgetmgr"), m_screen(QSizeF(480, 270)) {
        mgr = new HVWidgetMgrQt;
        auto* box = new QHBoxLayout(mgr);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        base = new TestPage("base", &events);
        box->addWidget(base, 1);
        mgr->set_max_columns(maxColumns);
        window.setCentralWidget(mgr);
        window.resize(widthPx, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~ManagedWindow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A dialog of the given animation mode opened from parent.
    TestDialog* dialog(const char* name, QWidget* parent, int mode = 0) {
        HVAnimatedQt::push_open_mode(mode);
        return new TestDialog(name, parent, &events);
    }
    // Opens the dialog and waits for the moves to end.
    int open(TestDialog* d, bool fullWidth = false, bool replace = false) {
        const int status = HVWidgetMgrQt::open_widget(d, fullWidth, replace);
        EXPECT_TRUE(settle(mgr));
        return status;
    }
    // Column k of n of the manager.
    QRect column(int k, int n) const {
        const int w = mgr->width() / n;
        return QRect(k * w, 0, w, mgr->height());
    }
    // The widgets of the stack, bottom first.
    std::vector<QWidget*> stack() const {
        std::vector<QWidget*> widgets;
        for (int i = 0; i < mgr->widget_count(); ++i) widgets.push_back(mgr->entry(i)->widget());
        return widgets;
    }

private:
    // Built before the window and gone after it.
    WindowSettings m_settings;
    FixedScreen m_screen;

public:
    Events events;
    PageWindow window;
    HVWidgetMgrQt* mgr;
    TestPage* base;
};

// The text of a golden file under the test data folder.
inline std::string golden(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace hvguitest

#endif
