// One error detail: code, severity, texts, the trail of locations and extra facts.
#include "LibCore/error/hverrdetails.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrorcodes.h"

namespace {
// Carries the state of one error as a copyable value. Setters fill it, append_message and
// add_location extend it as the error travels, and status packs severity and code into one number.
const int kAspects = 2;
// Equals the number of aspects, one past the last valid index, so it cannot be mistaken for a
// single aspect.
const int kBothAspects = 2;
const int kSeverityFactor = 100000;
}  // namespace

HVErrDetails::HVErrDetails() : m_code(HVErrC_ok), m_severity(0), m_time(HVDate::now_precise()) {}

HVErrDetails::HVErrDetails(const HVErrDetails& other) = default;

HVErrDetails& HVErrDetails::operator=(const HVErrDetails& other) = default;

HVErrDetails::~HVErrDetails() {}

// Assigning a fresh object also takes the time anew.
void HVErrDetails::reset() {
    *this = HVErrDetails();
}

int HVErrDetails::status() const {
    // Severity 3 with code 42 gives 300042. A code of 100000 or more would spill into the severity
    // digit.
    return m_severity * kSeverityFactor + m_code;
}

const std::string& HVErrDetails::message(int aspect) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return (aspect >= 0 && aspect < kAspects) ? m_details[aspect] : none;
}

void HVErrDetails::set_message(const std::string& text, int aspect) {
    for (int i = 0; i < kAspects; ++i)
        if (aspect == i || aspect == kBothAspects) m_details[i] = text;
}

void HVErrDetails::append_message(const std::string& text, int aspect) {
    for (int i = 0; i < kAspects; ++i)
        if (aspect == i || aspect == kBothAspects) m_details[i] += text;
}

void HVErrDetails::add_location(const std::string& location) {
    m_location += ", " + location;
}

std::string HVErrDetails::extra() const {
    std::string text;
    for (const auto& fact : m_extras) text += (text.empty() ? "" : ", ") + fact.first + ": " + fact.second;
    return text;
}

std::string HVErrDetails::extra(const std::string& name) const {
    // Searched from the back so that the latest fact wins; earlier ones of the same name stay and
    // still show in the joined text.
    for (auto fact = m_extras.rbegin(); fact != m_extras.rend(); ++fact)
        if (fact->first == name) return fact->second;
    return std::string();
}

void HVErrDetails::add_extra(const std::string& name, const std::string& value) {
    m_extras.emplace_back(name, value);
}

std::ostream& HVErrDetails::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrDetails", &out, indent);
    dumper.add("m_code", dump_text(m_code));
    dumper.add("m_severity", dump_text(m_severity));
    for (int i = 0; i < kAspects; ++i) dumper.add("m_details", m_details[i], i);
    dumper.add("m_location", m_location);
    dumper.add("m_extra", extra());
    return out;
}
