#ifndef HVDACCOUNT_H
#define HVDACCOUNT_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include <iosfwd>
#include <string>

class HVObject;

// A named place that transactions take money from (their from-account side)
// or put money into (their to-account side). The record keeps the name, the
// closed flag, two balance thresholds and the register's view settings; the
// transaction-set part holds the account's transactions and totals, which are
// rebuilt and never stored. Filed under "c".
class HVDAccount : public HVDBObject, public HVDTransactionSet {
public:
    HVDAccount();
    HVDAccount(const HVDAccount& source);
    HVDAccount& operator=(const HVDAccount&) = delete;
    ~HVDAccount() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);
    // By name, byte for byte.
    static bool name_less(const HVDAccount* a, const HVDAccount* b);

    const std::string& name() const { return m_name; }
    bool is_closed() const { return m_isClosed; }
    double limit() const { return m_limit; }
    double warning() const { return m_warning; }
    // True lists the newest transactions first.
    bool order() const { return m_order; }
    const std::string& lock_range() const { return m_lockRange; }
    const std::string& future_range() const { return m_futureRange; }

    // The name and the closed flag stamp the record always, the others only on
    // a change; the view settings also clear the one-shot skip flag.
    void set_name(const std::string& name);
    void set_closed(bool closed);
    void set_limit(double limit);
    void set_warning(double warning);
    void set_order(bool order);
    void set_lock_range(const std::string& range);
    void set_future_range(const std::string& range);

    // Limit tests of an open account: the balance so far below the limit or the
    // warning level, and the final balance (with what is still to come) below the limit.
    bool below_limit() const;
    bool below_warning() const;
    bool will_be_below() const;

private:
    std::string m_name;
    bool m_isClosed;
    double m_limit;
    double m_warning;
    bool m_order;
    std::string m_lockRange;
    std::string m_futureRange;
};

#endif
