// A prayer type record: its setters and shortcuts, its review and reminder, the order by
// reminder and its stored form.
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedulefields.h"

#include <atomic>
#include <algorithm>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace {

// The older name first: the name registered last is the one written.
const HVObjectRegistrar kOldRegistrar("PrayerType", &HVDPrayerType::create);
// Both names lead to the same create function, so a record stored under either one becomes this
// class.
const HVObjectRegistrar kRegistrar("HVDPrayerType", &HVDPrayerType::create);

// These three defaults are used by the constructor, by clear and by serialise, so changing one
// also changes the value a read falls back on.
const int kDefaultPrayerCount = 5;
const double kDefaultMaxScore = 20.0;
const int kDefaultPrayPerDay = 1;
// 1 day and 13600 seconds: no reminder.
const long long kNoReminderSeconds = 100000;
// The longest reminder that still counts in has_reminder_in_order. The no-reminder value of 100000
// lies above it on purpose, so no separate flag is needed.
const long long kDaySeconds = 86400;

}  // namespace

HVDPrayerType::HVDPrayerType()
    : m_reviewCount(0),
      m_prayerCount(kDefaultPrayerCount),
      m_maxScore(kDefaultMaxScore),
      m_prayPerDay(kDefaultPrayPerDay),
      m_focus(false) {
    // False, because the base part has only just been constructed and needs no reset. The call
    // also registers the class.
    clear(false);
}

// Delegates to the default constructor first, so the class is registered and every field holds a
// default before the copying starts. A new field must be added here as well as in clear,
// operator==, dump and serialise.
HVDPrayerType::HVDPrayerType(const HVDPrayerType& other) : HVDPrayerType() {
    if (this == &other) return;
    copy_from(other);
    m_name = other.m_name;
    m_schedule = other.m_schedule;
    m_reviewCount = other.m_reviewCount;
    m_lastReview = other.m_lastReview;
    m_prayerCount = other.m_prayerCount;
    m_maxScore = other.m_maxScore;
    m_prayPerDay = other.m_prayPerDay;
    m_focus = other.m_focus;
    m_shortcut = other.m_shortcut;
    m_reminder = other.m_reminder;
}

HVDPrayerType::~HVDPrayerType() = default;

int HVDPrayerType::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDPrayerType>(out, source, "HVDPrayerType");
}

void HVDPrayerType::register_class() {
    // Every prayer type made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    // Keeps the order of the registrars above: the older name first, so that the current name
    // stays the one written.
    HVObject::register_class(oldNameId, "PrayerType", &HVDPrayerType::create);
    HVObject::register_class(classId, "HVDPrayerType", &HVDPrayerType::create);
}

// With all set, the base record is reset too; otherwise only this class's own fields return to
// those of a new type.
void HVDPrayerType::clear(bool all) {
    if (all) reset();
    m_name.clear();
    m_schedule.clear(true);
    m_reviewCount = 0;
    m_lastReview.set_end_of_time();
    m_prayerCount = kDefaultPrayerCount;
    m_maxScore = kDefaultMaxScore;
    m_prayPerDay = kDefaultPrayPerDay;
    m_focus = false;
    m_shortcut.clear();
    m_reminder = HVDuration::from_seconds(kNoReminderSeconds);
    register_class();
}

// Shortcuts are compared in order, so the same ids in another order make two types unequal. The
// maximum score must match exactly.
bool HVDPrayerType::operator==(const HVDPrayerType& other) const {
    return same_content(other) && m_name == other.m_name && m_schedule == other.m_schedule &&
           m_reviewCount == other.m_reviewCount && m_lastReview == other.m_lastReview &&
           m_prayerCount == other.m_prayerCount && m_maxScore == other.m_maxScore &&
           m_prayPerDay == other.m_prayPerDay && m_focus == other.m_focus &&
           m_shortcut == other.m_shortcut && m_reminder == other.m_reminder;
}

