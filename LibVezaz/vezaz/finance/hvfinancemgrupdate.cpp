// The finance manager's daily update: roll-over of repeating transactions,
// duplicate removal and the rebuild of every set; paying and sequences.
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvpointerset.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <tuple>

namespace {

const int kFullRecalculation = 2;
const int kLinkedCopyGraceSeconds = 60;
const int kRepeatWindowDays = 3650;
const int kMaxOccurrences = 10000;
// A pass moves every due template past now or to its rule's last occurrence
// within reach; a rule with more occurrences before now than one listing gives
// needs further passes, which stay bounded.
const int kMaxRollOverPasses = 1000;
// The current occurrence (perhaps given twice by the rule) and the next.
const int kNextOccurrenceListing = 4;
const char* const kDuplicateUndoLabel = "Remove duplicate";

HVDate repeat_window_end(const HVDate& from) {
    return from + HVDuration::from_seconds(static_cast<long long>(kRepeatWindowDays) * 86400);
}

// Two copies of one occurrence are duplicates when the user could not tell them apart.
bool same_user_fields(const HVDTransaction& a, const HVDTransaction& b) {
    return a.amount() == b.amount() && a.organisation() == b.organisation() && a.summary() == b.summary() &&
           a.text() == b.text() && a.from_account() == b.from_account() && a.to_account() == b.to_account() &&
           a.from_budget() == b.from_budget() && a.to_budget() == b.to_budget() && a.from_state() == b.from_state() &&
           a.to_state() == b.to_state() && a.from_budget_state() == b.from_budget_state() &&
           a.to_budget_state() == b.to_budget_state() && a.is_paid() == b.is_paid();
}

// Orders duplicate candidates so that copies of one occurrence lie together, oldest first.
bool candidate_less(const HVDTransaction* a, const HVDTransaction* b) {
    const HVDateSlot& sa = a->time();
    const HVDateSlot& sb = b->time();
    if (a->linked_repeat() != b->linked_repeat()) return a->linked_repeat() < b->linked_repeat();
    if (sa.m_start != sb.m_start) return sa.m_start < sb.m_start;
    if (sa.m_end != sb.m_end) return sa.m_end < sb.m_end;
    return a->id() < b->id();
}

bool same_instants(const HVDTransaction* a, const HVDTransaction* b) {
    return a->linked_repeat() == b->linked_repeat() && !(a->time().m_start < b->time().m_start) &&
           !(b->time().m_start < a->time().m_start) && !(a->time().m_end < b->time().m_end) &&
           !(b->time().m_end < a->time().m_end);
}

}  // namespace

