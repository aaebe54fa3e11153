// The prayer manager's lists: prayers by type, reviews, focus, people to contact, types,
// shortcuts, and what a type has to do.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"
#include "LibVezaz/vezaz/prayer/hvprayerwalk.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Answers questions about the manager's prayers, types, shortcuts and people, as lists or as yes
// or no. Questions about a type work on a PrayersByType grouping: the short form of a method
// builds it for the types asked, while the long form takes one already built, so a caller with
// several questions can walk the prayers once. The main path is prayers_of_types, which gathers,
// scores and sorts type by type and leaves urgent_first to drop repeats and settle the final
// order. Of these methods, skip_reviews is the one that marks anything as changed.
const int kFocusTypeId = -10;
const int kSecondsPerDay = 86400;

HVIdList id_list(const HVPtrArray<HVDPrayer>& prayers) {
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(prayers.size()));
    for (int i = 0; i < prayers.size(); ++i) numbers.push_back(prayers.at(i)->id());
    HVIdList ids;
    ids.set_ids(numbers);
    return ids;
}

// Each prayer once, where it is first met: the urgent ones first, each put in
// front of those before it (so the last met leads), then the others in order.
template <class Entry>
HVIdList urgent_first(const std::vector<Entry>& entries) {
    std::vector<int> met;
    met.reserve(entries.size());
    for (const Entry& entry : entries) met.push_back(entry.prayer->id());
    // Marks the positions where an id first appears, so a prayer listed under both focus and its
    // type is kept at the earlier place.
    const std::vector<bool> first = HVIdList::first_of_each(met);
    std::vector<int> urgent;
    std::vector<int> others;
    others.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const HVDPrayer* prayer = entries[i].prayer;
        if (first[i]) (prayer->urgent() ? urgent : others).push_back(prayer->id());
    }
    // Reading backwards puts the last met in front. Ids 5, 8, 3, 8 with 8 and 3 urgent give 3, 8
    // and then 5.
    std::vector<int> numbers(urgent.rbegin(), urgent.rend());
    numbers.insert(numbers.end(), others.begin(), others.end());
    HVIdList ids;
    ids.set_ids(numbers);
    return ids;
}

// A date that is invalid or equals the creation time does not count as something done to the
// prayer.
bool differs_from_creation(const HVDate& date, const HVDPrayer& prayer) {
    return date.is_valid() && date != prayer.create_time();
}

}  // namespace

HVPrayerMgr::PrayersByType HVPrayerMgr::prayers_by_type(const std::vector<int>& typeIds) const {
    PrayersByType byType;
    // Each id asked for gets an entry even if no prayer has it; a repeated id adds nothing.
    for (const int typeId : typeIds) byType.emplace(typeId, std::vector<HVDPrayer*>());
    for (int i = 0; i < prayer_count(); ++i) {
        HVDPrayer* prayer = prayer_at(i);
        const auto found = byType.find(prayer->type_id());
        // Prayers of other types are left out, and each group keeps the order of the prayer
        // container.
        if (found != byType.end()) found->second.push_back(prayer);
    }
    return byType;
}

HVIdList HVPrayerMgr::prayers_of_types(const std::vector<int>& typeIds) const {
    return prayers_of_types(typeIds, prayers_by_type(typeIds));
}

