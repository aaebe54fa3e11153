// The real system tray, or the main window's icon where the desktop has no tray.
#include "LibGui/qt/notify/hvsystemtrayqt.h"

#include "LibCore/application/hvapplication.h"

#include <QIcon>
#include <QString>

HVSystemTrayQt::HVSystemTrayQt() = default;

HVSystemTrayQt::~HVSystemTrayQt() = default;

bool HVSystemTrayQt::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void HVSystemTrayQt::set_window(QWidget* window) { m_window = window; }

void HVSystemTrayQt::set_icon(const std::string& path) {
    m_iconPath = path;
    m_tray.setIcon(QIcon(QString::fromStdString(path)));
}

void HVSystemTrayQt::set_tool_tip(const std::string& text) { m_tray.setToolTip(QString::fromStdString(text)); }

void HVSystemTrayQt::show() {
    if (available())
        m_tray.show();
    else
        set_window_icon(m_iconPath);
}

void HVSystemTrayQt::hide() {
    if (available())
        m_tray.hide();
    else
        set_window_icon(HVApplication::instance()->logo());
}

// An empty path gives the window the platform's own icon back.
void HVSystemTrayQt::set_window_icon(const std::string& path) {
    if (m_window) m_window->setWindowIcon(QIcon(QString::fromStdString(path)));
}
