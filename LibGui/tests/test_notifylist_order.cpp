// The current reminders' order, kept as each one comes, and the new and gone
// ones, against the plain way: the whole list sorted again by priority after
// every reminder, each list walked whole for the same reminder.
#include "LibGui/tests/notifytestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace notifytest;

// The list as it was kept before: each new reminder appended, then all sorted;
// the reminders new since the last check and those gone found by a walk of
// the whole of each list.
class PlainOrder {
public:
    // The last check's reminders become the previous ones, each gone until
    // it comes again.
    void start_check() {
        m_previous.clear();
        m_removed.clear();
        m_new.clear();
        for (int i = 0; i < m_items.size(); ++i) {
            m_previous.add(new HVNotifyItem(*m_items.at(i)));
            m_removed.add(new HVNotifyItem(*m_items.at(i)));
        }
        m_items.clear();
    }
    void add(const HVNotifyItem& item) {
        const HVDate now = HVDate::now();
        for (const Snooze& snoozed : m_snoozed)
            if (!(snoozed.until < now) && snoozed.message == item.m_message && snoozed.objectId == item.m_objectId)
                return;
        if (find(m_items, item) >= 0) return;
        m_items.add(new HVNotifyItem(item));
        m_items.sort(&HVNotifyItem::priority_not_above, 0, -1);
        if (find(m_previous, item) < 0) m_new.add(new HVNotifyItem(item));
        const int removed = find(m_removed, item);
        if (removed >= 0) m_removed.remove_at(removed);
    }
    // A snooze takes its reminders out and keeps them out while it lasts.
    void snooze(const std::string& message, const HVId& objectId, const HVDate& until) {
        m_snoozed.push_back({message, objectId, until});
        for (int i = m_items.size() - 1; i >= 0; --i)
            if (m_items.at(i)->m_message == message && m_items.at(i)->m_objectId == objectId)
                m_removed.add(m_items.take_at(i));
    }
    Texts texts() const { return OpenList::texts(m_items); }
    Texts fresh() const { return OpenList::texts(m_new); }
    Texts removed() const { return OpenList::texts(m_removed); }

private:
    static int find(const HVPtrArray<HVNotifyItem>& items, const HVNotifyItem& item) {
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->same_as(item)) return i;
        return -1;
    }
    HVPtrArray<HVNotifyItem> m_items{true};
    HVPtrArray<HVNotifyItem> m_previous{true};
    HVPtrArray<HVNotifyItem> m_new{true};
    HVPtrArray<HVNotifyItem> m_removed{true};
    struct Snooze {
        std::string message;
        HVId objectId;
        HVDate until;
    };
    std::vector<Snooze> m_snoozed;
};

// Four passes of random steps on the list and on the plain way alike: after
// every step both hold the same reminders in the same order, the same new
// ones and the same gone ones.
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
            ASSERT_EQ(plain.fresh(), list.fresh()) << "seed " << seed << " pass " << passes << " step " << i;
            ASSERT_EQ(plain.removed(), list.removed()) << "seed " << seed << " pass " << passes << " step " << i;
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

// Snoozes take reminders out between the others and end a few steps later,
// an undefined priority among them in some runs: the order kept stays the one
// a sort of the whole gives.
TEST(NotifyOrder, SnoozesBetweenRemindersKeepThePlaceASortGives) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    HVFixedClock clock{test_now()};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<double> priorities = {0.0, 1.0, 1.0, 2.0, 3.0};
        if (seed % 3 == 0) priorities.push_back(nan);
        compare_passes(seed, [&](std::mt19937& random, OpenList& list, PlainOrder& plain) {
            clock.advance_seconds(1);
            const std::string message = "m" + std::to_string(random() % 25);
            const int id = static_cast<int>(random() % 3);
            if (random() % 8 == 0) {
                const HVDate until = seconds_after(HVDate::now(), static_cast<long long>(random() % 20));
                ASSERT_EQ(list.snooze(message, HVId(id, 0, 0), until), HVErrC_ok);
                plain.snooze(message, HVId(id, 0, 0), until);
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
