/*
 * Reads and writes an array of separately allocated values through the text functions for T, which
 * pick its own text form or its stream operators.
 */
#ifndef HVSRLVALUEARRAY_H
#define HVSRLVALUEARRAY_H

#include "LibObject/object/hvsrlptrarray.h"
#include "LibObject/object/hvsrltext.h"

// A pointer array of plain value records of type T, one line per element.
template <class T>
class HVSrlValueArray : public HVSrlPtrArray<T> {
    using HVSrlPtrArray<T>::m_array;

public:
    explicit HVSrlValueArray(HVPtrArray<T>* array) : HVSrlPtrArray<T>(array) {}

    std::ostream& dump(std::ostream& out, int indent) const override {
        return this->dump_as("HVSrlValueArray", out, indent);
    }
    int read_one(std::istream& in) override {
        // Added before it is parsed, so a line that does not parse still yields an element and
        // later ones keep their positions.
        T* element = new T();
        m_array->add(element);
        hv_srl_read_value(in, *element);
        return HVErrC_ok;
    }
    int write_one(std::ostream& out, int index) override {
        if (index < 0 || index >= this->count())
            return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Index %d out of range %d", index,
                                this->count());
        hv_srl_write_value(out, *m_array->at(index));
        return HVErrC_ok;
    }
};

#endif
