// The one installed notification port of the process and its replacement.
#include "LibGui/qt/notify/hvdesktopnotifyportqt.h"

namespace {
HVDesktopNotifyPortQt*& installed_port() {
    static HVDesktopNotifyPortQt* port = nullptr;
    return port;
}
}  // namespace

HVDesktopNotifyPortQt::HVDesktopNotifyPortQt() = default;

// A port that goes away is never left installed.
HVDesktopNotifyPortQt::~HVDesktopNotifyPortQt() {
    if (installed_port() == this) installed_port() = nullptr;
}

HVDesktopNotifyPortQt* HVDesktopNotifyPortQt::install(HVDesktopNotifyPortQt* port) {
    HVDesktopNotifyPortQt* former = installed_port();
    installed_port() = port;
    return former;
}

HVDesktopNotifyPortQt* HVDesktopNotifyPortQt::current() { return installed_port(); }

bool HVDesktopNotifyPortQt::current_can_show_messages() {
    HVDesktopNotifyPortQt* port = installed_port();
    return port != nullptr && port->can_show_messages();
}
