// A person record: construction, the class registry, the stored form, the dump
// and the setters. The contact cycle and the names are in hvdpersoncontact.cpp.
#include "LibVezaz/vezaz/hvdperson.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <atomic>
#include <algorithm>
#include <ostream>

namespace {

// Older files name the class "PrayerPerson"; the later name is the one written.
const HVObjectRegistrar kOldName("PrayerPerson", &HVDPerson::create);
const HVObjectRegistrar kName("HVDPerson", &HVDPerson::create);

// Keys from format 10 on, and before it (empty: not stored then).
struct PersonKeys {
    const char* firstName;
    const char* surname;
    const char* email;
    const char* contactURL;
    const char* group;
    const char* contact;
    const char* encouragement;
    const char* reminder;
    const char* lastContact;
};

// From format 10 on these keys serve writing, while reading goes through kPersonFields. A key
// changed here must change there too, or the written field is not found again.
const PersonKeys kShortKeys = {"n", "s", "e", "cu", "g", "cn", "en", "rm", "lc"};
const PersonKeys kLongKeys = {"name", "surname", "email", "cURL", "group", "", "enc", "rem", ""};

std::string normalised(const std::string& text) {
    std::string out;
    return normalise_whitespace(out, text, true, true, true, true);
}

}  // namespace

// The base part has just been constructed, so clear(false) sets up only the person's own fields
// and registers the class.
HVDPerson::HVDPerson() : m_contact(true) {
    clear(false);
}

// clear(false) leaves the base part copied from the source alone and gives the person's own fields
// a defined state before copy_members fills them.
HVDPerson::HVDPerson(const HVDPerson& source) : HVDEntry(source), m_contact(true) {
    clear(false);
    if (&source == this) return;
    assign(source);
    copy_members(source);
}

HVDPerson::~HVDPerson() = default;

int HVDPerson::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDPerson>(out, source, "HVDPerson");
}

void HVDPerson::register_class() {
    // Every person made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(oldNameId, "PrayerPerson", &HVDPerson::create);
    HVObject::register_class(classId, "HVDPerson", &HVDPerson::create);
}

char HVDPerson::kind() const {
    return 'P';
}

int HVDPerson::default_capabilities() const {
    return HVDateRepeat::make_capabilities(2, 0);
}

// With all false the entry part is kept, which is what the constructors rely on. The rule is reset
// before it is configured with this person, and the status returned is that of the configuring.
int HVDPerson::clear(bool all) {
    if (all) HVDEntry::clear(true);
    set_field_defaults();
    m_encouragement.reset();
    register_class();
    return m_encouragement.configure(this);
}

// Covers the person's own fields only; the entry part is copied separately. A new field belongs
// here and also in set_field_defaults, both serialising paths and dump.
void HVDPerson::copy_members(const HVDPerson& source) {
    m_firstName = source.m_firstName;
    m_surname = source.m_surname;
    m_email = source.m_email;
    m_contactURL = source.m_contactURL;
    m_group = source.m_group;
    m_contact = source.m_contact;
    m_encouragement = source.m_encouragement;
    m_reminder = source.m_reminder;
    m_lastContact = source.m_lastContact;
}

// The person's group ids may refer to the renumbered object, so they follow the change: groups {4,
// 7} with 4 renumbered to 9 become {9, 7}, in the same order. This happens even when the base
// reports an error, and the base's status is what the caller gets.
int HVDPerson::remap_id(int oldId, int newId) {
    const int status = HVDEntry::remap_id(oldId, newId);
    std::replace(m_group.begin(), m_group.end(), oldId, newId);
    return status;
}

// ---------------------------------------------------------------------------
// Stored form

