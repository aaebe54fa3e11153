// The person domain's manager: creating, finding, counting and deleting people
// and groups, the contact URL template and the merge of another copy's settings.
// The choice lists are in hvpersonmgrlists.cpp.
#include "LibVezaz/vezaz/hvpersonmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"

#include <climits>
#include <ostream>
#include <vector>

namespace {

// A record of the class T in the database; a deleted record stays in the
// database's table as a tombstone and is not found.
template <class T>
T* live_record(const HVVezaz& vezaz, int id) {
    // The cast answers null for a record of another class, so the id of a person passed to
    // find_group finds nothing instead of giving a wrongly typed pointer.
    T* record = dynamic_cast<T*>(vezaz.find_object(id));
    return record != nullptr && record->state() != 'D' ? record : nullptr;
}

// Splits a typed name: the last word is the surname, the words before it the
// first name; a single word is the first name.
void split_name(const std::string& name, std::string& firstName, std::string& surname) {
    std::vector<std::string> pieces = split_text(name, ' ');
    // "Anna Maria Berg" gives the surname "Berg" and leaves "Anna" and "Maria" for the loop below.
    // "Anna" alone skips this block, so the surname stays as the caller passed it.
    if (pieces.size() >= 2) {
        surname = pieces.back();
        pieces.pop_back();
    }
    // The pieces are appended, so firstName must be empty on entry, as new_person makes sure. The
    // separator goes before each piece but the first, which leaves no space at either end of the
    // joined text.
    for (std::size_t i = 0; i < pieces.size(); ++i) firstName += (i > 0 ? " " : "") + pieces[i];
}

}  // namespace

// Both data pointers are borrowed: the vezaz makes the holders before its managers and deletes
// them after, and this class frees neither.
HVPersonMgr::HVPersonMgr(HVVezaz* vezaz, HVPersonData* personData, HVPrayerData* prayerData)
    : HVVezazMgr(vezaz), m_personData(personData), m_prayerData(prayerData) {}

HVPersonMgr::~HVPersonMgr() = default;

std::ostream& HVPersonMgr::dump(std::ostream& out, int indent) const {
    {
        // The inner block ends the HVDump object before the base class starts writing to the same
        // stream.
        HVDump d("HVPersonMgr", &out, indent);
        d.write_line("Base Class");
    }
    return HVVezazMgr::dump(out, indent + 1);
}

