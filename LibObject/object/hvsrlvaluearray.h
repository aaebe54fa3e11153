#ifndef HVSRLVALUEARRAY_H
#define HVSRLVALUEARRAY_H

#include "LibCore/debug/hvdump.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvsrl.h"
#include "LibObject/object/hvsrltext.h"

// A pointer array of plain value records of type T, one line per element.
template <class T>
class HVSrlValueArray : public HVSrl {
public:
    explicit HVSrlValueArray(HVPtrArray<T>* array) : m_array(array) {}

    std::ostream& dump(std::ostream& out, int indent) const override {
        HVDump d("HVSrlValueArray", &out, indent);
        d.write_line("Base Class");
        return HVSrl::dump(out, indent + 1);
    }
    bool is_array() const override { return true; }
    int count() const override { return m_array->size(); }
    int begin_read() override {
        m_array->clear();
        return HVErrC_ok;
    }
    int read_one(std::istream& in) override {
        T* element = new T();
        m_array->add(element);
        hv_srl_read_value(in, *element);
        return HVErrC_ok;
    }
    int write_one(std::ostream& out, int index) override {
        if (index < 0 || index >= count())
            return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Index %d out of range %d", index,
                                count());
        hv_srl_write_value(out, *m_array->at(index));
        return HVErrC_ok;
    }

private:
    HVPtrArray<T>* m_array;
};

#endif
