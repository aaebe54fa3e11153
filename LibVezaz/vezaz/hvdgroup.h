#ifndef HVDGROUP_H
#define HVDGROUP_H

#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVObject;

// A prayer group (entry kind 'D'), named by its summary. Its members are the
// people whose group lists hold its id; the group itself carries the defaults of
// prayers added through it and the people its prayers are e-mailed to.
class HVDGroup : public HVDEntry {
public:
    HVDGroup();
    HVDGroup(const HVDGroup& source);
    HVDGroup& operator=(const HVDGroup&) = delete;
    ~HVDGroup() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    char kind() const override;

    static int create(HVObject** out, const HVObject* source);

    int prayer_type() const { return m_prayerType; }
    bool use_schedule() const { return m_useSchedule; }
    const std::vector<int>& email_list() const { return m_email; }
    const HVDPrayerSchedule& schedule() const { return m_schedule; }
    // Marks the group changed and hands out the schedule to edit in place.
    HVDPrayerSchedule& edit_schedule();

    void set_email_list(const std::vector<int>& people);
    void set_use_schedule(bool use);
    void set_prayer_type(int typeId) { m_prayerType = typeId; }

private:
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version);

    bool m_prayerGroup;
    int m_prayerType;
    bool m_useSchedule;
    std::vector<int> m_email;
    HVDPrayerSchedule m_schedule;
};

#endif
