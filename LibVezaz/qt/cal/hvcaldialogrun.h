#ifndef HVCALDIALOGRUN_H
#define HVCALDIALOGRUN_H

#include <functional>

class HVDialogQt;
class HVSlotQt;

// The calorie dialogs' common opening: sets the new dialog up, sends its
// finished_closing(int) to the callback (when it has a receiver) and runs it
// modal. A dialog that fails before it closes is deleted; the failure is
// traced and returned.
int run_cal_dialog(HVDialogQt* created, const std::function<int()>& setUp, const HVSlotQt& callback);

#endif
