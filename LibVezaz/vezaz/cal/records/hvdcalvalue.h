#ifndef HVDCALVALUE_H
#define HVDCALVALUE_H

#include "LibCore/maths/hvunits.h"

#include <iosfwd>
#include <string>

// One measurable value of the calorie catalogue: its id, display name, the unit
// group it is measured in and the unit it is shown in by default.
class HVDCalValue : public HVUnits {
public:
    HVDCalValue(int id, const std::string& name, int unit, int defaultUnit);
    HVDCalValue(const HVDCalValue& other) = default;
    HVDCalValue& operator=(const HVDCalValue&) = delete;
    ~HVDCalValue() override;
    std::ostream& dump(std::ostream& out, int indent) const;

    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    int unit() const { return m_unit; }
    int default_unit() const { return m_defaultUnit; }

private:
    int m_id;
    std::string m_name;
    int m_unit;
    int m_defaultUnit;
};

#endif
