// Making the condition a Condition statement's tags name.
#include "LibDatabase/db/query/hvquerycondtags.h"

#include "LibDatabase/db/query/hvqueryconddate.h"
#include "LibDatabase/db/query/hvquerycondid.h"
#include "LibDatabase/db/query/hvquerycondnum.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvquerycondspec.h"
#include "LibDatabase/db/query/hvquerycondtext.h"

#include <cstdlib>

namespace {
double number(const std::string& text) { return std::atof(text.c_str()); }
}  // namespace

// GreaterThan and LessThan outrank Equal, which outranks NotEqual.
HVQueryCond* HVQueryCondTags::make_condition() const {
    if (!m_spec.empty()) return new HVQueryCondSpec(m_from, m_spec, m_qualifier);
    if (!m_id.empty()) return new HVQueryCondId(m_from, std::atoi(m_id.c_str()), m_qualifier);
    if (!m_text.empty()) return new HVQueryCondText(m_from, m_value, m_text, m_qualifier);
    if (!m_regex.empty()) return new HVQueryCondRegex(m_from, m_value, m_regex, m_qualifier);
    if (!m_minDate.empty()) return new HVQueryCondDate(m_from, m_value, m_minDate, true, m_qualifier);
    if (!m_maxDate.empty()) return new HVQueryCondDate(m_from, m_value, m_maxDate, false, m_qualifier);
    const bool above = !m_greaterThan.empty();
    const bool below = !m_lessThan.empty();
    if (above || below) {
        const int code = above && below ? 3 : (below ? 2 : 1);
        return new HVQueryCondNum(m_from, m_value, m_qualifier, code, above ? number(m_greaterThan) : 0.0,
                                  below ? number(m_lessThan) : 0.0);
    }
    if (!m_equal.empty()) return new HVQueryCondNum(m_from, m_value, m_qualifier, 4, number(m_equal), 0.0);
    if (!m_notEqual.empty())
        return new HVQueryCondNum(m_from, m_value, m_qualifier, 5, number(m_notEqual), 0.0);
    return nullptr;
}
