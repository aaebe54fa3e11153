#ifndef HVERRORHOOKS_H
#define HVERRORHOOKS_H

#include <string>

class HVErrDetails;

// Hooks through which the error layer reaches the GUI, installed by the GUI
// at start-up (and by tests). Each setter returns the hook it replaced.

// Shows a detail at the end of an operation (the error dialog); the
// application is to end when the detail's severity reaches quitSeverity.
// With no presenter the detail is written to the standard error stream.
typedef void (*HVErrorPresenter)(const HVErrDetails& detail, int quitSeverity);
HVErrorPresenter set_error_presenter(HVErrorPresenter presenter);
HVErrorPresenter error_presenter();

// The active window's object name, empty when there is none (or when the
// application is not a GUI application). Without the hook no name is added.
typedef std::string (*HVActiveWindowName)();
HVActiveWindowName set_active_window_hook(HVActiveWindowName hook);
std::string active_window_name();

#endif
