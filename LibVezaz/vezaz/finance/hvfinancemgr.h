#ifndef HVFINANCEMGR_H
#define HVFINANCEMGR_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/finance/hvdtransactioncache.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDAccount;
class HVDBudget;
class HVDTransaction;
class HVFinanceData;
class HVNotifyItem;
class HVQueryResult;

// The one entry point of the finance domain: it creates, finds, sums and locks
// accounts, budgets and transactions, and on the vezaz's hooks repairs dangling
// references after a load, rolls repeating transactions forward, removes
// duplicate copies, rebuilds the running balances and raises the reminders.
// Its transaction-set part is the set of every transaction. Deleted records
// stay in their containers until the file is read again: every walk here
// passes them over.
class HVFinanceMgr : public HVVezazMgr, public HVDTransactionSet {
public:
    HVFinanceMgr(HVVezaz* vezaz, HVFinanceData* data);
    ~HVFinanceMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Hooks.
    int after_load() override;
    int recalculate(int kind) override;
    int after_resolve() override;
    int after_sync() override;
    HVPtrArray<HVNotifyItem>* notifications() override;
    bool has_content() const override;

    // Creation: a failed add returns its status and hands back null.
    int create_account(HVDAccount*& out);
    int create_budget(HVDBudget*& out);
    int create_transaction(HVDTransaction*& out, int type);

    // Look-ups: null (or an empty name) for an unknown or deleted id.
    HVDAccount* find_account(int id) const;
    HVDBudget* find_budget(int id) const;
    HVDTransaction* find_transaction(int id) const;
    int account_count() const;
    int budget_count() const;
    HVDAccount* account_at(int index) const;
    HVDBudget* budget_at(int index) const;
    HVDAccount* account_by_name(const std::string& name) const;
    HVDBudget* budget_by_name(const std::string& name) const;
    const std::string& account_name(int id) const;
    const std::string& budget_name(int id) const;
    // From the earliest to the latest transaction start; both ends unset when none.
    HVDateSlot transaction_span() const;
    // Whether a transaction's time slot counts in transaction_span: a slot
    // that is not valid, or starts at the beginning of time, does not.
    static bool widens_span(const HVDTransaction& t, const HVDTimeKey& when);
    // False when a transaction gives no reminder: it is deleted, or paid and
    // not planned.
    static bool may_remind(const HVDTransaction& t);

    // View settings of the finance windows, stored with the vezaz.
    bool narrow_view() const;
    bool account_tree() const;
    bool budget_tree() const;
    const std::string& budget_breakdown() const;
    void set_narrow_view(bool narrow);
    void set_account_tree(bool tree);
    void set_budget_tree(bool tree);
    void set_budget_breakdown(const std::string& breakdown);

    // Checks before an account or budget is closed, deleted or locked.
    bool account_has_cleared(int id) const;
    bool budget_has_cleared(int id) const;
    bool account_unused(int id) const;
    bool budget_unused(int id) const;
    bool account_settled(int id) const;
    bool budget_all_locked(int id) const;
    int lock_account_cleared(int id);
    int lock_budget_cleared(int id);

    // Sums and selections. A negative id means any.
    double balance(int accountId, int budgetId, int minAccountState, int minBudgetState,
                   const HVDateSlot& period) const;
    // The same sum over the live transactions of a set (a budget's own, say).
    // Entries in step with among (HVDTransactionSet::entries) pass over those
    // outside the period without reading them; entries not in step are not used.
    static double balance_among(const HVPtrArray<HVDTransaction>& among, int accountId, int budgetId,
                                int minAccountState, int minBudgetState, const HVDateSlot& period,
                                const std::vector<HVDTransactionSet::Entry>& entries);
    std::vector<int> transaction_ids(int ownerId, int minState, int maxState, int minSlotState, int maxSlotState,
                                     const HVDateSlot& period, int order);
    int collect_transactions(int ownerId, int minState, int maxState, int minSlotState, int maxSlotState,
                             const HVDateSlot& period, HVPtrArray<HVDTransaction>& out, int order);
    // Latest first.
    std::vector<int> search_transactions(const std::string& text, int id, bool includeLocked, bool caseSensitive,
                                         bool exact) const;

    // Upkeep.
    int repair_references();
    int rebuild_balances();
    int daily_update(int reason);
    int roll_over_all();
    int roll_forward(HVDTransaction* t, bool paid);
    int mark_paid(HVDTransaction* t);
    int make_sequence(HVDTransaction* t, int count, bool useRepeat, bool numberCopies);

    bool first_rollover_done() const { return m_firstRollover; }

    // Reports. The subject and kind choices of the summary window; a kind
    // other than the expense and income ones means the total.
    static const std::string ReportAccounts;      // "Accounts"
    static const std::string ReportBudgets;       // "Budgets"
    static const std::string ReportTotal;         // "Total"
    static const std::string ReportExpensesOnly;  // "Expenses Only"
    static const std::string ReportIncomeOnly;    // "Income Only"
    // Runs the finance query of one account or budget (id -1: every one) over
    // the report period; with no dated transaction the result is emptied.
    int build_report_query(bool isAccount, int id, const std::string& kind, const std::string& period,
                           HVQueryResult& result);
    // The text of that query; empty with no dated transaction.
    std::string report_query_text(bool isAccount, int id, const std::string& kind, const std::string& period) const;
    // "Daily", "Weekly" or "Monthly to today" by the days the transactions span.
    std::string default_report_period() const;
    // The yearly and monthly summaries of spending and income as HTML.
    std::string summary_html(bool yearly, bool monthly) const;

