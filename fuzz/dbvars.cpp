// Fuzz target: the readers of variables and stored scripts. The input is read as
// the text form of a variable, a definition and a script (into existing objects
// and into objects of the class each block names), and its lines as variable
// tags and constraint type names. What is read writes a text that reads back to
// the same text; a tag splits into parts that join to it again.
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvvariable.h"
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

// Read into an existing T, written, read into a fresh T and written again.
template <class T>
void read_and_write_back(const std::string& text) {
    T object;
    if (is_error(status_of([&] { return object.read_from_text(text, 0); }))) return;
    const std::string first = written(object);
    T again;
    if (is_error(status_of([&] { return again.read_from_text(first, 0); }))) std::abort();
    if (written(again) != first) std::abort();
}

void read_every_block(const std::string& text) {
    std::istringstream in(text);
    for (int blocks = 0; blocks < 64; ++blocks) {
        HVObject* read = nullptr;
        const int status = status_of([&] { return HVObject::read_new(in, &read, 0); });
        std::unique_ptr<HVObject> object(read);
        if (object) written(*object);
        if (status == HVErrC_okEndOfFile || is_error(status) || !in) return;
    }
}

void check_tag(const std::string& tag) {
    std::string name = "\x01", assoc = "\x01";
    if (split_variable_tag(tag, name, assoc)) {
        if (name.find(':') != std::string::npos || name + ":" + assoc != tag) std::abort();
    } else if (tag.find(':') != std::string::npos || name != "\x01" || assoc != "\x01") {
        std::abort();
    }
}

void check_constraint_name(const std::string& name) {
    const int letter = constraint_from_name(name);
    if (letter != constraint_from_name(upper_case_copy(name))) std::abort();
    if (letter != -1 && std::string("nbifdulwpcr").find(static_cast<char>(letter)) == std::string::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_and_write_back<HVVariable>(text);
    read_and_write_back<HVVarSpec>(text);
    read_and_write_back<HVDBScript>(text);
    read_every_block(text);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        check_tag(line);
        check_constraint_name(line);
    }
    return 0;
}
