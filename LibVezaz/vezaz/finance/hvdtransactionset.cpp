// An owner's transactions in time order: the stable part kept across updates, the running
// totals, selections, and the range choices of the views.
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvpointerset.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <algorithm>
#include <ostream>
#include <vector>

// Collects an owner's transactions, merges them into one list and sums them against a boundary and
// a span. What is added, singly or as ready-made entries, becomes the whole list at the next
// merge, except that an unchanged stable part keeps its earlier order. The list, the entries and
// the picks run parallel, so a step that reorders or refills one must refill or drop the others.
// Sorting is put off until a selection needs it. The last part turns stored range texts into names
// and date slots and touches no set.
const std::string HVDTransactionSet::AllHistory = "@All";
const std::string HVDTransactionSet::NoFuture = "@NoFuture";

namespace {
const long long kSecondsPerDay = 86400;
// As seconds this is 3650 * 86400 = 315360000, which range_slots adds to the end of the current
// year.
const int kFutureDays = 3650;
HVDuration one_second() { return HVDuration::from_seconds(1); }

// The list without repeats, first occurrences in their order.
std::vector<HVDTransaction*> first_of_each(const HVPtrArray<HVDTransaction>& list) {
    const size_t count = static_cast<size_t>(list.size());
    HVPointerSet seen(count);
    std::vector<HVDTransaction*> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        HVDTransaction* transaction = list.at(static_cast<int>(i));
        // The insert succeeds only for a pointer not seen yet, so A, B, A gives A, B. Without this
        // a transaction added twice would be summed twice.
        if (seen.insert(transaction)) kept.push_back(transaction);
    }
    return kept;
}
}  // namespace

// A new set has nothing stable and is not marked as updated, so keep_update refuses it until a
// first update has stored the boundary and span it compares with.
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
      m_unstableSorted(false),
      m_asUpdated(false),
      m_entriesMarked(false),
      m_entriesRead{0, 0} {}

HVDTransactionSet::HVDTransactionSet(const HVDTransactionSet& other) : HVDTransactionSet() { *this = other; }

// Every member is copied, caches and flags included, because they are only valid together. A new
// member has to be added here too, since the copy constructor also goes through this assignment.
// Picks and entries point to transactions and not into each other, so the copied ones do not
// depend on the other set.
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
    m_entries = other.m_entries;
    m_asUpdated = other.m_asUpdated;
    m_entriesMarked = other.m_entriesMarked;
    m_entriesRead = other.m_entriesRead;
    m_picks = other.m_picks;
    m_sumBoundary = other.m_sumBoundary;
    m_sumSpan = other.m_sumSpan;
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
    d.add("m_entries", dump_text(static_cast<int>(m_entries.size())));
    return d.flush();
}

// ---------------------------------------------------------------------------
// Filling and totals

int HVDTransactionSet::add(HVDTransaction* transaction) {
    // A null is refused before anything is touched, so the set still counts as updated afterwards.
    if (transaction == nullptr) return report_null_entry(HV_LOCATION);
    // Needed besides the check of the new count in as_updated: merge_new empties the new list and
    // puts the entries in step again without taking totals, and only this flag then tells that the
    // totals are old.
    m_asUpdated = false;
    unmark();
    m_newTransaction.add(transaction);
    return HVErrC_ok;
}

// A partial reset keeps the stable transactions, their date and their sorted flag, so that the
// next merge can recognise them. A full one drops the list and moves the stable date to the end of
// time.
void HVDTransactionSet::reset(bool full) {
    m_asUpdated = false;
    unmark();
    m_newTransaction.clear();
    m_unstableSorted = false;
    if (!full) {
        truncate_to(m_stableCount);
        return;
    }
    m_stableDate = HVDate::end_of_time();
    m_transaction.clear();
    m_entries.clear();
    m_stableSorted = false;
}