HVIdList HVPrayerMgr::prayers_of_types(const std::vector<int>& typeIds, const PrayersByType& byType) const {
    // One reading of the clock for every prayer's day tests.
    const HVDPrayer::TimePin time;
    // Each prayer with its score, taken once for every sort.
    std::vector<Ranked> focus;
    // The focus prayers are gathered and sorted only when the list asks for them, ahead of the
    // loop that places them.
    if (std::find(typeIds.begin(), typeIds.end(), kFocusTypeId) != typeIds.end()) {
        for (int i = 0; i < prayer_count(); ++i)
            if (prayer_at(i)->in_focus()) focus.push_back(scored(prayer_at(i), false));
        sort_entries_by_last_prayer(focus);
    }
    std::vector<Ranked> out;
    // Prayers already prayed today wait behind the unprayed ones.
    std::vector<Ranked> prayed;
    for (const int typeId : typeIds) {
        // The focus id closes the types before it: their prayed ones go out first, then the focus
        // prayers, and the types after it start a new prayed list. Types 1, -10, 2 give unprayed
        // 1, prayed 1, focus, unprayed 2, prayed 2, before urgent_first moves the urgent ones up.
        if (typeId == kFocusTypeId) {
            sort_entries_by_last_prayer(prayed);
            out.insert(out.end(), prayed.begin(), prayed.end());
            prayed.clear();
            out.insert(out.end(), focus.begin(), focus.end());
            continue;
        }
        std::vector<Ranked> unprayed;
        // Prayers not due now are dropped. The prayed ones of several types share one list, while
        // the unprayed are sorted within their own type.
        for (HVDPrayer* prayer : group_of(byType, typeId))
            if (prayer->to_pray_now(true, true)) (prayer->prayed_today() ? prayed : unprayed).push_back(scored(prayer, false));
        const HVDPrayerType* type = find_prayer_type(typeId);
        // A type with a review count is ranked by review date; the others, and an id that names no
        // type, by score.
        sort_entries(unprayed, type != nullptr && type->review_count() > 0 ? &ranked_by_review_date : &ranked_by_score);
        out.insert(out.end(), unprayed.begin(), unprayed.end());
    }
    // Places the prayed ones of the types after the last focus id, or of all types when there was
    // none.
    sort_entries_by_last_prayer(prayed);
    out.insert(out.end(), prayed.begin(), prayed.end());

    return urgent_first(out);
}

HVIdList HVPrayerMgr::prayers_of_type(int typeId) const {
    return prayers_of_types(std::vector<int>{typeId});
}

HVIdList HVPrayerMgr::review_list(int typeId) const { return review_list(typeId, prayers_by_type({typeId})); }

// Takes the prayers of the type that need review, whether or not they are to be prayed now.
HVIdList HVPrayerMgr::review_list(int typeId, const PrayersByType& byType) const {
    HVPtrArray<HVDPrayer> reviews(false);
    for (HVDPrayer* prayer : group_of(byType, typeId))
        if (prayer->needs_review()) reviews.add(prayer);
    sort_by_score(reviews);
    return id_list(reviews);
}

// Ordered by last prayer alone; urgent prayers are not moved to the front as prayers_of_types
// does.
HVIdList HVPrayerMgr::focus_list() const {
    HVPtrArray<HVDPrayer> focus = prayers_where(*this, [](const HVDPrayer& p) { return p.in_focus(); });
    sort_by_last_prayer(focus);
    return id_list(focus);
}

HVPtrArray<HVDPerson> HVPrayerMgr::people_to_contact() const {
    HVPtrArray<HVDPerson> people(false);
    for (int i = 0; i < m_personData->m_people.size(); ++i) {
        HVDPerson* person = m_personData->m_people.at(i);
        if (person != nullptr && person->contact_due()) people.add(person);
    }
    return people;
}

HVPtrArray<HVDPrayerType> HVPrayerMgr::types_sorted() const {
    HVPtrArray<HVDPrayerType> types(false);
    for (int i = 0; i < type_count(); ++i) types.add(type_at(i));
    // Sorts the list built here, so the manager's own order of types stays as it is.
    types.sort(&HVDPrayerType::by_reminder_and_name, 0, -1);
    return types;
}

HVIdString HVPrayerMgr::shortcut_pairs(const HVDPrayerType* type) const {
    HVIdString pairs;
    if (type == nullptr) return pairs;
    for (const int shortcutId : type->shortcuts()) {
        const HVDPrayerShortcut* shortcut = find_shortcut(shortcutId);
        // An id that finds no shortcut is still added, with an empty name.
        pairs.add(HVId(shortcutId, -1, -1), shortcut == nullptr ? std::string() : shortcut->name());
    }
    return pairs;
}

