// The person manager's choice lists.
#include "LibVezaz/vezaz/hvpersonmgr.h"

#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"

// Turns the people and groups of the shared person data into id and text pairs for choosing from.
// Each method builds a fresh list by walking a container and returns it by value, so a list does
// not follow later changes to the records. Only the person list is sorted; the other two keep the
// container's order.
HVIdString HVPersonMgr::person_list(const std::string& filter) const {
    HVIdString list;
    for (int i = 0; i < person_count(); ++i) {
        const HVDPerson* person = person_at(i);
        const std::string name = person->full_name();
        // An empty filter lets everyone through; otherwise the filter is matched against the full
        // name without regard to case.
        if (filter.empty() || find_ignore_case(filter, name) != std::string::npos)
            list.add(HVId(person->id(), -1, -1), name);
    }
    list.sort();
    return list;
}

HVIdString HVPersonMgr::group_people_list(int groupId) const {
    HVIdString list;
    std::string count;
    for (int i = 0; i < person_count(); ++i) {
        const HVDPerson* person = person_at(i);
        if (!person->in_group(groupId)) continue;
        const int prayers = prayers_of(person->id(), groupId);
        // The text is reused between people, so it is emptied first: a person without prayers in
        // this group must not show the count of the one before. Three prayers give "Anna Berg
        // (3)", none gives "Anna Berg".
        count.clear();
        if (prayers > 0) format_text(count, " (%d)", prayers);
        list.add(HVId(person->id(), -1, -1), person->full_name() + count);
    }
    return list;
}

HVIdString HVPersonMgr::group_choice_list(bool addNone) const {
    HVIdString list;
    const HVDBContainer<HVDGroup>& groups = m_personData->m_groups;
    for (int i = 0; i < groups.size(); ++i)
        list.add(HVId(groups.at(i)->id(), -1, -1), groups.at(i)->display_name());
    // The entry for no group comes after the groups, with -1 as its record id.
    if (addNone) list.add(HVId(-1, -1, -1), "---");
    return list;
}
