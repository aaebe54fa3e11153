// Fuzz target: vezaz record texts. The input is read as a whole vezaz file into
// an empty vezaz, one full update pass is run (the engine's evaluation, then
// every manager's recalculation) and the reminders collected, the vezaz is
// written again and read back; then every block of the input is read as
// the class it names, at the current and at a pre-10 format version, and written.
// A text the reader takes must never crash, and a full write of what it read
// must read again.
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using fuzzsupport::status_of;

const int kVersions[] = {15, 9};

int read_text(HVVezaz& vezaz, const std::string& text) {
    std::istringstream in(text);
    return status_of([&] { return vezaz.file_format()->read_file(in, false, false); });
}

std::string written(HVVezaz& vezaz) {
    std::ostringstream out;
    status_of([&] { return vezaz.file_format()->write_file(out, 0, false, std::string()); });
    return out.str();
}

void whole_file(const std::string& text) {
    HVVezaz vezaz(HVVezaz_AppType);
    if (is_error(read_text(vezaz, text))) return;
    status_of([&] { return vezaz.update(2); });
    std::unique_ptr<HVPtrArray<HVNotifyItem>> reminders;
    status_of([&] {
        reminders.reset(vezaz.notifications());
        return HVErrC_ok;
    });
    const std::string again = written(vezaz);
    HVVezaz copy(HVVezaz_AppType);
    if (is_error(read_text(copy, again))) std::abort();
}

void every_block(const std::string& text, int version) {
    std::istringstream in(text);
    for (int blocks = 0; blocks < 64; ++blocks) {
        HVObject* read = nullptr;
        const int status = status_of([&] { return HVObject::read_new(in, &read, version); });
        std::unique_ptr<HVObject> object(read);
        if (object) fuzzsupport::written(*object);
        if (status == HVErrC_okEndOfFile || is_error(status) || !in) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    whole_file(text);
    for (int version : kVersions) every_block(text, version);
    return 0;
}
