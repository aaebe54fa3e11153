// The prayer manager's reminders: each type's daily reminder time and whether it is due.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayerwalk.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <vector>

namespace {

const int kSecondsPerDay = 86400;
const int kPrayerScheme = 2000;
const int kContactScheme = 2001;
const double kPrayerPriority = 250.0;
const double kContactPriority = 150.0;

// A time already past is shown at once (end of time); a later one waits for it.
HVDate shown_from(const HVDate& when, const HVDate& now) {
    return when < now ? HVDate::s_endOfTime : when;
}

}  // namespace

bool HVPrayerMgr::has_reminder_time(const HVDPrayerType& type) {
    return type.reminder().less_than_seconds(kSecondsPerDay);
}

HVDate HVPrayerMgr::reminder_on(const HVDPrayerType& type, const HVDate& day) {
    return day.start_of_day() + type.reminder();
}

// One walk answers for every type, where asking type_has_reviews and
// type_has_prayers per type would walk the prayers once or twice for each.
std::unordered_set<int> HVPrayerMgr::types_with_due_prayers() const {
    std::unordered_set<int> types;
    for (int i = 0; i < prayer_count(); ++i) {
        const HVDPrayer* prayer = prayer_at(i);
        if (prayer == nullptr || types.count(prayer->type_id()) != 0) continue;
        if (wants_reminder(*prayer)) types.insert(prayer->type_id());
    }
    return types;
}

bool HVPrayerMgr::type_wants_reminder(int typeId, bool prayersDue) const {
    const HVDPrayerType* type = find_prayer_type(typeId);
    return type != nullptr && (type->review_due() || prayersDue);
}

bool HVPrayerMgr::reminder_time_passed(int typeId) const {
    const HVDPrayerType* type = find_prayer_type(typeId);
    if (type == nullptr || !has_reminder_time(*type)) return false;
    const HVDate now = HVDate::now();
    return reminder_on(*type, now) <= now;
}

bool HVPrayerMgr::type_reminder_due(int typeId) const {
    return type_reminder_due(typeId, prayers_by_type({typeId}));
}

bool HVPrayerMgr::type_reminder_due(int typeId, const PrayersByType& byType) const {
    return reminder_time_passed(typeId) &&
           type_wants_reminder(typeId, any_in_group(group_of(byType, typeId), wants_reminder));
}

// Each type with a reminder time always has tomorrow's item waiting, and
// today's as well while something of it is due; people with a pending contact
// get theirs.
HVPtrArray<HVNotifyItem>* HVPrayerMgr::notifications() {
    const HVDate now = HVDate::now();
    auto* items = new HVPtrArray<HVNotifyItem>(true);
    std::vector<const HVDPrayerType*> reminding;
    for (int i = 0; i < type_count(); ++i) {
        const HVDPrayerType* type = type_at(i);
        if (type != nullptr && has_reminder_time(*type)) reminding.push_back(type);
    }
    // Only the reminding types ask about their prayers: without one, no walk.
    const std::unordered_set<int> dueTypes =
        reminding.empty() ? std::unordered_set<int>() : types_with_due_prayers();
    for (const HVDPrayerType* type : reminding) {
        const std::string message = "Reminder: " + type->name();
        const HVId target(type->id(), -1, -1);
        if (type_wants_reminder(type->id(), dueTypes.count(type->id()) != 0))
            items->add(new HVNotifyItem(message, target, kPrayerScheme, kPrayerPriority,
                                        shown_from(reminder_on(*type, now), now)));
        const HVDate tomorrow = reminder_on(*type, now + HVDuration::from_seconds(kSecondsPerDay));
        items->add(new HVNotifyItem(message, target, kPrayerScheme, kPrayerPriority, tomorrow));
    }
    for (int i = 0; i < m_personData->m_people.size(); ++i) {
        const HVDPerson* person = m_personData->m_people.at(i);
        // Only people whose contact is switched on are reminded, as for the due test.
        if (person == nullptr || !person->contact_enabled() || !person->reminder().is_valid()) continue;
        items->add(new HVNotifyItem("Contact: " + person->full_name(), HVId(person->id(), -1, -1), kContactScheme,
                                    kContactPriority, shown_from(person->reminder(), now)));
    }
    return items;
}