void HVDPrayerType::set_name(const std::string& name) {
    assign_marked(*this, m_name, name, HV_LOCATION);
}

HVDPrayerSchedule& HVDPrayerType::edit_schedule() {
    // Marks before handing out the reference, since later changes to the schedule cannot be seen
    // from here. The record counts as modified even if the caller then changes nothing.
    mark_modified(HV_LOCATION, true);
    return m_schedule;
}

void HVDPrayerType::set_review_count(int count) {
    assign_marked(*this, m_reviewCount, count, HV_LOCATION);
}

// Zero takes the type out of the reminder order. With a nonzero review count it also makes
// HVDPrayer::day_check count the schedule's repeat from the last review instead of the last
// prayer.
void HVDPrayerType::set_prayer_count(int count) {
    assign_marked(*this, m_prayerCount, count, HV_LOCATION);
}

void HVDPrayerType::set_max_score(double score) {
    assign_marked(*this, m_maxScore, score, HV_LOCATION);
}

// No range is enforced, since HVDPrayer gives such values a meaning: zero counts as once, and a
// negative one derives the count from the urgency when the schedule does not repeat. With urgency
// 95, -30 gives 95 / 30, cut to 3, and -20030 gives 95 / 30 + 2, cut to 5.
void HVDPrayerType::set_pray_per_day(int count) {
    assign_marked(*this, m_prayPerDay, count, HV_LOCATION);
}

void HVDPrayerType::set_focus(bool focus) {
    assign_marked(*this, m_focus, focus, HV_LOCATION);
}

void HVDPrayerType::set_reminder(const HVDuration& reminder) {
    assign_marked(*this, m_reminder, reminder, HV_LOCATION);
}

void HVDPrayerType::add_shortcut(int shortcutId) {
    // An id already in the list is left in its place and the record stays unmarked.
    if (std::find(m_shortcut.begin(), m_shortcut.end(), shortcutId) != m_shortcut.end()) return;
    m_shortcut.push_back(shortcutId);
    mark_modified(HV_LOCATION, true);
}

void HVDPrayerType::remove_shortcut(int shortcutId) {
    // std::remove only moves the kept ids forward; the erase below cuts off the tail. If nothing
    // matched it returns the end, and the record stays unmarked.
    const auto kept = std::remove(m_shortcut.begin(), m_shortcut.end(), shortcutId);
    if (kept == m_shortcut.end()) return;
    m_shortcut.erase(kept, m_shortcut.end());
    mark_modified(HV_LOCATION, true);
}

