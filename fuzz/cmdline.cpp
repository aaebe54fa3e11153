// Fuzz target: the command-line parser. The input is an argument list, one
// argument per line; it is matched by a parser with the built-in modes and a
// program mode, and parsed again by a whole parameter store.
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "fuzz/paramfuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The same argument list goes through two routes: a bare parser whose matches are applied to a
// parameter set, and a full store that receives them as argc and argv. Both register the same
// modes, and both treat a thrown HVErrDetails as an ordinary outcome of bad input. The cap bounds
// the work one input can cause.
const size_t kMostArguments = 64;

// Blank lines count as empty arguments: "a", a blank line and "b" give three. Empty input gives
// none, and lines past the cap are left unread.
std::vector<std::string> split_arguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::istringstream in(text);
    std::string argument;
    while (arguments.size() < kMostArguments && std::getline(in, argument)) arguments.push_back(argument);
    return arguments;
}

void match_with_parser(const std::vector<std::string>& arguments) {
    // Declared before the parser and the store, so these targets outlive both.
    std::string file;
    bool flag = false;
    HVParamCmdLine parser;
    parser.add_help_modes();
    parser.add_version_modes();
    parser.add_group(paramfuzz::program_mode(file, flag, true));
    HVParamSet store;
    parser.add_to_set(store);
    HVPtrArray<std::string> args;
    for (const std::string& argument : arguments) args.add(new std::string(argument));
    try {
        parser.parse(args, store);
        store.apply();
        std::ostringstream out;
        parser.dump(out, 0);
    } catch (const HVErrDetails&) {
    }
    // The error object is shared by the whole process, so details left in it would carry over into
    // the next input.
    HVError::instance()->clear_details();
}

void parse_with_store(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> texts(1, "prog");
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once texts is complete, as growing it could move the strings. An
    // argument with a zero byte inside ends there when read through argv, though the other route
    // gets it whole.
    for (std::string& text : texts) argv.push_back(&text[0]);
    std::string file;
    bool flag = false;
    HVParam store(static_cast<int>(argv.size()), argv.data(), "prog", "1.0", "Fuzzing", "Maker", "Someone",
                  "2-Dec-2023", "prog-1.0", "prog-1-0-1");
    HVParamCmdLine parser;
    parser.add_help_modes();
    parser.add_version_modes();
    parser.add_group(paramfuzz::program_mode(file, flag, true));
    // The modes have to be in place before parse is called.
    store.set_cmd_line(parser);
    try {
        std::ostringstream out;
        store.parse(&out);
        store.system_value("Key", "");
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs on each input, ahead of either route.
    paramfuzz::set_up_once();
    const std::vector<std::string> arguments =
        split_arguments(std::string(reinterpret_cast<const char*>(data), size));
    match_with_parser(arguments);
    parse_with_store(arguments);
    return 0;
}
