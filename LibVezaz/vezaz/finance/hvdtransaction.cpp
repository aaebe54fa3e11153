// A transaction record: its stored form, the states of its four sides and the tests on them,
// the setters, repeats and the orders.
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibVezaz/vezaz/finance/hvfinancefields.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace {

// The older name first: both read, the class name itself is written.
const HVObjectRegistrar kRegistrarShort("Transaction", &HVDTransaction::create);
const HVObjectRegistrar kRegistrar("HVDTransaction", &HVDTransaction::create);

// Files before this version kept the time, description and note in keys of
// their own and filed transactions under "T".
const int kEntryKeysVersion = 10;
const long long kSecondsPerDay = 86400;
// About ten years: how far past now advance_occurrences looks for the next occurrence of a rule.
const int kRepeatWindowDays = 3650;
// A listing that reaches this size may have been cut short, so advance_occurrences does not take
// its last entry for the latest occurrence before now.
const int kMaxOccurrences = 10000;
// The last occurrence listed (perhaps twice) and the one after it.
const int kNextListing = 3;

// Amounts are stored with two decimals whatever the locale; the largest double
// stands for "no amount" and is stored as an empty text.
std::string amount_text(double amount) {
    if (amount == std::numeric_limits<double>::max()) return std::string();
    // A double has at most 309 digits before the point; with a sign, the point and two decimals
    // that makes 313 characters, so the conversion cannot run out of room.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the length has to come from the returned pointer.
    return std::string(text, result.ptr);
}

// Text that does not begin with a number, the empty text included, gives 0.
double amount_of(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

// Shared by all transactions, because an order function receives just the two records to compare.
// Set it to the account or budget id before sorting with compare_side_time, and leave it alone
// until the sort is done.
int HVDTransaction::side_time_sort_id = -1;
std::uint64_t HVDTransaction::s_unstampedChanges = 0;

// clear_fields must come first: it gives the plain members their first values, among them the
// Income type that set_trans_type then replaces. The skip flag is put down last, after the setter
// has run.
HVDTransaction::HVDTransaction(int type) {
    clear_fields(false);
    set_trans_type(type);
    set_skip_next_mark(false);
}

HVDTransaction::HVDTransaction(const HVDTransaction& source)
    : HVDEntry(source),
      m_amount(source.m_amount),
      m_fromAccount(source.m_fromAccount),
      m_toAccount(source.m_toAccount),
      m_fromBudget(source.m_fromBudget),
      m_toBudget(source.m_toBudget),
      m_fromState(source.m_fromState),
      m_toState(source.m_toState),
      m_fromBState(source.m_fromBState),
      m_toBState(source.m_toBState),
      m_paid(source.m_paid),
      m_linkedRepeat(source.m_linkedRepeat),
      m_organisation(source.m_organisation),
      m_fromTime(source.m_fromTime),
      m_toTime(source.m_toTime),
      m_fromBTime(source.m_fromBTime),
      m_toBTime(source.m_toBTime),
      m_transType(source.m_transType),
      m_repeat(source.m_repeat),
      m_future(source.m_future) {
    register_class();
    // The copied rule is configured again for this record, as is done after a clear and after a
    // read. note_repeat comes last because it follows the rule as it then stands.
    m_repeat.configure(this);
    note_repeat();
}

HVDTransaction::~HVDTransaction() = default;

int HVDTransaction::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDTransaction>(out, source, "HVDTransaction");
}

void HVDTransaction::register_class() {
    HVObject::register_class("Transaction", &HVDTransaction::create);
    HVObject::register_class("HVDTransaction", &HVDTransaction::create);
}

int HVDTransaction::clear(bool clearEntry) {
    // Noted here and not in clear_fields, which the constructor also uses: building a new record
    // is not a change to an existing one.
    note_unstamped_change();
    return clear_fields(clearEntry);
}

// Without clearEntry the time and texts held by the entry part stay, and just the fields of the
// transaction itself are reset.
int HVDTransaction::clear_fields(bool clearEntry) {
    if (clearEntry) HVDEntry::clear(false);
    m_organisation.clear();
    m_amount = 0;
    // -1 stands for no account, and likewise for no budget and no linked template. The tests
    // further down rely on it being negative and rule out negative ids before comparing.
    m_fromAccount = -1;
    m_toAccount = -1;
    m_fromState = New;
    m_toState = New;
    // End of time means that the side has no time of its own; serialise_sides uses the same value
    // as its default.
    m_fromTime = HVDate::end_of_time();
    m_toTime = HVDate::end_of_time();
    m_fromBudget = -1;
    m_toBudget = -1;
    m_fromBState = New;
    m_toBState = New;
    m_fromBTime = HVDate::end_of_time();
    m_toBTime = HVDate::end_of_time();
    m_paid = true;
    m_transType = Income;
    m_repeat.reset();
    m_future.clear();
    m_linkedRepeat = -1;
    // This runs during construction too, where a virtual call reaches the version of this class
    // and not that of a derived one.
    register_class();
    // The status is kept so that note_repeat still runs when configuring fails; the caller then
    // gets the failure.
    const int status = m_repeat.configure(this);
    note_repeat();
    return status;
}

// ---------------------------------------------------------------------------
// Virtual operations

int HVDTransaction::replace_id(int oldId, int newId) {
    if (is_error(HVDBObject::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    // All five references are checked without stopping at the first hit, since one id may stand on
    // several sides: with account 7 on both the from and the to side, both follow to the new id.
    // The old id must be a real one, as -1 would match every empty side.
    for (int* id : {&m_fromAccount, &m_toAccount, &m_fromBudget, &m_toBudget, &m_linkedRepeat}) {
        if (*id != oldId) continue;
        *id = newId;
        note_unstamped_change();
    }
    return HVErrC_ok;
}

bool HVDTransaction::uses_specs() const { return false; }

char HVDTransaction::kind() const { return 'N'; }

bool HVDTransaction::has_amount() const { return true; }

// Reading through this overload leaves m_mayRepeat alone, while the one below sets it. Use a const
// transaction to look at the rule without flagging the record as possibly repeating.
const HVDateRepeat& HVDTransaction::repeat() const { return m_repeat; }

// The caller may change the rule through the reference, now or later.
HVDateRepeat& HVDTransaction::repeat() {
    m_mayRepeat = true;
    return m_repeat;
}

int HVDTransaction::default_capabilities() const { return HVDateRepeat::make_capabilities(1, 0); }

std::ostream& HVDTransaction::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Transaction", &out, indent);
        // For members that dump themselves: a row with the member's name, then its own lines one
        // level deeper.
        const auto nested = [&d, &out, indent](const char* row, const auto& member) {
            d.write_line(row);
            member.dump(out, indent + 1);
        };
        d.add("m_organisation", m_organisation);
        nested("m_time", m_time);
        d.add("m_amount", dump_text(m_amount));
        d.add("m_fromAccount", dump_text(m_fromAccount));
        d.add("m_toAccount", dump_text(m_toAccount));
        d.add("m_fromState", dump_text(m_fromState));
        d.add("m_toState", dump_text(m_toState));
        d.add("m_fromTime", dump_text(m_fromTime));
        d.add("m_toTime", dump_text(m_toTime));
        d.add("m_fromBudget", dump_text(m_fromBudget));
        d.add("m_toBudget", dump_text(m_toBudget));
        d.add("m_fromBState", dump_text(m_fromBState));
        d.add("m_toBState", dump_text(m_toBState));
        d.add("m_fromBTime", dump_text(m_fromBTime));
        d.add("m_toBTime", dump_text(m_toBTime));
        d.add("m_paid", dump_text(m_paid));
        d.add("m_transType", dump_text(m_transType));
        nested("m_repeat", m_repeat);
        nested("m_future", m_future);
        d.add("m_linkedRepeat", dump_text(m_linkedRepeat));
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Stored form

int HVDTransaction::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    if (in != nullptr) note_unstamped_change();
    // However far a read gets, may_repeat follows the rule it leaves.
    struct RepeatNote {
        // Null when writing, so the destructor then does nothing. A destructor covers the early
        // error returns and the exceptions as well as the normal end.
        HVDTransaction* read;
        ~RepeatNote() {
            if (read != nullptr) read->note_repeat();
        }
    } const note{in != nullptr ? this : nullptr};
    try {
        // The transaction's own keys go first and the entry part follows under its own prefix.
        // Both must keep this order, as the stored form is read and written by the same calls.
        if (is_error(serialise_keys(in, out, prefix, version))) return trace_error(HV_LOCATION);
        if (is_error(HVDEntry::serialise(in, out, "D", version))) return trace_error(HV_LOCATION);
        // The read has just replaced the contents of the rule, so it needs configuring for this
        // record again.
        if (in != nullptr && is_error(m_repeat.configure(this))) return trace_error(HV_LOCATION);
        if (version < kEntryKeysVersion && is_error(rename_container_tag("T", "n")))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDTransaction::serialise_keys(std::istream* in, std::ostream* out, const std::string& prefix,
                                   int version) {
    // These wrappers hold pointers to the members, so a read lands directly in the record and a
    // failure part way leaves the earlier keys already taken over.
    HVSrlValue<int> type(&m_transType, -1);
    HVSrlValue<bool> paid(&m_paid, -1, true);
    HVSrlValue<HVDateRepeat> rule(&m_repeat, -1, HVDateRepeat::s_default, HVSrlValue<HVDateRepeat>::Lasting());
    HVSrlValue<int> linked(&m_linkedRepeat, -1, -1);
    // The chain is both the order of the keys and the error check: the first failing call stops it
    // and no later key is touched. Old entry keys come before all others.
    if ((version < kEntryKeysVersion && is_error(serialise_old_entry_keys(in, out, prefix))) ||
        is_error(serialise_string(in, out, prefix, "or", m_organisation, true)) ||
        is_error(serialise_amount(in, out, prefix)) || is_error(serialise_sides(in, out, prefix)) ||
        is_error(serialise_value(in, out, prefix, "ty", type)) ||
        is_error(serialise_value(in, out, prefix, "pd", paid)) ||
        is_error(serialise_value(in, out, prefix, "rp", rule)) ||
        is_error(serialise_value(in, out, prefix, "lr", linked)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The time is one date: it becomes both ends of the entry's slot.
int HVDTransaction::serialise_old_entry_keys(std::istream* in, std::ostream* out, const std::string& prefix) {
    HVDate start = when();
    HVSrlValue<HVDate> time(&start, -1);
    if (is_error(serialise_value(in, out, prefix, "tm", time))) return trace_error(HV_LOCATION);
    // Done for a read alone; on a write this would cut a slot with a length down to its start.
    if (in != nullptr) m_time.set_both(HVDateSlot::from_range(start, start, false));
    if (is_error(serialise_string(in, out, prefix, "de", m_summary, true)) ||
        is_error(serialise_string(in, out, prefix, "note", m_text, true)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A missing key reads the amount's own two-decimal text, so a fresh record stays 0.
int HVDTransaction::serialise_amount(std::istream* in, std::ostream* out, const std::string& prefix) {
    std::string text = amount_text(m_amount);
    if (is_error(serialise_string(in, out, prefix, "am", text, false))) return trace_error(HV_LOCATION);
    // Just for a read: after a write it would round the amount in memory as well. An amount of
    // 1.239 is stored as 1.24 and comes back as 1.24.
    if (in != nullptr) m_amount = amount_of(text);
    return HVErrC_ok;
}

int HVDTransaction::serialise_sides(std::istream* in, std::ostream* out, const std::string& prefix) {
    // The three helpers below differ in type and default. Their defaults (-1, New and end of time)
    // equal what clear_fields sets, so a side that is not in use has the same values in both
    // places.
    const auto id = [&](const char* key, int& member) {
        HVSrlValue<int> value(&member, -1, -1);
        return serialise_value(in, out, prefix, key, value);
    };
    const auto state = [&](const char* key, int& member) {
        HVSrlValue<int> value(&member, -1, New);
        return serialise_value(in, out, prefix, key, value);
    };
    const auto time = [&](const char* key, HVDate& member) {
        HVSrlValue<HVDate> value(&member, -1, HVDate::end_of_time());
        return serialise_value(in, out, prefix, key, value);
    };
    // The keys fs and ts hold the states of the account sides, fc and tc those of the budget
    // sides. They are part of the stored form, so renaming one would lose that value in existing
    // files.
    if (is_error(id("fa", m_fromAccount)) || is_error(id("ta", m_toAccount)) ||
        is_error(state("fs", m_fromState)) || is_error(state("ts", m_toState)) ||
        is_error(time("fromTime", m_fromTime)) || is_error(time("toTime", m_toTime)) ||
        is_error(id("fb", m_fromBudget)) || is_error(id("tb", m_toBudget)) ||
        is_error(state("fc", m_fromBState)) || is_error(state("tc", m_toBState)) ||
        is_error(time("fromBTime", m_fromBTime)) || is_error(time("toBTime", m_toBTime)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Sides

std::vector<HVDTransaction::Side> HVDTransaction::sides() {
    // The pointers lead into this object: writing through a Side changes the record itself without
    // marking it, and a Side must not outlive the transaction.
    return {{&m_fromAccount, &m_fromState, &m_fromTime},
            {&m_toAccount, &m_toState, &m_toTime},
            {&m_fromBudget, &m_fromBState, &m_fromBTime},
            {&m_toBudget, &m_toBState, &m_toBTime}};
}


// Returns a reference to a static text, so the result stays valid; a state outside the four gives
// the empty one.
const std::string& HVDTransaction::state_name(int state) {
    static const std::string names[] = {"New", "Planned", "Cleared", "Locked", ""};
    switch (state) {
    case New: return names[0];
    case Planned: return names[1];
    case Cleared: return names[2];
    case Locked: return names[3];
    default: return names[4];
    }
}

std::string HVDTransaction::details_text() const {
    return m_organisation.empty() ? summary() : summary() + " - " + m_organisation;
}


// The first side is the from account for an expense or an account transfer, the from budget for a
// budget transfer, and the to account for income. It may be -1 when that side is not filled in.
int HVDTransaction::first_side_id() const {
    switch (m_transType) {
    case Expense:
    case AccountTransfer: return m_fromAccount;
    case BudgetTransfer: return m_fromBudget;
    default: return m_toAccount;
    }
}

// Completes the pair: an expense charges its from budget, an account transfer credits its to
// account, and income and budget transfers credit their to budget. is_incomplete asks for these
// same two sides.
int HVDTransaction::second_side_id() const {
    switch (m_transType) {
    case Expense: return m_fromBudget;
    case AccountTransfer: return m_toAccount;
    default: return m_toBudget;
    }
}

// Sets the state of each side that has the id and stamps that side with the present time. A
// negative id means the whole transaction and has an effect for Planned alone: sides still New
// become Planned, without a time. Any other state with a negative id returns at once and leaves
// the record unmarked.
int HVDTransaction::set_state(int id, int state, bool force) {
    if (id < 0) {
        if (state != Planned) return HVErrC_ok;
        for (const Side& side : sides())
            if (*side.state == New) *side.state = Planned;
        mark_changed(HV_LOCATION);
        return HVErrC_ok;
    }
    // Taken once, so that sides sharing the id get exactly the same time.
    const HVDate now = HVDate::now();
    for (const Side& side : sides()) {
        // A locked side keeps its state and time unless force is given.
        if (*side.id != id || (*side.state == Locked && !force)) continue;
        *side.time = now;
        *side.state = state;
    }
    // Clearing or locking ends the estimate on every side.
    if (state >= Cleared)
        for (const Side& side : sides())
            if (*side.state == Planned) *side.state = New;
    // Traced: an expense from account 3 on budget 9, both Planned, is cleared for 3. The account
    // side becomes Cleared, and the budget side goes from Planned back to New because the payment
    // is no longer an estimate.
    mark_changed(HV_LOCATION);
    return HVErrC_ok;
}

void HVDTransaction::set_first_side_cleared(bool cleared) {
    // With no first side the id is -1, and set_state ignores both Cleared and New for a negative
    // id, so nothing happens.
    set_state(first_side_id(), cleared ? Cleared : New, false);
}

void HVDTransaction::set_second_side_cleared(bool cleared) {
    set_state(second_side_id(), cleared ? Cleared : New, false);
}

void HVDTransaction::set_estimate(bool estimate) {
    // A single cleared or locked side is enough to refuse, so an estimate cannot be put on a
    // transaction that has partly gone through.
    if (!is_uncleared()) return;
    const int state = estimate ? Planned : New;
    // If the side is missing, its id is -1: Planned then goes to every side still New, while New
    // has no effect.
    set_state(first_side_id(), state, false);
    set_state(second_side_id(), state, false);
}

// Takes Cleared and Locked back to New without asking for force, and resets the time of every
// side, including those left Planned. The record is not marked as changed, so the change is noted
// separately.
int HVDTransaction::clear_cleared_states() {
    note_unstamped_change();
    for (const Side& side : sides()) {
        if (*side.state >= Cleared) *side.state = New;
        *side.time = HVDate::end_of_time();
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Predicates

bool HVDTransaction::can_delete(std::string& message) const {
    // The message is emptied first, so after a true result it holds no text from an earlier call.
    // Just the two account sides decide; a cleared budget side does not prevent deletion.
    message.clear();
    if (m_fromState < Cleared && m_toState < Cleared) return true;
    message = "You cannot delete a transaction that is cleared.";
    return false;
}

bool HVDTransaction::is_uncleared() const {
    // The highest of the four states is below Cleared exactly when all of them are.
    return std::max({m_fromState, m_toState, m_fromBState, m_toBState}) < Cleared;
}

bool HVDTransaction::used_sides_uncleared() const { return state_for(-1) < Cleared; }

// The test for a negative id is needed because an empty side holds -1 and would otherwise match a
// query for -1. If the id stands on both sides, one uncleared side is enough.
bool HVDTransaction::account_uncleared(int id) const {
    return id >= 0 && ((id == m_fromAccount && m_fromState < Cleared) || (id == m_toAccount && m_toState < Cleared));
}

bool HVDTransaction::budget_uncleared(int id) const {
    return id >= 0 && ((id == m_fromBudget && m_fromBState < Cleared) || (id == m_toBudget && m_toBState < Cleared));
}

// Asks for Cleared exactly: a locked side is neither cleared here nor uncleared in
// account_uncleared, so one answer is not the opposite of the other.
bool HVDTransaction::account_cleared(int id) const {
    return id >= 0 && ((id == m_fromAccount && m_fromState == Cleared) || (id == m_toAccount && m_toState == Cleared));
}

bool HVDTransaction::budget_cleared(int id) const {
    return id >= 0 &&
           ((id == m_fromBudget && m_fromBState == Cleared) || (id == m_toBudget && m_toBState == Cleared));
}

bool HVDTransaction::is_due() const {
    // Compared with the end of today, so a transaction dated later today is already due. One that
    // is paid and not planned is not due however old it is.
    return when() < HVDate::now().end_of_day() && (state_for(-1) == Planned || !m_paid);
}

bool HVDTransaction::is_incomplete() const {
    // A text, a valid time and an amount other than 0 are needed whatever the type. After that
    // each type needs its two sides: income with a to account but no to budget, for example, is
    // still incomplete.
    if (summary().empty() || !time().is_valid() || m_amount == 0) return true;
    const int type = m_transType;
    return (m_toAccount == -1 && (type == AccountTransfer || type == Income)) ||
           (m_fromAccount == -1 && (type == AccountTransfer || type == Expense)) ||
           (m_toBudget == -1 && (type == Income || type == BudgetTransfer)) ||
           (m_fromBudget == -1 && (type == Expense || type == BudgetTransfer));
}

// Works out the validity of the slot and of its end once, so testing many transactions against one
// choice does not repeat it for each of them.
HVDTransaction::Choice::Choice(int id, int minState, int maxState, int minSlotState, int maxSlotState,
                               const HVDateSlot& slot)
    : id(id),
      minState(minState),
      maxState(maxState),
      minSlotState(minSlotState),
      maxSlotState(maxSlotState),
      slot(slot),
      endValid(slot.m_end.is_valid()),
      slotValid(slot.is_valid()) {}

bool HVDTransaction::matches(int id, int minState, int maxState, int minSlotState, int maxSlotState,
                             const HVDateSlot& slot) const {
    // Builds a Choice for a single test; a loop does better to build one and call the other
    // overload.
    return matches(Choice(id, minState, maxState, minSlotState, maxSlotState, slot));
}

bool HVDTransaction::matches(const Choice& c) const {
    // Comes before the id test, so a transaction after the end of the slot is refused even when
    // the id is on none of its sides.
    if (c.endValid && when() > c.slot.m_end) return false;
    const int id = c.id;
    // A transaction that does not have the id on any side passes here without a look at its state.
    // A negative id skips this test and goes on to the states.
    if (id >= 0 && m_fromAccount != id && m_toAccount != id && m_fromBudget != id && m_toBudget != id)
        return true;
    // The slot test is handed over as a function, so the dates are compared only if admits asks
    // for it.
    return c.admits(state_for(id), [&] { return c.slot.contains(when()); });
}

// ---------------------------------------------------------------------------
// Changes

void HVDTransaction::set_organisation(const std::string& organisation) {
    hv_finance_assign_clearing_skip(*this, m_organisation, organisation, HV_LOCATION);
}

void HVDTransaction::set_amount(double amount) {
    hv_finance_assign_clearing_skip(*this, m_amount, amount, HV_LOCATION);
}

void HVDTransaction::set_amount_text(const std::string& text) {
    // Typed text follows the user's locale, unlike the stored text, which has a fixed form.
    set_amount(HVLocale::instance()->parse_real(text));
}

void HVDTransaction::set_from_account(int id) {
    hv_finance_assign_clearing_skip(*this, m_fromAccount, id, HV_LOCATION);
}

void HVDTransaction::set_to_account(int id) {
    hv_finance_assign_clearing_skip(*this, m_toAccount, id, HV_LOCATION);
}

void HVDTransaction::set_from_budget(int id) {
    hv_finance_assign_clearing_skip(*this, m_fromBudget, id, HV_LOCATION);
}

void HVDTransaction::set_to_budget(int id) {
    hv_finance_assign_clearing_skip(*this, m_toBudget, id, HV_LOCATION);
}

void HVDTransaction::set_trans_type(int type) {
    // Changes the type alone. The accounts and budgets stay filled in, but first_side_id and
    // second_side_id may now pick other ones.
    hv_finance_assign_clearing_skip(*this, m_transType, type, HV_LOCATION);
}

// Only a payment being made moves the time: an editor that applies its paid box
// again must not move an old payment to today.
void HVDTransaction::set_paid(bool paid) {
    // Worked out before the assignment, which overwrites the old value it depends on.
    const bool paying = paid && !m_paid;
    hv_finance_assign_clearing_skip(*this, m_paid, paid, HV_LOCATION);
    if (!paying) return;
    const HVDate now = HVDate::now();
    // Both ends are the moment of payment, so the slot has no length.
    set_time(HVDateSlot::from_range(now, now, false));
}

// ---------------------------------------------------------------------------
// Repeats

// The occurrences up to now, then the first after it: a current template costs
// an occurrence or two instead of ten years of them.
int HVDTransaction::advance_occurrences(std::vector<HVDateSlot>& passed) {
    // One reading of the clock serves the whole run, so the listing and the loop below agree on
    // what has passed.
    const HVDate now = HVDate::now();
    const HVDate windowEnd = now + HVDuration::from_seconds(kRepeatWindowDays * kSecondsPerDay);
    // A template whose time is still ahead is left as it is, with nothing added to passed.
    if (!repeat().is_repeating() || when() > now) return HVErrC_ok;
    std::vector<HVDateSlot> occurrences;
    if (is_error(m_repeat.list_occurrences(HVDateSlot::from_date(when()), HVDateSlot::from_range(when(), now, true),
                                           kMaxOccurrences, this, occurrences)))
        return trace_error(HV_LOCATION);
    // When the list is full there may be further occurrences before now, so none is added. The
    // loop then stops on the last one listed, and a later call carries on from there.
    if (!occurrences.empty() && occurrences.size() < static_cast<size_t>(kMaxOccurrences)) {
        const HVDate last = occurrences.back().m_start;
        std::vector<HVDateSlot> next;
        // Starts from the last occurrence itself, which may therefore turn up again; the loop
        // below takes the first start that is truly later.
        if (is_error(m_repeat.list_occurrences(HVDateSlot::from_date(last), HVDateSlot::from_range(last, windowEnd, true),
                                               kNextListing, this, next)))
            return trace_error(HV_LOCATION);
        for (const HVDateSlot& slot : next)
            if (last < slot.m_start) {
                // This becomes the end of the list and so the new time of the template. Without
                // it, a template with nothing further in the window stays on its last occurrence.
                occurrences.push_back(slot);
                break;
            }
    }
    // The list starts with the current slot, which the rule may give again as
    // its first occurrence: a date is passed only once.
    for (size_t i = 0; i < occurrences.size(); ++i) {
        // Traced for a monthly template at 1 January when it is 15 March: the list is 1 January, 1
        // February, 1 March and the added 1 April. The first three go into passed and the template
        // ends up at 1 April.
        const HVDateSlot& occurrence = occurrences[i];
        if (i > 0 && occurrence == occurrences[i - 1]) continue;
        set_time(occurrence);
        // The time is set before this test, so the template rests on the slot that ends the loop,
        // and that slot is not counted as passed. If a rule has run out, this is its final
        // occurrence.
        if (!(occurrence.m_start <= now) || occurrence == occurrences.back()) break;
        passed.push_back(occurrence);
    }
    return HVErrC_ok;
}

// Fills this transaction from a template for one occurrence: index counts the occurrences from 0
// and slot gives its time. Neither the rule nor the times of the sides are assigned here. If
// copying the entry fields fails, the members below are left untouched.
int HVDTransaction::copy_instance(const HVDTransaction& from, const HVDateSlot& slot, int index, bool link) {
    note_unstamped_change();
    if (is_error(copy_fields(from))) return trace_error(HV_LOCATION);
    m_organisation = from.m_organisation;
    m_amount = from.m_amount;
    m_fromAccount = from.m_fromAccount;
    m_toAccount = from.m_toAccount;
    m_fromBudget = from.m_fromBudget;
    m_toBudget = from.m_toBudget;
    // Only the first occurrence takes a cleared or locked state of the template.
    const auto state = [index](int source, int own) { return source < Cleared || index == 0 ? source : own; };
    // Traced: a template side that is Cleared gives Cleared at index 0, but at index 1 the copy
    // keeps the state it already had. A Planned side is passed on at every index.
    m_fromState = state(from.m_fromState, m_fromState);
    m_toState = state(from.m_toState, m_toState);
    m_fromBState = state(from.m_fromBState, m_fromBState);
    m_toBState = state(from.m_toBState, m_toBState);
    m_time.set_both(slot);
    m_paid = from.m_paid;
    // Keeps the template's id so that the copy can be traced back to it; the template must have
    // its id by now.
    if (link) m_linkedRepeat = from.id();
    return HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Orders

int HVDTransaction::compare_time(const HVDTransaction* a, const HVDTransaction* b) {
    // Answers 1 when a comes before b and 0 otherwise, not a three-way result. Equal times give 0
    // both ways, as a sort's strict order needs.
    return a->when() < b->when() ? 1 : 0;
}

int HVDTransaction::compare_amount(const HVDTransaction* a, const HVDTransaction* b) {
    // Smaller amounts come first; the operands are swapped, but the meaning is the same as in
    // compare_time.
    return b->m_amount > a->m_amount ? 1 : 0;
}

// The first match wins, in the order from account, from budget, to account, to budget, which is
// not the order of sides(). An id on no side gives a static unset date, so the returned reference
// is valid in that case too.
const HVDate& HVDTransaction::side_time(int id) const {
    static const HVDate unset;
    if (m_fromAccount == id) return m_fromTime;
    if (m_fromBudget == id) return m_fromBTime;
    if (m_toAccount == id) return m_toTime;
    if (m_toBudget == id) return m_toBTime;
    return unset;
}

int HVDTransaction::compare_side_time(const HVDTransaction* a, const HVDTransaction* b) {
    // Both records are looked up by the same shared id, each on whichever side holds it, so one
    // may be compared by its from side and the other by its to side.
    return a->side_time(side_time_sort_id) < b->side_time(side_time_sort_id) ? 1 : 0;
}
