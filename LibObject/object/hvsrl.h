#ifndef HVSRL_H
#define HVSRL_H

#include <iosfwd>

// Adapter between one field (or one list field) and the object text format; the
// keyed operations of HVObject drive it. Built on the caller's stack for one call.
class HVSrl {
public:
    // Built and dropped for every field of every object written or read: in line.
    HVSrl() = default;
    virtual ~HVSrl() = default;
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
    // Without a stream, where the field's values have a plain text (ints, doubles):
    // reads one value from [begin, end) as read_one reads it from a fresh stream over
    // those characters and answers true; false where there is none (read_one then).
    virtual bool read_plain(const char* begin, const char* end);
    // The same for one nested object's block [begin, end), read where it stands when
    // it is plain enough (read_one then where it is not).
    virtual bool read_plain_block(const char* begin, const char* end);
    // Prints what write_one prints for the index into a fresh stream, into out (room
    // for kSrlPlainRoom characters); answers the end, or null where there is no plain
    // text or the value needs the stream (write_one then).
    virtual char* write_plain(char* out, int index);
    // Before a read of count objects (begin_read done): room for them at once, where
    // the field is a list, instead of growing by steps.
    virtual void reserve(int count);
};

#endif
