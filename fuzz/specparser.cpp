// Fuzz target: the spec definition language. Any text is parsed into a spec,
// from no file and from a definition file; a parse stops at its first fault,
// and what it built must still copy, merge, write and store.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void parse_and_use(const std::string& text, const std::string& fileName) {
    HVObjectSpec spec("Fuzz");
    spec.set_text(text);
    spec.set_source(fileName, 3);
    try {
        int errorLine = 0;
        spec.parse(&errorLine);
        HVObjectSpec derived(spec);
        derived.merge_inherited(spec);
        std::ostringstream definition;
        spec.write_definition(definition);
        std::string stored;
        derived.write_to_text(stored, 0);
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    parse_and_use(text, std::string());
    parse_and_use(text, "fuzz.def");
    return 0;
}
