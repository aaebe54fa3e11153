#ifndef HVDUMP_H
#define HVDUMP_H

#include <iosfwd>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Writer behind every class's dump operation: a heading line with the class
// name, then member lines with labels aligned on the longest one, nested
// objects four spaces deeper per level.
class HVDump {
public:
    HVDump(const std::string& className, std::ostream* stream, int indent);
    virtual ~HVDump();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void add(const std::string& member, const std::string& value, int index = -1);
    std::ostream& write_line(const std::string& text, int index = -1);
    std::ostream& flush();
    int indent() const;
    std::ostream* stream() const;
    std::string indent_text() const;
    void clear();

    HVDump(const HVDump&) = delete;
    HVDump& operator=(const HVDump&) = delete;

    static const int kSpacesPerLevel = 4;

private:
    void write_entry(const std::string& label, const std::string& value, size_t width);

    std::string m_className;
    std::ostream* m_stream;
    int m_indent;
    std::vector<std::pair<std::string, std::string>> m_entries;
};

// Label of a member: the prefixes "impl->" and then "m_" removed from the
// start, and "[index]" appended for an index of 0 or more.
std::string dump_label(const std::string& member, int index);

// Value text of a member: what its stream insertion writes.
template <class V>
std::string dump_text(const V& value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Value text of a nested object: its own dump at indent 0.
template <class T>
std::string dump_of(const T& object) {
    std::ostringstream text;
    object.dump(text, 0);
    return text.str();
}

#endif
