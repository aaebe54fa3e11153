#ifndef HVTEXTOUTPUT_H
#define HVTEXTOUTPUT_H

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <typeinfo>

// An output stream into a text: writing an object into a text, or one value. Its
// flush does nothing, like a string stream's. The format's own writers append to
// the text directly while the stream is good, which is what writing through the
// stream would do.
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

    // The stream as one of ours that may be appended to directly, else null.
    static HVTextOutput* direct(std::ostream& out) {
        if (typeid(out) != typeid(HVTextOutput) || !out.good() || out.tie() != nullptr)
            return nullptr;
        HVTextOutput* const text = static_cast<HVTextOutput*>(&out);
        return text->rdbuf() == &text->m_buffer ? text : nullptr;
    }
    // The text to append to; only while direct answers this stream.
    std::string& text() { return m_buffer.text(); }
    // Characters written to any stream, straight into the text where it may.
    static void write_chars(std::ostream& out, const char* chars, std::size_t size);
    // Answers whether the stream writes into a text, so a flush has no effect.
    static bool writes_to_text(const std::ostream& out);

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
