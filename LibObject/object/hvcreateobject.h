#ifndef HVCREATEOBJECT_H
#define HVCREATEOBJECT_H

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"

// The body of a class's create function: a default T for a null source, else a
// copy of the source, which must be a T ("Dynamic cast to <className> failed.").
template <class T>
int hv_create_object(HVObject** out, const HVObject* source, const char* className) {
    if (source == nullptr) {
        *out = new T();
        return HVErrC_ok;
    }
    const T* typed = dynamic_cast<const T*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", className);
    *out = new T(*typed);
    return HVErrC_ok;
}

#endif
