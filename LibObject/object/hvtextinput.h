#ifndef HVTEXTINPUT_H
#define HVTEXTINPUT_H

#include "LibObject/object/hvlinemarks.h"

#include <istream>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>

class HVBlockExtents;

// An input stream over the characters of a text, without copying them: reading an
// object from a text, a nested block or one value. The text must outlive the stream.
class HVTextInput : public std::istream {
public:
    explicit HVTextInput(const std::string& text);
    HVTextInput(const char* begin, const char* end);
    ~HVTextInput() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Reads another text from its start, with a fresh stream's state and formatting.
    void reset(const std::string& text);
    void reset(const char* begin, const char* end);
    // The next line as a range of the text: [begin, end) without the line feed;
    // after it lies the line feed, or the end of the text. False when nothing is left.
    bool next_line_range(const char*& begin, const char*& end);
    // The same, noting the line's marks in the same pass (its mark is its end when it
    // has none). Made for every entry line: in line.
    bool next_line_range(const char*& begin, const char*& end, HVLineMarks& marks) {
        return m_buffer.next_marked_line(begin, end, marks);
    }
    // The next line with its line breaks and NUL bytes removed: a range of the
    // text, or of a cleaned copy valid until the next call.
    bool next_clean_line(const char*& begin, const char*& end);
    // Removes a line's carriage returns, line feeds and NUL bytes; every other byte
    // stays where it was. A NUL byte is no end of the line: what follows it is read.
    static void clean_line(std::string& line);
    // The lines of the nested block that starts at the reading position, as one
    // range: up to the end of the "}" line that balances its first "{" line (the line
    // feed after it not included), and the stream after them. False for a block that
    // the text cuts off, one with a "}" line before its first "{" line, or one with
    // lines to clean: then the stream stays where it was. Extents, when given, saves
    // the scan of blocks whose end it knows and notes the ends of the blocks inside
    // the one that this scan finds.
    bool next_block_range(const char*& begin, const char*& end, HVBlockExtents* extents);
    // The text is known to hold no carriage return and no NUL byte (a nested block as
    // the reader keeps it): its lines need no cleaning. Any other text is looked at
    // line by line and block by block as it is read: a whole text is never searched
    // before it is read.
    bool clean() const { return m_clean; }
    void set_clean() { m_clean = true; }
    // Sets the text clean when what is left of it holds no carriage return and no
    // NUL byte: for a reader that takes all of it, one search of the rest instead
    // of one per line and block.
    void set_clean_if_plain();
    // The reading position, the text's start and end, and going back to a position.
    const char* position() const;
    const char* text_begin() const { return m_buffer.first(); }
    const char* text_end() const;
    void rewind(const char* position);
    // The same, leaving the stream's state as it is.
    void move_to(const char* position) { m_buffer.rewind(position); }
    // Numbers are read as in the "C" locale, decimal, after skipping blanks: the
    // stream's own formatting, which a reader may then follow without the stream.
    bool plain_numbers() const {
        return m_buffer.classic() && (flags() & (std::ios::basefield | std::ios::skipws)) ==
                                         (std::ios::dec | std::ios::skipws);
    }

    HVTextInput(const HVTextInput&) = delete;
    HVTextInput& operator=(const HVTextInput&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(const char* begin, const char* end);
        void set(const char* begin, const char* end);
        bool next_line_range(const char*& begin, const char*& end);
        bool next_marked_line(const char*& begin, const char*& end, HVLineMarks& marks) {
            begin = gptr();
            const char* const last = egptr();
            if (begin == last) return false;
            marks = HVLineMarks();
            const char* const feed = HVLineMarks::scan<true>(begin, eback(), last, marks);
            end = feed ? feed : last;
            if (marks.mark == nullptr) marks.mark = end;
            setg(eback(), const_cast<char*>(feed ? feed + 1 : last), egptr());
            return true;
        }
        const char* position() const { return gptr(); }
        const char* first() const { return eback(); }
        const char* last() const { return egptr(); }
        long left() const { return static_cast<long>(egptr() - gptr()); }
        void rewind(const char* position) { setg(eback(), const_cast<char*>(position), egptr()); }
        bool classic() const { return m_classic; }
        void set_classic(const std::locale& locale) { m_classic = locale == std::locale::classic(); }

    protected:
        // Every imbue of the stream comes here too.
        void imbue(const std::locale& locale) override { set_classic(locale); }

    private:
        bool m_classic = true;
    };

    Buffer m_buffer;
    bool m_clean;
    std::string m_line;  // a cleaned line
};

#endif
