#ifndef HVSERIALISATIONENTRY_H
#define HVSERIALISATIONENTRY_H

#include <cstddef>
#include <iosfwd>
#include <string>

class HVObject;

// One entry of an object block: a tagged value, a nested block or a bare value.
class HVSerialisationEntry {
public:
    enum Type { Tagged = 0, Nested = 1, Bare = 2 };

    HVSerialisationEntry();
    HVSerialisationEntry(int type, std::string tag, std::string value);
    HVSerialisationEntry(const HVSerialisationEntry& other);
    virtual ~HVSerialisationEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVSerialisationEntry& operator=(const HVSerialisationEntry& other);
    bool operator==(const HVSerialisationEntry& other) const;

    int type() const { return m_entryType; }
    const std::string& tag() const { return m_tag; }
    const std::string& value() const {
        if (m_borrowed) keep_block();
        return m_value;
    }
    // The value moved out, for a field that consumes the entry.
    void take_value(std::string& into);

    // One line, or an "@" line with its nested block. okEndOfRecord at a "}" line
    // (then *closed, when given, is set) and at the end of the stream.
    int read(std::istream& in, bool* closed = nullptr);
    // The same, but a nested block read from a text stream may stay a range of that
    // text until keep_block: the reader of an object block saves the copy of every
    // block that a field consumes.
    int read_borrowing(std::istream& in, bool* closed);
    // Copies a borrowed block into the entry, before the text read from goes.
    void keep_block() const;
    // The nested block's text, without copying a borrowed one.
    const char* block_data() const { return m_borrowed ? m_borrowed : m_value.data(); }
    std::size_t block_size() const { return m_borrowed ? m_borrowedSize : m_value.size(); }
    bool block_borrowed() const { return m_borrowed != nullptr; }
    // Writes the entry back in the form in which it was read.
    int write(std::ostream& out) const;

    // The report of a block that the end of the input cuts off before its "}" line.
    static int report_missing_close(const std::string& location);
    static int write_value(const std::string& value, std::ostream& out);
    static int write_tagged(const std::string& tag, const std::string& value, std::ostream& out);
    // A tagged line of a typed value, whose text is escaped once more than the line.
    static int write_tagged_typed(const std::string& tag, const char* valueText, std::size_t size,
                                  std::ostream& out);
    static int write_tagged_format(const std::string& tag, std::ostream& out, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static int write_object(const std::string& tag, const HVObject& object, std::ostream& out,
                            int version);

    // A line from the stream with its line-break characters removed, as a range
    // valid until the next line is read from the stream; false at the end.
    static bool read_line_range(std::istream& in, const char*& begin, const char*& end);

private:
    int read_entry(std::istream& in, bool* closed, bool borrow);
    int read_nested_block(std::istream& in, bool borrow);

    int m_entryType;
    std::string m_tag;
    mutable std::string m_value;
    // A nested block still standing in the text it was read from.
    mutable const char* m_borrowed;
    mutable std::size_t m_borrowedSize;
};

#endif
