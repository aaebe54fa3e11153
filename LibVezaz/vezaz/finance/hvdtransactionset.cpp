#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

const std::string HVDTransactionSet::AllHistory = "@All";
const std::string HVDTransactionSet::NoFuture = "@NoFuture";

namespace {
const long long kSecondsPerDay = 86400;
const int kFutureDays = 3650;
HVDuration one_second() { return HVDuration::from_seconds(1); }

// The list without repeats, first occurrences in their order. The pointers seen
// go into an open-addressing table made once for the list (at most half full),
// not into a hash set that allocates for every entry.
std::vector<HVDTransaction*> first_of_each(const HVPtrArray<HVDTransaction>& list) {
    const size_t count = static_cast<size_t>(list.size());
    int bits = 4;
    while ((size_t{1} << bits) < 2 * count) ++bits;
    const size_t mask = (size_t{1} << bits) - 1;
    std::vector<const HVDTransaction*> seen(mask + 1, nullptr);
    std::vector<HVDTransaction*> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        HVDTransaction* transaction = list.at(static_cast<int>(i));
        // Fibonacci hashing: the high bits of the product mix every bit of the address.
        size_t slot = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(transaction) * 0x9E3779B97F4A7C15ULL) >>
                                          (64 - bits));
        while (seen[slot] != nullptr && seen[slot] != transaction) slot = (slot + 1) & mask;
        if (seen[slot] == transaction) continue;
        seen[slot] = transaction;
        kept.push_back(transaction);
    }
    return kept;
}
}  // namespace

HVDTransactionSet::HVDTransactionSet()
    : m_id(-1),
      m_newTransaction(false),
      m_transaction(false),
      m_balance(0),
      m_breakdown(0),
      m_cleared(0),
      m_upcoming(0),
      m_stableDate(HVDate::end_of_time()),
      m_stableCount(0),
      m_stableSorted(false),
      m_unstableSorted(false) {}

HVDTransactionSet::HVDTransactionSet(const HVDTransactionSet& other) : HVDTransactionSet() { *this = other; }

HVDTransactionSet& HVDTransactionSet::operator=(const HVDTransactionSet& other) {
    if (&other == this) return *this;
    m_id = other.m_id;
    m_newTransaction = other.m_newTransaction;
    m_transaction = other.m_transaction;
    m_balance = other.m_balance;
    m_breakdown = other.m_breakdown;
    m_cleared = other.m_cleared;
    m_upcoming = other.m_upcoming;
    m_stableDate = other.m_stableDate;
    m_stableCount = other.m_stableCount;
    m_stableSorted = other.m_stableSorted;
    m_unstableSorted = other.m_unstableSorted;
    return *this;
}

HVDTransactionSet::~HVDTransactionSet() = default;

std::ostream& HVDTransactionSet::dump(std::ostream& out, int indent) const {
    HVDump d("HVDTransactionSet", &out, indent);
    d.add("m_id", dump_text(m_id));
    const auto list = [&d, &out, indent](const char* label, const HVPtrArray<HVDTransaction>& items) {
        for (int i = 0; i < items.size(); ++i) {
            d.write_line(label, i);
            items.at(i)->dump(out, indent + 1);
        }
    };
    list("m_newTransaction", m_newTransaction);
    list("m_transaction", m_transaction);
    d.add("m_balance", dump_text(m_balance));
    d.add("m_breakdown", dump_text(m_breakdown));
    d.add("m_cleared", dump_text(m_cleared));
    d.add("m_upcoming", dump_text(m_upcoming));
    d.add("m_stableDate", dump_text(m_stableDate));
    d.add("m_stableCount", dump_text(m_stableCount));
    d.add("m_stableSorted", dump_text(m_stableSorted));
    d.add("m_unstableSorted", dump_text(m_unstableSorted));
    return d.flush();
}

// ---------------------------------------------------------------------------
// Filling and totals

int HVDTransactionSet::add(HVDTransaction* transaction) {
    if (transaction == nullptr) return report_null_entry(HV_LOCATION);
    m_newTransaction.add(transaction);
    return HVErrC_ok;
}

void HVDTransactionSet::reset(bool full) {
    m_newTransaction.clear();
    m_unstableSorted = false;
    if (!full) {
        truncate_to(m_stableCount);
        return;
    }
    m_stableDate = HVDate::end_of_time();
    m_transaction.clear();
    m_stableSorted = false;
}

