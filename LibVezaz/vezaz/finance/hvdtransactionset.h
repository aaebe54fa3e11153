#ifndef HVDTRANSACTIONSET_H
#define HVDTRANSACTIONSET_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/finance/hvdtimekey.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <utility>
#include <vector>

class HVDTransaction;

// The transactions of one owner (an account, a budget, or with the owner id -1
// all of them) in time order, with the owner's running totals. The set does not
// own its transactions: the database does.
//
// A register grows at one end: what is locked for the owner no longer changes,
// so everything dated before the earliest transaction that is not locked forms
// a stable part that survives, sorted, from one update to the next. It is a
// cache: it is kept only while the transactions added before the stable date
// are the very ones it holds, and refilled otherwise. An update also keeps the
// entries it summed (time key, signed amount, state), in step with the list,
// for sums taken right after it; when they came from the rebuild's walk, a
// selection may read them instead of the transactions for as long as no
// transaction changed since that walk.
class HVDTransactionSet {
public:
    HVDTransactionSet();
    HVDTransactionSet(const HVDTransactionSet& other);
    HVDTransactionSet& operator=(const HVDTransactionSet& other);
    virtual ~HVDTransactionSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Filling and totals.
    int add(HVDTransaction* transaction);
    void reset(bool full);
    // Merges what was added, then sums: m_balance what is dated before the
    // boundary, m_upcoming the rest, m_breakdown what lies in the span (when it
    // is valid), m_cleared what is cleared or locked for the owner.
    int update(int ownerId, const HVDate& boundary, const HVDateSlot& span);
    int merge_new();

    // One transaction as an update of the owner's set sees it.
    struct Entry {
        HVDTransaction* transaction;
        HVDTimeKey when;
        double value;  // signed_amount for the owner
        int state;     // state_for the owner
    };
    static Entry entry_for(HVDTransaction* transaction, int ownerId);
    // What a selection reads of a listed transaction: its time key and state
    // for the owner from an entry, and its id once it was chosen (kUnread
    // before).
    struct Pick {
        HVDTransaction* transaction;
        HVDTimeKey when;
        int state;
        int id;
    };
    static constexpr int kUnread = std::numeric_limits<int>::min();
    // When the transactions' fields were read: the change counter and
    // HVDTransaction::unstamped_changes as they stood. A transaction changed
    // since either takes a stamp above the counter or moves the other.
    struct ReadMark {
        int counter;
        std::uint64_t unstamped;
    };
    // The same as adding each transaction and updating, for a caller that
    // made the entries while walking the transactions anyway: each transaction
    // once, made by entry_for for this owner, with nothing added before.
    // The entries' room is the set's afterwards. With a mark, the entries
    // (each naming the owner, or one of every transaction for the owner -1)
    // hold what the transactions held at it: a selection may read them
    // instead. With the sequence of keys the entries' transactions were
    // taken from (in the same order), the stable date is nearly always found
    // without a walk over them all.
    int update(int ownerId, std::vector<Entry>&& added, const HVDate& boundary, const HVDateSlot& span,
               const ReadMark* read = nullptr, const HVDTimeKey::Sequence* taken = nullptr);
    // The room of the entries, emptied, for making the next update's in: the
    // list is not in step with its entries until that update.
    std::vector<Entry> take_entry_room();
    // When nothing changed the set since its last update for this owner (no
    // add, reset, selection or merge), sums its entries again for another
    // boundary or span and returns true: what an update with the same
    // transactions would give, since merging the same entries again keeps
    // the same list. A mark moves that of entries marked before: nothing they
    // hold changed up to it.
    bool keep_update(int ownerId, const HVDate& boundary, const HVDateSlot& span, const ReadMark* read = nullptr);
    // Whether nothing changed the set since its last update for this owner.
    bool as_updated(int ownerId) const {
        return m_asUpdated && ownerId == m_id && m_newTransaction.size() == 0 &&
               m_entries.size() == static_cast<size_t>(m_transaction.size());
    }
    // The entries of transactions(), in step with it from an update (as that
    // update saw them) until a selection orders the list; shorter than the
    // list when not in step.
    const std::vector<Entry>& entries() const { return m_entries; }

    int owner_id() const { return m_id; }
    double balance() const { return m_balance; }
    double breakdown() const { return m_breakdown; }
    double cleared() const { return m_cleared; }
    double upcoming() const { return m_upcoming; }
    const HVDate& stable_date() const { return m_stableDate; }
    int stable_count() const { return m_stableCount; }
    // The ordered list (stable part first) and what was added since the last merge.
    const HVPtrArray<HVDTransaction>& transactions() const { return m_transaction; }
    int new_count() const { return m_newTransaction.size(); }

