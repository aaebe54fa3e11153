#ifndef HVTRAYPORTQT_H
#define HVTRAYPORTQT_H

#include <string>

class QWidget;

// The desktop's system tray as the notification list uses it: an icon with a
// tool tip that can be shown and hidden. Tests put a recording one in its place.
class HVTrayPortQt {
public:
    virtual ~HVTrayPortQt();

    // The desktop has a tray to show the icon in.
    virtual bool available() const = 0;
    // The main window stands in for the tray where the desktop has none.
    virtual void set_window(QWidget* window) = 0;
    // A resource or file path of the icon.
    virtual void set_icon(const std::string& path) = 0;
    virtual void set_tool_tip(const std::string& text) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

#endif
