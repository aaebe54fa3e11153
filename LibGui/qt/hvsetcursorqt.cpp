/*
 * Overrides the application's cursor for the object's lifetime; Qt stacks overrides, so nested
 * objects unwind in order.
 */
#include "LibGui/qt/hvsetcursorqt.h"

#include <QCursor>
#include <QGuiApplication>

HVSetCursorQt::HVSetCursorQt(const QCursor& cursor) {
    QGuiApplication::setOverrideCursor(cursor);
}

HVSetCursorQt::~HVSetCursorQt() {
    QGuiApplication::restoreOverrideCursor();
}
