// Numbers, serves and measures read from the calorie pages' typed fields.
#include "LibVezaz/qt/cal/hvdcalfieldqt.h"

#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibDate/date/hvlocale.h"

#include <cctype>
#include <cstdlib>

namespace {

// Turns typed text into numbers, answering false for text it cannot take and passing the result
// back through a reference. Serves and measures rely on read_number, which has the locale rewrite
// the text as a plain number first; a measure settles its unit beforehand, since the unit decides
// how the number is checked. The last two functions write to a field and use its modified flag to
// protect what is already there.
const int kClockUnit = 404;

bool has_digit(const std::string& text) {
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return false;
}

}  // namespace

bool HVDCalFieldQt::read_number(const std::string& text, double& value) {
    const std::string plain = HVLocale::instance()->to_plain_number(text);
    if (plain.empty()) return false;
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    // The whole plain text must be used up: for "12x" strtod stops at the x, so the answer is
    // false although value already holds 12.
    return end == plain.c_str() + plain.size();
}

bool HVDCalFieldQt::read_serves(const std::string& text, double& serves) {
    serves = 0;
    if (HVLocale::instance()->to_plain_number(text).empty()) return true;
    return read_number(text, serves) && serves >= 0;
}

bool HVDCalFieldQt::read_measure(const std::string& text, int defaultUnit, double& base) {
    // The number ends where the unit name starts, as the unit reader splits it.
    std::string number = text;
    int unit = defaultUnit;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i]))) {
            number = text.substr(0, i);
            const int named = HVUnits::unit_from_name(text.substr(text.find_first_not_of(' ', i)));
            // "70 lb" splits into "70 " and "lb"; a name that gives a negative unit leaves the
            // default in force.
            if (named >= 0) unit = named;
            break;
        }
    double value = 0;
    // A duration is typed in clock form ("7:30").
    const bool readable = unit == kClockUnit ? has_digit(number) : read_number(number, value);
    if (!readable) return false;
    // The full text is parsed again so that a typed unit counts; value served only as the check.
    base = HVUnits::parse_unit_value(text, defaultUnit, false);
    return true;
}

void HVDCalFieldQt::show_unless_changed(HVLineEditQt* field, const std::string& text) {
    if (!field->isModified()) field->set_text(text, true, false);
}

void HVDCalFieldQt::put_for_user(HVLineEditQt* field, const std::string& text) {
    field->set_text(text, false, false);
    // Set after the text, because Qt's own setText clears the flag; show_unless_changed then
    // leaves this text alone.
    field->setModified(true);
}
