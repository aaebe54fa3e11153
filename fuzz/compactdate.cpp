// Fuzz target: the readers of stored compact texts: dates (with their quoted
// expression and legacy seconds forms, from a stream and without one alike),
// date-set entries and progress values.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvprogress.h"
#include "LibDate/dateset/hvdatesetentry.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

template <class T>
void read_and_write(const std::string& text) {
    std::istringstream in(text);
    T value;
    in >> value;
    std::ostringstream out;
    out << value;
    std::istringstream again(out.str());
    again >> value;
}

// A value's text read without a stream must give what a stream over it gives.
void same_without_stream(const std::string& text) {
    std::istringstream in(text);
    HVDate streamed;
    HVDate::read_compact(in, streamed);
    HVDate direct;
    HVDate::read_compact(std::string_view(text), direct);
    char a[HVDate::kCompactRoom];
    char b[HVDate::kCompactRoom];
    if (std::string_view(a, HVDate::put_compact(a, streamed) - a) !=
        std::string_view(b, HVDate::put_compact(b, direct) - b))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static HVFixedClock clock(1709640000);
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_and_write<HVDate>(text);
    same_without_stream(text);
    read_and_write<HVDateSetEntry>(text);
    read_and_write<HVProgress>(text);
    return 0;
}
