#ifndef HVDBPARSER_H
#define HVDBPARSER_H

#include "LibCore/textstr/hvtokenset.h"

#include <iosfwd>
#include <string>

// The tokeniser of the definition languages (object specs, stored queries,
// reference definitions): a definition text becomes a token list with the line
// of each token. A run of spaces, tabs and line ends is one " " token; a comment
// is '#' and its text; a quoted string or a raw block is a double-quote token,
// its decoded content and a closing double-quote token, and a quoted string
// directly after another (blanks between) joins it; an identifier is a run of
// ASCII letters, digits and '_' (so numbers too); anything else is one
// character. The spec and query parsers derive from it and consume the tokens.
class HVDBParser : public HVTokenSet {
public:
    HVDBParser();
    ~HVDBParser() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Replaces the tokens with those of the text; always succeeds.
    int tokenise(const std::string& text);
    // Drops the leading blanks for good, then answers whether the first token is
    // a non-empty identifier; the token stays.
    bool front_is_identifier();
    // Every character is an ASCII letter, digit or '_'; the empty text passes.
    static bool is_identifier(const std::string& text);
    // "name:line: error ", the start of every message of the languages: with a
    // definitions file the file and the line counted in it, else the name of
    // what is parsed and the line of its text.
    static std::string error_prefix(const std::string& fileName, int fileLine, const std::string& name,
                                    int line);
};

#endif
