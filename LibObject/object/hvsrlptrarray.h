#ifndef HVSRLPTRARRAY_H
#define HVSRLPTRARRAY_H

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvsrl.h"

// What the adapters of a pointer-array field share: the field, its count, and
// emptying it before a read. The subclasses read and write one element.
template <class T>
class HVSrlPtrArray : public HVSrl {
public:
    explicit HVSrlPtrArray(HVPtrArray<T>* array) : m_array(array) {}

    bool is_array() const override { return true; }
    int count() const override { return m_array->size(); }
    int begin_read() override {
        m_array->clear();
        return HVErrC_ok;
    }
    void reserve(int count) override { m_array->reserve(m_array->size() + count); }

protected:
    // The adapter's dump: its own heading, then the base adapter one level deeper.
    std::ostream& dump_as(const char* heading, std::ostream& out, int indent) const {
        HVDump d(heading, &out, indent);
        d.write_line("Base Class");
        return HVSrl::dump(out, indent + 1);
    }

    HVPtrArray<T>* m_array;
};

#endif
