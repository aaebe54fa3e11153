#ifndef GESTURETESTSUPPORT_H
#define GESTURETESTSUPPORT_H

#include <QTest>
#include <QTouchDevice>

namespace gesturetest {

// The one touch screen of the run, made on first use.
inline QTouchDevice* touch_device() {
    static QTouchDevice* device = QTest::createTouchDevice();
    return device;
}

}  // namespace gesturetest

#endif
