// The prayer manager's look-ups, making and deleting prayers, types and shortcuts, the tidy
// after an import, and the settings.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDate/date/hvdate.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"
#include "LibVezaz/vezaz/prayer/hvprayerpass.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// Files before this version keep their updates inside the prayers.
const int kSeparateUpdatesVersion = 10;

// A deleted record stays in the table until the next save; it is no longer a
// prayer, type or shortcut to hand out.
template <class T>
T* find_record(const HVVezaz* vezaz, int id) {
    return dynamic_cast<T*>(vezaz->find_live_object(id));
}

}  // namespace

HVPrayerMgr::HVPrayerMgr(HVVezaz* vezaz, HVPersonData* personData, HVPrayerData* prayerData)
    : HVVezazMgr(vezaz),
      m_personData(personData),
      m_prayerData(prayerData),
      m_pass(new HVPrayerPass),
      m_incremental(true) {}

HVPrayerMgr::~HVPrayerMgr() = default;

std::ostream& HVPrayerMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVPrayerMgr", &out, indent);
    d.write_line("Base Class");
    return HVVezazMgr::dump(*d.stream(), d.indent() + 1);
}

int HVPrayerMgr::upgrade() {
    const int version = m_vezaz->stored_file_version();
    if (version >= kSeparateUpdatesVersion) return HVErrC_ok;
    try {
        for (int i = 0; i < prayer_count(); ++i)
            if (is_error(prayer_at(i)->upgrade(version, m_vezaz))) return trace_error(HV_LOCATION);
        if (is_error(m_vezaz->install_default_specs())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// The settings taken over from another copy of the file; whether a new prayer
// prompts for an update stays this computer's own choice.
int HVPrayerMgr::merge_settings(HVVezaz* other) {
    if (other == nullptr || other->prayer_mgr() == nullptr) return HVErrC_ok;
    const HVPrayerData& from = *other->prayer_mgr()->prayer_data();
    if (&from == m_prayerData) return HVErrC_ok;
    m_pass->forget();
    m_prayerData->m_delay = from.m_delay;
    m_prayerData->m_defaultType = from.m_defaultType;
    m_prayerData->m_focusDays = from.m_focusDays;
    m_prayerData->m_showPrayer = from.m_showPrayer;
    m_prayerData->m_combineFocus = from.m_combineFocus;
    m_prayerData->m_eventContact = from.m_eventContact;
    return HVErrC_ok;
}

HVDPrayer* HVPrayerMgr::find_prayer(int id) const { return find_record<HVDPrayer>(m_vezaz, id); }

HVDPrayerType* HVPrayerMgr::find_prayer_type(int id) const { return find_record<HVDPrayerType>(m_vezaz, id); }

HVDPrayerShortcut* HVPrayerMgr::find_shortcut(int id) const { return find_record<HVDPrayerShortcut>(m_vezaz, id); }

int HVPrayerMgr::prayer_count() const { return m_prayerData->m_prayers.size(); }

int HVPrayerMgr::type_count() const { return m_prayerData->m_prayerTypes.size(); }

HVDPrayer* HVPrayerMgr::prayer_at(int index) const {
    return index >= 0 ? m_prayerData->m_prayers.at(index) : nullptr;
}

HVDPrayerType* HVPrayerMgr::type_at(int index) const {
    return index >= 0 ? m_prayerData->m_prayerTypes.at(index) : nullptr;
}

int HVPrayerMgr::type_use_count(int typeId) const {
    int count = 0;
    for (int i = 0; i < prayer_count(); ++i)
        if (prayer_at(i)->type_id() == typeId) ++count;
    return count;
}

std::string HVPrayerMgr::type_name(int typeId) const {
    if (typeId == -1) return "Prayers";
    const HVDPrayerType* type = find_prayer_type(typeId);
    return type != nullptr ? type->name() : std::string();
}

// Adds a default record of class T under the vezaz's own object. The out
// pointer holds the record once the database has it, and null when adding
// failed (the record is then freed).
template <class T>
int HVPrayerMgr::add_new_record(T*& out, const std::string& tag, const std::string& memberTag, int specId) {
    out = nullptr;
    T* record = new T();
    HVNewRecordGuard guard(*m_vezaz, record);
    const int status = m_vezaz->add_object(record, m_vezaz, tag, memberTag, specId, std::string(), -1);
    if (m_vezaz->find_object(record->id()) == record) out = record;
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVPrayerMgr::new_prayer(HVDPrayer*& prayer, int typeId) {
    try {
        if (is_error(add_new_record(prayer, HVVezazTag_Prayer, HVVezazTag_Prayer,
                                    m_vezaz->specs()->spec_id_by_name(HVVezazSpec_DefaultPrayer))))
            return trace_error(HV_LOCATION);
        if (typeId < 0) {
            if (type_count() == 0)
                return report_warning(HVErrC_InvalidValue, HV_LOCATION, "There are no prayer types.");
            typeId = m_prayerData->m_defaultType;
        }
        const HVDPrayerType* type = find_prayer_type(typeId);
        if (type == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: pType != nullptr");
        prayer->set_type(*type);
        prayer->init_new();
        apply_current_group(*prayer);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// A prayer made while a group is prayed through takes the group's schedule
// and prayer type where the group sets them.
void HVPrayerMgr::apply_current_group(HVDPrayer& prayer) const {
    const int groupId = HVDPrayer::current_prayer_group();
    if (groupId < 0) return;
    const HVDGroup* group = m_vezaz->person_mgr()->find_group(groupId);
    if (group == nullptr) return;
    if (group->use_schedule()) prayer.edit_schedule() = group->schedule();
    const HVDPrayerType* type = group->prayer_type() >= 0 ? find_prayer_type(group->prayer_type()) : nullptr;
    if (type != nullptr) prayer.set_type(*type);
}

// Types and shortcuts get the database's default specification, which every
// load gives a record without one: a new file then reads back as it was written.
int HVPrayerMgr::new_shortcut(HVDPrayerShortcut*& shortcut) {
    try {
        if (is_error(add_new_record(shortcut, HVVezazTag_Shortcut, std::string(), m_vezaz->specs()->default_spec_id())))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVPrayerMgr::new_prayer_type(HVDPrayerType*& type) {
    try {
        if (is_error(add_new_record(type, HVVezazTag_PrayerType, std::string(), m_vezaz->specs()->default_spec_id())))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVPrayerMgr::delete_record(int id, const std::string& undoLabel) {
    try {
        if (is_error(m_vezaz->delete_object(id, undoLabel))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVPrayerMgr::delete_prayer(HVDPrayer* prayer) {
    if (prayer == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "Assertion Failed: prayer != nullptr");
    return delete_record(prayer->id(), "Delete Prayer");
}

// A shortcut that another type still lists stays.
int HVPrayerMgr::delete_shortcut(int shortcutId, int typeId) {
    HVDPrayerType* owner = find_prayer_type(typeId);
    if (owner != nullptr) owner->remove_shortcut(shortcutId);
    for (int i = 0; i < type_count(); ++i) {
        const std::vector<int>& listed = type_at(i)->shortcuts();
        if (std::find(listed.begin(), listed.end(), shortcutId) != listed.end()) return HVErrC_ok;
    }
    return delete_record(shortcutId, "Delete Shortcut");
}

int HVPrayerMgr::delete_prayer_type(HVDPrayerType* type) {
    if (type == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "Assertion Failed: type != nullptr");
    if (type_use_count(type->id()) > 0) return report_warning(HVErrC_InvalidValue, HV_LOCATION, "Type is in use.");
    return delete_record(type->id(), "Delete Type");
}

// Types of one name brought in by an import: an unused later one goes, an
// unused earlier one goes, and of two used ones the later is renamed. Each
// deletion is a step, the renames one more: undo takes the tidy-up back
// without reaching the import's own step.
int HVPrayerMgr::tidy_after_import() {
    int position = type_count() - 1;
    while (position >= 0) {
        int removedBefore = 0;
        if (is_error(tidy_type_at(position, removedBefore))) return trace_error(HV_LOCATION);
        position -= removedBefore + 1;
    }
    if (is_error(m_vezaz->save_changes("Edit Type"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Compares the type at the position with each earlier one, nearest first;
// counts the earlier types deleted, which moves the type down as many places.
int HVPrayerMgr::tidy_type_at(int position, int& removedBefore) {
    HVDPrayerType* later = type_at(position);
    const bool laterUsed = type_use_count(later->id()) > 0;
    for (int earlierAt = position - 1; earlierAt >= 0; --earlierAt) {
        HVDPrayerType* earlier = type_at(earlierAt);
        if (earlier->name() != later->name()) continue;
        if (!laterUsed) {
            if (is_error(delete_prayer_type(later))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        }
        if (type_use_count(earlier->id()) > 0) {
            later->set_name(later->name() + "1");
            continue;
        }
        if (is_error(delete_prayer_type(earlier))) return trace_error(HV_LOCATION);
        ++removedBefore;
    }
    return HVErrC_ok;
}

// Settings: only a changed value is stored and marks the vezaz modified.
template <class V>
void HVPrayerMgr::store_setting(V& field, const V& value, const std::string& location) {
    if (field == value) return;
    field = value;
    m_vezaz->mark_modified(location, true);
}

int HVPrayerMgr::delay() const { return m_prayerData->m_delay; }
void HVPrayerMgr::set_delay(int value) { store_setting(m_prayerData->m_delay, value, HV_LOCATION); }
int HVPrayerMgr::default_type() const { return m_prayerData->m_defaultType; }
void HVPrayerMgr::set_default_type(int value) { store_setting(m_prayerData->m_defaultType, value, HV_LOCATION); }
int HVPrayerMgr::focus_days() const { return m_prayerData->m_focusDays; }
void HVPrayerMgr::set_focus_days(int value) {
    store_setting(m_prayerData->m_focusDays, std::min(std::max(value, 1), 365), HV_LOCATION);
}
bool HVPrayerMgr::show_prayer() const { return m_prayerData->m_showPrayer; }
void HVPrayerMgr::set_show_prayer(bool value) { store_setting(m_prayerData->m_showPrayer, value, HV_LOCATION); }
bool HVPrayerMgr::combine_focus() const { return m_prayerData->m_combineFocus; }
void HVPrayerMgr::set_combine_focus(bool value) {
    store_setting(m_prayerData->m_combineFocus, value, HV_LOCATION);
}
bool HVPrayerMgr::event_contact() const { return m_prayerData->m_eventContact; }
void HVPrayerMgr::set_event_contact(bool value) {
    store_setting(m_prayerData->m_eventContact, value, HV_LOCATION);
}
bool HVPrayerMgr::initial_update() const { return m_prayerData->m_initialUpdate; }
void HVPrayerMgr::set_initial_update(bool value) {
    store_setting(m_prayerData->m_initialUpdate, value, HV_LOCATION);
}

HVDate HVPrayerMgr::focus_end_date() const { return focus_end_after(m_prayerData->m_focusDays - 1); }