// The first count kept, put back into the emptied list: the cost of what
// stays, not of what goes. The entries stay in step: cut where the list is cut.
void HVDTransactionSet::truncate_to(int count) {
    // A negative count works like zero: the list is emptied.
    if (m_transaction.size() <= std::max(count, 0)) return;
    std::vector<HVDTransaction*> kept;
    for (int i = 0; i < count; ++i) kept.push_back(m_transaction.at(i));
    m_transaction.clear();
    for (HVDTransaction* transaction : kept) m_transaction.add(transaction);
    // Entries may already be fewer than the list, after a selection has ordered it, and must not
    // be grown here.
    if (m_entries.size() > kept.size()) m_entries.resize(kept.size());
}

HVDTransactionSet::Entry HVDTransactionSet::entry_for(HVDTransaction* transaction, int ownerId) {
    return Entry{transaction, HVDTimeKey(transaction->when()), transaction->signed_amount(ownerId),
                 transaction->state_for(ownerId)};
}

std::vector<HVDTransactionSet::Entry> HVDTransactionSet::entries_of(
    const std::vector<HVDTransaction*>& transactions) const {
    std::vector<Entry> entries;
    entries.reserve(transactions.size());
    for (HVDTransaction* transaction : transactions) entries.push_back(entry_for(transaction, m_id));
    return entries;
}

// The earliest time that is not locked for the owner, else one second after
// the latest locked one. The first entry not locked is the earliest when
// none taken after it is earlier: then it is found without reading the
// entries after it, nearly always among the first few (the locked ones are
// the oldest).
HVDate HVDTransactionSet::stable_date_of(const std::vector<Entry>& added, const HVDTimeKey::Sequence* taken) const {
    if (taken != nullptr) {
        // Entries ahead of the first unlocked one are all locked and cannot be the earliest open
        // one, so only those behind it are in question. The answer holds only if added and taken
        // are in the same order.
        const auto firstOpen = std::find_if(added.begin(), added.end(),
                                            [](const Entry& entry) { return entry.state < HVDTransaction::Locked; });
        if (firstOpen != added.end() && taken->none_earlier_after(firstOpen->when))
            return firstOpen->transaction->when();
    }
    const Entry* earliestOpen = nullptr;
    const Entry* latestLocked = nullptr;
    for (const Entry& entry : added) {
        const HVDate& time = entry.transaction->when();
        if (entry.state < HVDTransaction::Locked) {
            // An entry whose key is open only holds the place until another unlocked one comes
            // along, whatever its time.
            if (earliestOpen == nullptr || earliestOpen->when.is_open() ||
                HVDTimeKey::less(time, entry.when, earliestOpen->transaction->when(), earliestOpen->when))
                earliestOpen = &entry;
        } else if (latestLocked == nullptr || latestLocked->when.is_open() ||
                   HVDTimeKey::greater(time, entry.when, latestLocked->transaction->when(), latestLocked->when)) {
            latestLocked = &entry;
        }
    }
    // If only unlocked entries with open keys were found, the date is taken from the locked ones
    // instead.
    if (earliestOpen != nullptr && !earliestOpen->when.is_open()) return earliestOpen->transaction->when();
    // The comparison with the stable date is strict, so the extra second brings the latest locked
    // entry into the stable part. With locked ones at 10:00:00 and 11:00:00 and nothing unlocked,
    // the date is 11:00:01 and both lie before it.
    return (latestLocked == nullptr ? HVDate::end_of_time() : latestLocked->transaction->when()) + one_second();
}

bool HVDTransactionSet::stable_part_is(const std::vector<HVDTransaction*>& before) const {
    // The list can be shorter than the count, since a full reset empties it and leaves the count
    // standing until the next merge. The check keeps the loop below within the list.
    if (static_cast<int>(before.size()) != m_stableCount || m_transaction.size() < m_stableCount) return false;
    std::vector<const HVDTransaction*> kept;
    for (int i = 0; i < m_stableCount; ++i) kept.push_back(m_transaction.at(i));
    std::vector<const HVDTransaction*> added(before.begin(), before.end());
    // Sorting both by address makes the comparison independent of order: a stable part A, B
    // matches B, A, but not A, C.
    std::sort(kept.begin(), kept.end());
    std::sort(added.begin(), added.end());
    return kept == added;
}

