#ifndef HVSCREENQT_H
#define HVSCREENQT_H

#include <QRect>
#include <QSizeF>

class QWidget;

// The screens as the windows see them: the primary screen's full geometry and
// the geometry and physical size of a window's screen. The real screens answer
// unless a test installs a screen of its own size.
class HVScreenQt {
public:
    virtual ~HVScreenQt();
    // The primary screen's full geometry, not its available area.
    virtual QRect primary_geometry() const;
    // The window's screen (the primary one for a window not yet placed).
    virtual QRect geometry_of(const QWidget* w) const;
    // Millimetres.
    virtual QSizeF physical_size_of(const QWidget* w) const;

    // Installs the screen (not owned; null goes back to the real screens) and
    // answers the one before, null for the real screens.
    static HVScreenQt* install(HVScreenQt* screen);
    static const HVScreenQt& current();
    // The window's width in millimetres: its width in pixels times its screen's
    // physical width over that screen's width in pixels; 0 without a screen.
    static double width_mm(const QWidget* w);
};

#endif
