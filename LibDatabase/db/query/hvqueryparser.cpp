// The tokens of a stored query's text and the reader of a statement's tag values.
#include "LibDatabase/db/query/hvqueryparser.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <cstdio>
#include <ostream>

namespace {

const int kMessageBufferSize = 512;
const char* const kQuote = "\"";

std::string usage_text(const std::string& statement) {
    char buffer[kMessageBufferSize];
    // snprintf cuts the text at the buffer's size and still ends it with a zero, so a very long
    // statement name shortens the hint and does no more.
    std::snprintf(buffer, sizeof buffer, "%s should be defined as %s: Tag=Value,Tag=\"Value\";",
                  statement.c_str(), statement.c_str());
    return buffer;
}

}  // namespace

std::string take_tag_value(HVQueryTags& tags, const std::string& keyword) {
    for (auto pair = tags.begin(); pair != tags.end(); ++pair) {
        if (pair->first != keyword) continue;
        // The value is copied before the erase, which destroys the pair. The erase also
        // invalidates the iterator, so the function returns at once instead of going on with the
        // loop.
        std::string value = pair->second;
        tags.erase(pair);
        return value;
    }
    return std::string();
}

HVQueryParser::HVQueryParser() = default;

HVQueryParser::~HVQueryParser() = default;

std::ostream& HVQueryParser::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryParser", &out, indent);
    d.write_line("Base Class");
    return HVDBParser::dump(*d.stream(), d.indent() + 1);
}

std::string& HVQueryParser::take_raw_token(std::string& out) {
    std::string first;
    // A blank token cannot be popped on its own: the pop steps over blanks.
    if (front(first) == " ") return take_leading_space(out);
    return pop_front(out);
}

std::string HVQueryParser::front_text() const {
    std::string token;
    // Looks without removing, and returns a copy, so the text can go straight into a message.
    return front(token);
}

int HVQueryParser::parse_tags(HVQueryTags& tags, const std::string& where, const std::string& statement) {
    // Built once up front, as each message below ends with it. Pairs are appended to tags without
    // clearing it, and those read before an error remain there.
    const std::string usage = usage_text(statement);
    std::string space;
    if (!take_char(':'))
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Missing ':' - %s", where.c_str(),
                                 usage.c_str());
    for (;;) {
        take_leading_space(space);
        // At least one pair is needed, and a comma must be followed by another: both ":;" and ":
        // A=1,;" fail here, because ';' cannot start a tag.
        if (!front_is_alpha())
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "%s Unknown '%s' - Should be a new tag - %s", where.c_str(),
                                     front_text().c_str(), usage.c_str());
        std::string tag;
        pop_front(tag);
        if (!take_char('='))
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "%s Unknown '%s' - Should be '=' sign - %s", where.c_str(),
                                     front_text().c_str(), usage.c_str());
        std::string value;
        if (is_error(parse_value(value, where, usage))) return trace_error(HV_LOCATION);
        // From ": Title=Age, From=\"Person\";" the list gets (Title, Age) and then (From, Person);
        // the quotes are gone by this point.
        tags.emplace_back(tag, value);
        if (take_char(';')) return HVErrC_ok;
        if (!take_char(','))
            return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION,
                                     "%s Unknown '%s' - Should be ';' or ',' - %s", where.c_str(),
                                     front_text().c_str(), usage.c_str());
    }
}

int HVQueryParser::parse_value(std::string& value, const std::string& where, const std::string& usage) {
    std::string space;
    take_leading_space(space);
    // A plain value may be empty, as in "Tag=;", and gives no error here. If the text ends without
    // a separator, parse_tags reports that after the value has been read.
    if (front_text() != kQuote) {
        take_plain_value(value);
        return HVErrC_ok;
    }
    take_raw_token(space);
    // The quoted content is one token, so a ',' or ';' inside it does not end the value. It is
    // taken raw to keep a content of one blank, as in Value=" ".
    take_raw_token(value);
    if (front_text() != kQuote)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Missing quote after '%s' - %s",
                                 where.c_str(), value.c_str(), usage.c_str());
    take_raw_token(space);
    return HVErrC_ok;
}

// Tokens up to the separator, each with the blanks after it: inner runs of
// white space become one blank, and a blank before the separator stays.
void HVQueryParser::take_plain_value(std::string& value) {
    value.clear();
    std::string token;
    while (size() > 0) {
        front(token);
        // The separator is left in place, because parse_tags uses it to decide between another
        // pair and the end of the statement.
        if (token == "," || token == ";") return;
        // The call returns a reference to token, so its text must be appended before the next call
        // overwrites it.
        value += take_raw_token(token);
        value += take_leading_space(token);
    }
}
