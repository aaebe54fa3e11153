// Fuzz target: the text form of stored records and notes. The input is read into
// an existing record and note, written, and an edit of it cancelled; every block
// of the input is also read as the class it names, evaluated and written.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbobject.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::status_of;
using fuzzsupport::written;

// Read, written, and an edit cancelled. A text that repeats a tag keeps the
// repeats as unread entries, which later reads take one by one, so what is
// written settles only over several rounds: no round trip is asked for.
template <class T>
void read_write_and_cancel(const std::string& text) {
    T record;
    if (is_error(status_of([&] { return record.read_from_text(text, 0); }))) return;
    written(record);
    if (is_error(status_of([&] { return record.begin_edit(1, false); }))) return;
    record.mark_modified("fuzz.cpp:1", true);
    if (is_error(status_of([&] { return record.cancel_edit(); }))) return;
    if (record.is_locked()) std::abort();
    written(record);
}

void read_every_block(const std::string& text) {
    std::istringstream in(text);
    for (int blocks = 0; blocks < 64; ++blocks) {
        HVObject* read = nullptr;
        const int status = status_of([&] { return HVObject::read_new(in, &read, 0); });
        std::unique_ptr<HVObject> object(read);
        auto* record = dynamic_cast<HVDBObject*>(object.get());
        if (record != nullptr) {
            record->evaluate_variables();
            written(*record);
        }
        if (status == HVErrC_okEndOfFile || is_error(status) || !in) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_write_and_cancel<HVDBObject>(text);
    read_write_and_cancel<HVDBNote>(text);
    read_every_block(text);
    return 0;
}
