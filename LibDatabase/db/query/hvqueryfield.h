#ifndef HVQUERYFIELD_H
#define HVQUERYFIELD_H

#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDate/date/hvdateslot.h"

#include <string>
#include <vector>

// One output column of a stored query: where its value comes from (the condition
// part, which tests nothing), its title and, for a range column, the date
// expressions that divide a range into periods, one column per period.
class HVQueryField : public HVQueryCond {
public:
    HVQueryField();
    HVQueryField(const std::string& title, const std::string& objectText, const std::string& field,
                 const std::string& qualifierText);
    HVQueryField(const std::string& title, const std::string& objectText, const std::string& field,
                 const std::string& qualifierText, int fieldType, const std::string& rangeStart,
                 const std::string& rangeEnd, const std::string& rangeDivision);
    // A generated period column: its period, field type 2 and "Start" and "End"
    // qualifiers in the locale's date format.
    HVQueryField(const std::string& title, const std::string& objectText, const std::string& field,
                 const std::string& qualifierText, const HVDateSlot& period);
    HVQueryField(const HVQueryField& other);
    ~HVQueryField() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVQueryField& operator=(const HVQueryField& other) = default;
    static int create(HVObject** out, const HVObject* source);

    // 1 or 2 as stored, any other type 0.
    int field_type() const;
    bool has_division() const;
    // The consecutive periods from the range start by the division up to the range
    // end; empty when an expression does not evaluate. More than the limit is
    // refused with a user error and an empty list.
    int range_periods(std::vector<HVDateSlot>& out) const;
    static constexpr int s_periodLimit = 1000;

    const std::string& title() const { return m_title; }
    const HVDateSlot& date_range() const { return m_dateRange; }
    const std::string& exp_start() const { return m_expStart; }
    const std::string& exp_end() const { return m_expEnd; }
    const std::string& exp_division() const { return m_expDivision; }

private:
    std::string m_title;
    int m_fieldType;
    HVDateSlot m_dateRange;
    std::string m_expStart;
    std::string m_expEnd;
    std::string m_expDivision;
};

#endif
