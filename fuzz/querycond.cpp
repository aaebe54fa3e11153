// Fuzz target: the texts a query condition or field is made of. Each input line
// is a Tag=Value pair of a Condition or Field statement ("Match" gives the value
// tested); the condition made from them is matched, copied, written and read
// back, which must keep its kind, names, field, qualifiers and exact bounds. An
// input that begins with '{' is read as a condition's stored text form instead.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvquerycondnum.h"
#include "LibDatabase/db/query/hvquerycondtags.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Holds one parsed input. The condition tags go to make_condition, match is the value tested
// against the result, and title and the range texts are used only when a field is built.
struct Statement {
    HVQueryCondTags tags;
    std::string match;
    std::string title;
    std::string rangeStart;
    std::string rangeEnd;
    std::string rangeDivision;
};

// Fills the statement through a table of pointers into it, so a repeated tag keeps its last value
// and a tag not given stays empty.
Statement read_statement(const std::string& text) {
    Statement s;
    std::map<std::string, std::string*> fields = {
        {"From", &s.tags.m_from},         {"Value", &s.tags.m_value},     {"LessThan", &s.tags.m_lessThan},
        {"GreaterThan", &s.tags.m_greaterThan}, {"Equal", &s.tags.m_equal}, {"NotEqual", &s.tags.m_notEqual},
        {"Regex", &s.tags.m_regex},       {"MinDate", &s.tags.m_minDate}, {"MaxDate", &s.tags.m_maxDate},
        {"Text", &s.tags.m_text},         {"ID", &s.tags.m_id},           {"Spec", &s.tags.m_spec},
        {"Match", &s.match},              {"Title", &s.title},            {"RangeStart", &s.rangeStart},
        {"RangeEnd", &s.rangeEnd},        {"RangeDiv", &s.rangeDivision},
    };
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only the first equals sign splits the line: "Equal=a=b" gives the tag Equal and the
        // value "a=b".
        const std::string::size_type equals = line.find('=');
        const std::string tag = line.substr(0, equals);
        const auto field = fields.find(tag);
        if (field != fields.end() && equals != std::string::npos) {
            *field->second = line.substr(equals + 1);
        } else {
            // Lines with an unknown tag or no equals sign become qualifiers, kept whole and joined
            // by commas: "Note=1", "Value=5" and "Old" give the qualifier "Note=1,Old" and the
            // value "5". A bare "From" lands here too.
            if (!s.tags.m_qualifier.empty()) s.tags.m_qualifier += ',';
            s.tags.m_qualifier += line;
        }
    }
    return s;
}

// Compares bit patterns, so 0.0 and -0.0 differ although == calls them equal; two NaNs match
// whatever their bits.
bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// A bound that is not finite has no text form that reads back.
bool finite_bounds(const HVQueryCondNum& number) {
    return std::isfinite(number.minimum()) && std::isfinite(number.maximum());
}

// Aborts, which the fuzzer reports as a crash, when the written text does not give back an equal
// object. The status of the read is not looked at: a failure that leaves no object is caught by
// the null test.
void check_read_back(const HVQueryCond& condition) {
    HVObject* read = nullptr;
    const std::string text = fuzzsupport::written(condition);
    fuzzsupport::status_of([&] { return HVObject::read_new_from_text(text, &read, 0); });
    std::unique_ptr<HVObject> owner(read);
    const HVQueryCond* back = dynamic_cast<const HVQueryCond*>(read);
    // The exact types are compared because the cast alone would also accept another class derived
    // from HVQueryCond.
    if (back == nullptr || typeid(*back) != typeid(condition)) std::abort();
    if (back->object_count() != condition.object_count() || back->field() != condition.field() ||
        back->qualifier_text() != condition.qualifier_text())
        std::abort();
    // The counts are known to be equal here, so each index is valid on both sides.
    for (int i = 0; i < condition.object_count(); ++i)
        if (back->object_at(i) != condition.object_at(i)) std::abort();
    const auto* number = dynamic_cast<const HVQueryCondNum*>(&condition);
    if (number == nullptr || !finite_bounds(*number)) return;
    // This cast to a reference cannot throw, since both objects were found to have the same type.
    const auto& numberBack = dynamic_cast<const HVQueryCondNum&>(*back);
    if (!same_double(numberBack.minimum(), number->minimum()) ||
        !same_double(numberBack.maximum(), number->maximum()))
        std::abort();
}

void use_condition(const Statement& s) {
    std::unique_ptr<HVQueryCond> condition(s.tags.make_condition());
    if (!condition) return;
    condition->begin_run();
    condition->match(s.match, nullptr);
    std::unique_ptr<HVObject> copy(condition->clone());
    // The error object is shared by the whole process, so details left by matching would carry
    // over into later inputs.
    HVError::instance()->clear_details();
    check_read_back(*condition);
}

void use_field(const Statement& s) {
    const HVQueryField field(s.title, s.tags.m_from, s.tags.m_value, s.tags.m_qualifier, 2, s.rangeStart,
                             s.rangeEnd, s.rangeDivision);
    std::vector<HVDateSlot> periods;
    fuzzsupport::status_of([&] { return field.range_periods(periods); });
    // However small the division is against the range, the list must stay within the limit.
    if (periods.size() > static_cast<size_t>(HVQueryField::s_periodLimit)) std::abort();
    // The starts must rise strictly, so two periods with the same start abort as well; an empty or
    // single list passes.
    for (size_t i = 1; i < periods.size(); ++i)
        if (!(periods[i - 1].m_start < periods[i].m_start)) std::abort();
    check_read_back(field);
    // A field made for one period is built by another constructor and must survive the same round
    // trip.
    if (!periods.empty()) check_read_back(HVQueryField(s.title, s.tags.m_from, s.tags.m_value,
                                                       field.qualifier_text(), periods.front()));
}

// The text may name a class that is no condition; the cast then gives null and the object is only
// freed. The same text also serves as the value matched.
void read_stored(const std::string& text) {
    HVObject* read = nullptr;
    fuzzsupport::status_of([&] { return HVObject::read_new_from_text(text, &read, 0); });
    std::unique_ptr<HVObject> owner(read);
    if (auto* condition = dynamic_cast<HVQueryCond*>(read)) {
        condition->begin_run();
        condition->match(text, nullptr);
        fuzzsupport::written(*condition);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == '{') {
        read_stored(text);
        return 0;
    }
    // The object text format drops carriage returns and NUL bytes by design, so
    // texts holding them cannot come back the same.
    std::string statementText(text);
    statementText.erase(std::remove_if(statementText.begin(), statementText.end(),
                                       [](char c) { return c == '\r' || c == '\0'; }),
                        statementText.end());
    const Statement statement = read_statement(statementText);
    use_condition(statement);
    // A range division adds the field test; the condition test has already run on the same
    // statement.
    if (!statement.rangeDivision.empty()) use_field(statement);
    return 0;
}
