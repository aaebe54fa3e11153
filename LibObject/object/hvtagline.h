#ifndef HVTAGLINE_H
#define HVTAGLINE_H

#include "LibCore/textstr/escapetext.h"

#include <cstddef>
#include <string>
#include <string_view>

class HVBlockOutput;
class HVSrl;

// The start of the lines of one tag, escaped straight into each line written under
// it: "!" + tag + "!" for tagged values, "@" + tag + line feed before a nested
// block (whose tag stands as it is, as its reader takes it). The tag is a prefix,
// "+" and a field's tag when a prefix is given. Tags are short and mostly plain:
// escaping one in place costs what copying it would.
class HVTagLine {
public:
    enum Kind { Tagged, Nested };

    HVTagLine(Kind kind, std::string_view prefix, std::string_view tag)
        : m_prefix(prefix), m_tag(tag), m_open(kind == Tagged ? '!' : '@'),
          m_close(kind == Tagged ? '!' : '\n') {}
    HVTagLine(Kind kind, std::string_view tag) : HVTagLine(kind, std::string_view(), tag) {}

    // A tagged line of the value, escaped with the line (and once more when twice).
    void write(HVBlockOutput& out, const char* value, std::size_t size, bool twice) const;
    void write(HVBlockOutput& out, const std::string& value) const {
        write(out, value.data(), value.size(), false);
    }
    // A tagged line of a printed number or stamp: characters that no escaping changes.
    void write_plain(HVBlockOutput& out, const char* text, std::size_t size) const;
    // A tagged line of the head escaped with the line, then the value escaped twice:
    // a value that stands escaped inside the line's text.
    void write_parts(HVBlockOutput& out, std::string_view head, std::string_view value) const;
    // A tagged line of what the adapter prints for the index, printed in place with
    // the stream's usual formatting and escaped twice, as typed values stand. A
    // failing print leaves no line; its status is returned.
    int write_typed(HVBlockOutput& out, HVSrl& adapter, int index) const;
    // The "@" line of a nested block.
    void write_nested(HVBlockOutput& out) const;

    HVTagLine(const HVTagLine&) = delete;
    HVTagLine& operator=(const HVTagLine&) = delete;

private:
    // Room for the line's start, escaped.
    std::size_t room() const {
        return 3 + escaped_room(m_tag.size(), false) + escaped_room(m_prefix.size(), false);
    }
    // Writes the line's start at p; answers its end.
    char* put(char* p) const;

    std::string_view m_prefix;
    std::string_view m_tag;
    char m_open;
    char m_close;
};

#endif
