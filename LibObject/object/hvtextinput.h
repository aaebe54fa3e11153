#ifndef HVTEXTINPUT_H
#define HVTEXTINPUT_H

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

// An input stream over the characters of a text, without copying them: reading an
// object from a text, a nested block or one value. The text must outlive the stream.
class HVTextInput : public std::istream {
public:
    explicit HVTextInput(const std::string& text);
    HVTextInput(const char* begin, const char* end);
    ~HVTextInput() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Reads another text from its start, the stream's state cleared.
    void reset(const std::string& text);
    // The next line without its line feed, as getline gives it but taken straight
    // from the text; false when nothing is left.
    bool next_line(std::string& line);
    // The same as a range of the text: [begin, end) without the line feed; after
    // it lies the line feed, or the end of the text.
    bool next_line_range(const char*& begin, const char*& end);
    // The text holds no carriage return and no NUL byte: its lines need no cleaning.
    bool clean() const { return m_clean; }
    // The reading position, and going back to one taken before.
    const char* position() const;
    void rewind(const char* position);

    HVTextInput(const HVTextInput&) = delete;
    HVTextInput& operator=(const HVTextInput&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(const char* begin, const char* end);
        void set(const char* begin, const char* end);
        bool next_line_range(const char*& begin, const char*& end);
        const char* position() const { return gptr(); }
        long left() const { return static_cast<long>(egptr() - gptr()); }
        void rewind(const char* position) { setg(eback(), const_cast<char*>(position), egptr()); }
    };
    void check_clean(const char* begin, const char* end);

    Buffer m_buffer;
    bool m_clean;
};

#endif
