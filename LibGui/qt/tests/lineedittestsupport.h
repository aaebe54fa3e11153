#ifndef LINEEDITTESTSUPPORT_H
#define LINEEDITTESTSUPPORT_H

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace hvguitest {

// A shown top-level window that has the keyboard, so that focus moves as a
// user's would.
inline void show_active(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never took the keyboard";
}

}  // namespace hvguitest

#endif
