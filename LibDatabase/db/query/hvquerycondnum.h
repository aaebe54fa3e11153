#ifndef HVQUERYCONDNUM_H
#define HVQUERYCONDNUM_H

#include "LibDatabase/db/query/hvquerycond.h"

// A number against bounds or a value, within a tolerance. The condition type:
// 0 any, 1 at least the minimum, 2 at most the maximum, 3 between both, 4 equal
// to the minimum, 5 not equal to it; any other code accepts every value.
class HVQueryCondNum : public HVQueryCond {
public:
    HVQueryCondNum();
    HVQueryCondNum(const std::string& objectText, const std::string& field,
                   const std::string& qualifierText, int conditionType, double minimum,
                   double maximum);
    HVQueryCondNum(const HVQueryCondNum& other);
    ~HVQueryCondNum() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;

    HVQueryCondNum& operator=(const HVQueryCondNum& other) = default;
    static int create(HVObject** out, const HVObject* source);

    int condition_type() const { return m_conditionType; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double epsilon() const { return m_epsilon; }

private:
    int m_conditionType;
    double m_minimum;
    double m_maximum;
    double m_epsilon;
};

#endif
