// The current reminders' order, kept as each one comes, against the plain
// way: the whole list sorted again by priority after every reminder.
#include "LibGui/tests/notifytestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace notifytest;

// The list as it was kept before: each new reminder appended, then all sorted.
class PlainOrder {
public:
    void start_check() { m_items.clear(); }
    void add(const HVNotifyItem& item) {
        for (const std::pair<std::string, HVId>& snoozed : m_snoozed)
            if (snoozed.first == item.m_message && snoozed.second == item.m_objectId) return;
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i)->same_as(item)) return;
        m_items.add(new HVNotifyItem(item));
        m_items.sort(&HVNotifyItem::priority_not_above, 0, -1);
    }
    // A snooze takes its reminders out and keeps them out while it lasts.
    void snooze(const std::string& message, const HVId& objectId) {
        m_snoozed.emplace_back(message, objectId);
        for (int i = m_items.size() - 1; i >= 0; --i)
            if (m_items.at(i)->m_message == message && m_items.at(i)->m_objectId == objectId) m_items.remove_at(i);
    }
    Texts texts() const { return OpenList::texts(m_items); }

private:
    HVPtrArray<HVNotifyItem> m_items{true};
    std::vector<std::pair<std::string, HVId>> m_snoozed;
};

// Four passes of random steps on the list and on the plain way alike: after
// every step both hold the same reminders in the same order.
template <class Step>
void compare_passes(unsigned seed, const Step& step) {
    std::mt19937 random(seed);
    OpenList list;
    PlainOrder plain;
    for (int passes = 0; passes < 4; ++passes) {
        list.start_check();
        plain.start_check();
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            step(random, list, plain);
            ASSERT_EQ(plain.texts(), list.current()) << "seed " << seed << " pass " << passes << " step " << i;
        }
        list.refresh();
    }
}

TEST(NotifyOrder, EachReminderTakesThePlaceASortOfTheWholeListGivesIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    HVFixedClock clock{test_now()};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Few priorities, so that many tie; undefined ones in some runs.
        std::vector<double> priorities = {-1.0, 0.0, 1.0, 1.0, 2.0, 2.5, 3.0, inf, -inf};
        if (seed % 5 == 0) priorities.push_back(nan);
        compare_passes(seed, [&](std::mt19937& random, OpenList& list, PlainOrder& plain) {
            const std::string message = "m" + std::to_string(random() % 25);
            const double priority = priorities[random() % priorities.size()];
            const HVNotifyItem item = reminder(message, priority, static_cast<int>(random() % 3));
            list.add_item(item);
            plain.add(item);
        });
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Snoozes take reminders out between the others, an undefined priority among
// them in some runs: the order kept stays the one a sort of the whole gives.
TEST(NotifyOrder, SnoozesBetweenRemindersKeepThePlaceASortGives) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    HVFixedClock clock{test_now()};
    const HVDate later = seconds_after(test_now(), 86400);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<double> priorities = {0.0, 1.0, 1.0, 2.0, 3.0};
        if (seed % 3 == 0) priorities.push_back(nan);
        compare_passes(seed, [&](std::mt19937& random, OpenList& list, PlainOrder& plain) {
            const std::string message = "m" + std::to_string(random() % 25);
            const int id = static_cast<int>(random() % 3);
            if (random() % 8 == 0) {
                ASSERT_EQ(list.snooze(message, HVId(id, 0, 0), later), HVErrC_ok);
                plain.snooze(message, HVId(id, 0, 0));
                return;
            }
            const HVNotifyItem item = reminder(message, priorities[random() % priorities.size()], id);
            list.add_item(item);
            plain.add(item);
        });
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
