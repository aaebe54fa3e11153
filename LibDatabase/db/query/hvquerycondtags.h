#ifndef HVQUERYCONDTAGS_H
#define HVQUERYCONDTAGS_H

#include <string>

class HVQueryCond;

// The values of a Condition statement's tags, each taken once from its tag list,
// and the qualifier text made of the tags left over. The first non-empty kind tag
// decides which condition is made: Spec, ID, Text, Regex, MinDate, MaxDate, then
// the four numeric tags.
struct HVQueryCondTags {
    std::string m_from;
    std::string m_value;
    std::string m_lessThan;
    std::string m_greaterThan;
    std::string m_equal;
    std::string m_notEqual;
    std::string m_regex;
    std::string m_minDate;
    std::string m_maxDate;
    std::string m_text;
    std::string m_id;
    std::string m_spec;
    std::string m_qualifier;

    // A new condition (owned by the caller), or null when no kind tag is given.
    HVQueryCond* make_condition() const;
};

#endif
