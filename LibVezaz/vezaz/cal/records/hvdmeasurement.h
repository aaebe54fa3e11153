#ifndef HVDMEASUREMENT_H
#define HVDMEASUREMENT_H

#include "LibVezaz/vezaz/hvdentry.h"

#include <iosfwd>
#include <string>

// One measured value of a calorie target (a weight, a waist size) at the entry's
// time, in the base unit of the target's unit group. Kind 'M', filed under "v".
class HVDMeasurement : public HVDEntry {
public:
    HVDMeasurement();
    HVDMeasurement(const HVDMeasurement& other);
    HVDMeasurement& operator=(const HVDMeasurement&) = delete;
    ~HVDMeasurement() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;
    bool uses_specs() const override;
    char kind() const override;

    static int create(HVObject** out, const HVObject* source);
    // Sorting entries by time: a's stored slot after b's.
    static int time_after(const HVDEntry* a, const HVDEntry* b);

    int target_id() const { return m_targetId; }
    // Marks the measurement every time.
    void set_target_id(int targetId);
    double value() const { return m_value; }
    // Marks only a change (a NaN always is one).
    void set_value(double value);

private:
    int serialise_record_form(std::istream* in, std::ostream* out, const std::string& prefix, int version);

    int m_targetId;
    double m_value;
};

#endif
