// What every query condition and field shares: record types, the value read, qualifiers.
#include "LibDatabase/db/query/hvquerycond.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlstringmaparray.h"

#include <cctype>
#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCond", &HVQueryCond::create);

const std::string& empty_text() {
    static const std::string empty;
    return empty;
}

std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string joined(const std::vector<std::string>& pieces, char separator) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}
}  // namespace

HVQueryCond::HVQueryCond() : HVQueryCond(std::string(), std::string(), std::string()) {}

HVQueryCond::HVQueryCond(const std::string& objectText, const std::string& field,
                         const std::string& qualifierText)
    : m_field(field), m_qualifier(true) {
    for (const std::string& name : split_text(objectText, '+')) m_object.push_back(lower_case(name));
    for (const std::string& piece : split_text(qualifierText, ',')) add_qualifier(piece);
    register_class();
}

HVQueryCond::HVQueryCond(const HVQueryCond& other) : HVObject(other), m_qualifier(true) {
    register_class();
    *this = other;
}

HVQueryCond::~HVQueryCond() = default;

HVQueryCond& HVQueryCond::operator=(const HVQueryCond& other) {
    if (&other == this) return *this;
    HVObject::operator=(other);
    m_object = other.m_object;
    m_field = other.m_field;
    m_qualifier = other.m_qualifier;
    return *this;
}

int HVQueryCond::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCond>(out, source, "HVQueryCond");
}

void HVQueryCond::register_class() { HVObject::register_class("HVQueryCond", &HVQueryCond::create); }

bool HVQueryCond::match(const std::string&, HVDatabase*) const { return false; }

void HVQueryCond::begin_run() {}

void HVQueryCond::add_qualifier(const std::string& piece) {
    std::string key;
    std::string value;
    split_at_char(piece, '=', key, value);
    if (key.empty()) return;  // no '=' leaves the key empty too
    if (m_qualifier.find(key) != nullptr) m_qualifier.remove(key);
    m_qualifier.add(new std::string(value), key);
}

int HVQueryCond::object_count() const { return static_cast<int>(m_object.size()); }

const std::string& HVQueryCond::object_at(int index) const {
    if (index < 0 || index >= object_count()) return empty_text();
    return m_object[static_cast<size_t>(index)];
}

std::string HVQueryCond::object_text() const { return joined(m_object, '+'); }

const std::string& HVQueryCond::qualifier_value(const std::string& key) const {
    const std::string* value = m_qualifier.find(key);
    return value == nullptr ? empty_text() : *value;
}

int HVQueryCond::qualifier_count() const { return m_qualifier.array().size(); }

std::string HVQueryCond::qualifier_text() const {
    std::vector<std::string> pieces;
    for (int i = 0; i < qualifier_count(); ++i)
        pieces.push_back(m_qualifier.key_at(i) + "=" + *m_qualifier.array().at(i));
    return joined(pieces, ',');
}

int HVQueryCond::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                           int version) {
    try {
        HVSrlStringMapArray qualifier(&m_qualifier, true);
        if (is_error(serialise_string_vector(in, out, prefix, "object", m_object)) ||
            is_error(serialise_string(in, out, prefix, "field", m_field, false)) ||
            is_error(serialise_value(in, out, prefix, "qualifier", qualifier)) ||
            is_error(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVQueryCond::serialise_base(std::istream* in, std::ostream* out, int version) {
    if (is_error(HVQueryCond::serialise(in, out, "HVQueryCond", version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVQueryCond::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCond", &out, indent);
    for (int i = 0; i < object_count(); ++i) d.add("m_object", m_object[static_cast<size_t>(i)], i);
    d.add("m_field", m_field);
    for (int i = 0; i < qualifier_count(); ++i)
        d.add("m_qualifier", m_qualifier.key_at(i) + "=" + *m_qualifier.array().at(i), i);
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}
