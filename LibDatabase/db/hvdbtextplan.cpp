// A variable definition's text taken apart once per spec, so that its values
// expand without a search for marks.
#include "LibDatabase/db/hvdbtextplan.h"

#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/hvdbvalueexpander.h"

#include <cstring>
#include <utility>

HVDBTextPlan::HVDBTextPlan(const std::string& text) : m_text(text) {
    if (m_text.empty()) return;
    if (take_references()) {
        m_shape = Shape::References;
        return;
    }
    m_references.clear();
    const bool noReference = HVDBValueExpander::find_reference(m_text, 0) >= static_cast<int>(m_text.size());
    if (noReference && HVDBScriptCache::is_one_expression(m_text)) m_shape = Shape::Expression;
}

bool HVDBTextPlan::is_plain(const char* text, std::size_t length) {
    const char reference = HVDBRef_Open.front();
    const char expression = HVDBRef_Expression.front();
    return std::memchr(text, reference, length) == nullptr &&
           (expression == reference || std::memchr(text, expression, length) == nullptr);
}

// The references in the order the general expansion meets them, when the
// text between them and the names inside them hold no mark character, so that
// nothing but those references can be found in the text and in what replaces
// them (when that is plain too).
bool HVDBTextPlan::take_references() {
    const char* const data = m_text.data();
    std::size_t from = 0;
    for (;;) {
        const std::size_t start =
            static_cast<std::size_t>(HVDBValueExpander::find_reference(m_text, static_cast<int>(from)));
        if (!is_plain(data + from, start - from)) return false;
        if (start >= m_text.size()) return true;
        if (m_references.size() == kMostReferences) return false;
        Reference reference;
        reference.start = start;
        reference.end = static_cast<std::size_t>(HVDBValueExpander::parse_reference(
            m_text, static_cast<int>(start), reference.name, reference.modifier, reference.levels));
        const std::size_t nameStart = start + HVDBRef_Open.size();
        if (m_text.compare(reference.end, HVDBRef_Close.size(), HVDBRef_Close) != 0 ||
            !is_plain(data + nameStart, reference.end - nameStart))
            return false;
        from = reference.end + 1;
        m_references.push_back(std::move(reference));
    }
}
