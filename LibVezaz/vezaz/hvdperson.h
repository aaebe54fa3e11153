#ifndef HVDPERSON_H
#define HVDPERSON_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVObject;

// Someone the user prays for (entry kind 'P'): the names, how to get in touch,
// the groups the person belongs to and when the next contact is due. Group
// membership lives only here: a group keeps no member list.
class HVDPerson : public HVDEntry {
public:
    HVDPerson();
    HVDPerson(const HVDPerson& source);
    HVDPerson& operator=(const HVDPerson&) = delete;
    ~HVDPerson() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    // The entry's ids, then every listed group of the old id.
    int remap_id(int oldId, int newId) override;
    char kind() const override;
    int default_capabilities() const override;

    static int create(HVObject** out, const HVObject* source);
    // Back to a new person's values (with all, the entry part too); answers the
    // status of configuring the encouragement rule.
    int clear(bool all);

    std::string first_name() const { return m_firstName; }
    std::string surname() const { return m_surname; }
    std::string email() const { return m_email; }
    // The person's own template; empty means the vezaz-wide one applies.
    std::string contact_url() const { return m_contactURL; }
    const std::vector<int>& groups() const { return m_group; }
    HVDateRepeat& encouragement() { return m_encouragement; }
    const HVDateRepeat& encouragement() const { return m_encouragement; }
    const HVDate& reminder() const { return m_reminder; }
    bool contact_enabled() const { return m_contact; }
    bool in_group(int groupId) const;

    void set_first_name(const std::string& name);
    void set_surname(const std::string& name);
    void set_email(const std::string& email);
    void set_contact_url(const std::string& url);
    void set_contact(bool enabled);
    void set_groups(const std::vector<int>& groups);
    void add_group(int groupId);
    // A plain store: 00:00 of a valid date's day, else end of time.
    void set_reminder(const HVDate& date);

    std::string full_name() const;
    // The person's own template (or the given one when it has none) with its
    // variables replaced, each value encoded for its place in the URL. A result
    // of a scheme that may not be opened is empty, with a warning reported.
    std::string expand_contact_url(const std::string& urlTemplate,
                                   const std::string& details) const;

    // Contact cycle.
    void mark_contacted();
    bool contacted_today() const;
    bool contact_due() const;
    void request_contact();
    // Brings the reminder in line with the rule after the editor's changes.
    void update_reminder();

private:
    // A current file's fields, as the keyed operations read them.
    int read_current_fields(const std::string& prefix);
    // Every field's default but the rule's.
    void set_field_defaults();
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version);
    void copy_members(const HVDPerson& source);
    // Stores a changed value with a change mark; the skip flag is cleared either way.
    template <class T>
    void change(T& field, const T& value, const std::string& location);
    // The reminder becomes 00:00 of today, marked without stamping now.
    void set_reminder_today();

    std::string m_firstName;
    std::string m_surname;
    std::string m_email;
    std::string m_contactURL;
    std::vector<int> m_group;
    bool m_contact;
    HVDateRepeat m_encouragement;
    HVDate m_reminder;
    HVDate m_lastContact;
};

#endif