    // The transaction editor's offers: organisations and descriptions used
    // before now, likeliest first, and the completion of a new transaction
    // from the latest similar one.
    void recent_organisations(std::vector<std::string>& out, std::string* best, const std::string& description) const;
    void recent_descriptions(std::vector<std::string>& out, const std::string& filter) const;
    int autofill_from_similar(HVDTransaction* t) const;

    // The live records of the containers, in container order.
    std::vector<HVDTransaction*> live_transactions() const;
    // Differs after every read of the data, and between managers: what holds
    // the records of one read knows by it when they are gone.
    int load_stamp() const { return m_loadStamp; }

private:
    std::vector<HVDAccount*> live_accounts() const;
    std::vector<HVDBudget*> live_budgets() const;
    void set_view_flag(bool& member, bool value, const std::string& location);
    // collect_transactions, with the ids of the chosen in the same order when asked.
    int choose_transactions(int ownerId, int minState, int maxState, int minSlotState, int maxSlotState,
                            const HVDateSlot& period, HVPtrArray<HVDTransaction>& out, int order,
                            std::vector<int>* ids);
    bool transactions_changed_since(int counter) const;
    template <class T>
    int add_new(T* record, T*& out, const std::string& tag);
    template <class T, class Sides, class Repoint>
    int repair_missing(const std::vector<HVDTransaction*>& transactions, int (HVFinanceMgr::*create)(T*&),
                       const char* prefix, Sides sides, Repoint repoint);
    // t's signed amount in the selection of balance, or 0.
    static double signed_in_selection(const HVDTransaction& t, int accountId, int budgetId, int minAccountState,
                                      int minBudgetState, const HVDateSlot& period, bool allPeriod);
    // What the first pass after a load notes of each transaction as the
    // rebuild's walk reads it: whether the roll-over and the duplicate scan
    // take it.
    enum FirstPassMark : unsigned char { kRollsOver = 1, kDuplicateCandidate = 2 };
    using FirstPassMarks = std::vector<unsigned char>;
    static unsigned char first_pass_mark(const HVDTransaction& t, const HVDate& now);
    // Every roll-over pass; rolled tells whether any transaction was rolled
    // forward. The marks, while none was, stand for reading the records.
    int roll_over_all(const FirstPassMarks& marks, const HVDate& now, bool& rolled);
    // One roll-over pass; copies tells whether it made any.
    int roll_over_pass(bool& copies, const FirstPassMarks& marks, const HVDate& now, bool& rolled);
    // The marks, when not empty, stand for reading the records.
    int remove_duplicates(const FirstPassMarks& marks);
    // With marks, those of each transaction when the walk reads them all.
    int rebuild(const HVDate& now, FirstPassMarks* marks);
    // Emptied by rebuild_balances, or with no transaction.
    bool sets_emptied() const { return transactions().size() == 0 && new_count() == 0; }
    // No transaction, account or budget, the first pass done and the set of
    // all as its last update left it: a pass would sum nothing again.
    bool nothing_to_update() const;
    // The span of the budget breakdown setting; whole is transaction_span().
    HVDateSlot breakdown_span(const HVDate& now, const HVDateSlot& whole) const;
    // transaction_span's ends as they grow over the transactions, with their
    // keys: the starts of the transactions that are the ends so far.
    struct SpanGrowth {
        const HVDate* m_first = nullptr;
        const HVDate* m_last = nullptr;
        HVDTimeKey m_start;
        HVDTimeKey m_end;
        HVDateSlot span() const;
    };
    // widen_span, for a transaction whose time slot widens_span.
    static void grow_span(SpanGrowth& growth, const HVDTransaction& t, const HVDTimeKey& when);
    // A new transaction of t's type made one occurrence of t.
    int add_instance(HVDTransaction* t, const HVDateSlot& slot, int index, bool link, HVDTransaction*& out);
    // Pays a repeating transaction's current occurrence through a copy.
    int pay_occurrence(HVDTransaction* t);
    void add_transaction_items(HVPtrArray<HVNotifyItem>& items) const;
    void add_owner_items(HVPtrArray<HVNotifyItem>& items) const;
    // HVDatabase::max_change_count, found from the highest stamp the last
    // rebuild took: a stamp taken since lies above the change counter as it
    // stood then, so only the records the change log names since are read.
    int highest_stamp();

    // The highest stamp of the database and its records at the last rebuild,
    // with the change counter, structure mark, slot count and load then. A
    // stamp drops only when records leave the table or are read again, which
    // those tell, or which empties the sets (the mark is then forgotten).
    struct StampMark {
        bool known = false;
        int highest = -1;
        int counter = -1;
        int structure = -1;
        int slotCount = -1;
        int load = -1;
    };

    HVFinanceData* m_data;
    HVDTransactionCache m_walked;
    StampMark m_stampMark;
    bool m_firstRollover;
    int m_loadStamp;
};

// The pattern in the text: equal when exact, contained otherwise; with or without case.
bool text_matches(const std::string& pattern, const std::string& text, bool caseSensitive, bool exact);

#endif
