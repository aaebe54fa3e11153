// The transaction editor's offers: recent organisations and descriptions, and
// the completion of a new transaction from the latest similar one.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvrecentset.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/extract.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include <string>
#include <vector>

namespace {

// A use today scores about ten times one at the start of the range.
const double kRecentWeight = 10;
// Goes to the ranking together with the weight, so organisations and descriptions are ranked by
// the same two numbers.
const double kRecentPower = 2;

// Adds to the end and never clears, which lets a caller put one ranked group after another.
void append_ranked(std::vector<std::string>& out, HVRecentSet<std::string>& set) {
    const std::vector<std::string> ranked = set.ranked(kRecentWeight, kRecentPower);
    out.insert(out.end(), ranked.begin(), ranked.end());
}

}  // namespace

// Splits past uses into those with the given description and the rest, and ranks each group by
// itself. The best pointer may be null when the caller wants only the list.
void HVFinanceMgr::recent_organisations(std::vector<std::string>& out, std::string* best,
                                        const std::string& description) const {
    out.clear();
    if (best != nullptr) best->clear();
    const HVDate now = HVDate::now();
    HVRecentSet<std::string> matching(true);
    HVRecentSet<std::string> other(true);
    for (const HVDTransaction* t : live_transactions()) {
        // Transactions dated now or later are left out, so entries made ahead of time do not count
        // as use.
        if (!(t->when() < now)) continue;
        (t->display_name() == description ? matching : other).record(t->organisation(), t->when());
    }
    // The matching group goes first whatever the scores: an organisation used once with this
    // description comes before one used often with others.
    append_ranked(out, matching);
    append_ranked(out, other);
    // Takes the top of the matching group, or of the other group when nothing matched, and stays
    // empty when there is no past use.
    if (best != nullptr && !out.empty()) *best = out.front();
}

void HVFinanceMgr::recent_descriptions(std::vector<std::string>& out, const std::string& filter) const {
    out.clear();
    const HVDate now = HVDate::now();
    HVRecentSet<std::string> used(true);
    for (const HVDTransaction* t : live_transactions()) {
        if (!(t->when() < now)) continue;
        const std::string& description = t->display_name();
        // An empty filter lets every description through. Otherwise the filter must occur in it in
        // either case, as "rent" does in "Car Rental".
        if (!filter.empty() && find_ignore_case(filter, description) == std::string::npos) continue;
        used.record(description, t->when());
    }
    append_ranked(out, used);
}

// Looks for transactions of the same organisation and type, takes the latest as the model and
// fills only what is still unset. A null transaction or no match changes nothing and still returns
// ok.
int HVFinanceMgr::autofill_from_similar(HVDTransaction* t) const {
    if (t == nullptr) return HVErrC_ok;
    // Read before the amount is filled in, so the choice to fill accounts and budgets rests on the
    // transaction as it arrived.
    const bool incomplete = t->is_incomplete();
    const std::vector<HVDTransaction*> all = live_transactions();
    // The transaction itself may already be among the live ones, so it is skipped; otherwise it
    // could become its own model.
    const auto similar = [t, &all](bool sameDescription, HVPtrArray<HVDTransaction>& out) {
        for (HVDTransaction* other : all)
            if (other != t && other->organisation() == t->organisation() && other->trans_type() == t->trans_type() &&
                (!sameDescription || other->display_name() == t->display_name()))
                out.add(other);
    };
    // The list only borrows records that belong to the container.
    HVPtrArray<HVDTransaction> candidates(false);
    similar(true, candidates);
    const bool descriptionMatched = candidates.size() > 0;
    // The wider search, by organisation and type alone, runs only when no description matched.
    if (!descriptionMatched) similar(false, candidates);
    if (candidates.size() == 0) return HVErrC_ok;
    candidates.sort(&HVDTransaction::compare_time, 0, -1);
    const HVDTransaction& model = *candidates.at(0);
    // An amount already entered is kept. A model found without its description matching gives no
    // amount, only accounts and budgets.
    if (t->amount() == 0 && descriptionMatched) t->set_amount(model.amount());
    if (!incomplete) return HVErrC_ok;
    // Ids that are unknown, deleted or of a closed account fail here, so an old model cannot bring
    // them back.
    const auto open_account = [this](int id) {
        const HVDAccount* account = find_account(id);
        return account != nullptr && !account->is_closed();
    };
    const auto open_budget = [this](int id) {
        const HVDBudget* budget = find_budget(id);
        return budget != nullptr && !budget->is_closed();
    };
    // A negative id means the side is not chosen yet. With -1 here and 4 in the model, the side
    // becomes 4 if account 4 is open and stays -1 if not. Each side is decided separately.
    if (t->from_account() < 0 && open_account(model.from_account())) t->set_from_account(model.from_account());
    if (t->to_account() < 0 && open_account(model.to_account())) t->set_to_account(model.to_account());
    if (t->from_budget() < 0 && open_budget(model.from_budget())) t->set_from_budget(model.from_budget());
    if (t->to_budget() < 0 && open_budget(model.to_budget())) t->set_to_budget(model.to_budget());
    return HVErrC_ok;
}
