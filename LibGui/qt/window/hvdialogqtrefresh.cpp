// The dialog base's refresh: the guarded slots, the three update levels and the coalescing timer.
#include "LibGui/qt/window/hvdialogqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"

namespace {
const int kUpdateDelayMs = 100;
}  // namespace

int HVDialogQt::guard_slot(const std::function<int()>& step, const std::string& location) {
    return show_step(step, location);
}

int HVDialogQt::update_data() { return HVWindowQt::update_data(); }

int HVDialogQt::update_display() { return HVWindowQt::update_display(); }

int HVDialogQt::update_other() { return HVWindowQt::update_other(); }

int HVDialogQt::update_data_all(bool force) {
    return forward_level(force, &HVWindowQt::update_data_all, &HVWindowQt::update_display);
}

int HVDialogQt::update_display_all(bool force) {
    return forward_level(force, &HVWindowQt::update_display_all, &HVWindowQt::update_display);
}

int HVDialogQt::update_other_all(bool force) {
    return forward_level(force, &HVWindowQt::update_other_all, &HVWindowQt::update_other);
}

// Every registered main window runs the level; the dialog redraws itself when
// forced or when there is no main window to do it.
int HVDialogQt::forward_level(bool force, int (HVWindowQt::*allLevel)(bool), int (HVWindowQt::*ownLevel)()) {
    try {
        bool found = false;
        if (HVApplicationQt::exists()) {
            const HVApplicationQt* app = HVApplicationQt::instance();
            for (int i = 0; i < app->window_count(); ++i) {
                HVWindowQt* window = app->window(i);
                if (!window) continue;
                found = true;
                HV_CHECK((window->*allLevel)(force));
            }
        }
        if ((!found || force) && is_error((this->*ownLevel)())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDialogQt::request_update() { m_updateTimer.start(kUpdateDelayMs); }

void HVDialogQt::do_update() {
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}
