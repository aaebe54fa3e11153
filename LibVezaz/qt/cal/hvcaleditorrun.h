#ifndef HVCALEDITORRUN_H
#define HVCALEDITORRUN_H

#include <functional>

class HVDialogQt;
class HVVezaz;

// Runs a calorie record editor on a record whose database edit has begun:
// make() builds the dialog, which runs modally. A dialog that fails to open, or
// throws, leaves no record locked and no dialog behind; the failure is traced.
int run_cal_record_editor(HVVezaz* vezaz, int recordId, const std::function<HVDialogQt*()>& make);

#endif
