// The query language: the statement loop and the readers of the Condition,
// Field and Prompt statements. Every message is a user error that starts with
// the location of the failing statement.
#include "LibDatabase/db/query/hvquery.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvquerycondtags.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryparser.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/db/hvschemastartup.h"

namespace {

// The range types that divide a field into periods.
const char* const kRangeDate = "Date";
const char* const kRangeNumber = "Number";

// The pairs no reader took, as "tag=value" joined with ",".
std::string qualifier_text(const HVQueryTags& tags) {
    // Leftover pairs Status=Open and Site=North give "Status=Open,Site=North"; an empty list gives
    // an empty text. Call it after the known tags have been taken, or they end up in the qualifier
    // as well.
    std::string text;
    for (const auto& pair : tags) {
        if (!text.empty()) text += ',';
        text += pair.first + "=" + pair.second;
    }
    return text;
}

int report_missing(const std::string& where, const std::string& tag, const char* statement) {
    // The status of the report is passed back, so a reader can return the result of this call
    // directly as its own failure.
    return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Missing %s for %s", where.c_str(), tag.c_str(),
                             statement);
}

}  // namespace

int HVQuery::parse(bool keepPrompts, int* errorLine) {
    // The line stays -1 if there is no statement at all. After a successful parse it holds the
    // line of the last statement, so the returned status, not this number, tells whether the parse
    // failed.
    if (errorLine != nullptr) *errorLine = -1;
    m_condition.clear();
    m_field.clear();
    // When the prompts are kept they carry the answers already given, and the Prompt statements
    // are then not added a second time.
    if (!keepPrompts) m_prompt.clear();
    // A text expanded earlier is parsed as it is; the original text is used only when there is
    // none. After a change to m_text, m_expanded has to be emptied before the change can take
    // effect here.
    if (m_expanded.empty()) m_expanded = m_text;
    HVQueryParser tokens;
    tokens.tokenise(m_expanded);
    std::string space;
    while (tokens.size() > 0) {
        // The line is read before the statement's tokens are removed, so messages give the line
        // where the statement starts, even if the error is further down.
        const int line = tokens.front_line();
        const std::string where = HVDBParser::error_prefix(m_fileName, m_fileLine, m_name, line);
        if (errorLine != nullptr) *errorLine = line;
        // Parsing stops at the first bad statement. Conditions and fields read before it stay in
        // the lists.
        if (is_error(parse_statement(tokens, where, keepPrompts))) return trace_error(HV_LOCATION);
        // parse_statement looks for '#' in the front token before popping, and front can return a
        // blank. The blanks after a statement are therefore removed before the next round.
        tokens.take_leading_space(space);
    }
    return HVErrC_ok;
}