std::vector<HVDTransactionSet::Entry> HVDTransactionSet::take_entry_room() {
    // The entry count alone would not give the change away when the list is empty too, so the flag
    // is cleared as well.
    m_asUpdated = false;
    unmark();
    std::vector<Entry> room;
    // Swapping and then clearing hands over the allocated memory, so the next update can usually
    // fill it without allocating again.
    room.swap(m_entries);
    room.clear();
    return room;
}

namespace {

// Moves the entries not listed in beforeAt (ascending) up behind room for as
// many as it lists, in their order; false when they stood there already.
bool make_room_in_front(std::vector<HVDTransactionSet::Entry>& added, const std::vector<size_t>& beforeAt) {
    // The positions ascend without repeats, so a last one of size - 1 means they are exactly 0 to
    // size - 1. 0, 1, 2 needs no move; 0, 2 does.
    if (beforeAt.empty() || beforeAt.back() + 1 == beforeAt.size()) return false;
    size_t write = added.size();
    // Walking from the back, write never falls below i, so no entry is overwritten before it was
    // read. With A, B, C, D and positions 1 and 3, C goes to 3 and A to 2. Places 0 and 1 then
    // hold leftovers that the caller must fill.
    for (size_t i = added.size(), next = beforeAt.size(); i-- > 0;) {
        if (next > 0 && beforeAt[next - 1] == i)
            --next;
        else if (--write != i)
            added[write] = added[i];
    }
    return true;
}

}  // namespace

// The four totals as they grow over the entries in the list's order.
struct HVDTransactionSet::Totals {
    // Boundary and span are held by reference and must outlive this object. Their keys are made
    // once here instead of once per entry.
    Totals(const HVDate& boundary, const HVDateSlot& span)
        : boundary(boundary), span(span), boundaryKey(boundary), spanValid(span.is_valid()), spanKeys(span) {}
    // Each value goes to either balance or upcoming, so those two add up to the whole. Breakdown
    // and cleared are counted besides: a cleared -40 before the boundary and inside the span takes
    // 40 off balance, breakdown and cleared, and leaves upcoming alone.
    void add(const Entry& entry) {
        const HVDate& time = entry.transaction->when();
        (HVDTimeKey::less(time, entry.when, boundary, boundaryKey) ? balance : upcoming) += entry.value;
        if (spanValid && spanKeys.contains(time, entry.when)) breakdown += entry.value;
        if (entry.state >= HVDTransaction::Cleared) cleared += entry.value;
    }
    void restart() { balance = breakdown = cleared = upcoming = 0; }
    const HVDate& boundary;
    const HVDateSlot& span;
    const HVDTimeKey boundaryKey;
    const bool spanValid;
    const HVDTimeKey::Slot spanKeys;
    double balance = 0;
    double breakdown = 0;
    double cleared = 0;
    double upcoming = 0;
};

// The entries are put in the list's order where they stand, and the whole
// becomes the set's entries. With totals, the walk that lists them sums them too.
void HVDTransactionSet::merge(std::vector<Entry>&& added, Totals* totals, const HVDTimeKey::Sequence* taken) {
    // The picks follow the old list and the mark belongs to the old entries, so both go before the
    // list is replaced.
    unmark();
    const HVDate stableDate = stable_date_of(added, taken);
    // With an unchanged date the first test skips list_in_place, which would clear the list that
    // list_merged needs to recognise its stable part. When list_in_place fails, m_stableDate is
    // still the old one, so list_merged sees a new date and does not look for a stable part in the
    // emptied list.
    if (stableDate == m_stableDate || !list_in_place(added, stableDate, totals)) list_merged(added, stableDate, totals);
    m_unstableSorted = false;
    // The list was filled from added in this very order, so entries and list are in step from here
    // on.
    m_entries.swap(added);
    m_newTransaction.clear();
}

