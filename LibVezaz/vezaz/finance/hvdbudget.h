#ifndef HVDBUDGET_H
#define HVDBUDGET_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include <iosfwd>
#include <string>

class HVIdString;
class HVObject;
class HVVezaz;

// A named category that transactions charge on their from-budget side or
// credit on their to-budget side. Beyond an account's fields a budget may have
// a repeating interval (every n days, weeks, months or years from a start
// date) with a limit per interval; its state says whether the interval's
// balance stays within the limit. Totals and state are worked out, never
// stored. Filed under "b".
class HVDBudget : public HVDBObject, public HVDTransactionSet {
public:
    // Interval units, packed as unit + count * 10.
    enum Unit { NoUnit = 0, Days = 1, Weeks = 2, Months = 3, Years = 4 };

    HVDBudget();
    HVDBudget(const HVDBudget& source);
    HVDBudget& operator=(const HVDBudget&) = delete;
    ~HVDBudget() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);
    // unit + count * 10 for a count of 1 or more, else 0; any unit is packed as it is.
    static int make_interval(int unit, int count);
    // Truncating division: a negative count gives 0 and 0, a unit outside 1 to 4 gives unit 0.
    static void split_interval(int value, int& unit, int& count);
    // The five units, id 0 to 4, for the editor's unit chooser.
    static void interval_units(HVIdString& out);

    const std::string& name() const { return m_name; }
    bool is_closed() const { return m_isClosed; }
    int interval() const { return m_interval; }
    bool has_interval() const;
    const HVDate& start() const { return m_start; }
    double limit() const { return m_limit; }
    int state() const { return m_state; }
    const HVDateSlot& this_interval() const { return m_thisInterval; }
    double this_balance() const { return m_thisBalance; }
    bool order() const { return m_order; }
    const std::string& lock_range() const { return m_lockRange; }
    const std::string& future_range() const { return m_futureRange; }

    // The name and the closed flag stamp the record always, the others only on
    // a change; the view settings also clear the one-shot skip flag.
    void set_name(const std::string& name);
    void set_closed(bool closed);
    void set_interval(int interval);
    // Dates compare with their zone: the same instant in another zone is a change.
    void set_start(const HVDate& start);
    void set_limit(double limit);
    void set_order(bool order);
    void set_lock_range(const std::string& range);
    void set_future_range(const std::string& range);

    // Finds the interval that holds now, moves the stored start to its
    // beginning and judges the interval's balance against the limit. Run by
    // the rebuild right after the budget's set was updated.
    int update_interval(HVVezaz* vezaz);

private:
    std::string m_name;
    bool m_isClosed;
    int m_interval;
    HVDate m_start;
    double m_limit;
    int m_state;
    HVDateSlot m_thisInterval;
    double m_thisBalance;
    bool m_order;
    std::string m_lockRange;
    std::string m_futureRange;
};

#endif
