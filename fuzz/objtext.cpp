// Fuzz target: reading object text. Every block of the input is read (into new
// objects of the classes it names, and into an existing object), then written;
// through a string stream and through a text stream, whose readers take short cuts.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvtextinput.h"
#include "LibObject/tests/objecttestsupport.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Reads and writes every block of the text; failures are expected, crashes are not.
template <class Stream>
void read_every_block(const std::string& text) {
    Stream in(text);
    for (int blocks = 0; blocks < 64; ++blocks) {
        HVObject* read = nullptr;
        int status;
        try {
            status = HVObject::read_new(in, &read, 0);
        } catch (const HVErrDetails&) {
            status = current_error_status();
        }
        std::unique_ptr<HVObject> object(read);
        HVError::instance()->clear_details();
        if (object) {
            std::string written;
            try {
                object->write_to_text(written, 0);
            } catch (const HVErrDetails&) {
            }
            HVError::instance()->clear_details();
        }
        if (status == HVErrC_okEndOfFile || is_error(status) || !in) return;
    }
}

void read_into_record(const std::string& text) {
    HVTestRecord record;
    try {
        record.read_from_text(text, 0);
        std::string written;
        record.write_to_text(written, 0);
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_every_block<std::istringstream>(text);
    read_every_block<HVTextInput>(text);
    read_into_record(text);
    return 0;
}
