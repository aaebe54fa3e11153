// One question a stored query asks before it runs, and its answer quoted into the text.
#include "LibDatabase/db/query/hvqueryprompt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryPrompt", &HVQueryPrompt::create);
}  // namespace

HVQueryPrompt::HVQueryPrompt() : HVQueryPrompt(std::string(), std::string()) {}

HVQueryPrompt::HVQueryPrompt(const std::string& title, const std::string& value)
    : m_title(title), m_value(value), m_supplied(false) {
    register_class();
}

HVQueryPrompt::HVQueryPrompt(const HVQueryPrompt& other)
    : HVObject(other), m_title(other.m_title), m_value(other.m_value), m_supplied(other.m_supplied) {
    register_class();
}

HVQueryPrompt::~HVQueryPrompt() = default;

int HVQueryPrompt::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryPrompt>(out, source, "HVQueryPrompt");
}

void HVQueryPrompt::register_class() { HVObject::register_class("HVQueryPrompt", &HVQueryPrompt::create); }

void HVQueryPrompt::set_value(const std::string& value) { m_value = value; }

// The query tokeniser reads a backslash after a character other than a backslash
// as the start of an escape, and every character after a backslash as itself;
// so a run of backslashes takes one more, a quote takes one unless a run stands
// before it. A quoted content cannot end in a backslash (it would escape the
// closing quote and let the rest of the query text be read as this value), so
// trailing backslashes are dropped.
std::string HVQueryPrompt::quote_answer(const std::string& answer, bool withinQuotes) {
    std::string::size_type end = answer.size();
    while (end > 0 && answer[end - 1] == '\\') --end;
    std::string quoted;
    if (!withinQuotes) quoted += '"';
    for (std::string::size_type i = 0; i < end; ++i) {
        const bool afterBackslash = i > 0 && answer[i - 1] == '\\';
        if ((answer[i] == '\\' || answer[i] == '"') && !afterBackslash) quoted += '\\';
        quoted += answer[i];
    }
    if (!withinQuotes) quoted += '"';
    return quoted;
}

int HVQueryPrompt::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                             int version) {
    try {
        if (is_error(serialise_string(in, out, prefix, "Title", m_title, false)) ||
            is_error(serialise_string(in, out, prefix, "Value", m_value, false)) ||
            is_error(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVQueryPrompt::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryPrompt", &out, indent);
    d.add("m_title", m_title);
    d.add("m_value", m_value);
    d.add("m_supplied", m_supplied ? "1" : "0");
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}
