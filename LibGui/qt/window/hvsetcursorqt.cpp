// The override cursor set for a scope and restored at its end.
#include "LibGui/qt/window/hvsetcursorqt.h"

#include <QCursor>
#include <QGuiApplication>

HVSetCursorQt::HVSetCursorQt(const QCursor& cursor) {
    QGuiApplication::setOverrideCursor(cursor);
}

HVSetCursorQt::~HVSetCursorQt() {
    QGuiApplication::restoreOverrideCursor();
}
