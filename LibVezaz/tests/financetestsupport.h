#ifndef FINANCETESTSUPPORT_H
#define FINANCETESTSUPPORT_H

#include "LibObject/object/hvobject.h"
#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fintest {

using caltest::utc;

const int kVersion = 15;

// Fixed "now" of the finance tests: Tuesday 15 December 2026, 10:00 UTC.
inline HVDate test_now() { return utc(2026, 12, 15, 10); }

// Reports kept quiet and "now" fixed at test_now, in UTC.
class FinanceTest : public ::testing::Test {
protected:
    hvtest::QuietErrors m_quiet;
    caltest::CalClock m_clock{test_now()};
};

using caltest::is_marked;

// The record a text names, made through the class registry; null when it is
// not a T or the read fails.
template <class T>
std::unique_ptr<T> read_as(const std::string& text, int version = kVersion) {
    HVObject* made = nullptr;
    const int status = HVObject::read_new_from_text(text, &made, version);
    std::unique_ptr<HVObject> object(made);
    T* typed = status == 0 ? dynamic_cast<T*>(made) : nullptr;
    if (typed == nullptr) return nullptr;
    object.release();
    return std::unique_ptr<T>(typed);
}

inline std::string written(const HVObject& object, int version = kVersion) {
    std::string text;
    object.write_to_text(text, version);
    return text;
}

// A transaction at a time, for an amount, on an account (from or to) and budget.
inline HVDTransaction* transaction_at(const HVDate& when, double amount, int type = 'E') {
    HVDTransaction* transaction = new HVDTransaction(type);
    transaction->set_time(HVDateSlot::from_range(when, when, false));
    transaction->set_amount(amount);
    return transaction;
}

}  // namespace fintest

#endif
