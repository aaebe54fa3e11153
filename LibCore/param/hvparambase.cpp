// What every parameter declaration shares: name, help, flags, gathered values
// and the variables they go to.
#include "LibCore/param/hvparambase.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/secretkeys.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/extract.h"

#include <ostream>

// Gathers the values of one declared parameter and later hands them to program variables.
// set_value fills the list from a named source, set_tag_value edits it as key=value entries, and
// apply copies it to whichever targets are set. Changes are stamped from one process-wide counter,
// so a caller can take a stamp with next_stamp and later ask changed_since whether this parameter
// has moved on.
class HVParamBaseImpl {
public:
    std::string m_name;
    std::string m_description;
    // Where the present values came from; set_value compares it to decide between adding to the
    // list and starting a new one.
    std::string m_latestSource;
    bool m_multipleValues = false;
    bool m_mandatory = false;
    bool m_hidden = false;
    HVPtrArray<std::string> m_value;
};

namespace {
// Shared by all declarations, so that stamps taken from different ones can be compared with each
// other.
int g_changeCounter = 0;

// The string is static so that value() can return a reference that stays valid even when there is
// no such value.
const std::string& empty_text() {
    static const std::string empty;
    return empty;
}

// An entry key=value: the key before the first "=", the value after it up to
// the first line end. Without "=" the key is empty and the value the whole entry.
void split_entry(const std::string& entry, std::string& key, std::string& value) {
    const int equals = extract_until_char(entry, key, '=', 0);
    // A position at or past the end means no "=" was found. For "lang=en" the position is 4,
    // giving key "lang" and value "en"; for "abc" the key is empty and the value is "abc".
    if (equals >= static_cast<int>(entry.size())) {
        key.clear();
        value = entry;
        return;
    }
    extract_until_char(entry, value, '\n', equals + 1);
}
}  // namespace

HVParamBase::HVParamBase(const std::string& name, const std::string& description, bool multipleValues,
                         bool mandatory)
    : m_valueTarget(nullptr), m_listTarget(nullptr), m_flagTarget(nullptr), impl(new HVParamBaseImpl),
      m_changeStamp(0) {
    reset();
    impl->m_name = name;
    impl->m_description = description;
    impl->m_multipleValues = multipleValues;
    impl->m_mandatory = mandatory;
}

HVParamBase::HVParamBase(const HVParamBase& other)
    : m_valueTarget(nullptr), m_listTarget(nullptr), m_flagTarget(nullptr), impl(new HVParamBaseImpl),
      m_changeStamp(0) {
    reset();
    copy_from(other);
}

HVParamBase& HVParamBase::operator=(const HVParamBase& other) {
    if (this != &other) copy_from(other);
    return *this;
}

HVParamBase::~HVParamBase() { delete impl; }

void HVParamBase::copy_from(const HVParamBase& other) {
    impl->m_name = other.impl->m_name;
    impl->m_description = other.impl->m_description;
    impl->m_latestSource = other.impl->m_latestSource;
    impl->m_multipleValues = other.impl->m_multipleValues;
    impl->m_mandatory = other.impl->m_mandatory;
    impl->m_hidden = other.impl->m_hidden;
    impl->m_value = other.impl->m_value;
    // The copy points at the same program variables as the original, so applying either one writes
    // to them.
    m_valueTarget = other.m_valueTarget;
    m_listTarget = other.m_listTarget;
    m_flagTarget = other.m_flagTarget;
    // A copy takes a fresh stamp instead of the other's, so it counts as changed for stamps taken
    // earlier.
    renew_stamp();
}

// Also detaches the target variables, so a declaration that is reset must be given its targets
// again before apply can reach them.
void HVParamBase::reset() {
    impl->m_name.clear();
    impl->m_description.clear();
    impl->m_latestSource.clear();
    impl->m_multipleValues = false;
    impl->m_mandatory = false;
    impl->m_hidden = false;
    impl->m_value.clear();
    m_valueTarget = nullptr;
    m_listTarget = nullptr;
    m_flagTarget = nullptr;
    renew_stamp();
}

void HVParamBase::renew_stamp() { m_changeStamp = next_stamp(); }

int HVParamBase::next_stamp() { return ++g_changeCounter; }

// If the last change got stamp 5 and the caller then drew 6, the answer is false; a further change
// draws 7 and makes it true.
bool HVParamBase::changed_since(int stamp) const { return stamp < m_changeStamp; }

const std::string& HVParamBase::name() const { return impl->m_name; }
const std::string& HVParamBase::description() const { return impl->m_description; }
const std::string& HVParamBase::latest_source() const { return impl->m_latestSource; }
bool HVParamBase::multiple_values() const { return impl->m_multipleValues; }
bool HVParamBase::mandatory() const { return impl->m_mandatory; }
bool HVParamBase::hidden() const { return impl->m_hidden; }
void HVParamBase::set_hidden(bool hidden) { impl->m_hidden = hidden; }
int HVParamBase::value_count() const { return impl->m_value.size(); }

