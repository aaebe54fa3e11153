// Fuzz target: the food-composition table's readers. The input is the food
// file and the values file at once (so its value lines find its foods), read
// into a table with fat, saturated-fat and protein targets; and it is split
// into quoted fields line by line. No input may crash, hang or trip a sanitizer.
//
// The table (an empty vezaz with its default data) is kept between inputs
// (fuzz/keptvezaz.h). A values line may also give amounts to the default
// inputs (their food id is empty), so the table is checked after every input.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/keptvezaz.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fuzzsupport::status_of;

const std::string& folder() {
    static const std::string path = [] {
        std::string made = "/tmp/fuzz_vezaznuttab_XXXXXX";
        return std::string(mkdtemp(&made[0]) != nullptr ? made.c_str() : "/tmp");
    }();
    return path;
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

void add_target(HVCalMgr& manager, int valueId) {
    HVDCalTarget* target = nullptr;
    if (is_error(status_of([&] { return manager.new_target(target); })) || target == nullptr) return;
    target->set_value_id(valueId);
    target->set_food(true);
}

std::unique_ptr<HVNuttab> loaded_table() {
    std::unique_ptr<HVNuttab> table(new HVNuttab());
    table->set_table_folder(folder());
    if (is_error(status_of([&] {
            return table->load(std::string(), false, false, std::string(), false, false, false, false);
        })))
        return nullptr;
    for (int valueId : {1, 2, 8, 145}) add_target(*table->cal_mgr(), valueId);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::without_leak_runs(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static fuzzsupport::KeptVezaz<HVNuttab> made(loaded_table, true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::vector<std::string> fields;
    for (std::string line; std::getline(lines, line);) HVNuttab::split_quoted_fields(line, fields);

    write_file("NUTTABFood.txt", text);
    write_file("NUTTABVals.txt", text);
    HVNuttab* table = made.vezaz();
    if (table == nullptr) return 0;
    status_of([&] { return table->read_foods(); });
    status_of([&] { return table->read_values(); });
    made.undo_inputs();
    return 0;
}