int HVPersonMgr::merge_settings(HVVezaz* other) {
    // A vezaz that is missing or has no person manager leaves nothing to take over, which counts
    // as success.
    if (other == nullptr || other->person_mgr() == nullptr) return HVErrC_ok;
    const HVPersonData* theirs = other->person_mgr()->m_personData;
    // The pointer comparison skips a merge with itself. The assignment copies the template only,
    // so the people and groups of this database stay as they are.
    if (theirs != nullptr && theirs != m_personData) *m_personData = *theirs;
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Creating

template <class T>
int HVPersonMgr::add_new(T*& out, const std::string& tag, const std::string& specName) {
    // A record the database did not take is freed, also when adding threw.
    struct Release {
        // Both members are references, so the destructor sees what add_object left in the caller's
        // pointer and can set that same pointer to null. It runs on each way out of add_new:
        // success, error status or exception. The pointer must not be null when add_new is called.
        HVVezaz& vezaz;
        T*& record;
        ~Release() {
            // The comparison is by address, not just by whether the id is found: the id of a
            // record that was not taken could belong to another record. If the database holds this
            // very record, it owns it and nothing is freed.
            if (vezaz.find_object(record->id()) == record) return;
            delete record;
            record = nullptr;
        }
    } release{*m_vezaz, out};
    try {
        // The spec look-up stands inside the try block, so an exception from it is traced like one
        // from add_object.
        const int specId = m_vezaz->specs()->spec_id_by_name(specName);
        if (is_error(m_vezaz->add_object(out, m_vezaz, tag, tag, specId, std::string(), -1)))
            return trace_error(HV_LOCATION);
    } catch (HVErrDetails&) {
        // The location is added to the error detail and the same exception goes on to the caller.
        // The release object frees the record while the stack unwinds.
        trace_error(HV_LOCATION);
        throw;
    }
    return HVErrC_ok;
}

// The names are set before the record is added, so the database receives a person that is already
// named. When adding fails, add_new has freed the record and out is null on return, so callers
// must not delete it.
int HVPersonMgr::new_person(HVDPerson*& out, const std::string& name) {
    std::string firstName;
    std::string surname;
    split_name(name, firstName, surname);
    out = new HVDPerson();
    out->set_first_name(firstName);
    out->set_surname(surname);
    if (is_error(add_new(out, HVVezazTag_Person, HVVezazSpec_DefaultPerson))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The group is added without a name; naming it is left to the caller. Ownership on failure is as
// in new_person.
int HVPersonMgr::new_group(HVDGroup*& out) {
    out = new HVDGroup();
    if (is_error(add_new(out, HVVezazTag_Group, HVVezazSpec_DefaultGroup))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Finding and counting

HVDPerson* HVPersonMgr::find_person(int id) const {
    return live_record<HVDPerson>(*m_vezaz, id);
}

HVDGroup* HVPersonMgr::find_group(int id) const {
    return live_record<HVDGroup>(*m_vezaz, id);
}

// Only the person's side is normalised, and the argument is compared as it stands, so a caller
// must pass text with its whitespace already in normal form. With two people of the same name the
// first in container order is returned.
HVDPerson* HVPersonMgr::find_person_by_name(const std::string& name) const {
    std::string normal;
    for (int i = 0; i < person_count(); ++i) {
        HVDPerson* person = person_at(i);
        if (normalise_whitespace(normal, person->full_name(), true, true, true, true) == name) return person;
    }
    return nullptr;
}

std::string HVPersonMgr::person_name(int id) const {
    const HVDPerson* person = find_person(id);
    return person != nullptr ? person->full_name() : std::string();
}

std::string HVPersonMgr::group_name(int id) const {
    const HVDGroup* group = find_group(id);
    return group != nullptr ? group->display_name() : std::string();
}

int HVPersonMgr::person_count() const {
    return m_personData->m_people.size();
}

// Only a negative index is caught here; the upper end is left to the container's own at().
HVDPerson* HVPersonMgr::person_at(int index) const {
    return index >= 0 ? m_personData->m_people.at(index) : nullptr;
}

int HVPersonMgr::group_count() const {
    return m_personData->m_groups.size();
}

// Membership is kept with the person, not with the group, so counting has to ask every person.
int HVPersonMgr::group_member_count(int groupId) const {
    int count = 0;
    for (int i = 0; i < person_count(); ++i)
        if (person_at(i)->in_group(groupId)) ++count;
    return count;
}

int HVPersonMgr::prayers_of(int personId, int groupId) const {
    int count = 0;
    // The prayers are read straight from the prayer domain's holder, which both managers share,
    // without going through the prayer manager.
    const HVDBContainer<HVDPrayer>& prayers = m_prayerData->m_prayers;
    for (int i = 0; i < prayers.size(); ++i) {
        const HVDPrayer* prayer = prayers.at(i);
        // INT_MIN stands for "any group". The value -1 would not do, as group_choice_list already
        // gives it to the "---" entry.
        if (prayer->person_id() == personId && (groupId == INT_MIN || prayer->prayer_group() == groupId))
            ++count;
    }
    return count;
}

int HVPersonMgr::prayer_count_for_person(int personId) const {
    return prayers_of(personId, INT_MIN);
}

// ---------------------------------------------------------------------------
// Deleting

int HVPersonMgr::delete_unused(int id, int users, const char* inUse, const std::string& undoLabel) {
    // The callers count the users first and pass the number in, so one check serves people and
    // groups. The text goes through "%s" so that it is never read as a format itself.
    if (users > 0) return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", inUse);
    try {
        if (is_error(m_vezaz->delete_object(id, undoLabel))) return trace_error(HV_LOCATION);
    } catch (HVErrDetails&) {
        trace_error(HV_LOCATION);
        throw;
    }
    return HVErrC_ok;
}

int HVPersonMgr::delete_person(HVDPerson* person) {
    if (person == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "No person to delete.");
    // The prayers are counted across all groups, so a single prayer in any of them blocks the
    // deletion.
    return delete_unused(person->id(), prayer_count_for_person(person->id()), "Person is in use.",
                         "Delete Person");
}

int HVPersonMgr::delete_group(int groupId) {
    return delete_unused(groupId, group_member_count(groupId), "Group is in use.", "Delete Group");
}

// ---------------------------------------------------------------------------
// Contact URL

std::string HVPersonMgr::contact_url(const HVDPerson* person, const std::string& details) const {
    if (person == nullptr) return std::string();
    return person->expand_contact_url(m_personData->contact_url(), details);
}

const std::string& HVPersonMgr::contact_url_template() const {
    return m_personData->contact_url();
}

void HVPersonMgr::set_contact_url_template(const std::string& text) {
    // Setting the same text again does not mark the vezaz as modified. The skip flag below is
    // reset in both cases.
    if (text != m_personData->contact_url()) {
        m_personData->contact_url() = text;
        m_vezaz->mark_modified(HV_LOCATION, true);
    }
    m_vezaz->set_skip_next_mark(false);
}
