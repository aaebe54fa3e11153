// Fuzz target: the readers of stored compact texts: dates (with their quoted
// expression and legacy seconds forms), date-set entries and progress values.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvprogress.h"
#include "LibDate/dateset/hvdatesetentry.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static HVFixedClock clock(1709640000);
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_and_write<HVDate>(text);
    read_and_write<HVDateSetEntry>(text);
    read_and_write<HVProgress>(text);
    return 0;
}
