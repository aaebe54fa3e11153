#ifndef HVQUERYCONDDATE_H
#define HVQUERYCONDDATE_H

#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDate/date/hvdate.h"

// A date value at or after (minimum) or at or before (maximum) a bound. The bound
// is kept as the expression it was given as and evaluated again as each run
// starts, so "Now -7Days" means seven days before that run.
class HVQueryCondDate : public HVQueryCond {
public:
    HVQueryCondDate();
    HVQueryCondDate(const std::string& objectText, const std::string& field,
                    const std::string& dateText, bool isMinimum, const std::string& qualifierText);
    HVQueryCondDate(const HVQueryCondDate& other);
    ~HVQueryCondDate() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;
    void begin_run() override;

    HVQueryCondDate& operator=(const HVQueryCondDate& other) = default;
    static int create(HVObject** out, const HVObject* source);

    const HVDate& date() const { return m_date; }
    bool is_minimum() const { return m_min; }
    const std::string& expression() const { return m_expression; }

private:
    HVDate m_date;
    bool m_min;
    std::string m_expression;
};

#endif
