#ifndef HVTEXTOUTPUT_H
#define HVTEXTOUTPUT_H

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

// An output stream into a text, without a string stream's copy of the finished
// text: its flush does nothing, like a string stream's.
class HVTextOutput : public std::ostream {
public:
    HVTextOutput();
    ~HVTextOutput() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The characters written so far.
    const char* data() const { return m_buffer.text().data(); }
    std::size_t size() const { return m_buffer.text().size(); }
    // Hands the text over and starts again empty.
    void take_text(std::string& text);
    // Empty again, with a fresh stream's state and formatting; keeps its memory.
    void restart();

    HVTextOutput(const HVTextOutput&) = delete;
    HVTextOutput& operator=(const HVTextOutput&) = delete;

private:
    // Without a put area: every character goes straight into the text.
    class Buffer : public std::streambuf {
    public:
        std::string& text() { return m_text; }
        const std::string& text() const { return m_text; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

    private:
        std::string m_text;
    };

    Buffer m_buffer;
};

#endif