// A new stable date keeps no stable part, and the entries before it nearly
// always stand at the front already (the locked ones are the oldest): then one
// walk finds them while it lists and sums. False, with nothing listed or
// summed, when one of them stands behind a later entry.
bool HVDTransactionSet::list_in_place(const std::vector<Entry>& added, const HVDate& stableDate, Totals* totals) {
    const HVDTimeKey stableKey(stableDate);
    m_transaction.clear();
    m_transaction.reserve(static_cast<int>(added.size()));
    size_t front = 0;
    for (size_t i = 0; i < added.size(); ++i) {
        const Entry& entry = added[i];
        // front is the place where the next entry before the stable date must stand. With such
        // entries at 0, 1 and 3, front is 2 when i is 3, and the walk gives up.
        if (HVDTimeKey::slot_less(entry.transaction->time(), entry.when, stableDate, stableKey) && front++ != i) {
            m_transaction.clear();
            // Entries already summed would otherwise be counted again when list_merged sums them
            // all.
            if (totals != nullptr) totals->restart();
            return false;
        }
        m_transaction.add(entry.transaction);
        if (totals != nullptr) totals->add(entry);
    }
    // The stable part now stands in the order the entries came in, which need not be by time. The
    // first selection that reaches locked transactions sorts it.
    m_stableSorted = false;
    m_stableDate = stableDate;
    m_stableCount = static_cast<int>(front);
    return true;
}

// Those after the stable date move up behind room for the stable part, which
// is then written in.
void HVDTransactionSet::list_merged(std::vector<Entry>& added, const HVDate& stableDate, Totals* totals) {
    const HVDTimeKey stableKey(stableDate);
    // Where the entries before the stable date stand, in order, and those entries.
    std::vector<size_t> beforeAt;
    for (size_t i = 0; i < added.size(); ++i)
        if (HVDTimeKey::slot_less(added[i].transaction->time(), added[i].when, stableDate, stableKey))
            beforeAt.push_back(i);
    // Copied out first, because making room overwrites the places where they stood.
    std::vector<Entry> beforeEntries;
    std::vector<HVDTransaction*> before;
    beforeEntries.reserve(beforeAt.size());
    before.reserve(beforeAt.size());
    for (size_t i : beforeAt) {
        beforeEntries.push_back(added[i]);
        before.push_back(added[i].transaction);
    }
    const bool moved = make_room_in_front(added, beforeAt);

    // A locked transaction that moved, was replaced or went away leaves the
    // stable date where it was: only the same transactions keep the stable
    // part, in its own order.
    if (stableDate != m_stableDate || !stable_part_is(before)) {
        m_stableSorted = false;
        m_stableDate = stableDate;
        m_stableCount = static_cast<int>(beforeEntries.size());
        // When nothing moved, these entries already fill the front in the right order.
        if (moved) std::copy(beforeEntries.begin(), beforeEntries.end(), added.begin());
    } else {
        // The same transactions are written back in the list's order rather than the order they
        // were added in, so m_stableSorted stays true if it was. Their entries are made anew, with
        // values and states as they are now.
        for (int i = 0; i < m_stableCount; ++i)
            added[static_cast<size_t>(i)] = entry_for(m_transaction.at(i), m_id);
    }
    m_transaction.clear();
    m_transaction.reserve(static_cast<int>(added.size()));
    for (const Entry& entry : added) {
        m_transaction.add(entry.transaction);
        if (totals != nullptr) totals->add(entry);
    }
}

void HVDTransactionSet::merge_and_sum(std::vector<Entry>&& added, const HVDate& boundary, const HVDateSlot& span,
                                      const HVDTimeKey::Sequence* taken) {
    Totals totals(boundary, span);
    merge(std::move(added), &totals, taken);
    take_totals(totals);
}

