// Differential fuzz target: every input is read by the two readers of object text,
// the one over any stream (an entry record per line) and the one over a text (the
// entries as ranges of the text), and must give the same objects: the same status
// for every block, and the same bytes written back from what was read.
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibObject/object/hvtextinput.h"
#include "LibObject/tests/objecttestsupport.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::status_of;

// Dates given relative to now read the same in both readers only while now stands.
void stop_the_clock() {
    static const HVFixedClock clock(1780000000);
    (void)clock;
}

// What reading every block of the text gave: per block its status (error or not,
// end of file) and the text written back from its object.
template <class Stream>
std::string read_every_block(const std::string& text) {
    Stream in(text);
    std::string outcome;
    for (int blocks = 0; blocks < 64; ++blocks) {
        HVObject* read = nullptr;
        const int status = status_of([&] { return HVObject::read_new(in, &read, 0); });
        std::unique_ptr<HVObject> object(read);
        outcome += is_error(status) ? "error\n" : status == HVErrC_okEndOfFile ? "end\n" : "ok\n";
        if (object) {
            std::string written;
            status_of([&] { return object->write_to_text(written, 0); });
            outcome += written;
        }
        if (status == HVErrC_okEndOfFile || is_error(status) || !in) break;
    }
    return outcome;
}

template <class Stream>
std::string read_into_record(const std::string& text) {
    HVTestRecord record;
    Stream in(text);
    const int status = status_of([&] { return record.read(in, 0); });
    std::string written;
    status_of([&] { return record.write_to_text(written, 0); });
    return (is_error(status) ? "error\n" : "ok\n") + written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    stop_the_clock();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (read_every_block<std::istringstream>(text) != read_every_block<HVTextInput>(text)) std::abort();
    if (read_into_record<std::istringstream>(text) != read_into_record<HVTextInput>(text)) std::abort();
    return 0;
}