// After a load the roll-over, the duplicate scan and the rebuild would each
// read every transaction: with the sets emptied and nothing kept, the
// rebuild goes first and its walk notes what the other two take, which read
// the marks instead as long as nothing changed. Whatever they change, the
// rebuild after them takes in, as after any change; when they change
// nothing, the sets are those that a rebuild after them would make.
int HVFinanceMgr::daily_update(int reason) {
    if (nothing_to_update()) return HVErrC_ok;
    if ((reason == kFullRecalculation || !m_firstRollover) && m_vezaz->linked()->linked_copies_settled(kLinkedCopyGraceSeconds)) {
        m_firstRollover = true;
        const HVDate now = HVDate::now();
        FirstPassMarks marks;
        // A failure leaves the marks short: the two then read the records, and the rebuild after them reports it.
        if (!m_walked.holds_walk() && sets_emptied() && is_error(rebuild(now, &marks))) marks.clear();
        bool rolled = false;
        if (is_error(roll_over_all(marks, now, rolled))) return trace_error(HV_LOCATION);
        // A delete that fails is reported and left for a later pass: the balances are still rebuilt.
        remove_duplicates(rolled ? FirstPassMarks() : marks);
    }
    if (m_vezaz->changes()->has_changes_since(m_data->m_changeMark, false) || sets_emptied()) {
        if (is_error(rebuild(HVDate::now(), nullptr))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Without a finance record every figure a rebuild leaves is 0, whatever the
// clock or the breakdown: a file of another domain pays nothing for finance
// in its commits. A record added, a reset (a load, a resolve, a sync) or the
// first pass after a load sends the pass the whole way again.
bool HVFinanceMgr::nothing_to_update() const {
    return m_firstRollover && m_data->m_transactionContainer.size() == 0 && m_data->m_accountContainer.size() == 0 &&
           m_data->m_budgetContainer.size() == 0 && as_updated(-1);
}

// ---------------------------------------------------------------------------
// Roll-over

namespace {

// The rule named without the virtual call, and asked of only when it may
// repeat: a walk over every transaction then reads neither the line of the
// record's class pointer nor the rule's.
bool rolls_over(const HVDTransaction& t, const HVDate& now) {
    return t.may_repeat() && t.HVDTransaction::repeat().is_repeating() && t.state() != 'D' && !t.is_locked() &&
           t.when() <= now;
}

bool duplicate_candidate(const HVDTransaction& t) {
    std::string message;
    return t.state() != 'D' && t.linked_repeat() >= 0 && t.can_delete(message);
}

}  // namespace

unsigned char HVFinanceMgr::first_pass_mark(const HVDTransaction& t, const HVDate& now) {
    return static_cast<unsigned char>((rolls_over(t, now) ? kRollsOver : 0) |
                                      (duplicate_candidate(t) ? kDuplicateCandidate : 0));
}

int HVFinanceMgr::roll_over_pass(bool& copies, const FirstPassMarks& marks, const HVDate& now, bool& rolled) {
    copies = false;
    const HVDBContainer<HVDTransaction>& container = m_data->m_transactionContainer;
    // Copies appended during the pass wait for the next one.
    const int count = container.size();
    const bool marked = marks.size() == static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        HVDTransaction* t = container.at(i);
        const bool due = rolled || !marked ? rolls_over(*t, now) : (marks[static_cast<size_t>(i)] & kRollsOver);
        if (!due) continue;
        rolled = true;
        const int status = roll_forward(t, false);
        if (is_error(status)) return trace_error(HV_LOCATION);
        if (status == HVErrC_okNotFinished) copies = true;
    }
    return HVErrC_ok;
}

int HVFinanceMgr::roll_over_all() {
    bool rolled = false;
    return is_error(roll_over_all(FirstPassMarks(), HVDate::now(), rolled)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVFinanceMgr::roll_over_all(const FirstPassMarks& marks, const HVDate& now, bool& rolled) {
    bool copies = true;
    for (int pass = 0; copies && pass < kMaxRollOverPasses; ++pass)
        if (is_error(roll_over_pass(copies, marks, pass == 0 ? now : HVDate::now(), rolled)))
            return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVFinanceMgr::add_instance(HVDTransaction* t, const HVDateSlot& slot, int index, bool link,
                               HVDTransaction*& out) {
    if (is_error(create_transaction(out, t->trans_type())) || is_error(out->copy_instance(*t, slot, index, link)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVFinanceMgr::roll_forward(HVDTransaction* t, bool paid) {
    std::vector<HVDateSlot> passed;
    if (is_error(t->advance_occurrences(passed))) return trace_error(HV_LOCATION);
    for (size_t i = 0; i < passed.size(); ++i) {
        HVDTransaction* copy = nullptr;
        if (is_error(add_instance(t, passed[i], static_cast<int>(i), true, copy))) return trace_error(HV_LOCATION);
        if (paid) copy->set_paid(true);
    }
    if (passed.empty()) return HVErrC_ok;
    // The cleared and locked sides now belong to the first copy.
    t->clear_cleared_states();
    return HVErrC_okNotFinished;
}

// ---------------------------------------------------------------------------
// Paying

// The bill's current occurrence is paid through a linked copy stamped now;
// the bill itself moves to the rule's next occurrence after the one paid (not
// after now: paid early, it is not due again on the same date) and stays unpaid.
int HVFinanceMgr::pay_occurrence(HVDTransaction* t) {
    const HVDateSlot due = t->time();
    HVDTransaction* copy = nullptr;
    if (is_error(add_instance(t, due, 0, true, copy))) return trace_error(HV_LOCATION);
    copy->set_paid(true);
    std::vector<HVDateSlot> occurrences;
    const HVDateSlot window = HVDateSlot::from_range(due.m_start, repeat_window_end(due.m_start), true);
    if (is_error(t->repeat().list_occurrences(HVDateSlot::from_date(due.m_start), window, kNextOccurrenceListing, t, occurrences)))
        return trace_error(HV_LOCATION);
    const auto next = std::find_if(occurrences.begin(), occurrences.end(),
                                   [&due](const HVDateSlot& slot) { return due.m_start < slot.m_start; });
    if (next != occurrences.end()) t->set_time(*next);
    t->clear_cleared_states();
    return HVErrC_ok;
}

int HVFinanceMgr::mark_paid(HVDTransaction* t) {
    if (t->is_paid()) {
        t->set_paid(false);
        return HVErrC_ok;
    }
    if (!t->repeat().is_repeating()) {
        t->set_paid(true);
        return HVErrC_ok;
    }
    return is_error(pay_occurrence(t)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Sequences

int HVFinanceMgr::make_sequence(HVDTransaction* t, int count, bool useRepeat, bool numberCopies) {
    std::vector<HVDateSlot> times;
    const bool byRule = useRepeat && t->repeat().is_repeating();
    if (byRule) {
        const HVDate& start = t->when();
        const HVDateSlot window = HVDateSlot::from_range(start, repeat_window_end(HVDate::now()), true);
        if (is_error(t->repeat().list_occurrences(HVDateSlot::from_date(start), window, kMaxOccurrences, t, times)))
            return trace_error(HV_LOCATION);
    } else {
        times.assign(static_cast<size_t>(std::max(count, 0)), t->time());
    }
    // The first is t itself, which the rule may give again.
    int index = 0;
    for (size_t i = 1; i < times.size(); ++i) {
        if (byRule && times[i] == times[i - 1]) continue;
        HVDTransaction* copy = nullptr;
        if (is_error(add_instance(t, times[i], ++index, false, copy))) return trace_error(HV_LOCATION);
        // The numbers to raise live in the variables.
        copy->copy_variables_from(*t, false, false, true);
        if (numberCopies) copy->advance_numbers(index);
    }
    if (byRule) t->repeat().set_fixed(false);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Duplicates

// Rolled-over copies of one occurrence that the user cannot tell apart: the
// newer (larger id) goes. One sorted pass groups the copies; a delete that
// fails ends the scan rather than trying the pair for ever.
int HVFinanceMgr::remove_duplicates(const FirstPassMarks& marks) {
    std::vector<HVDTransaction*> candidates;
    const HVDBContainer<HVDTransaction>& container = m_data->m_transactionContainer;
    const bool marked = marks.size() == static_cast<size_t>(container.size());
    for (int i = 0; i < container.size(); ++i) {
        HVDTransaction* t = container.at(i);
        if (marked ? (marks[static_cast<size_t>(i)] & kDuplicateCandidate) : duplicate_candidate(*t))
            candidates.push_back(t);
    }
    std::sort(candidates.begin(), candidates.end(), candidate_less);
    size_t first = 0;
    while (first < candidates.size()) {
        size_t end = first + 1;
        while (end < candidates.size() && same_instants(candidates[first], candidates[end])) ++end;
        std::vector<HVDTransaction*> kept;
        for (size_t i = first; i < end; ++i) {
            HVDTransaction* t = candidates[i];
            const bool duplicate = std::any_of(kept.begin(), kept.end(), [t](const HVDTransaction* older) {
                return older->time() == t->time() && same_user_fields(*older, *t);
            });
            if (!duplicate) {
                kept.push_back(t);
                continue;
            }
            if (is_error(m_vezaz->delete_object(t->id(), kDuplicateUndoLabel))) return trace_error(HV_LOCATION);
        }
        first = end;
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Rebuild

HVDateSlot HVFinanceMgr::breakdown_span(const HVDate& now, const HVDateSlot& whole) const {
    const std::string& breakdown = m_data->m_budgetBreakdown;
    const HVDate endOfToday = now.end_of_day();
    if (breakdown == "Yearly by year") return HVDateSlot::year_of(now);
    if (breakdown == "Yearly to today")
        return HVDateSlot::from_range(HVDate::parse_expression("12:00AM +-1 Year"), endOfToday, true);
    if (breakdown == "Monthly by month") return HVDateSlot::month_of(now);
    if (breakdown == "Monthly to today")
        return HVDateSlot::from_range(HVDate::parse_expression("12:00AM +-1 Month"), endOfToday, true);
    if (breakdown == "Weekly") return HVDateSlot::week_of(now);
    if (breakdown == "Daily") return HVDateSlot::day_of(now);
    return whole;
}

namespace {

// Entries ahead of the one written whose room is asked for: four lines.
const size_t kEntriesAhead = 8;

// The sets' entries are written in their room side by side, dozens of sets
// at once: more streams of writes than the hardware follows by itself, so
// the lines a few entries ahead are asked for, to be written.
void append_entry(std::vector<HVDTransactionSet::Entry>& entries, const HVDTransactionSet::Entry& entry) {
    const size_t ahead = entries.size() + kEntriesAhead;
    if (ahead < entries.capacity()) __builtin_prefetch(entries.data() + ahead, 1);
    entries.push_back(entry);
}

// The sets of the owners with the entries each is updated with, found by id
// in a small open-addressing table: a lookup per side of every transaction.
// An owner is touched when a transaction that names it (or named it at the
// last walk) changed; an owner not touched whose set is as its last update
// left it is kept, and gets no entries.
class OwnerEntries {
public:
    explicit OwnerEntries(size_t owners) : m_slots(table_size(owners), Slot{-1, 0}), m_mask(m_slots.size() - 1) {}
    void add_owner(int id, HVDTransactionSet* set) {
        if (id < 0 || find(id) != kNone) return;
        Slot& slot = m_slots[free_slot(id)];
        slot = Slot{id, m_sets.size()};
        m_sets.push_back(set);
        m_ids.push_back(id);
        m_touched.push_back(false);
        m_added.emplace_back();
    }
    void touch(const HVDTransaction::Money& money) {
        for (int id : {money.fromAccount, money.toAccount, money.fromBudget, money.toBudget}) {
            const size_t owner = id >= 0 ? find(id) : kNone;
            if (owner != kNone) m_touched[owner] = true;
        }
    }
    void touch_all() { m_touched.assign(m_touched.size(), true); }
    // Decides which sets are kept. The others' entries are made in the room
    // of their last ones, with room for as many as the set lists now, before
    // its reset.
    void settle() {
        for (size_t owner = 0; owner < m_sets.size(); ++owner) {
            HVDTransactionSet* set = m_sets[owner];
            if (!m_touched[owner] && set->as_updated(m_ids[owner])) continue;
            m_touched[owner] = true;
            m_added[owner] = set->take_entry_room();
            m_added[owner].reserve(static_cast<size_t>(set->transactions().size()));
        }
    }
    // After settle: whether the set filed under id is kept.
    bool kept(int id, const HVDTransactionSet* set) const {
        const size_t owner = id >= 0 ? find(id) : kNone;
        return owner != kNone && m_sets[owner] == set && !m_touched[owner];
    }
    // One entry per distinct owner that the sides name (a transfer within
    // one account counts there once), for the sets not kept.
    void add(const HVDTransactionCache::Walked& walked) {
        Named named;
        add_side(walked, walked.money.fromAccount, named);
        add_side(walked, walked.money.toAccount, named);
        add_side(walked, walked.money.fromBudget, named);
        add_side(walked, walked.money.toBudget, named);
    }
    // The entries of the set filed under id, handed over; none for another
    // set of the same id.
    std::vector<HVDTransactionSet::Entry> take(int id, const HVDTransactionSet* set) {
        const size_t owner = id >= 0 ? find(id) : kNone;
        if (owner == kNone || m_sets[owner] != set) return {};
        return std::move(m_added[owner]);
    }

private:
    struct Slot {
        int id;
        size_t owner;
    };
    // The owners a transaction was given to so far.
    struct Named {
        size_t owners[4];
        size_t count = 0;
    };
    void add_side(const HVDTransactionCache::Walked& walked, int id, Named& named) {
        const size_t owner = id >= 0 ? find(id) : kNone;
        if (owner == kNone || !m_touched[owner] ||
            std::find(named.owners, named.owners + named.count, owner) != named.owners + named.count)
            return;
        named.owners[named.count++] = owner;
        append_entry(m_added[owner], HVDTransactionSet::Entry{walked.record, walked.when,
                                                               walked.money.signed_amount(id), walked.money.state_for(id)});
    }
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // At most a quarter full, a power of two.
    static size_t table_size(size_t owners) {
        size_t size = 16;
        while (size < 4 * owners) size *= 2;
        return size;
    }
    size_t free_slot(int id) const {
        size_t at = static_cast<size_t>(id) & m_mask;
        while (m_slots[at].id >= 0) at = (at + 1) & m_mask;
        return at;
    }
    size_t find(int id) const {
        for (size_t at = static_cast<size_t>(id) & m_mask;; at = (at + 1) & m_mask) {
            if (m_slots[at].id == id) return m_slots[at].owner;
            if (m_slots[at].id < 0) return kNone;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask;
    std::vector<HVDTransactionSet*> m_sets;
    std::vector<int> m_ids;
    std::vector<bool> m_touched;
    std::vector<std::vector<HVDTransactionSet::Entry>> m_added;
};

// The transactions of the container in order, each one's memory asked for
// a few records before the walk reaches it: at many records each is read
// from memory, not the caches, and the misses then overlap. One look-up in
// the container per record, as a plain walk. What the first pass's
// roll-over and duplicate scan read of a record that does not repeat lies
// among those lines.
class PrefetchedWalk {
public:
    explicit PrefetchedWalk(const HVDBContainer<HVDTransaction>& container) : m_container(container) {
        for (int i = 0; i < kAhead; ++i) m_window[i] = fetch(i);
    }
    // The record at index; the indices must come in order from 0.
    HVDTransaction* next(int index) {
        HVDTransaction*& slot = m_window[index % kAhead];
        HVDTransaction* t = slot;
        slot = fetch(index + kAhead);
        return t;
    }

private:
    static const int kAhead = 8;
    HVDTransaction* fetch(int index) const {
        HVDTransaction* t = index < m_container.size() ? m_container.at(index) : nullptr;
        if (t != nullptr) t->prefetch_walked();
        return t;
    }

    const HVDBContainer<HVDTransaction>& m_container;
    HVDTransaction* m_window[kAhead];
};

// Every set of the container that is not kept goes back to its stable part,
// those of deleted owners too: no set keeps a pointer that a later read frees.
template <class T>
void reset_not_kept(const HVDBContainer<T>& container, const OwnerEntries& owners) {
    for (int i = 0; i < container.size(); ++i) {
        T* set = container.at(i);
        if (!owners.kept(set->id(), set)) set->HVDTransactionSet::reset(false);
    }
}

// Reads again what changed of the transactions since the last walk and
// touches the owners they name and named; true when anything changed. Only
// the records the change log names and those at a position that now holds
// another record are read: the others are as their slots were left.
bool refresh_walked(const HVDBContainer<HVDTransaction>& container, HVDTransactionCache& cache,
                    OwnerEntries& owners, const std::vector<const HVDBObject*>& stamped) {
    const HVPointerSet named = HVDTransactionCache::set_of(stamped);
    bool changed = false;
    HVDTransactionCache::Walked before;
    for (int i = 0; i < container.size(); ++i) {
        HVDTransaction* t = container.at(i);
        if (!cache.moved(i, t) && !named.contains(static_cast<const HVDBObject*>(t))) continue;
        if (!cache.refresh(i, t, before)) continue;
        changed = true;
        if (before.live) owners.touch(before.money);
        if (cache.at(i).live) owners.touch(cache.at(i).money);
    }
    return changed;
}

}  // namespace

// A walk over what is kept of the transactions, reading only the records
// stamped since the last walk, tells which owners they changed for; a
// second, over what is kept alone, gives the span of all transactions and
// the entries of the sets of those owners (and of the set of all, when
// anything changed), which merge and sum their entries. The other sets keep
// their lists and sum them again. With nothing kept, every set is made again
// in one walk that reads each record as it goes, and notes its marks when
// asked.
int HVFinanceMgr::rebuild(const HVDate& now, FirstPassMarks* marks) {
    const HVDate endOfToday = now.end_of_day();
    const std::vector<HVDAccount*> accounts = live_accounts();
    const std::vector<HVDBudget*> budgets = live_budgets();
    OwnerEntries owners(accounts.size() + budgets.size());
    for (HVDAccount* account : accounts) owners.add_owner(account->id(), account);
    for (HVDBudget* budget : budgets) owners.add_owner(budget->id(), budget);
    const HVDBContainer<HVDTransaction>& container = m_data->m_transactionContainer;
    // Records filed since the change log's last question (a load files them
    // all) are taken in at its next one, behind the latest stamp: asked now,
    // before the walk's mark, so that its questions about what changed since
    // this walk do not pass over every one of them.
    m_vezaz->changes()->records_changed_since(HVUpdateCounter::main_counter(false));
    const bool kept = m_walked.fit(container.size());
    const ReadMark read{m_walked.walk_mark(), HVDTransaction::unstamped_changes()};
    const bool refreshed =
        kept && refresh_walked(container, m_walked, owners, m_vezaz->changes()->records_changed_since(m_walked.last_walk_mark()));
    const bool changed = !kept || refreshed;
    if (!kept) owners.touch_all();
    const bool allKept = kept && !changed && as_updated(-1);
    owners.settle();
    reset_not_kept(m_data->m_accountContainer, owners);
    reset_not_kept(m_data->m_budgetContainer, owners);
    if (!allKept) reset(false);
    std::vector<Entry> all;
    if (!allKept) {
        all = take_entry_room();
        all.reserve(static_cast<size_t>(container.size()));
    }
    // The order of the walk's keys, for the sets' stable dates.
    HVDTimeKey::Sequence taking;
    SpanGrowth growth;
    std::optional<PrefetchedWalk> reading;
    if (!kept) reading.emplace(container);
    if (marks != nullptr && reading) marks->reserve(static_cast<size_t>(container.size()));
    for (int i = 0; i < container.size(); ++i) {
        const HVDTransactionCache::Walked& walked = reading ? m_walked.append(reading->next(i)) : m_walked.at(i);
        if (marks != nullptr && reading) marks->push_back(first_pass_mark(*walked.record, now));
        if (!walked.live) continue;
        taking.take(walked.when);
        if (walked.spans) grow_span(growth, *walked.record, walked.when);
        owners.add(walked);
        if (!allKept)
            append_entry(all, Entry{walked.record, walked.when, walked.money.signed_amount(-1), walked.money.state_for(-1)});
    }
    const HVDateSlot span = breakdown_span(now, growth.span());
    // A copy for the sets, so that the walk's own need not leave its registers.
    const HVDTimeKey::Sequence taken = taking;
    const auto update_owner = [&](HVDTransactionSet* set, int id) {
        if (owners.kept(id, set) && set->keep_update(id, endOfToday, span, &read)) return HVErrC_ok;
        return set->update(id, owners.take(id, set), endOfToday, span, &read, &taken);
    };
    for (HVDAccount* account : accounts)
        if (is_error(update_owner(account, account->id()))) return trace_error(HV_LOCATION);
    for (HVDBudget* budget : budgets) {
        if (is_error(update_owner(budget, budget->id()))) return trace_error(HV_LOCATION);
        budget->update_interval(m_vezaz);
    }
    if (!(allKept && keep_update(-1, endOfToday, span, &read)) &&
        is_error(update(-1, std::move(all), endOfToday, span, &read, &taken)))
        return trace_error(HV_LOCATION);
    m_data->m_changeMark = highest_stamp();
    return HVErrC_ok;
}

int HVFinanceMgr::highest_stamp() {
    StampMark& mark = m_stampMark;
    const bool held = mark.known && mark.structure == m_vezaz->tree()->last_structure_change() &&
                      mark.slotCount == m_vezaz->object_slot_count() && mark.load == m_vezaz->load_id();
    if (held) {
        mark.highest = std::max(mark.highest, m_vezaz->last_update());
        for (const HVDBObject* record : m_vezaz->changes()->records_changed_since(mark.counter))
            mark.highest = std::max(mark.highest, record->last_update());
    } else {
        mark.highest = m_vezaz->changes()->max_change_count(m_walked);
    }
    mark.counter = HVUpdateCounter::main_counter(false);
    mark.structure = m_vezaz->tree()->last_structure_change();
    mark.slotCount = m_vezaz->object_slot_count();
    mark.load = m_vezaz->load_id();
    mark.known = true;
    return mark.highest;
}
