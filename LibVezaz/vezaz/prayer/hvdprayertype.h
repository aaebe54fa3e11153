#ifndef HVDPRAYERTYPE_H
#define HVDPRAYERTYPE_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <iosfwd>
#include <string>
#include <vector>

// One kind of prayer (family, missions, ...): how many of its prayers are reviewed
// and prayed each day, the score that makes a prayer due, the schedule a new prayer
// of the kind starts with, its shortcuts and its daily reminder time. Filed under
// the container tag "z".
class HVDPrayerType : public HVDBObject {
public:
    HVDPrayerType();
    HVDPrayerType(const HVDPrayerType& other);
    HVDPrayerType& operator=(const HVDPrayerType&) = delete;
    ~HVDPrayerType() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;

    static int create(HVObject** out, const HVObject* source);

    // Every member to its default; with all, the record part too. Marks nothing.
    void clear(bool all);
    bool operator==(const HVDPrayerType& other) const;
    bool operator!=(const HVDPrayerType& other) const { return !(*this == other); }

    // Setters mark the record modified only on a change.
    std::string name() const { return m_name; }
    void set_name(const std::string& name);
    const HVDPrayerSchedule& schedule() const { return m_schedule; }
    // Marks the record modified: the caller is about to change the schedule.
    HVDPrayerSchedule& edit_schedule();
    int review_count() const { return m_reviewCount; }
    void set_review_count(int count);
    const HVDate& last_review() const { return m_lastReview; }
    int prayer_count() const { return m_prayerCount; }
    void set_prayer_count(int count);
    double max_score() const { return m_maxScore; }
    void set_max_score(double score);
    // 0 or 1: once; n > 0: n times; negative: derived from the prayer's urgency.
    int pray_per_day() const { return m_prayPerDay; }
    void set_pray_per_day(int count);
    bool focus() const { return m_focus; }
    void set_focus(bool focus);
    const std::vector<int>& shortcuts() const { return m_shortcut; }
    void add_shortcut(int shortcutId);
    void remove_shortcut(int shortcutId);
    // Time of day since local midnight; a day or more means no reminder.
    const HVDuration& reminder() const { return m_reminder; }
    void set_reminder(const HVDuration& reminder);

    // The daily review: still to do today, and done now.
    bool review_due() const;
    void mark_reviewed();

    // Whether a goes after b: types with a reminder first, earliest first, then
    // the others by name in byte order. 1 or 0, as HVPtrArray<HVDPrayerType>::sort
    // takes it.
    static int by_reminder_and_name(const HVDPrayerType* a, const HVDPrayerType* b);

private:
    bool has_reminder_in_order() const;

    std::string m_name;
    HVDPrayerSchedule m_schedule;
    int m_reviewCount;
    HVDate m_lastReview;
    int m_prayerCount;
    double m_maxScore;
    int m_prayPerDay;
    bool m_focus;
    std::vector<int> m_shortcut;
    HVDuration m_reminder;
};

#endif