const std::string& HVParamBase::value(int index) const {
    if (index < 0 || index >= value_count()) return empty_text();
    return *impl->m_value.at(index);
}

void HVParamBase::set_value(const std::string& value, const std::string& source) {
    // Must be a copy: a reference into the list would not survive the clear below.
    const std::string firstBefore = this->value(0);
    // Values add up only for a multiple-value parameter fed again by the same source. With "a" and
    // "b" from one source, a "c" from another leaves just "c".
    if (source != impl->m_latestSource || !impl->m_multipleValues) impl->m_value.clear();
    impl->m_latestSource = source;
    impl->m_value.add(new std::string(value));
    // Replacing a single value by an equal one, say "5" by "5" from another source, keeps the old
    // stamp.
    if (value_count() >= 2 || value != firstBefore) renew_stamp();
}

void HVParamBase::clear_values() {
    impl->m_value.clear();
    impl->m_latestSource.clear();
}

// Gives an empty string both for a missing key and for an empty value; find_tag_value tells them
// apart.
std::string HVParamBase::tag_value(const std::string& key) const {
    std::string found;
    find_tag_value(key, found);
    return found;
}

// The value argument doubles as working space: each entry examined overwrites it, and it is
// emptied when no key matches.
bool HVParamBase::find_tag_value(const std::string& key, std::string& value) const {
    std::string entryKey;
    for (int i = 0; i < value_count(); ++i) {
        split_entry(this->value(i), entryKey, value);
        if (entryKey == key) return true;
    }
    value.clear();
    return false;
}

int HVParamBase::set_tag_value(const std::string& tag, const std::string& value) {
    if (!impl->m_multipleValues) {
        return report_error(HVErrC_ParamInvalid, HV_LOCATION,
                            "Attempting to set tag %s, value %s on single value param %s.", tag.c_str(),
                            shown_value(tag, value).c_str(), impl->m_name.c_str());
    }
    bool found = false;
    std::string entryKey, entryValue;
    // Runs through the whole list without stopping at the first match, so duplicate entries of a
    // tag all receive the new value.
    for (int i = 0; i < value_count(); ++i) {
        std::string* entry = impl->m_value.at(i);
        split_entry(*entry, entryKey, entryValue);
        if (entryKey != tag) continue;
        found = true;
        *entry = tag + "=" + value;
        if (entryValue != value) renew_stamp();
    }
    if (!found) {
        impl->m_value.add(new std::string(tag + "=" + value));
        renew_stamp();
    }
    return HVErrC_ok;
}

void HVParamBase::apply() const {
    // Without any value the targets are left alone, so the defaults the program gave its variables
    // stay in force.
    if (value_count() == 0) return;
    if (m_valueTarget) *m_valueTarget = value(0);
    if (m_listTarget) *m_listTarget = impl->m_value;
    // Having a value is enough, even an empty one, which is how a chosen mode with the value ""
    // raises its flag.
    if (m_flagTarget) *m_flagTarget = true;
}

int HVParamBase::write_values(std::ostream& out) const {
    // Each value takes one line behind the parameter's name, so the entry "lang=en" of "System" is
    // written as "System=lang=en".
    for (int i = 0; i < value_count(); ++i) out << impl->m_name << "=" << value(i) << "\n";
    return HVErrC_ok;
}

std::string HVParamBase::written_name(const std::string& name) {
    return (name.size() == 1 ? "-" : "--") + name;
}

std::string HVParamBase::aligned(const std::string& prefix, int width, const std::string& text) {
    // With a prefix of 2, a width of 6 and a text of 3 characters the fill is 1. Text that is too
    // long makes it negative, and it is raised to 0 below because a negative count would convert
    // to a huge one.
    const int fill = width - static_cast<int>(prefix.size()) - static_cast<int>(text.size());
    return prefix + std::string(fill > 0 ? fill : 0, ' ') + text;
}

int HVParamBase::validate() const { return HVErrC_ok; }

std::ostream& HVParamBase::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamBase", &out, indent);
    d.add("impl->m_name", impl->m_name);
    d.add("impl->m_description", impl->m_description);
    d.add("impl->m_latestSource", impl->m_latestSource);
    d.add("impl->m_multipleValues", dump_text(impl->m_multipleValues));
    d.add("impl->m_mandatory", dump_text(impl->m_mandatory));
    d.add("impl->m_hidden", dump_text(impl->m_hidden));
    for (int i = 0; i < value_count(); ++i) d.add("impl->m_value", shown_value(impl->m_name, value(i)), i);
    return out;
}

std::string param_dump_text(const HVParamBase& declaration) {
    std::ostringstream text;
    declaration.dump(text, 0);
    return text.str();
}
