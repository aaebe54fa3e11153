// Fuzz target: a food CSV file imported into a vezaz in memory that holds the
// default targets, foods and exercises, as foods and then as exercises; the
// vezaz is kept between inputs (fuzz/keptvezaz.h).
// No input may crash, hang or trip a sanitizer.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/keptvezaz.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

using fuzzsupport::status_of;

const std::string& input_path() {
    static const std::string path = "/tmp/fuzz_vezazfoodcsv_" + std::to_string(getpid()) + ".csv";
    return path;
}

std::unique_ptr<HVVezaz> default_vezaz() {
    std::unique_ptr<HVVezaz> vezaz(new HVVezaz(HVVezaz_AppType));
    // The import aligns every input with the targets on success; the default
    // data starts aligned, so a run changes none of it.
    if (is_error(status_of([&] { return vezaz->create(std::string(), false); })) ||
        is_error(status_of([&] { return vezaz->cal_mgr()->update_input_targets(); })))
        vezaz.reset();
    return vezaz;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::without_leak_runs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static fuzzsupport::KeptVezaz<HVVezaz> made(default_vezaz, false);
    std::ofstream(input_path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HVVezaz* vezaz = made.vezaz();
    if (vezaz == nullptr) return 0;
    for (bool food : {true, false}) status_of([&] { return vezaz->cal_mgr()->import_csv(input_path(), food); });
    made.undo_inputs();
    return 0;
}