int HVDPerson::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version) {
    // The person's own fields come first, then the base part: the full entry under "D" from format
    // 10 on, only the HVDBObject part before it. Reading must follow the same order as writing for
    // each version.
    try {
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        if (version >= 10) {
            if (is_error(HVDEntry::serialise(in, out, "D", version))) return trace_error(HV_LOCATION);
        } else {
            if (is_error(HVDBObject::serialise(in, out, "HVDBObject", version)))
                return trace_error(HV_LOCATION);
            // Old containers carry the tag "R"; a read turns it into the present tag, and a write
            // does not touch it.
            if (in != nullptr) rename_container_tag("R", HVVezazTag_Person);
        }
        // Reading replaces or refills the rule, so for either format it is configured with this
        // person again once all the parts are in.
        if (in != nullptr && is_error(m_encouragement.configure(this))) return trace_error(HV_LOCATION);
    } catch (HVErrDetails&) {
        trace_error(HV_LOCATION);
        throw;
    }
    return HVErrC_ok;
}

namespace {

using Take = HVObject::FieldTake;

// The fields of current files, in the order of kShortKeys.
enum PersonField { kFirstName, kSurname, kEmail, kContactURL, kGroup, kContact, kEncouragement, kReminder, kLast };
// The position in this table is the field number handed to the callback in read_current_fields, so
// the table and PersonField must keep the same order. Groups are a TypedList because a person can
// hold several ids; the other fields are single values.
const HVFieldTexts kPersonFields{
    {Take::Value, "n"},  {Take::Value, "s"},     {Take::Value, "e"},  {Take::Value, "cu"}, {Take::TypedList, "g"},
    {Take::Value, "cn"}, {Take::Value, "en"},    {Take::Value, "rm"}, {Take::Value, "lc"},
};

}  // namespace

// Shared by clear and read_current_fields. The encouragement rule is left out on purpose of both
// callers: clear resets it, while a read starts from the stored default rule.
void HVDPerson::set_field_defaults() {
    m_firstName.clear();
    m_surname.clear();
    m_email.clear();
    m_contactURL.clear();
    m_group.clear();
    m_contact = true;
    // The end of time stands for no date set, as it does in set_reminder.
    m_reminder.set_end_of_time();
    m_lastContact.set_end_of_time();
}