HVIdString HVPrayerMgr::prayer_shortcuts(int prayerId) const {
    const HVDPrayer* prayer = find_prayer(prayerId);
    // An unknown prayer ends as a null type, which gives an empty list.
    return shortcut_pairs(prayer == nullptr ? nullptr : find_prayer_type(prayer->type_id()));
}

HVIdString HVPrayerMgr::type_shortcuts(int typeId) const {
    // A negative id asks for every shortcut, while an unknown id of 0 or more gives an empty list.
    if (typeId >= 0) return shortcut_pairs(find_prayer_type(typeId));
    HVIdString pairs;
    for (int i = 0; i < m_prayerData->m_shortcuts.size(); ++i) {
        const HVDPrayerShortcut* shortcut = m_prayerData->m_shortcuts.at(i);
        if (shortcut != nullptr) pairs.add(HVId(shortcut->id(), -1, -1), shortcut->name());
    }
    return pairs;
}

HVIdString HVPrayerMgr::type_choice_list(const std::string& extra) const {
    HVIdString choices;
    for (int i = 0; i < type_count(); ++i) {
        const HVDPrayerType* type = type_at(i);
        if (type != nullptr) choices.add(HVId(type->id(), -1, -1), type->name());
    }
    // The extra choice comes last under id -1, which type_shortcuts and skip_reviews take as no
    // single type.
    if (!extra.empty()) choices.add(HVId(-1, -1, -1), extra);
    return choices;
}

bool HVPrayerMgr::type_has_prayers(int typeId, bool manualAlways, bool countKeeps, bool includeReviews) const {
    return type_has_prayers(typeId, manualAlways, countKeeps, includeReviews, prayers_by_type({typeId}));
}

bool HVPrayerMgr::type_has_prayers(int typeId, bool manualAlways, bool countKeeps, bool includeReviews,
                                   const PrayersByType& byType) const {
    // An id that names no type answers false, even if prayers still carry it.
    if (find_prayer_type(typeId) == nullptr) return false;
    return any_in_group(group_of(byType, typeId), [=](const HVDPrayer& p) {
        // Without includeReviews, a prayer that needs review does not count even when it is to be
        // prayed now.
        return p.to_pray_now(manualAlways, countKeeps) && (includeReviews || !p.needs_review());
    });
}

bool HVPrayerMgr::type_has_reviews(int typeId) const { return type_has_reviews(typeId, prayers_by_type({typeId})); }

bool HVPrayerMgr::type_has_reviews(int typeId, const PrayersByType& byType) const {
    const HVDPrayerType* type = find_prayer_type(typeId);
    if (type == nullptr) return false;
    // The type's own review being due is enough, and the group is then not walked.
    return type->review_due() || any_in_group(group_of(byType, typeId), asks_for_review);
}

bool HVPrayerMgr::has_prayed_prayer() const {
    return any_prayer(*this, [](const HVDPrayer& p) { return differs_from_creation(p.last_prayer(), p); });
}

bool HVPrayerMgr::has_review_history() const {
    // The limit is 24 hours back and not midnight: at 10:00, a prayer last prayed at 09:00
    // yesterday counts, one at 11:00 does not.
    const HVDate dayAgo = HVDate::now() - HVDuration::from_seconds(kSecondsPerDay);
    return any_prayer(*this, [&dayAgo](const HVDPrayer& p) {
        return differs_from_creation(p.last_review(), p) || (p.last_prayer().is_valid() && p.last_prayer() < dayAgo);
    });
}

int HVPrayerMgr::skip_reviews(int typeId) {
    // The prayers are gathered before the first is marked, so marking cannot disturb the search. A
    // negative typeId takes prayers of every type.
    HVPtrArray<HVDPrayer> reviews = prayers_where(
        *this, [typeId](const HVDPrayer& p) { return p.needs_review() && (typeId < 0 || p.type_id() == typeId); });
    for (int i = 0; i < reviews.size(); ++i) reviews.at(i)->mark_reviewed();
    for (int i = 0; i < type_count(); ++i) {
        HVDPrayerType* type = type_at(i);
        if (type != nullptr && type->review_due()) type->mark_reviewed();
    }
    return HVErrC_ok;
}
