// Opening URLs the desktop's own way while this opener is installed.
#include "LibGui/qt/window/hvdesktopurlopenerqt.h"

#include <QDesktopServices>
#include <QUrl>

HVDesktopUrlOpenerQt::HVDesktopUrlOpenerQt() : m_former(HVUrlOpener::install(this)) {}

HVDesktopUrlOpenerQt::~HVDesktopUrlOpenerQt() {
    // Someone installed after us keeps their place.
    HVUrlOpener* current = HVUrlOpener::install(m_former);
    if (current != this) HVUrlOpener::install(current);
}

bool HVDesktopUrlOpenerQt::open_url(const QUrl& url) { return QDesktopServices::openUrl(url); }
