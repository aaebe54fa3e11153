// printf-style formatting into a string of any length.
#include "LibCore/textstr/formattext.h"

#include <cstdio>
#include <vector>

namespace {

const int kFirstBufferSize = 512;

// One attempt into a buffer of the given size; the formatter's result.
__attribute__((format(printf, 3, 0))) int format_attempt(std::vector<char>& buffer, int size, const char* format,
                                                         va_list args) {
    buffer.assign(static_cast<size_t>(size), '\0');
    va_list attempt;
    va_copy(attempt, args);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, attempt);
    va_end(attempt);
    return written;
}

}  // namespace

std::string& format_text_v(std::string& out, const char* format, va_list args) {
    out.clear();
    if (format == nullptr) return out;
    std::vector<char> buffer;
    int size = kFirstBufferSize;
    for (;;) {
        const int written = format_attempt(buffer, size, format, args);
        // A negative result here is an encoding error, not a short buffer:
        // retrying would never end.
        if (written < 0) return out;
        if (written < size) {
            out.assign(buffer.data(), static_cast<size_t>(written));
            return out;
        }
        size = written + 1;
    }
}

std::string& format_text(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_text_v(out, format, args);
    va_end(args);
    return out;
}
