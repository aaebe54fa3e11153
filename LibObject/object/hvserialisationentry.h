#ifndef HVSERIALISATIONENTRY_H
#define HVSERIALISATIONENTRY_H

#include <iosfwd>
#include <string>

class HVObject;

// One entry of an object block: a tagged value, a nested block or a bare value.
class HVSerialisationEntry {
public:
    enum Type { Tagged = 0, Nested = 1, Bare = 2 };

    HVSerialisationEntry();
    HVSerialisationEntry(const HVSerialisationEntry& other);
    virtual ~HVSerialisationEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVSerialisationEntry& operator=(const HVSerialisationEntry& other) = default;
    bool operator==(const HVSerialisationEntry& other) const;

    int type() const { return m_entryType; }
    const std::string& tag() const { return m_tag; }
    const std::string& value() const { return m_value; }

    // One line, or an "@" line with its nested block. okEndOfRecord at a "}" line
    // (then *closed, when given, is set) and at the end of the stream.
    int read(std::istream& in, bool* closed = nullptr);
    // Writes the entry back in the form in which it was read.
    int write(std::ostream& out) const;

    static int write_value(const std::string& value, std::ostream& out);
    static int write_tagged(const std::string& tag, const std::string& value, std::ostream& out);
    // A tagged line of a typed value, whose text is escaped once more than the line.
    static int write_tagged_typed(const std::string& tag, const std::string& valueText,
                                  std::ostream& out);
    static int write_tagged_format(const std::string& tag, std::ostream& out, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static int write_object(const std::string& tag, const HVObject& object, std::ostream& out,
                            int version);

    // A line from the stream with its line-break characters removed; false at the end.
    static bool read_line(std::istream& in, std::string& line);
    // A line end of the format: a line feed, then a flush.
    static void end_line(std::ostream& out);

private:
    int read_nested_block(std::istream& in);

    int m_entryType;
    std::string m_tag;
    std::string m_value;
};

#endif
