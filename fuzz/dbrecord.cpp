// Fuzz target: the text form of stored records and notes. The input is read into
// an existing record and note; what was read writes a text that reads back to the
// same text. Every block of the input is also read as the class it names.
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

std::string written(const HVObject& object) {
    std::string text;
    status_of([&] { return object.write_to_text(text, 0); });
    return text;
}

template <class T>
void read_and_write_back(const std::string& text) {
    T record;
    if (is_error(status_of([&] { return record.read_from_text(text, 0); }))) return;
    const std::string first = written(record);
    T again;
    if (is_error(status_of([&] { return again.read_from_text(first, 0); }))) std::abort();
    if (written(again) != first) std::abort();
    // A cancelled edit gives the record back as it was.
    if (is_error(status_of([&] { return record.begin_edit(1, false); }))) return;
    record.mark_modified("fuzz.cpp:1", true);
    if (is_error(status_of([&] { return record.cancel_edit(); }))) std::abort();
    if (written(record) != first) std::abort();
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
    read_and_write_back<HVDBObject>(text);
    read_and_write_back<HVDBNote>(text);
    read_every_block(text);
    return 0;
}
