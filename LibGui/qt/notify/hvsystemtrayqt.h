#ifndef HVSYSTEMTRAYQT_H
#define HVSYSTEMTRAYQT_H

#include "LibGui/qt/notify/hvtrayportqt.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <string>

// The real tray: QSystemTrayIcon where the desktop has a tray. Without one the
// icon the tray would show becomes the main window's window icon (task bar and
// window list), and hiding puts the application's logo back there.
class HVSystemTrayQt : public HVTrayPortQt {
public:
    HVSystemTrayQt();
    ~HVSystemTrayQt() override;

    bool available() const override;
    void set_window(QWidget* window) override;
    void set_icon(const std::string& path) override;
    void set_tool_tip(const std::string& text) override;
    void show() override;
    void hide() override;

    HVSystemTrayQt(const HVSystemTrayQt&) = delete;
    HVSystemTrayQt& operator=(const HVSystemTrayQt&) = delete;

private:
    void set_window_icon(const std::string& path);

    QSystemTrayIcon m_tray;
    QPointer<QWidget> m_window;
    std::string m_iconPath;
};

#endif