// A read without the rule's entry leaves the stored default rule.
int HVDPerson::read_current_fields(const std::string& prefix) {
    // The defaults go in first because a field missing from the record would otherwise keep its
    // old value, and because group ids are appended: without the emptied list, a second read would
    // add to the ids already held.
    set_field_defaults();
    m_encouragement = hvvezaz_empty_repeat();
    const int status = take_fields_texts(prefix, kPersonFields, [this](int field, std::string_view text) {
        switch (field) {
        case kFirstName: assign_text(m_firstName, text); break;
        case kSurname: assign_text(m_surname, text); break;
        case kEmail: assign_text(m_email, text); break;
        case kContactURL: assign_text(m_contactURL, text); break;
        case kGroup: append_typed_text(text, m_group); break;
        case kContact: read_typed_text(text, m_contact); break;
        case kEncouragement: m_encouragement.read_text(rule_text_of(text)); break;
        case kReminder: read_date_text(text, m_reminder); break;
        case kLast: read_date_text(text, m_lastContact); break;
        default: break;
        }
        return HVErrC_ok;
    });
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVDPerson::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                                int version) {
    // Current files are read through the field table, so what follows serves writing in either
    // format and reading files before format 10.
    if (in != nullptr && version >= 10) return read_current_fields(prefix);
    const PersonKeys& keys = version >= 10 ? kShortKeys : kLongKeys;
    if (is_error(serialise_string(in, out, prefix, keys.firstName, m_firstName, true)) ||
        is_error(serialise_string(in, out, prefix, keys.surname, m_surname, true)) ||
        is_error(serialise_string(in, out, prefix, keys.email, m_email, true)) ||
        is_error(serialise_string(in, out, prefix, keys.contactURL, m_contactURL, true)))
        return trace_error(HV_LOCATION);
    HVSrlValueVector<int> group(&m_group);
    if (is_error(serialise_value(in, out, prefix, keys.group, group))) return trace_error(HV_LOCATION);
    HVSrlValue<bool> contact(&m_contact, -1, true);
    // An empty key means the format has no such field. It is then skipped in both directions, and
    // m_contact keeps the value it had.
    if (*keys.contact != '\0' && is_error(serialise_value(in, out, prefix, keys.contact, contact)))
        return trace_error(HV_LOCATION);
    // This default has to agree with the rule read_current_fields starts from, just as the
    // defaults for contact, reminder and last contact agree with set_field_defaults. If they drift
    // apart, a record without the field reads back as something other than its default.
    HVSrlValue<HVDateRepeat> encouragement(&m_encouragement, -1, hvvezaz_empty_repeat(),
                                           HVSrlValue<HVDateRepeat>::Lasting());
    if (is_error(serialise_value(in, out, prefix, keys.encouragement, encouragement)))
        return trace_error(HV_LOCATION);
    HVSrlValue<HVDate> reminder(&m_reminder, -1, HVDate::end_of_time());
    if (is_error(serialise_value(in, out, prefix, keys.reminder, reminder))) return trace_error(HV_LOCATION);
    HVSrlValue<HVDate> lastContact(&m_lastContact, -1, HVDate::end_of_time());
    // Skipped for formats without a key for it, like the contact flag above.
    if (*keys.lastContact != '\0' &&
        is_error(serialise_value(in, out, prefix, keys.lastContact, lastContact)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Dump

std::ostream& HVDPerson::dump(std::ostream& out, int indent) const {
    {
        // The heading is the older class name, while stored blocks use "HVDPerson".
        HVDump d("PrayerPerson", &out, indent);
        d.add("m_firstName", m_firstName);
        d.add("m_surname", m_surname);
        d.add("m_email", m_email);
        d.add("m_contactURL", m_contactURL);
        // One line for each group id with its index, and none for a person without groups.
        for (std::size_t i = 0; i < m_group.size(); ++i)
            d.add("m_group", std::to_string(m_group[i]), static_cast<int>(i));
        d.add("m_contact", dump_text(m_contact));
        d.write_line("m_encouragement");
        m_encouragement.dump(out, indent + 1);
        d.write_line("m_reminder");
        m_reminder.dump(out, indent + 1);
        d.write_line("m_lastContact");
        m_lastContact.dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Setters

template <class T>
void HVDPerson::change(T& field, const T& value, const std::string& location) {
    // Only operator== is needed of T. The location comes from the calling setter, so the mark
    // points there and not at this template.
    if (!(field == value)) {
        field = value;
        mark_changed(location);
    }
    // Cleared whether or not the value differed; otherwise a skip request would survive a call
    // that changed nothing and reach a later, real change.
    set_skip_next_mark(false);
}

void HVDPerson::set_first_name(const std::string& name) {
    // Normalising comes before the comparison, so a name that differs from an already normalised
    // one only in whitespace the normalising evens out is not a change.
    change(m_firstName, normalised(name), HV_LOCATION);
}

void HVDPerson::set_surname(const std::string& name) {
    change(m_surname, normalised(name), HV_LOCATION);
}

void HVDPerson::set_email(const std::string& email) {
    // Stored exactly as given, without the whitespace normalising the names get.
    change(m_email, email, HV_LOCATION);
}

void HVDPerson::set_contact_url(const std::string& url) {
    change(m_contactURL, url, HV_LOCATION);
}

void HVDPerson::set_contact(bool enabled) {
    change(m_contact, enabled, HV_LOCATION);
}

void HVDPerson::set_groups(const std::vector<int>& groups) {
    // The comparison includes the order: {3, 5} and {5, 3} count as different lists and mark the
    // person changed. An equal list returns without a mark.
    if (groups == m_group) return;
    m_group = groups;
    mark_changed(HV_LOCATION);
}

void HVDPerson::add_group(int groupId) {
    // Adding a group the person is already in does nothing, so this method never introduces a
    // duplicate and sets no needless mark.
    if (in_group(groupId)) return;
    m_group.push_back(groupId);
    mark_changed(HV_LOCATION);
}

bool HVDPerson::in_group(int groupId) const {
    return std::find(m_group.begin(), m_group.end(), groupId) != m_group.end();
}

void HVDPerson::set_reminder(const HVDate& date) {
    // The time of day is dropped, so 5 May 14:30 becomes 5 May 00:00. A date that is not valid
    // removes the reminder by storing the end of time.
    m_reminder = date.is_valid() ? date.start_of_day() : HVDate::end_of_time();
}
