#ifndef HVBLOCKOUTPUT_H
#define HVBLOCKOUTPUT_H

#include "LibCore/error/hverror.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <typeinfo>
#include <vector>

struct HVWrittenField;

// The stream that object blocks are written through: a buffer of fixed size,
// handed whole to the stream or text behind it each time it fills, and once more
// at the end. The format's writers put their lines straight into the buffer.
class HVBlockOutput : public std::ostream {
public:
    static const std::size_t kBufferSize = 64 * 1024;

    // Into a stream, which is flushed once, by finish.
    explicit HVBlockOutput(std::ostream& sink, std::size_t bufferSize = kBufferSize);
    // Appended to a text, with room made for sizeHint characters at the start.
    HVBlockOutput(std::string& sink, std::size_t sizeHint);
    ~HVBlockOutput() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The stream as one of ours, else null. An exact type test: this runs per line.
    static HVBlockOutput* of(std::ostream& out) {
        return typeid(out) == typeid(HVBlockOutput) ? static_cast<HVBlockOutput*>(&out) : nullptr;
    }

    // Room for size characters at the writing position; advance commits what was
    // written there.
    char* room(std::size_t size) { return m_buffer.room(size); }
    void advance(char* end) { m_buffer.advance(end); }
    void append(const char* chars, std::size_t size) { m_buffer.append(chars, size); }
    void append(char c) { *room(1) = c; m_buffer.advance(m_buffer.position() + 1); }
    char* position() const { return m_buffer.position(); }
    // While a line is held, its characters stay in the buffer when it is handed
    // over, so that the line can still be changed in place (a typed value is
    // escaped after it was printed). Positions inside the line may move at a hand
    // over: they are kept as offsets from the line's start.
    void hold_line() { m_buffer.hold(); }
    char* held_line() const { return m_buffer.held(); }
    void release_line() { m_buffer.release(); }
    // Hands every character over; a stream behind it is flushed when asked.
    // Answers whether the sink took them.
    bool finish(bool flushSink);
    // The stream failed, or the sink did not take what was handed to it.
    bool failed() const { return fail() || m_buffer.sink_failed(); }
    // "Write operation failed." when failed, reported at the location.
    int check_written(const char* file, unsigned line) const {
        return failed() ? report_failure(file, line) : HVErrC_ok;
    }

    // Runs write(block) over the stream's own block output, or over one made for
    // a stream of another kind for this write (with a buffer of bufferSize, handed
    // over at the end, the stream then flushed when asked).
    template <class Write>
    static int write_through(std::ostream& out, std::size_t bufferSize, bool flushSink,
                             Write write) {
        if (HVBlockOutput* const block = of(out)) return write(*block);
        if (out.fail()) return report_failure(__FILE__, __LINE__);
        HVBlockOutput own(out, bufferSize);
        const int status = write(own);
        const bool handed = own.finish(flushSink);
        if (status != HVErrC_ok && is_error(status)) return trace_error(HV_LOCATION);
        if (!handed) return report_failure(__FILE__, __LINE__);
        return status;
    }
    static int report_failure(const char* file, unsigned line);
    // Runs write(block) over a block output that appends to text, with room made
    // for sizeHint characters in all: the lines go straight into the text, with no
    // stream between. A write that fails, returned or thrown, leaves text as it was.
    template <class Write>
    static int write_into_text(std::string& text, std::size_t sizeHint, Write write) {
        const std::size_t before = text.size();
        int status;
        bool handed;
        try {
            HVBlockOutput own(text, sizeHint);
            status = write(own);
            handed = own.finish(false);
        } catch (...) {
            text.resize(before);
            throw;
        }
        if (!is_error(status) && handed) return status;
        text.resize(before);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return report_failure(__FILE__, __LINE__);
    }

    // The fields of the object being written that would take back a kept entry of
    // theirs, while its write notes them (null otherwise).
    std::vector<HVWrittenField>* written_fields() const { return m_writtenFields; }
    void set_written_fields(std::vector<HVWrittenField>* fields) { m_writtenFields = fields; }

    HVBlockOutput(const HVBlockOutput&) = delete;
    HVBlockOutput& operator=(const HVBlockOutput&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(std::ostream* stream, std::string* text, std::size_t size);
        char* room(std::size_t size) {
            if (static_cast<std::size_t>(epptr() - pptr()) < size) make_room(size);
            return pptr();
        }
        void advance(char* end) { pbump(static_cast<int>(end - pptr())); }
        void append(const char* chars, std::size_t size);
        char* position() const { return pptr(); }
        void hold() { m_held = pptr(); }
        char* held() const { return m_held; }
        void release() { m_held = nullptr; }
        // Everything to the sink, the held line too.
        bool hand_over_all();
        bool sink_failed() const { return m_failed; }
        std::size_t buffered() const { return static_cast<std::size_t>(pptr() - pbase()); }
        std::ostream* stream() const { return m_stream; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        // Hands over what lies before the held line and makes room for size more.
        void make_room(std::size_t size);
        void hand_over(const char* begin, const char* end);

        std::ostream* m_stream;
        std::string* m_text;
        std::unique_ptr<char[]> m_storage;
        std::size_t m_size;
        char* m_held = nullptr;
        bool m_failed = false;
    };

    Buffer m_buffer;
    std::vector<HVWrittenField>* m_writtenFields = nullptr;
};

#endif