int HVDPrayerType::replace_id(int oldId, int newId) {
    // The base goes first, and if it fails the shortcut list is left untouched. Replaced ids keep
    // their positions.
    if (is_error(HVDBObject::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    std::replace(m_shortcut.begin(), m_shortcut.end(), oldId, newId);
    return HVErrC_ok;
}

bool HVDPrayerType::review_due() const {
    if (m_reviewCount == 0) return false;
    // Due once per calendar day, not every 24 hours: a review at 23:50 yesterday is due again at
    // 00:10 today, while one made today holds until midnight.
    return !m_lastReview.is_valid() || m_lastReview < HVDate::now().start_of_day();
}

void HVDPrayerType::mark_reviewed() {
    assign_marked(*this, m_lastReview, HVDate::now(), HV_LOCATION);
}

bool HVDPrayerType::has_reminder_in_order() const {
    // A reminder of exactly 86400 seconds still counts.
    return m_reminder <= HVDuration::from_seconds(kDaySeconds) && m_prayerCount > 0;
}

// Returns 1 when a belongs after b and otherwise 0, never a negative number. Types with a reminder
// come first, earliest first, and the rest follow by name: 3600 seconds against 7200 gives 0, the
// reverse gives 1.
int HVDPrayerType::by_reminder_and_name(const HVDPrayerType* a, const HVDPrayerType* b) {
    const bool aReminds = a->has_reminder_in_order();
    const bool bReminds = b->has_reminder_in_order();
    if (aReminds) return bReminds && a->m_reminder > b->m_reminder;
    if (bReminds) return 1;
    return b->m_name < a->m_name;
}

std::ostream& HVDPrayerType::dump(std::ostream& out, int indent) const {
    {
        // Lives only to the end of this block, so it is gone before the base class writes to the
        // same stream.
        HVDump dump("PrayerType", &out, indent);
        dump.add("m_name", m_name);
        dump.write_line("m_schedule");
        m_schedule.dump(out, indent + 1);
        dump.add("m_reviewCount", dump_text(m_reviewCount));
        std::ostringstream lastReview;
        HVDate::write_compact(lastReview, m_lastReview);
        dump.add("m_lastReview", lastReview.str());
        dump.add("m_prayerCount", dump_text(m_prayerCount));
        dump.add("m_maxScore", dump_text(m_maxScore));
        dump.add("m_prayPerDay", dump_text(m_prayPerDay));
        dump.add("m_focus", dump_text(m_focus));
        for (std::size_t i = 0; i < m_shortcut.size(); ++i)
            dump.add("m_shortcut", dump_text(m_shortcut[i]), static_cast<int>(i));
        dump.write_line("m_reminder");
        m_reminder.dump(out, indent + 1);
        dump.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

int HVDPrayerType::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                             int version) {
    // Reads when in is set and writes otherwise, through the same steps. The first failing step
    // ends the call, and those already done are not undone.
    try {
        const auto key = [version](const char* shortKey, const char* oldKey) {
            return prayer_field_key(version, shortKey, oldKey);
        };
        const auto field = [&](const char* tag, auto& member, auto defaultValue) {
            // The cast gives the default the member's own type, whatever literal the caller
            // passed.
            return serialise_prayer_field(*this, in, out, prefix, tag, member,
                                          static_cast<std::decay_t<decltype(member)>>(defaultValue));
        };
        if (is_error(serialise_string(in, out, prefix, key("n", "Name"), m_name, false)))
            return trace_error(HV_LOCATION);
        HVSrlObject<HVDPrayerSchedule> schedule(&m_schedule, version);
        if (is_error(serialise_objects(in, out, prefix, key("s", "schedule"), schedule)))
            return trace_error(HV_LOCATION);
        // Older files have no pray-per-day or focus: a new type's once a day, no focus.
        if (is_error(field(key("rc", "reviewCount"), m_reviewCount, 0)) ||
            is_error(field(key("lr", "lastReview"), m_lastReview, HVDate::end_of_time())) ||
            is_error(field(key("pc", "prayerCount"), m_prayerCount, kDefaultPrayerCount)) ||
            is_error(field(key("ms", "maxScore"), m_maxScore, kDefaultMaxScore)) ||
            is_error(field(key("pp", nullptr), m_prayPerDay, kDefaultPrayPerDay)) ||
            is_error(field(key("fc", nullptr), m_focus, false)))
            return trace_error(HV_LOCATION);
        HVSrlValueVector<int> shortcuts(&m_shortcut);
        if (is_error(serialise_value(in, out, prefix, key("sc", "shortcut"), shortcuts)))
            return trace_error(HV_LOCATION);
        // The fallback is the no-reminder value, so a type that takes it stays out of the reminder
        // order.
        if (is_error(field(key("rm", "reminder"), m_reminder,
                           HVDuration::from_seconds(kNoReminderSeconds))))
            return trace_error(HV_LOCATION);
        // The base part is stored under a key of its own, not under the prefix.
        if (is_error(HVDBObject::serialise(in, out, key("D", "HVDBObject"), version)))
            return trace_error(HV_LOCATION);
        // Types of older files were filed under "T".
        if (version < kPrayerShortKeysVersion && in != nullptr &&
            is_error(rename_container_tag("T", "z")))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
