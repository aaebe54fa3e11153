#ifndef HVSRLOBJECT_H
#define HVSRLOBJECT_H

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrl.h"

// One nested object held by value: its block is read into the existing object.
// Lesser failures of the nested object are traced and do not stop the outer read.
template <class T>
class HVSrlObject : public HVSrl {
public:
    HVSrlObject(T* object, int version) : m_object(object), m_version(version) {}

    std::ostream& dump(std::ostream& out, int indent) const override {
        HVDump d("HVSrlObjectArray", &out, indent);
        d.write_line("Base Class");
        return HVSrl::dump(out, indent + 1);
    }
    int read_one(std::istream& in) override {
        return severe_only(m_object->read(in, m_version));
    }
    bool read_plain_block(const char* begin, const char* end) override {
        return m_object->read_plain_block(begin, end, m_version);
    }
    int write_one(std::ostream& out, int) override {
        return severe_only(m_object->write(out, m_version));
    }

private:
    static int severe_only(int status) {
        if (!is_error(status)) return HVErrC_ok;
        const int traced = trace_error(HV_LOCATION);
        return is_severe_error(status) ? traced : HVErrC_ok;
    }

    T* m_object;
    int m_version;
};

#endif