// What was added replaces the list, so a caller adds all the owner's transactions, the stable ones
// included, and not just the new ones. Totals are not taken here. With nothing added the list
// stays as it is.
int HVDTransactionSet::merge_new() {
    if (m_newTransaction.size() == 0) return HVErrC_ok;
    // A transaction enters once, however many of its sides name the owner.
    merge(entries_of(first_of_each(m_newTransaction)));
    return HVErrC_ok;
}

int HVDTransactionSet::update(int ownerId, const HVDate& boundary, const HVDateSlot& span) {
    // Set before any entry is made, since amounts and states are read for m_id.
    m_id = ownerId;
    if (m_newTransaction.size() > 0) {
        merge_and_sum(entries_of(first_of_each(m_newTransaction)), boundary, span);
    } else {
        // With nothing added the list and the stable date stay, and only the entries are read
        // again from the transactions. They carry no mark, so an older one must not stay on them.
        unmark();
        m_entries.clear();
        for (int i = 0; i < m_transaction.size(); ++i) m_entries.push_back(entry_for(m_transaction.at(i), m_id));
        sum(boundary, span);
    }
    m_asUpdated = true;
    return HVErrC_ok;
}

int HVDTransactionSet::update(int ownerId, std::vector<Entry>&& added, const HVDate& boundary,
                              const HVDateSlot& span, const ReadMark* read, const HVDTimeKey::Sequence* taken) {
    // An empty vector does not empty the set: it leads to the plain update, which merges what was
    // added singly or sums the listed transactions again. Only a full reset clears the list.
    if (added.empty()) return update(ownerId, boundary, span);
    m_id = ownerId;
    merge_and_sum(std::move(added), boundary, span, taken);
    m_asUpdated = true;
    // Set after the merge, which clears the mark.
    m_entriesMarked = read != nullptr;
    if (read != nullptr) m_entriesRead = *read;
    return HVErrC_ok;
}

bool HVDTransactionSet::keep_update(int ownerId, const HVDate& boundary, const HVDateSlot& span,
                                    const ReadMark* read) {
    if (!as_updated(ownerId)) return false;
    // For the same boundary and span the stored totals still hold, and nothing is summed.
    if (boundary != m_sumBoundary || span != m_sumSpan) sum(boundary, span);
    if (read != nullptr && m_entriesMarked) m_entriesRead = *read;
    return true;
}

void HVDTransactionSet::unmark() {
    m_entriesMarked = false;
    m_picks.clear();
}

void HVDTransactionSet::sum(const HVDate& boundary, const HVDateSlot& span) {
    Totals totals(boundary, span);
    for (const Entry& entry : m_entries) totals.add(entry);
    take_totals(totals);
}

void HVDTransactionSet::take_totals(const Totals& totals) {
    m_sumBoundary = totals.boundary;
    m_sumSpan = totals.span;
    m_balance = totals.balance;
    m_breakdown = totals.breakdown;
    m_cleared = totals.cleared;
    m_upcoming = totals.upcoming;
}

// ---------------------------------------------------------------------------
// Selection

namespace {

// HVDTransaction::matches of each pick's transaction, from the pick: every
// transaction of marked entries names the owner, so its state decides.
void choose_picks(std::vector<HVDTransactionSet::Pick>& picks, const HVDTransaction::Choice& choice,
                  HVPtrArray<HVDTransaction>& out, std::vector<int>* ids) {
    const HVDTimeKey endKey(choice.slot.m_end);
    const HVDTimeKey::Slot slotKeys(choice.slot);
    for (HVDTransactionSet::Pick& pick : picks) {
        const HVDate& when = pick.transaction->when();
        // An entry later than the end of the slot is dropped whatever its state, before the state
        // is looked at.
        if (choice.endValid && HVDTimeKey::greater(when, pick.when, choice.slot.m_end, endKey)) continue;
        if (!choice.admits(pick.state, [&] { return slotKeys.contains(when, pick.when); })) continue;
        out.add(pick.transaction);
        if (ids == nullptr) continue;
        // The id is kept in the pick, so later selections that use the same picks need not ask the
        // transaction for it again.
        if (pick.id == HVDTransactionSet::kUnread) pick.id = pick.transaction->id();
        ids->push_back(pick.id);
    }
}

}  // namespace

