#ifndef HVDPRAYERSCHEDULE_H
#define HVDPRAYERSCHEDULE_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibObject/object/hvobject.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// How often a prayer comes due. Urgency mode (the rule does not repeat): the score
// starts at the urgency and grows a point a day until the type's maximum score.
// Repeat mode: due at each occurrence of the rule. Embedded by value in prayers,
// types, groups and shortcuts.
class HVDPrayerSchedule : public HVObject, public HVRepeatConfig {
public:
    HVDPrayerSchedule();
    // A copy as by assignment: the next occurrence is not copied.
    HVDPrayerSchedule(const HVDPrayerSchedule& other);
    ~HVDPrayerSchedule() override;
    // Most prayers read keep a schedule of their own: a pool serves them.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // Serves the object and the repeat configuration alike.
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    bool read_plain_block(const char* begin, const char* end, int version) override;
    void register_class() override;
    using HVObject::register_class;
    // Rules of a schedule have offset mode 1 and no times of day.
    int default_capabilities() const override;

    static int create(HVObject** out, const HVObject* source);

    // Every default again; with all, the unconsumed read entries go too.
    void clear(bool all);

    // Neither copies nor compares the next occurrence (working state).
    HVDPrayerSchedule& operator=(const HVDPrayerSchedule& other);
    bool operator==(const HVDPrayerSchedule& other) const;
    bool operator!=(const HVDPrayerSchedule& other) const { return !(*this == other); }
    // Stands exactly as a new schedule does, in everything it writes and dumps,
    // which equality does not all look at: the rule untouched since it was made,
    // the numbers bit for bit (a decrement of -0 is not 0), no entry of a read
    // kept, the next occurrence unset.
    bool is_as_made() const;

    // Setters only assign; the owning record marks itself changed.
    double urgency() const { return m_urgency; }
    void set_urgency(double urgency) { m_urgency = urgency; }
    double decrement() const { return m_decrement; }
    void set_decrement(double decrement) { m_decrement = decrement; }
    bool is_event() const { return m_event; }
    void set_event(bool event) { m_event = event; }
    // Gives the schedule a rule of its own (one as a new schedule's is) when it
    // has none yet.
    HVDateRepeat& repeat();
    // The rule of a new schedule while it has none of its own.
    const HVDateRepeat& repeat() const { return m_repeat != nullptr ? *m_repeat : made_rule(); }
    // Whether the rule repeats (a new schedule's does not), without looking at
    // that rule: the passes ask it of every prayer.
    bool repeats() const { return m_repeat != nullptr && m_repeat->is_repeating(); }
    // The next occurrence after the last prayer; end of time when not repeating.
    const HVDate& next_repeat() const { return m_nextRepeat; }

    // Asks the memory for the fields the passes read, from the urgency to the
    // next occurrence: past the first line, and often across the next. Only
    // a hint, nothing changes.
    void prefetch_fields() const {
        __builtin_prefetch(&m_urgency);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_nextRepeat + 1) - 1);
    }
    // Days between prayers on this schedule, always above 0 (the daily quota
    // divides by it).
    double interval_days(double maxScore) const;
    // "Schedule" or "Urgency": the label the windows show before urgency_text.
    std::string urgency_label() const;
    std::string urgency_text() const;
    // Next occurrence after base (after a day ago when base is not valid).
    int update_next_repeat(const HVDate& base);
    // Urgency and decrement that bring the prayer round more often as the event
    // nears; maxScore is the type's maximum score.
    int plan_for_event(const HVDate& eventDate, double maxScore);

private:
    // The fields of a file of the version, as the keyed operations read them.
    int read_fields(const std::string& prefix, int version);
    // What a read sets before its fields, and one field's value from its text.
    void start_field_read(bool old);
    void read_field(int field, std::string_view text);
    void set_defaults();
    int configure_repeat();
    // What every new schedule's rule is: reset, configured by a schedule.
    static const HVDateRepeat& made_rule();

    // From here to the next occurrence, what the passes read lies together
    // (prefetch_fields).
    double m_urgency;
    double m_decrement;
    bool m_event;
    // Null while the rule stands as a new schedule's does (no access since could
    // change it): most schedules never have one of their own.
    std::unique_ptr<HVDateRepeat> m_repeat;
    HVDate m_nextRepeat;
};

#endif
