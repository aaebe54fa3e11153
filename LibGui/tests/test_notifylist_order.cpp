// The current reminders' order, kept as each one comes, against the plain
// way: the whole list sorted again by priority after every reminder.
#include "LibGui/tests/notifytestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace notifytest;

// The list as it was kept before: each new reminder appended, then all sorted.
class PlainOrder {
public:
    void start_check() { m_items.clear(); }
    void add(const HVNotifyItem& item) {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i)->same_as(item)) return;
        m_items.add(new HVNotifyItem(item));
        m_items.sort(&HVNotifyItem::priority_not_above, 0, -1);
    }
    Texts texts() const { return OpenList::texts(m_items); }

private:
    HVPtrArray<HVNotifyItem> m_items{true};
};

TEST(NotifyOrder, EachReminderTakesThePlaceASortOfTheWholeListGivesIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    HVFixedClock clock{test_now()};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        // Few priorities, so that many tie; undefined ones in some runs.
        std::vector<double> priorities = {-1.0, 0.0, 1.0, 1.0, 2.0, 2.5, 3.0, inf, -inf};
        if (seed % 5 == 0) priorities.push_back(nan);
        OpenList list;
        PlainOrder plain;
        for (int passes = 0; passes < 4; ++passes) {
            list.start_check();
            plain.start_check();
            const int count = static_cast<int>(random() % 60);
            for (int i = 0; i < count; ++i) {
                const std::string message = "m" + std::to_string(random() % 25);
                const double priority = priorities[random() % priorities.size()];
                const HVNotifyItem item = reminder(message, priority, static_cast<int>(random() % 3));
                list.add_item(item);
                plain.add(item);
                ASSERT_EQ(plain.texts(), list.current()) << "seed " << seed << " pass " << passes << " item " << i;
            }
            list.refresh();
        }
    }
}

}  // namespace
