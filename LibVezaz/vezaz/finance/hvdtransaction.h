#ifndef HVDTRANSACTION_H
#define HVDTRANSACTION_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvtimeseries.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class HVObject;

// One money movement: an entry of kind 'N' that moves its amount out of and
// into up to two accounts and two budgets. Each of the four sides has its own
// state (new, planned, cleared, locked) and the time that state was last set,
// so an account can be cleared against a statement while the budget stays
// open. The entry's summary is the description, its text the note and the
// start of its time slot the time. A repeating transaction is a template that
// sits at its next occurrence. Filed under "n".
class HVDTransaction : public HVDEntry {
public:
    // Side states.
    enum State { New = 0, Planned = 5, Cleared = 10, Locked = 20 };
    // Type letters.
    enum Type { Income = 'I', Expense = 'E', AccountTransfer = 'A', BudgetTransfer = 'B' };

    explicit HVDTransaction(int type = Income);
    HVDTransaction(const HVDTransaction& source);
    HVDTransaction& operator=(const HVDTransaction&) = delete;
    ~HVDTransaction() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    int replace_id(int oldId, int newId) override;
    bool uses_specs() const override;
    char kind() const override;
    // A transaction is the one entry that carries an amount.
    bool has_amount() const override;
    const HVDateRepeat& repeat() const override;
    HVDateRepeat& repeat() override;
    int default_capabilities() const override;

    static int create(HVObject** out, const HVObject* source);
    // Every member back to its constructor value, the entry part first when asked.
    int clear(bool clearEntry);

    const std::string& organisation() const { return m_organisation; }
    double amount() const { return m_amount; }
    int from_account() const { return m_fromAccount; }
    int to_account() const { return m_toAccount; }
    int from_budget() const { return m_fromBudget; }
    int to_budget() const { return m_toBudget; }
    int from_state() const { return m_fromState; }
    int to_state() const { return m_toState; }
    int from_budget_state() const { return m_fromBState; }
    int to_budget_state() const { return m_toBState; }
    const HVDate& from_time() const { return m_fromTime; }
    const HVDate& to_time() const { return m_toTime; }
    const HVDate& from_budget_time() const { return m_fromBTime; }
    const HVDate& to_budget_time() const { return m_toBTime; }
    int trans_type() const { return m_transType; }
    int linked_repeat() const { return m_linkedRepeat; }
    bool is_paid() const { return m_paid; }
    const HVTimeSeries& future() const { return m_future; }
    // The start of the entry's time slot.
    const HVDate& when() const { return time().m_start; }

    // The amount with the sides and their states, as the owners' sums read them.
    struct Money {
        double amount;
        int fromAccount;
        int toAccount;
        int fromBudget;
        int toBudget;
        int fromState;
        int toState;
        int fromBState;
        int toBState;
        int state_for(int id) const;
        double signed_amount(int ownerId) const;
    };
    Money money() const {
        return Money{m_amount,   m_fromAccount, m_toAccount, m_fromBudget, m_toBudget,
                     m_fromState, m_toState,    m_fromBState, m_toBState};
    }
    // Advanced by every change of a transaction's fields that takes no change
    // stamp (a read, a reset, an occurrence copied in, ids replaced, cleared
    // states put back to new): what is kept by record and stamp is out of
    // date once this moved.
    static std::uint64_t unstamped_changes() { return s_unstampedChanges; }

    // For an id of 0 or more the state of the first side naming it (0 when none
    // does); for a negative id the highest state of the sides in use.
    int state_for(int id) const { return money().state_for(id); }
    static const std::string& state_name(int state);
    // The description, then " - " and the organisation when there is one.
    std::string details_text() const;
    // The signed amount for an owner: for an id of 0 or more the amount times
    // (to-sides naming it - from-sides naming it); for -1 by the first side that
    // is -1: to-account +, from-account -, to-budget +, from-budget -.
    double signed_amount(int ownerId) const { return money().signed_amount(ownerId); }

    // Change-only setters: each marks the record modified only on a change and
    // clears the one-shot skip flag in every case.
    void set_organisation(const std::string& organisation);
    void set_amount(double amount);
    // The text in the user's number format; 0 when it is no number.
    void set_amount_text(const std::string& text);
    void set_from_account(int id);
    void set_to_account(int id);
    void set_from_budget(int id);
    void set_to_budget(int id);
    void set_trans_type(int type);
    // Paying an unpaid transaction also moves its time to now.
    void set_paid(bool paid);

    // Side states.
    int set_state(int id, int state, bool force);
    void set_first_side_cleared(bool cleared);
    void set_second_side_cleared(bool cleared);
    void set_estimate(bool estimate);
    // Every cleared or locked side back to new, every side time unset; not marked.
    int clear_cleared_states();

