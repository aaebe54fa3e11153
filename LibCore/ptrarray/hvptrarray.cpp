// The reports shared by every pointer array: index out of bounds and null entry.
#include "LibCore/ptrarray/hvptrarray.h"

int report_array_bounds(int index, int count, const std::string& location) {
    return report_error(HVErrC_ArrayBounds, location, "Element %d out of bounds (%d items)", index, count);
}

int report_null_entry(const std::string& location) {
    return report_error(HVErrC_Assert, location, "Assertion Failed: nentry != nullptr");
}