// Answers 1 when a is earlier and 0 otherwise, equal times included. The sort thus puts the latest
// first, and the reverse after it gives ascending order.
int HVDTransactionSet::compare_pick_time(const Pick* a, const Pick* b) {
    return HVDTimeKey::less(a->transaction->when(), a->when, b->transaction->when(), b->when) ? 1 : 0;
}

// The picks, while there are, are ordered with the list: the same merge
// sort with the same answers (their keys order as the times do) moves both
// alike.
void HVDTransactionSet::sort_range(int first) {
    // The list is about to change order, and entries left in the old one would pair values with
    // the wrong transactions. Emptied, they fail the size check in as_updated.
    m_entries.clear();
    if (m_picks.empty()) {
        m_transaction.sort(&HVDTransaction::compare_time, first, -1);
        m_transaction.reverse(first, -1);
        return;
    }
    // Holds pointers into m_picks, so m_picks must not change until the sorted copy is complete.
    HVPtrArray<Pick> order(false);
    order.reserve(static_cast<int>(m_picks.size()));
    for (Pick& pick : m_picks) order.add(&pick);
    order.sort(&compare_pick_time, first, -1);
    order.reverse(first, -1);
    std::vector<Pick> sorted;
    sorted.reserve(m_picks.size());
    for (int i = 0; i < order.size(); ++i) sorted.push_back(*order.at(i));
    m_picks.swap(sorted);
    m_transaction.clear();
    for (const Pick& pick : m_picks) m_transaction.add(pick.transaction);
}

bool HVDTransactionSet::unchanged_since(const ReadMark& read, const ChangedSince& changedSince) {
    // The comparison of two numbers comes first, so the caller's function is only called when it
    // passes.
    return read.unstamped == HVDTransaction::unstamped_changes() && !changedSince(read.counter);
}

bool HVDTransactionSet::fresh_picks(const ChangedSince* changedSince) {
    if (changedSince == nullptr) {
        m_picks.clear();
        return false;
    }
    if (!m_entriesMarked || !unchanged_since(m_entriesRead, *changedSince)) {
        unmark();
        return false;
    }
    // Entries emptied by an earlier ordering differ in size from the list and make no picks. Picks
    // that survived that ordering are used again as they are.
    if (m_picks.empty() && m_entries.size() == static_cast<size_t>(m_transaction.size())) {
        m_picks.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            m_picks.push_back(Pick{entry.transaction, entry.when, entry.state, kUnread});
    }
    return !m_picks.empty();
}

