/*
 * Reads and writes an array of nested objects, handing each of them the same version.
 * HVObject::read_new makes the object from the stream, and it joins the array only once it proves
 * to be a T. Both directions share one error rule: a severe error ends the call with its traced
 * code, while a milder one is traced and the element still counts as done.
 */
#ifndef HVSRLOBJECTARRAY_H
#define HVSRLOBJECTARRAY_H

#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlptrarray.h"

#include <memory>

// A pointer array of nested objects of class T (or its subclasses), one block each.
template <class T>
class HVSrlObjectArray : public HVSrlPtrArray<T> {
    using HVSrlPtrArray<T>::m_array;

public:
    HVSrlObjectArray(HVPtrArray<T>* array, int version) : HVSrlPtrArray<T>(array), m_version(version) {}

    std::ostream& dump(std::ostream& out, int indent) const override {
        return this->dump_as("HVSrlObjectArray", out, indent);
    }
    int read_one(std::istream& in) override {
        HVObject* read = nullptr;
        int status;
        try {
            status = HVObject::read_new(in, &read, m_version);
        } catch (...) {
            delete read;  // made before its entries failed: ours to free
            rethrow_traced_error(HV_LOCATION);
        }
        // Owns the object from here on, so each early return below deletes it.
        std::unique_ptr<HVObject> object(read);
        if (is_error(status)) {
            const int traced = trace_error(HV_LOCATION);
            if (is_severe_error(status)) return traced;
        }
        if (!object) return report_error(HVErrC_NullPointer, HV_LOCATION, "Object read failed.");
        T* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr)
            return report_error(HVErrC_DynamicCast, HV_LOCATION, "Object read failed.");
        // Given up only after the cast succeeded; released earlier, an object of a foreign class
        // would leak on the error return.
        object.release();
        m_array->add(typed);
        return HVErrC_ok;
    }
    int write_one(std::ostream& out, int index) override {
        if (index < 0 || index >= this->count())
            return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Array index %d out of bounds %d",
                                index, this->count());
        const int status = m_array->at(index)->write(out, m_version);
        if (!is_error(status)) return HVErrC_ok;
        const int traced = trace_error(HV_LOCATION);
        return is_severe_error(status) ? traced : HVErrC_ok;
    }

private:
    int m_version;
};

#endif
