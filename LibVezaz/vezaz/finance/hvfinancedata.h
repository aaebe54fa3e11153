#ifndef HVFINANCEDATA_H
#define HVFINANCEDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVIdList;
class HVObject;
class HVVezaz;

// The finance part of a vezaz: the containers of its accounts, budgets and
// transactions (the database owns the records), the four view settings of the
// finance windows, stored as fields of the vezaz's own entry with their
// defaults from the user's configuration, and the change mark of the last
// rebuild of the balances.
class HVFinanceData {
public:
    HVFinanceData();
    HVFinanceData(const HVFinanceData&) = delete;
    HVFinanceData& operator=(const HVFinanceData&) = delete;
    virtual ~HVFinanceData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    // The settings from the configuration and no rebuild yet; the argument is not used.
    void load_defaults(int unused);
    // The four settings of another holder.
    HVFinanceData& assign_settings(const HVFinanceData& other);

    // What the finance windows show of the domain. The views are HTML pages
    // (an id that names no such record gives an empty page); the summaries
    // bring the balances up to date first.
    static std::string account_summary_markup(HVVezaz* vezaz, int accountId, bool narrow);
    static std::string budget_summary_markup(HVVezaz* vezaz, int budgetId, bool narrow);
    static std::string transaction_details_markup(HVVezaz* vezaz, int transactionId);

    // The actions of a register on its selected transactions; ownerId is the
    // register's account or budget. Ids that name no transaction are passed over.
    enum TransactionAction {
        EditAction = 0,
        DeleteAction = 1,
        ClearAction = 2,
        UnclearAction = 3,
        NotEstimateAction = 4,
        PaidAction = 5
    };
    // The tooltip of the action into text, and whether it applies to every
    // selected transaction (Edit always; the others not to an empty selection).
    static bool transaction_action_text(int action, std::string& text, HVVezaz* vezaz, const HVIdList& selection,
                                        int ownerId);
    // Changes the transactions one after another; the caller commits them.
    static int apply_transaction_action(HVVezaz* vezaz, int action, const HVIdList& selection, int ownerId);
    // Where the money goes, by account and budget names: "Cheque to Savings", "From Cheque/Food".
    static std::string transaction_route_text(HVVezaz* vezaz, const HVDTransaction* transaction);
    // The account's (else the budget's) name, with the side state's name in
    // brackets unless the state is new; empty for an id that names neither.
    static std::string side_label(HVVezaz* vezaz, int id, int state);
    // The report periods in chooser order, "All time" first when asked for.
    static std::vector<std::string> period_names(bool withAllTime);

    HVDBContainer<HVDAccount> m_accountContainer;
    HVDBContainer<HVDBudget> m_budgetContainer;
    HVDBContainer<HVDTransaction> m_transactionContainer;
    // The database's highest change counter at the last rebuild; -1 before one.
    int m_changeMark;
    bool m_narrowView;
    bool m_accountTree;
    bool m_budgetTree;
    std::string m_budgetBreakdown;
};

#endif
