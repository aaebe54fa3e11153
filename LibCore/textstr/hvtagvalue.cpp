// An ordered tag-to-value map, such as the pairs of the program's URLs.
#include "LibCore/textstr/hvtagvalue.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/textconvert.h"

// Stores one text per tag, a later set() replacing the earlier value, and hands it back as text or
// as a number. The defaults apply only to a tag that is absent, and dump() lists the pairs in tag
// order.
HVTagValue::HVTagValue() = default;

HVTagValue::~HVTagValue() = default;

void HVTagValue::set(const std::string& tag, const std::string& value) { m_values[tag] = value; }

std::string& HVTagValue::get(std::string& output, const std::string& tag,
                             const std::string& defaultText) const {
    const auto found = m_values.find(tag);
    output = found == m_values.end() ? defaultText : found->second;
    return output;
}

int HVTagValue::get_int(const std::string& tag, int defaultValue) const {
    const auto found = m_values.find(tag);
    // A tag stored with empty text gives 0 here, not defaultValue.
    return found == m_values.end() ? defaultValue : text_to_int(found->second, 0);
}

std::ostream& HVTagValue::dump(std::ostream& out, int indent) const {
    HVDump d("HVTagValue", &out, indent);
    for (const auto& pair : m_values) d.add(pair.first, pair.second);
    return out;
}