int HVDTransactionSet::select(int minState, int maxState, int minSlotState, int maxSlotState,
                              const HVDateSlot& slot, HVPtrArray<HVDTransaction>& out, int order,
                              std::vector<int>* ids, const ChangedSince* changedSince) {
    // Refused before out is cleared, so a managed array keeps its contents.
    if (out.manages_deletion())
        return report_error(HVErrC_ArrayEmpty, HV_LOCATION, "Array is managed, should not be managed...");
    out.clear();
    m_asUpdated = false;
    if (is_error(merge_new())) return trace_error(HV_LOCATION);
    // Must come after the merge, which drops marks and picks, and before the sorting, which
    // empties the entries the picks are made from.
    const bool picked = fresh_picks(changedSince);
    const int decidingMaximum = slot.is_valid() ? maxSlotState : maxState;
    // The stable part is sorted only for a selection that can reach locked transactions. One that
    // stops below Locked orders just the rest: with 1000 listed and 990 stable, 10 are sorted.
    if (decidingMaximum >= HVDTransaction::Locked && !m_stableSorted) {
        sort_range(0);
        m_stableSorted = true;
        m_unstableSorted = true;
    } else if (!m_unstableSorted) {
        // A rest of one or none is in order already, and skipping the sort also keeps the entries.
        if (m_transaction.size() - m_stableCount > 1) sort_range(m_stableCount);
        m_unstableSorted = true;
    }
    const HVDTransaction::Choice choice(m_id, minState, maxState, minSlotState, maxSlotState, slot);
    out.reserve(m_transaction.size());
    if (ids != nullptr) {
        ids->clear();
        ids->reserve(static_cast<size_t>(m_transaction.size()));
    }
    if (picked) {
        // For order 1 the ids are not collected here, since sorting by side time below would leave
        // them in another order than out.
        choose_picks(m_picks, choice, out, order == 1 ? nullptr : ids);
    } else {
        for (int i = 0; i < m_transaction.size(); ++i) {
            HVDTransaction* transaction = m_transaction.at(i);
            if (transaction->matches(choice)) out.add(transaction);
        }
    }
    if (order == 1) {
        out.sort(&HVDTransaction::compare_side_time, 0, -1);
        out.reverse(0, -1);
    }
    // Taken from out in its final order, for the cases in which choose_picks gave none.
    if (ids != nullptr && (!picked || order == 1))
        for (int i = 0; i < out.size(); ++i) ids->push_back(out.at(i)->id());
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Range choices

const HVDTransactionSet::Choices& HVDTransactionSet::future_choices() {
    // The first text of a row is shown and the second is stored. Rows are offered in this order.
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
    // A stored text without a row is offered as itself at the end, so the current setting can
    // still be shown: a history of "+-2 Month" becomes the ninth choice after the eight rows.
    if (!listed) names.push_back(current);
    return names;
}

std::string HVDTransactionSet::name_of(const Choices& table, const std::string& value) {
    for (const auto& row : table)
        if (row.second == value) return row.first;
    // An unlisted value is its own name, and value_of returns an unlisted name unchanged. A custom
    // expression thus survives the way to the screen and back, just as "+-1 Year" returns through
    // "History: 1 Year".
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
    // Read once, so that all limits below come from the same moment even around midnight.
    const HVDate now = HVDate::now();
    const HVDate endOfToday = now.end_of_day();
    HVDate futureEnd = now.end_of_year() + HVDuration::from_seconds(kFutureDays * kSecondsPerDay);
    // Both slots and the state limit get their defaults first, because the early returns below
    // leave them as they stand.
    listSlot.set_end_of_time();
    carriedSlot.set_end_of_time();
    stateLimit = HVDTransaction::Cleared;
    // NoFuture is the only future text that has an effect here; with another one, the list runs to
    // the far end computed above.
    if (future == NoFuture) {
        listSlot.m_end = endOfToday;
        futureEnd = endOfToday;
    }
    if (history.empty()) return;
    if (history == AllHistory) {
        // With the limit at Locked, locked transactions are listed whatever their time. The
        // carried slot shrinks to one second at the beginning of time, so that listed ones are not
        // also carried over as a sum.
        stateLimit = HVDTransaction::Locked;
        carriedSlot.m_start = HVDate::beginning_of_time();
        carriedSlot.m_end = HVDate::beginning_of_time() + one_second();
        return;
    }
    const HVDate from = HVDate::parse_expression(history);
    if (!from.is_valid()) return;
    const HVDate start = from.start_of_day();
    listSlot = HVDateSlot::from_range(start, futureEnd, true);
    // Ends one second before the list starts, so the two slots do not overlap: for a start of 1
    // March 00:00:00 the carried part ends on the last day of February at 23:59:59.
    carriedSlot = HVDateSlot::from_range(HVDate::beginning_of_time(), start - one_second(), true);
}
