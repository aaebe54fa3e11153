// A person's names, contact link and contact cycle.
#include "LibVezaz/vezaz/hvdperson.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/extract.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <cctype>
#include <string>

namespace {

// Where in a URL a value lands decides which of its characters may stay as they are.
enum class UrlPlace { Scheme, Authority, Path, Query };

UrlPlace place_at(const std::string& url, std::string::size_type pos) {
    const std::string::size_type colon = url.find(':');
    if (colon == std::string::npos || pos < colon) return UrlPlace::Scheme;
    const std::string::size_type query = url.find_first_of("?#", colon);
    if (query != std::string::npos && pos > query) return UrlPlace::Query;
    if (url.compare(colon + 1, 2, "//") == 0) {
        const std::string::size_type authorityEnd = url.find_first_of("/?#", colon + 3);
        // With no '/', '?' or '#' after the host, authorityEnd is npos and the rest of the URL is
        // Authority.
        if (pos < authorityEnd) return UrlPlace::Authority;
    }
    return UrlPlace::Path;
}

bool keeps_as_is(unsigned char c, UrlPlace place) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') return true;
    // An address in a path ("mailto:a+b@c.d") keeps its own punctuation.
    return place == UrlPlace::Path && (c == '@' || c == '+');
}

// Works byte by byte, so a space becomes %20 and a '%' in the value becomes %25. The unsigned char
// matters: a negative char would be invalid for isalnum and would give a wrong index into kHex.
std::string percent_encoded(const std::string& value, UrlPlace place) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (keeps_as_is(c, place)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// Every occurrence of the variable, each encoded for its own place; encoded text
// holds no URL delimiter, so the places of later occurrences stay where they were.
void substitute(std::string& url, const std::string& variable, const std::string& value) {
    std::string::size_type pos = url.find(variable);
    while (pos != std::string::npos) {
        const std::string encoded = percent_encoded(value, place_at(url, pos));
        url.replace(pos, variable.size(), encoded);
        pos = url.find(variable, pos + encoded.size());
    }
}

std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Links taken from stored data open only for these schemes and the program's own.
bool may_open(const std::string& url) {
    const std::string::size_type colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Compared in lower case because schemes ignore case: "HTTPS:" passes like "https:".
    const std::string scheme = lower_case(url.substr(0, colon));
    for (const char* allowed : {"http", "https", "mailto", "tel", "sms"})
        if (scheme == allowed) return true;
    const std::string& own = HVApplication::instance()->application_name();
    return !own.empty() && scheme == lower_case(own);
}

}  // namespace

std::string HVDPerson::full_name() const {
    // With one part missing the other stands alone, so no stray space gets into the name or the
    // link.
    if (m_surname.empty()) return m_firstName;
    if (m_firstName.empty()) return m_surname;
    return m_firstName + " " + m_surname;
}

std::string HVDPerson::expand_contact_url(const std::string& urlTemplate,
                                          const std::string& details) const {
    std::string url = m_contactURL.empty() ? urlTemplate : m_contactURL;
    // The substitutions run one after another on the same text. A name that itself contains
    // "$<Email>" is not expanded by a later step, because its '$' and '<' have already become %24
    // and %3C.
    substitute(url, HVVezazVar_FirstName, m_firstName);
    substitute(url, HVVezazVar_LastName, m_surname);
    substitute(url, HVVezazVar_FullName, full_name());
    substitute(url, HVVezazVar_Email, m_email);
    substitute(url, HVVezazVar_Details, details);
    // The check runs on the finished text, since a variable may also stand in the scheme. An empty
    // result is returned without a warning: it means there is no link to open.
    if (url.empty() || may_open(url)) return url;
    report_warning(HVErrC_InvalidValue, HV_LOCATION,
                   "The contact link \"%s\" cannot be opened: only http, https, mailto, tel and "
                   "sms links can.",
                   url.c_str());
    return std::string();
}

// ---------------------------------------------------------------------------
// Contact cycle

void HVDPerson::mark_contacted() {
    // Read once, so that the next reminder is counted from the same moment that is stored as the
    // last contact.
    const HVDate now = HVDate::now();
    m_reminder = m_encouragement.is_repeating() ? m_encouragement.next_after(now, nullptr)
                                                : HVDate::end_of_time();
    m_lastContact = now;
    mark_modified(HV_LOCATION, true);
}

bool HVDPerson::contacted_today() const {
    // Compares with midnight, not with 24 hours ago: a contact at 23:50 no longer counts ten
    // minutes later.
    return m_lastContact.is_valid() && m_lastContact >= HVDate::now().start_of_day();
}

bool HVDPerson::contact_due() const {
    return m_reminder.is_valid() && m_contact && HVDate::now() > m_reminder;
}

void HVDPerson::set_reminder_today() {
    const HVDate today = HVDate::now().start_of_day();
    // A reminder already at today's midnight is left alone, so repeated requests add no further
    // change mark.
    if (m_reminder == today) return;
    m_reminder = today;
    mark_modified(HV_LOCATION, false);
}

void HVDPerson::request_contact() {
    if (m_contact) set_reminder_today();
    // Cleared even when contact is off or the reminder did not move, and only after
    // set_reminder_today has made its mark.
    set_skip_next_mark(false);
}

void HVDPerson::update_reminder() {
    if (m_encouragement.is_repeating()) {
        // A valid reminder is kept even if the rule has changed; only a missing one starts the
        // cycle today.
        if (!m_reminder.is_valid() && m_contact) set_reminder_today();
        return;
    }
    // Without a repeating rule there is no next contact; the early return avoids a change mark
    // when nothing changes.
    if (m_reminder.is_end_of_time()) return;
    m_reminder.set_end_of_time();
    mark_modified(HV_LOCATION, true);
}
