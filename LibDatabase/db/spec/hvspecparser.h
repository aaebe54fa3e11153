#ifndef HVSPECPARSER_H
#define HVSPECPARSER_H

#include "LibDatabase/db/spec/hvdbparser.h"

#include <iosfwd>
#include <string>

class HVObjectSpec;
class HVVarSpec;

// Reader of the spec definition language: fills a spec statement by statement
// from the tokens of its text. The first failing statement ends the parse and
// leaves in the spec what the statements before it built.
class HVSpecParser : public HVDBParser {
public:
    HVSpecParser();
    std::ostream& dump(std::ostream& out, int indent) const override;

    // errorLine: -1 on success, else the text line of the failing statement.
    int parse(int* errorLine, const std::string& fileName, int fileLine, HVObjectSpec* spec);

    // Each reads one statement after its keyword, up to its ';'.
    int parse_child(const std::string& prefix, HVObjectSpec* spec);
    int parse_constrain(const std::string& prefix, HVObjectSpec* spec);
    int parse_private(const std::string& prefix, HVObjectSpec* spec);
    int parse_script(const std::string& prefix, HVObjectSpec* spec);
    int parse_variable(const std::string& prefix, HVObjectSpec* spec);

private:
    enum class Quoted { Missing, Unclosed, Closed };

    int parse_statement(const std::string& prefix, HVObjectSpec* spec);
    int parse_inherits(const std::string& prefix, HVObjectSpec* spec);
    int mark_base_only(const std::string& prefix, HVObjectSpec* spec);
    int mark_defunct(const std::string& prefix, HVObjectSpec* spec);
    int end_statement(const std::string& prefix);
    bool take_identifier(std::string& out);
    void take_content(std::string& out);
    Quoted take_quoted(std::string& content);
    bool front_begins_with(char c) const;
    int take_defined_variable(const std::string& prefix, const std::string& keyword,
                              HVObjectSpec* spec, HVVarSpec*& variable);
};

#endif
