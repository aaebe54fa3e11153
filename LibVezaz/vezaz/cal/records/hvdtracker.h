#ifndef HVDTRACKER_H
#define HVDTRACKER_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// The user's fitness-tracker settings: whether one is used and worn all day, which
// daily values it supplies, and where the day's energy comes from (calculation
// mode 3 all from the tracker, 2 active energy from it, else from the exercise
// records). The setters store what they get; normalise makes the set consistent.
class HVDTracker : public HVObject {
public:
    HVDTracker();
    HVDTracker(const HVDTracker& other);
    HVDTracker& operator=(const HVDTracker& other);
    ~HVDTracker() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    // Every field back to its default; alsoUnread forgets the entries no field read.
    void clear(bool alsoUnread);
    int normalise();
    std::string calculation_text() const;

    bool use_tracker() const { return m_useTracker; }
    void set_use_tracker(bool flag) { m_useTracker = flag; }
    int calc_mode() const { return m_calc; }
    void set_calc_mode(int mode) { m_calc = mode; }
    const std::string& name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    bool is_all_day() const { return m_allDay; }
    void set_all_day(bool flag) { m_allDay = flag; }
    bool record_steps() const { return m_recordSteps; }
    void set_record_steps(bool flag) { m_recordSteps = flag; }
    bool record_total() const { return m_recordTotal; }
    void set_record_total(bool flag) { m_recordTotal = flag; }
    bool record_active() const { return m_recordActive; }
    void set_record_active(bool flag) { m_recordActive = flag; }
    bool record_sleep() const { return m_recordSleep; }
    void set_record_sleep(bool flag) { m_recordSleep = flag; }
    bool record_hr() const { return m_recordHR; }
    void set_record_hr(bool flag) { m_recordHR = flag; }
    bool record_floors() const { return m_recordFloors; }
    void set_record_floors(bool flag) { m_recordFloors = flag; }
    bool record_active_time() const { return m_recordATime; }
    void set_record_active_time(bool flag) { m_recordATime = flag; }
    bool record_vo2max() const { return m_recordVO2Max; }
    void set_record_vo2max(bool flag) { m_recordVO2Max = flag; }
    bool record_blood_ox() const { return m_recordBloodOX; }
    void set_record_blood_ox(bool flag) { m_recordBloodOX = flag; }

private:
    void set_defaults();
    void clear_value_flags();

    bool m_useTracker;
    int m_calc;
    std::string m_name;
    bool m_allDay;
    bool m_recordSteps;
    bool m_recordTotal;
    bool m_recordActive;
    bool m_recordSleep;
    bool m_recordHR;
    bool m_recordFloors;
    bool m_recordATime;
    bool m_recordVO2Max;
    bool m_recordBloodOX;
};

#endif