    // Predicates.
    bool can_delete(std::string& message) const;
    bool is_uncleared() const;
    bool from_uncleared() const { return m_fromState < Cleared; }
    bool to_uncleared() const { return m_toState < Cleared; }
    bool from_budget_uncleared() const { return m_fromBState < Cleared; }
    bool to_budget_uncleared() const { return m_toBState < Cleared; }
    bool used_sides_uncleared() const;
    bool account_uncleared(int id) const;
    bool budget_uncleared(int id) const;
    bool account_cleared(int id) const;
    bool budget_cleared(int id) const;
    bool is_due() const;
    bool is_incomplete() const;
    bool matches(int id, int minState, int maxState, int minSlotState, int maxSlotState,
                 const HVDateSlot& slot) const;
    // The same choice made once for a walk over many transactions: what it
    // asks of the slot does not depend on the transaction.
    struct Choice {
        Choice(int id, int minState, int maxState, int minSlotState, int maxSlotState, const HVDateSlot& slot);
        // Whether a transaction in that state for the owner is chosen; whether
        // its time lies in the slot is asked only when that decides.
        template <class InSlot>
        bool admits(int state, InSlot inSlot) const {
            if (minState <= state && state <= maxState) return true;
            return slotValid && minSlotState <= state && state <= maxSlotState && inSlot();
        }
        int id;
        int minState;
        int maxState;
        int minSlotState;
        int maxSlotState;
        const HVDateSlot& slot;
        bool endValid;
        bool slotValid;
    };
    bool matches(const Choice& choice) const;

    // Repeats.
    int advance_occurrences(std::vector<HVDateSlot>& passed);
    int copy_instance(const HVDTransaction& from, const HVDateSlot& slot, int index, bool link);

    // Compares for HVPtrArray::sort (a less-than gives a descending order).
    static int compare_time(const HVDTransaction* a, const HVDTransaction* b);
    static int compare_amount(const HVDTransaction* a, const HVDTransaction* b);
    static int compare_side_time(const HVDTransaction* a, const HVDTransaction* b);
    // The account or budget whose side time compare_side_time orders by.
    static int side_time_sort_id;

    // False only when the repeat rule does not repeat: read beside the amount,
    // it spares a walk over all transactions the rule's own line. Once the rule
    // was handed out for a change it stays true.
    bool may_repeat() const { return m_mayRepeat; }

    // Asks the memory for what a walk over all transactions reads of this one
    // (its stamps, its time, whose slot's dates lie in the line of the slot's
    // last byte, amount, sides and states), a few records ahead of the walk:
    // only a hint, nothing changes.
    void prefetch_walked() const {
        prefetch_stamps();
        __builtin_prefetch(reinterpret_cast<const char*>(&time()) + sizeof(HVDateSlot) - 1);
        __builtin_prefetch(&m_amount);
    }

private:
    static std::uint64_t s_unstampedChanges;
    static void note_unstamped_change() { ++s_unstampedChanges; }
    // After the rule changed here: may_repeat follows a rule that repeats now.
    void note_repeat() { m_mayRepeat = m_mayRepeat || m_repeat.is_repeating(); }
    int clear_fields(bool clearEntry);
    // The two sides the type uses, in the order editors present them.
    int first_side_id() const;
    int second_side_id() const;
    struct Side {
        int* id;
        int* state;
        HVDate* time;
    };
    // The four sides in the order from-account, to-account, from-budget, to-budget.
    std::vector<Side> sides();
    const HVDate& side_time(int id) const;
    int serialise_keys(std::istream* in, std::ostream* out, const std::string& prefix, int version);
    int serialise_old_entry_keys(std::istream* in, std::ostream* out, const std::string& prefix);
    int serialise_amount(std::istream* in, std::ostream* out, const std::string& prefix);
    int serialise_sides(std::istream* in, std::ostream* out, const std::string& prefix);

    // What every walk over all transactions reads (the rebuild, the reminders,
    // the duplicate scan) comes first, together, at the start of a cache
    // line: one line of a record that spans many.
    alignas(64) double m_amount;
    int m_fromAccount;
    int m_toAccount;
    int m_fromBudget;
    int m_toBudget;
    int m_fromState;
    int m_toState;
    int m_fromBState;
    int m_toBState;
    bool m_paid;
    bool m_mayRepeat = false;
    int m_linkedRepeat;
    std::string m_organisation;
    HVDate m_fromTime;
    HVDate m_toTime;
    HVDate m_fromBTime;
    HVDate m_toBTime;
    int m_transType;
    HVDateRepeat m_repeat;
    HVTimeSeries m_future;
};

// Inline: the rebuild asks both of every transaction for each of its owners.
inline int HVDTransaction::Money::state_for(int id) const {
    if (id < 0) {
        int highest = fromState;
        if (toAccount >= 0) highest = std::max(highest, toState);
        if (fromBudget >= 0) highest = std::max(highest, fromBState);
        if (toBudget >= 0) highest = std::max(highest, toBState);
        return highest;
    }
    if (fromAccount == id) return fromState;
    if (toAccount == id) return toState;
    if (fromBudget == id) return fromBState;
    if (toBudget == id) return toBState;
    return New;
}

inline double HVDTransaction::Money::signed_amount(int ownerId) const {
    if (ownerId >= 0) {
        const int to = (toAccount == ownerId) + (toBudget == ownerId);
        const int from = (fromAccount == ownerId) + (fromBudget == ownerId);
        return amount * (to - from);
    }
    if (toAccount == ownerId) return amount;
    if (fromAccount == ownerId) return -amount;
    if (toBudget == ownerId) return amount;
    if (fromBudget == ownerId) return -amount;
    return 0;
}

#endif
