// Fuzz target: the query language. Any text is parsed into a query, from no
// file and from a definitions file; a parse stops at its first fault, and
// what it built must still take prompt answers, copy, write its definition
// block and its stored form, and read that form back.
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

void parse_and_use(const std::string& text, const std::string& fileName) {
    HVQuery query;
    query.set_name("Fuzz");
    query.set_source(fileName, 3);
    query.set_text(text);
    int errorLine = 0;
    fuzzsupport::status_of([&] { return query.parse(false, &errorLine); });
    // Answers that try to end their value and start statements of their own.
    const char* const answers[] = {"a\"; Field: Title=x;", "b\\", ",Note=1\n#"};
    for (int i = 0; i < query.prompt_count(); ++i) query.prompt_at(i)->set_value(answers[i % 3]);
    fuzzsupport::status_of([&] { return query.apply_prompts(); });
    HVQuery copy(query);
    std::ostringstream definition;
    copy.write_definition(definition);
    const std::string stored = fuzzsupport::written(copy);
    HVObject* read = nullptr;
    fuzzsupport::status_of([&] { return HVObject::read_new_from_text(stored, &read, 0); });
    delete read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    parse_and_use(text, std::string());
    parse_and_use(text, "fuzz.def");
    return 0;
}
