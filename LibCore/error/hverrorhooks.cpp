// The hooks through which errors reach the GUI: the presenter and the active window's name.
#include "LibCore/error/hverrorhooks.h"

#include <atomic>

namespace {
// Constant-initialised, so usable during static initialisation; atomic,
// because worker threads report too.
std::atomic<HVErrorPresenter> g_presenter{nullptr};
std::atomic<HVActiveWindowName> g_activeWindow{nullptr};
}  // namespace

HVErrorPresenter set_error_presenter(HVErrorPresenter presenter) {
    return g_presenter.exchange(presenter);
}

HVErrorPresenter error_presenter() {
    return g_presenter.load();
}

HVActiveWindowName set_active_window_hook(HVActiveWindowName hook) {
    return g_activeWindow.exchange(hook);
}

std::string active_window_name() {
    const HVActiveWindowName hook = g_activeWindow.load();
    return hook == nullptr ? std::string() : hook();
}
