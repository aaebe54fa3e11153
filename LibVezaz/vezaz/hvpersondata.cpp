// The person domain's settings holder.
#include "LibVezaz/vezaz/hvpersondata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

// Keeps the contact link template shared by all people, next to the tagged containers for people
// and groups. Only the template is a setting: clearing, assigning, serialising and dumping deal
// with it and leave the containers out.
HVPersonData::HVPersonData() : m_people(HVVezazTag_Person), m_groups(HVVezazTag_Group) {}

HVPersonData::~HVPersonData() = default;

// The records stay with the holder they are in; assigning settings neither copies nor drops people
// or groups.
HVPersonData& HVPersonData::operator=(const HVPersonData& other) {
    m_contactURL = other.m_contactURL;
    return *this;
}

void HVPersonData::clear() {
    m_contactURL.clear();
}

int HVPersonData::serialise(HVVezaz* owner, std::istream* in, std::ostream* out,
                            const std::string& prefix, int) {
    const int status = owner->serialise_string(in, out, prefix, "contactURL", m_contactURL, false);
    // Reading answers the end-of-file status whether the entry was there or not.
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVPersonData::dump(std::ostream& out, int indent) const {
    HVDump d("HVPersonData", &out, indent);
    d.add("m_contactURL", m_contactURL);
    return out;
}

// The names listed here must match the variables that HVDPerson::expand_contact_url replaces, or
// users would type ones that stay unexpanded.
std::string HVPersonData::contact_url_help() {
    return "A URL that can be opened to contact a person, including these substitutes.\n"
           "$<FirstName> The person's first name.\n"
           "$<LastName>  The person's last name.\n"
           "$<FullName>  The person's full name.\n"
           "$<Email>     The person's email address.\n"
           "$<Details>   Additional details including an event name.\n";
}