void HVDTransactionSet::truncate_to(int count) {
    while (m_transaction.size() > std::max(count, 0)) m_transaction.remove_at(m_transaction.size() - 1);
}

// The earliest time that is not locked for the owner, else one second after
// the latest locked one.
HVDate HVDTransactionSet::stable_date_of(const std::vector<HVDTransaction*>& added) const {
    HVDate earliestOpen = HVDate::end_of_time();
    HVDate latestLocked = HVDate::end_of_time();
    for (const HVDTransaction* transaction : added) {
        const HVDate& time = transaction->when();
        if (transaction->state_for(m_id) < HVDTransaction::Locked) {
            if (!earliestOpen.is_valid() || time < earliestOpen) earliestOpen = time;
        } else if (!latestLocked.is_valid() || time > latestLocked) {
            latestLocked = time;
        }
    }
    return earliestOpen.is_valid() ? earliestOpen : latestLocked + one_second();
}

bool HVDTransactionSet::stable_part_is(const std::vector<HVDTransaction*>& before) const {
    if (static_cast<int>(before.size()) != m_stableCount || m_transaction.size() < m_stableCount) return false;
    std::vector<const HVDTransaction*> kept;
    for (int i = 0; i < m_stableCount; ++i) kept.push_back(m_transaction.at(i));
    std::vector<const HVDTransaction*> added(before.begin(), before.end());
    std::sort(kept.begin(), kept.end());
    std::sort(added.begin(), added.end());
    return kept == added;
}

int HVDTransactionSet::merge_new() {
    if (m_newTransaction.size() == 0) return HVErrC_ok;
    // A transaction enters once, however many of its sides name the owner.
    const std::vector<HVDTransaction*> added = first_of_each(m_newTransaction);

    const HVDate stableDate = stable_date_of(added);
    const HVDateSlot stableSlot = HVDateSlot::from_range(stableDate, stableDate, false);
    std::vector<HVDTransaction*> before;
    std::vector<HVDTransaction*> unstable;
    unstable.reserve(added.size());
    for (HVDTransaction* transaction : added)
        (transaction->time() < stableSlot ? before : unstable).push_back(transaction);

    // A locked transaction that moved, was replaced or went away leaves the
    // stable date where it was: only the same transactions keep the stable part.
    if (stableDate != m_stableDate || !stable_part_is(before)) {
        m_stableSorted = false;
        m_transaction.clear();
        m_stableDate = stableDate;
        for (HVDTransaction* transaction : before) m_transaction.add(transaction);
        m_stableCount = m_transaction.size();
    } else {
        truncate_to(m_stableCount);
    }
    m_unstableSorted = false;
    for (HVDTransaction* transaction : unstable) m_transaction.add(transaction);
    m_newTransaction.clear();
    return HVErrC_ok;
}

