#ifndef HVPERSONMGR_H
#define HVPERSONMGR_H

#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>
#include <string>

class HVDGroup;
class HVDPerson;
class HVPersonData;
class HVPrayerData;
class HVVezaz;

// The person domain's manager: creates, finds, lists and deletes people and
// groups, and keeps the contact URL template. It has no daily work and raises
// no reminders (the prayer manager raises the contact reminders).
class HVPersonMgr : public HVVezazMgr {
public:
    HVPersonMgr(HVVezaz* vezaz, HVPersonData* personData, HVPrayerData* prayerData);
    ~HVPersonMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // Takes the other copy's contact URL template, unmarked.
    int merge_settings(HVVezaz* other) override;

    // The out record receives the new record before it is added; a record the
    // database did not take is freed and the out record set back to null.
    int new_person(HVDPerson*& out, const std::string& name);
    int new_group(HVDGroup*& out);

    // Look-ups never fail: a missing id or a record of another class gives null
    // or an empty text.
    HVDPerson* find_person(int id) const;
    HVDGroup* find_group(int id) const;
    HVDPerson* find_person_by_name(const std::string& name) const;
    std::string person_name(int id) const;
    std::string group_name(int id) const;

    int person_count() const;
    HVDPerson* person_at(int index) const;
    int group_count() const;
    int group_member_count(int groupId) const;
    int prayer_count_for_person(int personId) const;

    // Choice lists: entries (record id, -1, -1) and a text.
    HVIdString person_list(const std::string& filter) const;
    HVIdString group_people_list(int groupId) const;
    HVIdString group_choice_list(bool addNone) const;

    // Refused with a warning while anything still uses the record.
    int delete_person(HVDPerson* person);
    int delete_group(int groupId);

    std::string contact_url(const HVDPerson* person, const std::string& details) const;
    const std::string& contact_url_template() const;
    void set_contact_url_template(const std::string& text);

private:
    // Adds a new record below the vezaz's own record under the tag.
    template <class T>
    int add_new(T*& out, const std::string& tag, const std::string& specName);
    int delete_unused(int id, int users, const char* inUse, const std::string& undoLabel);
    // The prayers of the person; only those of the group unless it is INT_MIN.
    int prayers_of(int personId, int groupId) const;

    HVPersonData* m_personData;
    HVPrayerData* m_prayerData;
};

#endif
