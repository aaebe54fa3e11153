// Register selections right after an update pass read what the pass kept of
// each transaction; after any change since (a stamp, a renumbering, a
// deletion, a change that takes no stamp) they must give what reading the
// transactions gives, for every kind of choice a register makes.
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using finmgrtest::utc;

const int kMonthlySelected = 13;

class FinUpdateSelection : public finmgrtest::FinMgrTest {
protected:
    struct Choice {
        const char* name;
        int minState;
        int maxState;
        int minSlotState;
        int maxSlotState;
        HVDateSlot slot;
        int order;
    };
    static std::vector<Choice> choices() {
        const HVDateSlot december = HVDateSlot::from_range(utc(2026, 12, 1), utc(2026, 12, 10, 23), false);
        const HVDateSlot toTheFifth = HVDateSlot::from_range(HVDate(), utc(2026, 12, 5, 12), false);
        return {{"every state", 0, 20, 0, 20, HVDateSlot::s_invalid, 0},
                {"open only", 0, 5, 0, 0, HVDateSlot::s_invalid, 0},
                {"cleared and locked", 10, 20, 0, 0, HVDateSlot::s_invalid, 0},
                {"open, and cleared ones of a slot", 0, 5, 10, 10, december, 0},
                {"up to a date", 0, 20, 0, 20, toTheFifth, 0},
                {"by side time", 0, 20, 0, 20, HVDateSlot::s_invalid, 1}};
    }
    // What reading every transaction of the set gives, its ids in order.
    static std::vector<int> read_from_records(HVDTransactionSet& set, const Choice& c) {
        HVPtrArray<HVDTransaction> out(false);
        EXPECT_EQ(set.select(c.minState, c.maxState, c.minSlotState, c.maxSlotState, c.slot, out, c.order), 0);
        std::vector<int> ids;
        for (int i = 0; i < out.size(); ++i) ids.push_back(out.at(i)->id());
        return ids;
    }
    std::vector<int> ids_of(int owner, const Choice& c) {
        return mgr().transaction_ids(owner, c.minState, c.maxState, c.minSlotState, c.maxSlotState, c.slot, c.order);
    }
    // After an update pass that makes every set again (from the kept walk,
    // or from the records after the sets were emptied) and a selection for
    // every owner, the change; then the same choice for every owner against
    // the records.
    void expect_seen(const Choice& c, bool emptied, const std::function<void()>& change,
                     const std::vector<std::pair<int, HVDTransactionSet*>>& owners, const std::string& label) {
        if (emptied) {
            ASSERT_EQ(mgr().rebuild_balances(), 0);
        }
        m_spare->set_name(label + (emptied ? " after emptied sets" : " after the kept walk"));
        ASSERT_EQ(mgr().daily_update(0), 0) << label;
        for (const auto& owner : owners) ids_of(owner.first, c);
        change();
        for (const auto& owner : owners) {
            // Chosen first: reading the records leaves nothing of the pass behind.
            const std::vector<int> chosen = ids_of(owner.first, c);
            EXPECT_EQ(chosen, read_from_records(*owner.second, c)) << label << ", " << c.name << ", owner " << owner.first;
        }
    }

    // Renamed before each pass, so that the pass finds the vezaz changed.
    HVDAccount* m_spare = account("Spare");
};

TEST_F(FinUpdateSelection, EveryChangeSinceThePassIsSeenByTheNextSelection) {
    HVDAccount* cheque = account("Cheque");
    HVDAccount* card = account("Card");
    HVDBudget* food = budget("Food", kMonthlySelected, utc(2026, 12, 1), -300);
    std::vector<HVDTransaction*> made;
    for (int day = 1; day <= 9; ++day) {
        HVDAccount* owner = day % 2 ? cheque : card;
        made.push_back(expense(utc(2026, 12, day, 9), 10.0 * day, owner->id(), food->id()));
        const int state = day % 4 == 0 ? HVDTransaction::Locked
                          : day % 3 == 0 ? HVDTransaction::Cleared
                          : day % 5 == 0 ? HVDTransaction::Planned
                                         : HVDTransaction::New;
        if (state != HVDTransaction::New) made.back()->set_state(owner->id(), state, true);
    }
    const std::vector<std::pair<int, HVDTransactionSet*>> owners = {
        {cheque->id(), cheque}, {card->id(), card}, {food->id(), food}, {-1, &mgr()}};
    // Each change moves something back and forth from round to round, so
    // that every round changes it again; what is made before the pass.
    HVDTransaction* doomed = nullptr;
    const struct {
        const char* label;
        std::function<void(int)> before;
        std::function<void(int)> change;
    } cases[] = {
        {"nothing changed", [](int) {}, [](int) {}},
        {"a side cleared", [](int) {},
         [&](int round) { made[0]->set_state(cheque->id(), round % 2 ? HVDTransaction::New : HVDTransaction::Cleared, true); }},
        {"a side locked", [](int) {},
         [&](int round) { made[1]->set_state(card->id(), round % 2 ? HVDTransaction::New : HVDTransaction::Locked, true); }},
        {"a time moved", [](int) {},
         [&](int round) { made[2]->set_time(HVDateSlot::from_date(utc(2026, 12, 2 + (round * 3) % 8, 7))); }},
        {"a time moved past the slot", [](int) {},
         [&](int round) { made[4]->set_time(HVDateSlot::from_date(utc(2026, 12, round % 2 ? 5 : 20))); }},
        {"an account changed", [](int) {},
         [&](int round) { made[5]->set_from_account((round % 2 ? card : cheque)->id()); }},
        {"a budget side cleared", [](int) {},
         [&](int round) { made[6]->set_state(food->id(), round % 2 ? HVDTransaction::New : HVDTransaction::Cleared, true); }},
        {"renumbered", [](int) {}, [&](int) { ASSERT_EQ(m_vezaz.change_id(made[7], m_vezaz.next_id()), 0); }},
        {"deleted", [&](int) { doomed = expense(utc(2026, 12, 3, 8), 7, cheque->id(), food->id()); },
         [&](int) { ASSERT_EQ(m_vezaz.delete_object(doomed->id(), "Delete"), 0); }},
        {"cleared states put back without a stamp",
         [&](int) { made[8]->set_state(cheque->id(), HVDTransaction::Cleared, true); },
         [&](int) { made[8]->clear_cleared_states(); }},
        {"another record changed", [](int) {}, [&](int round) { food->set_name("Food " + std::to_string(round)); }},
    };
    const std::vector<Choice> all = choices();
    for (size_t round = 0; round < all.size(); ++round)
        for (const auto& c : cases) {
            c.before(static_cast<int>(round));
            for (bool emptied : {false, true})
                expect_seen(all[round], emptied, [&] { c.change(static_cast<int>(round)); }, owners, c.label);
        }
}

}  // namespace
