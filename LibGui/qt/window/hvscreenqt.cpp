// The screens as the windows see them, and the one a test may install instead.
#include "LibGui/qt/window/hvscreenqt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Answers questions about a window's screen through one replaceable object: width_mm asks
// current(), which hands out the installed screen or else a static real one that queries Qt.
HVScreenQt* g_installed = nullptr;

// A window without a native handle has no screen of its own yet, so it counts as on the primary
// one, as does a null widget.
QScreen* screen_of(const QWidget* w) {
    const QWindow* handle = w ? w->window()->windowHandle() : nullptr;
    return handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
}
}  // namespace

HVScreenQt::~HVScreenQt() = default;

QRect HVScreenQt::primary_geometry() const { return QGuiApplication::primaryScreen()->geometry(); }

QRect HVScreenQt::geometry_of(const QWidget* w) const { return screen_of(w)->geometry(); }

QSizeF HVScreenQt::physical_size_of(const QWidget* w) const { return screen_of(w)->physicalSize(); }

HVScreenQt* HVScreenQt::install(HVScreenQt* screen) {
    HVScreenQt* former = g_installed;
    g_installed = screen;
    return former;
}

const HVScreenQt& HVScreenQt::current() {
    static const HVScreenQt real;
    return g_installed ? *g_installed : real;
}

double HVScreenQt::width_mm(const QWidget* w) {
    const int pixels = current().geometry_of(w).width();
    if (pixels <= 0) return 0;
    // A 960 pixel wide window on a screen of 1920 pixels and 480 mm gives 960 * 480 / 1920 = 240.
    return w->width() * current().physical_size_of(w).width() / pixels;
}
