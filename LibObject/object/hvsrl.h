#ifndef HVSRL_H
#define HVSRL_H

#include <iosfwd>

// Adapter between one field (or one list field) and the object text format; the
// keyed operations of HVObject drive it. Built on the caller's stack for one call.
class HVSrl {
public:
    HVSrl();
    virtual ~HVSrl();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // The field takes every entry of its tag, not only the first.
    virtual bool is_array() const;
    // Number of values or objects to write.
    virtual int count() const;
    // The field holds its default, so nothing is written.
    virtual bool is_default() const;
    virtual void apply_default();
    virtual int begin_read();
    // Parses one value (or reads one object block) and stores or appends it.
    virtual int read_one(std::istream& in);
    virtual int write_one(std::ostream& out, int index);
};

#endif
