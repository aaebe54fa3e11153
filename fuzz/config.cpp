// Fuzz target: the configuration-file reader. The input is the content of a
// user configuration file: it is parsed by a parameter store, a setting is
// stored (which rewrites the file from what was read), and the rewritten file
// is read again.
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamset.h"
#include "fuzz/paramfuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {
void write_content(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void parse_and_store(const std::string& path) {
    std::string file;
    bool flag = false;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    HVParam store(1, argv, "prog", "1.0", "Fuzzing", "Maker", "Someone", "2-Dec-2023", "prog-1.0", "prog-1-0-1");
    HVParamCmdLine parser;
    parser.add_help_modes();
    parser.add_version_modes();
    HVParamFile cfgFile(path, true);
    const HVParamValueGroup mode = paramfuzz::program_mode(file, flag, false);
    parser.add_group(mode);
    cfgFile.add_group(mode);
    store.set_cmd_line(parser);
    store.add_config_file(cfgFile);
    try {
        std::ostringstream out;
        store.parse(&out);
        store.system_value("Key", "");
        store.set_system_value("Key", "fuzzed");
        std::ostringstream dump;
        store.dump(dump, 0);
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
}

void read_again(const std::string& path) {
    std::string file;
    bool flag = false;
    HVParamFile cfgFile(path, true);
    cfgFile.add_group(paramfuzz::program_mode(file, flag, false));
    HVParamSet store;
    cfgFile.add_to_set(store);
    try {
        cfgFile.read(store);
        store.apply();
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = paramfuzz::set_up_once() + "/prog.cfg";
    write_content(path, std::string(reinterpret_cast<const char*>(data), size));
    parse_and_store(path);
    read_again(path);
    return 0;
}
