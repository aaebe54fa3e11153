// Fuzz target: the tokeniser of the definition languages, then the token list
// consumed as the spec and query parsers consume it.
#include "LibDatabase/db/spec/hvdbparser.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    HVDBParser parser;
    parser.tokenise(text);
    std::ostringstream dump;
    parser.dump(dump, 0);
    std::string token;
    parser.last_word(token);
    // Each step removes at least one token, so the list's size bounds the loop.
    for (int steps = parser.size(); steps > 0 && parser.size() > 0; --steps) {
        parser.front_line();
        if (parser.take_text("$<") || parser.take_char(';')) continue;
        parser.front_is_identifier();
        parser.pop_front(token);
    }
    return 0;
}