int HVQuery::parse_statement(HVQueryParser& tokens, const std::string& where, bool keepPrompts) {
    std::string keyword;
    tokens.front(keyword);
    if (keyword == "#") {
        std::string comment;
        tokens.pop_front(keyword);
        // The comment's text is taken raw because it may be a single blank, which an ordinary pop
        // would step over, removing the following token instead.
        tokens.take_raw_token(comment);
        return HVErrC_ok;
    }
    tokens.pop_front(keyword);
    int status = HVErrC_ok;
    if (keyword == HVQueryStatement_Field) {
        status = parse_field(tokens, where);
    } else if (keyword == HVQueryStatement_Condition) {
        status = parse_condition(tokens, where);
    } else if (keyword == HVQueryStatement_Prompt) {
        // With the answers in the text, only the statement's form must hold.
        HVQueryTags ignored;
        // A malformed Prompt is still an error when prompts are kept, but a missing title is not,
        // since the pairs are thrown away unread.
        status = keepPrompts ? tokens.parse_tags(ignored, where, keyword) : parse_prompt(tokens, where);
    } else {
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Unknown symbol \"%s\"", where.c_str(),
                                 keyword.c_str());
    }
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVQuery::parse_condition(HVQueryParser& tokens, const std::string& where) {
    HVQueryTags tags;
    if (is_error(tokens.parse_tags(tags, where, HVQueryStatement_Condition))) return trace_error(HV_LOCATION);
    // Each known tag is taken out of the list as it is read. Of a repeated tag the first is used
    // and the second stays behind: Value=a,Value=b gives the value "a" and the qualifier
    // "Value=b".
    HVQueryCondTags kind;
    kind.m_from = take_tag_value(tags, HVQueryTag_From);
    kind.m_value = take_tag_value(tags, HVQueryTag_Value);
    kind.m_lessThan = take_tag_value(tags, HVQueryTag_LessThan);
    kind.m_greaterThan = take_tag_value(tags, HVQueryTag_GreaterThan);
    kind.m_equal = take_tag_value(tags, HVQueryTag_Equal);
    kind.m_notEqual = take_tag_value(tags, HVQueryTag_NotEqual);
    kind.m_regex = take_tag_value(tags, HVQueryTag_Regex);
    kind.m_minDate = take_tag_value(tags, HVQueryTag_MinDate);
    kind.m_maxDate = take_tag_value(tags, HVQueryTag_MaxDate);
    kind.m_text = take_tag_value(tags, HVQueryTag_Text);
    kind.m_id = take_tag_value(tags, HVQueryTag_ID);
    kind.m_spec = take_tag_value(tags, HVQueryTag_Spec);
    // Condition statements name the missing tag "for Field" too.
    if (kind.m_from.empty()) return report_missing(where, HVQueryTag_From, "Field");
    // One of Value, Spec and ID is enough. A tag written with an empty value counts as missing,
    // because only the text is tested.
    if (kind.m_value.empty() && kind.m_spec.empty() && kind.m_id.empty())
        return report_missing(where, HVQueryTag_Value, "Field");
    kind.m_qualifier = qualifier_text(tags);
    // make_condition chooses the condition class from the tags that were filled in. The new object
    // goes to add_condition as a raw pointer and is not deleted here.
    HVQueryCond* condition = kind.make_condition();
    if (condition == nullptr)
        return report_user_error(HVErrC_FileLineInvalid, HV_LOCATION, "%s Unknown condition type", where.c_str());
    add_condition(condition);
    return HVErrC_ok;
}

int HVQuery::parse_field(HVQueryParser& tokens, const std::string& where) {
    HVQueryTags tags;
    if (is_error(tokens.parse_tags(tags, where, HVQueryStatement_Field))) return trace_error(HV_LOCATION);
    const std::string title = take_tag_value(tags, HVQueryTag_Title);
    const std::string from = take_tag_value(tags, HVQueryTag_From);
    const std::string value = take_tag_value(tags, HVQueryTag_Value);
    // The range tags are taken even for a field without a range type, so they do not slip into the
    // qualifier; in that case their values are dropped.
    const std::string rangeType = take_tag_value(tags, HVQueryTag_RangeType);
    const std::string rangeStart = take_tag_value(tags, HVQueryTag_RangeStart);
    const std::string rangeEnd = take_tag_value(tags, HVQueryTag_RangeEnd);
    const std::string rangeDiv = take_tag_value(tags, HVQueryTag_RangeDiv);
    if (title.empty()) return report_missing(where, HVQueryTag_Title, "Field");
    if (from.empty()) return report_missing(where, HVQueryTag_From, "Field");
    if (value.empty()) return report_missing(where, HVQueryTag_Value, "Field");
    const std::string qualifier = qualifier_text(tags);
    if (rangeType.empty()) return add_field(new HVQueryField(title, from, value, qualifier));
    // Another range type is not an error: it gives type 0 with the expressions still stored.
    // HVQueryResult::add_column makes no column from such a field if it has a division.
    const int fieldType = rangeType == kRangeDate || rangeType == kRangeNumber ? 2 : 0;
    return add_field(new HVQueryField(title, from, value, qualifier, fieldType, rangeStart, rangeEnd, rangeDiv));
}

int HVQuery::parse_prompt(HVQueryParser& tokens, const std::string& where) {
    HVQueryTags tags;
    if (is_error(tokens.parse_tags(tags, where, HVQueryStatement_Prompt))) return trace_error(HV_LOCATION);
    const std::string title = take_tag_value(tags, HVQueryTag_Title);
    const std::string value = take_tag_value(tags, HVQueryTag_Value);
    // Only the title is required. An empty value is passed on as it is, and tags other than these
    // two are ignored.
    if (title.empty()) return report_missing(where, HVQueryTag_Title, "Prompt");
    m_prompt.add(new HVQueryPrompt(title, value));
    return HVErrC_ok;
}