int HVDTransactionSet::update(int ownerId, const HVDate& boundary, const HVDateSlot& span) {
    m_id = ownerId;
    if (is_error(merge_new())) return trace_error(HV_LOCATION);
    m_balance = 0;
    m_breakdown = 0;
    m_cleared = 0;
    m_upcoming = 0;
    const bool spanValid = span.is_valid();
    for (int i = 0; i < m_transaction.size(); ++i) {
        const HVDTransaction* transaction = m_transaction.at(i);
        const double value = transaction->signed_amount(ownerId);
        const HVDate& time = transaction->when();
        (time < boundary ? m_balance : m_upcoming) += value;
        if (spanValid && span.contains(time)) m_breakdown += value;
        if (transaction->state_for(ownerId) >= HVDTransaction::Cleared) m_cleared += value;
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Selection

void HVDTransactionSet::sort_range(int first) {
    m_transaction.sort(&HVDTransaction::compare_time, first, -1);
    m_transaction.reverse(first, -1);
}

int HVDTransactionSet::select(int minState, int maxState, int minSlotState, int maxSlotState,
                              const HVDateSlot& slot, HVPtrArray<HVDTransaction>& out, int order) {
    if (out.manages_deletion())
        return report_error(HVErrC_ArrayEmpty, HV_LOCATION, "Array is managed, should not be managed...");
    out.clear();
    if (is_error(merge_new())) return trace_error(HV_LOCATION);
    const int decidingMaximum = slot.is_valid() ? maxSlotState : maxState;
    if (decidingMaximum >= HVDTransaction::Locked && !m_stableSorted) {
        sort_range(0);
        m_stableSorted = true;
        m_unstableSorted = true;
    } else if (!m_unstableSorted) {
        if (m_transaction.size() - m_stableCount > 1) sort_range(m_stableCount);
        m_unstableSorted = true;
    }
    for (int i = 0; i < m_transaction.size(); ++i) {
        HVDTransaction* transaction = m_transaction.at(i);
        if (transaction->matches(m_id, minState, maxState, minSlotState, maxSlotState, slot))
            out.add(transaction);
    }
    if (order == 1) {
        out.sort(&HVDTransaction::compare_side_time, 0, -1);
        out.reverse(0, -1);
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Range choices

const HVDTransactionSet::Choices& HVDTransactionSet::future_choices() {
    static const Choices table = {{"Future: Current Only", NoFuture}, {"Future: Next Repeat", ""}};
    return table;
}

const HVDTransactionSet::Choices& HVDTransactionSet::history_choices() {
    static const Choices table = {{"History: New Only", ""},
                                  {"History: 1 Month", "+-1 Month"},
                                  {"History: This Month", "1st"},
                                  {"History: 3 Months", "+-3 Month"},
                                  {"History: This Quarter", "+-3 Month (1-Apr|1-Jul|1-Oct|+1 Year 1-Jan)"},
                                  {"History: 1 Year", "+-1 Year"},
                                  {"History: This Year", "1-Jan"},
                                  {"History: All", AllHistory}};
    return table;
}

std::vector<std::string> HVDTransactionSet::choices_with(const Choices& table, const std::string& current) {
    std::vector<std::string> names;
    bool listed = false;
    for (const auto& row : table) {
        names.push_back(row.first);
        listed = listed || row.second == current;
    }
    if (!listed) names.push_back(current);
    return names;
}

std::string HVDTransactionSet::name_of(const Choices& table, const std::string& value) {
    for (const auto& row : table)
        if (row.second == value) return row.first;
    return value;
}

std::string HVDTransactionSet::value_of(const Choices& table, const std::string& name) {
    for (const auto& row : table)
        if (row.first == name) return row.second;
    return name;
}

std::vector<std::string> HVDTransactionSet::future_range_choices(const std::string& current) {
    return choices_with(future_choices(), current);
}

std::string HVDTransactionSet::future_range_name(const std::string& value) {
    return name_of(future_choices(), value);
}

std::string HVDTransactionSet::future_range_from_name(const std::string& text) {
    return value_of(future_choices(), text);
}

std::vector<std::string> HVDTransactionSet::history_range_choices(const std::string& current) {
    return choices_with(history_choices(), current);
}

std::string HVDTransactionSet::history_range_name(const std::string& value) {
    return name_of(history_choices(), value);
}

std::string HVDTransactionSet::history_range_from_name(const std::string& text) {
    return value_of(history_choices(), text);
}

// A history text that gives no date lists as "History: New Only" does.
void HVDTransactionSet::range_slots(const std::string& history, const std::string& future, HVDateSlot& listSlot,
                                    int& stateLimit, HVDateSlot& carriedSlot) {
    const HVDate now = HVDate::now();
    const HVDate endOfToday = now.end_of_day();
    HVDate futureEnd = now.end_of_year() + HVDuration::from_seconds(kFutureDays * kSecondsPerDay);
    listSlot.set_end_of_time();
    carriedSlot.set_end_of_time();
    stateLimit = HVDTransaction::Cleared;
    if (future == NoFuture) {
        listSlot.m_end = endOfToday;
        futureEnd = endOfToday;
    }
    if (history.empty()) return;
    if (history == AllHistory) {
        stateLimit = HVDTransaction::Locked;
        carriedSlot.m_start = HVDate::beginning_of_time();
        carriedSlot.m_end = HVDate::beginning_of_time() + one_second();
        return;
    }
    const HVDate from = HVDate::parse_expression(history);
    if (!from.is_valid()) return;
    const HVDate start = from.start_of_day();
    listSlot = HVDateSlot::from_range(start, futureEnd, true);
    carriedSlot = HVDateSlot::from_range(HVDate::beginning_of_time(), start - one_second(), true);
}
