#ifndef HVDPRAYERSHORTCUT_H
#define HVDPRAYERSHORTCUT_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <iosfwd>
#include <string>

class HVIdString;

// A named bundle of changes applied to a prayer with one click: another type, an
// urgency change or a new schedule, today's manual state, a prayer count, focus,
// contact, and what the prayer window does next. Filed under the container tag "s".
class HVDPrayerShortcut : public HVDBObject {
public:
    // Urgency function codes (m_modFunction); any other value acts as NoChange.
    enum Function { NoChange = 0, AddUrgency = 10, SubtractUrgency = 20, SetUrgency = 30 };
    // Manual prayer codes (m_manualPrayer).
    enum Manual { LeaveAutomatic = 0, PrayToday = 1, DontPrayToday = 2 };

    HVDPrayerShortcut();
    HVDPrayerShortcut(const HVDPrayerShortcut& other);
    HVDPrayerShortcut& operator=(const HVDPrayerShortcut&) = delete;
    ~HVDPrayerShortcut() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;

    static int create(HVObject** out, const HVObject* source);

    // Setters mark the record modified only on a change.
    std::string name() const { return m_name; }
    void set_name(const std::string& name);
    int new_type() const { return m_newType; }
    void set_new_type(int typeId);
    int mod_function() const { return m_modFunction; }
    void set_mod_function(int function);
    const HVDPrayerSchedule& schedule() const { return m_schedule; }
    // Marks the record modified: the caller is about to change the schedule.
    HVDPrayerSchedule& edit_schedule();
    int manual_prayer() const { return m_manualPrayer; }
    void set_manual_prayer(int manual);
    bool edit_details() const { return m_editDetails; }
    void set_edit_details(bool flag);
    bool add_update() const { return m_addUpdate; }
    void set_add_update(bool flag);
    bool go_next() const { return m_goNext; }
    void set_go_next(bool flag);
    int prayer_count() const { return m_prayerCount; }
    void set_prayer_count(int count);
    bool focus() const { return m_focus; }
    void set_focus(bool flag);
    int focus_days() const { return m_focusDays; }
    void set_focus_days(int days);
    // The days the focus lasts after the day six hours ahead: the number that
    // fills the focus end expression "Now +6 Hours +%d Days 23:59" (0 to 364).
    int focus_expression_days() const;
    bool contact() const { return m_contact; }
    void set_contact(bool flag);
    bool contact_once() const { return m_contactOnce; }
    void set_contact_once(bool flag);
    const std::string& description() const { return m_description; }
    void set_description(const std::string& description);

    // The choice lists of the editors, filled on first use.
    static const HVIdString& function_choices();
    static const HVIdString& manual_prayer_choices();

private:
    void set_defaults();

    std::string m_name;
    int m_newType;
    int m_modFunction;
    HVDPrayerSchedule m_schedule;
    int m_manualPrayer;
    bool m_editDetails;
    bool m_addUpdate;
    bool m_goNext;
    int m_prayerCount;
    bool m_focus;
    int m_focusDays;
    bool m_contact;
    bool m_contactOnce;
    std::string m_description;
};

#endif
