// Fuzz target: a food CSV file imported into a new vezaz in memory that holds
// the default targets, foods and exercises, as foods and then as exercises.
// No input may crash, hang or trip a sanitizer.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "fuzz/fuzzsupport.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using fuzzsupport::status_of;

const std::string& input_path() {
    static const std::string path = "/tmp/fuzz_vezazfoodcsv_" + std::to_string(getpid()) + ".csv";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    std::ofstream(input_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HVVezaz vezaz(HVVezaz_AppType);
    if (is_error(status_of([&] { return vezaz.create(std::string(), false); }))) return 0;
    for (bool food : {true, false}) status_of([&] { return vezaz.cal_mgr()->import_csv(input_path(), food); });
    return 0;
}