    // Whether a transaction changed since the change counter stood at a mark.
    using ChangedSince = std::function<bool(int counter)>;
    // The transactions that pass HVDTransaction::matches for the owner, in
    // ascending time order, or ascending side time for order 1. out must not
    // own its elements; ids, when given, gets their ids in the same order.
    // With changedSince, marked entries that nothing changed since are read
    // instead of the transactions.
    int select(int minState, int maxState, int minSlotState, int maxSlotState, const HVDateSlot& slot,
               HVPtrArray<HVDTransaction>& out, int order, std::vector<int>* ids = nullptr,
               const ChangedSince* changedSince = nullptr);

    // The range choices of a register: display names and stored expressions.
    static std::vector<std::string> future_range_choices(const std::string& current);
    static std::string future_range_name(const std::string& value);
    static std::string future_range_from_name(const std::string& text);
    static std::vector<std::string> history_range_choices(const std::string& current);
    static std::string history_range_name(const std::string& value);
    static std::string history_range_from_name(const std::string& text);
    // The slot a register lists, the state up to which it lists whatever the
    // time, and the slot whose locked transactions are carried over as one sum.
    static void range_slots(const std::string& history, const std::string& future, HVDateSlot& listSlot,
                            int& stateLimit, HVDateSlot& carriedSlot);

    static const std::string AllHistory;  // "@All"
    static const std::string NoFuture;    // "@NoFuture"

protected:
    int m_id;
    HVPtrArray<HVDTransaction> m_newTransaction;
    HVPtrArray<HVDTransaction> m_transaction;
    double m_balance;
    double m_breakdown;
    double m_cleared;
    double m_upcoming;
    HVDate m_stableDate;
    int m_stableCount;
    bool m_stableSorted;
    bool m_unstableSorted;
    std::vector<Entry> m_entries;
    // Left as the last update left it.
    bool m_asUpdated;
    // Whether m_entries came from a walk, as read at m_entriesRead.
    bool m_entriesMarked;
    ReadMark m_entriesRead;
    // Empty, or in step with the list: made from marked entries at a
    // selection and ordered with the list, since the selection that orders
    // the list leaves its entries behind. Read at m_entriesRead too.
    std::vector<Pick> m_picks;
    // What the sums were last taken for.
    HVDate m_sumBoundary;
    HVDateSlot m_sumSpan;

private:
    using Choices = std::vector<std::pair<std::string, std::string>>;
    static const Choices& future_choices();
    static const Choices& history_choices();
    static std::vector<std::string> choices_with(const Choices& table, const std::string& current);
    static std::string name_of(const Choices& table, const std::string& value);
    static std::string value_of(const Choices& table, const std::string& name);

    std::vector<Entry> entries_of(const std::vector<HVDTransaction*>& transactions) const;
    HVDate stable_date_of(const std::vector<Entry>& added, const HVDTimeKey::Sequence* taken) const;
    // Whether the stable part holds exactly these transactions.
    bool stable_part_is(const std::vector<HVDTransaction*>& before) const;
    struct Totals;
    // Merges the added entries into the list, the entries following it;
    // totals, when given, takes in each entry.
    void merge(std::vector<Entry>&& added, Totals* totals = nullptr, const HVDTimeKey::Sequence* taken = nullptr);
    // The two ways merge lists the entries: where they stand, when that is the
    // list's order for a new stable date, or moved into it.
    bool list_in_place(const std::vector<Entry>& added, const HVDate& stableDate, Totals* totals);
    void list_merged(std::vector<Entry>& added, const HVDate& stableDate, Totals* totals);
    // The totals over the entries.
    void sum(const HVDate& boundary, const HVDateSlot& span);
    void take_totals(const Totals& totals);
    void merge_and_sum(std::vector<Entry>&& added, const HVDate& boundary, const HVDateSlot& span,
                       const HVDTimeKey::Sequence* taken = nullptr);
    void truncate_to(int count);
    void sort_range(int first);
    // Forgets what the entries and picks were read as.
    void unmark();
    // Whether there are picks that nothing changed since, made from marked
    // entries in step with the list when there were none. Out of date ones
    // are dropped, and so are those that cannot be told to be up to date.
    bool fresh_picks(const ChangedSince* changedSince);
    static bool unchanged_since(const ReadMark& read, const ChangedSince& changedSince);
    static int compare_pick_time(const Pick* a, const Pick* b);
};

#endif
