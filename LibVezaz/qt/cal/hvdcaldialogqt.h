#ifndef HVDCALDIALOGQT_H
#define HVDCALDIALOGQT_H

#include <functional>

class HVDialogQt;
class HVSlotQt;

// How the calorie dialogs run from their open operations: the dialog that
// make builds, its finished_closing(int) to the callback (none when null),
// run modally on the desktop. A dialog whose opening failed is not left behind.
class HVDCalDialogQt {
public:
    static int run(const std::function<HVDialogQt*()>& make, const HVSlotQt* callback);
};

#endif
