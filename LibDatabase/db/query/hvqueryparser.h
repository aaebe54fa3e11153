#ifndef HVQUERYPARSER_H
#define HVQUERYPARSER_H

#include "LibDatabase/db/spec/hvdbparser.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// The Tag=Value pairs of one query statement, in written order; a tag may
// come more than once.
using HVQueryTags = std::vector<std::pair<std::string, std::string>>;

// The value of the first pair with exactly that tag, which leaves the list;
// empty, the list untouched, when no pair has it.
std::string take_tag_value(HVQueryTags& tags, const std::string& keyword);

// The tokens of a stored query's text, and the reader of a statement's
// ": Tag=Value, Tag=\"Value\";" part. The statements themselves are read by
// the query.
class HVQueryParser : public HVDBParser {
public:
    HVQueryParser();
    ~HVQueryParser() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Reads ':' and the pairs up to the closing ';' from the front. where is
    // the statement's location prefix, statement its keyword (both in the
    // messages).
    int parse_tags(HVQueryTags& tags, const std::string& where, const std::string& statement);
    // Removes the first token as it stands (one that is a single blank, such as
    // the content of " " or the text of a comment, included).
    std::string& take_raw_token(std::string& out);

private:
    int parse_value(std::string& value, const std::string& where, const std::string& usage);
    void take_plain_value(std::string& value);
    std::string front_text() const;
};

#endif
