// The records an evaluation pass is to visit: the same entries, in the same
// order, as an ordered set given the same insertions and removals, whether the
// entries come in rising order (a file read, then fitted in turn), below or
// between those kept, or again after they left.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbpendingset.h"

#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

using Entry = HVDBPendingSet::Entry;

// Every entry, lowest first, as the pass walks them.
std::string walked(const HVDBPendingSet& pending) {
    std::ostringstream out;
    Entry entry;
    for (bool more = pending.first(entry); more; more = pending.first_above(entry, entry))
        out << entry.first << ':' << entry.second << ' ';
    return out.str();
}

std::string walked(const std::set<Entry>& expected) {
    std::ostringstream out;
    for (const Entry& entry : expected) out << entry.first << ':' << entry.second << ' ';
    return out.str();
}

// Applies "+order" (insert) and "-order" (erase) steps, the id being the order
// plus 100, and compares the walk with the set's after each step. Room made
// ahead for some entries (as a file's read makes it) changes nothing.
void check_steps(const std::string& steps, std::size_t room) {
    HVDBPendingSet pending;
    pending.make_room(room);
    std::set<Entry> expected;
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        const long long order = std::stoll(step.substr(1));
        const Entry entry(order, static_cast<int>(order) + 100);
        if (step[0] == '+') {
            pending.insert(entry);
            expected.insert(entry);
        } else {
            pending.erase(entry);
            expected.erase(entry);
        }
        ASSERT_EQ(walked(pending), walked(expected)) << steps << " room " << room << " after " << step;
    }
}

TEST(DBPendingSet, WalksTheEntriesOfAnOrderedSet) {
    const char* const cases[] = {
        // Filed in rising order, then each taken in turn (a load's fits).
        "+1 +2 +3 +4 +5 +6 -1 -2 -3 -4 -5 -6",
        // Taken out of order, one twice, one never there.
        "+1 +2 +3 +4 -3 -3 -9 -1 -4 -2",
        // Below, between and above the rising ones; then above those beside.
        "+5 +7 +9 +1 +6 +10 +8 +11 -5 -10 -11 +12",
        // Back after leaving, before and after the rest moved up.
        "+1 +2 +3 +4 -2 +2 -1 -2 -3 +1 +3 -4 +4",
        // The same entry filed twice; everything gone, then filing again.
        "+3 +3 -3 +3 -3 +4 +2 -4 -2 +1",
    };
    const std::size_t rooms[] = {0, 2, 100};
    for (const char* steps : cases)
        for (std::size_t room : rooms) check_steps(steps, room);
}

TEST(DBPendingSet, FirstAboveSkipsWhatLeftAndMixesBothKinds) {
    HVDBPendingSet pending;
    Entry entry;
    EXPECT_FALSE(pending.first(entry));
    for (long long order : {2LL, 4LL, 6LL, 8LL}) pending.insert(Entry(order, 1));
    pending.insert(Entry(5, 1));
    pending.erase(Entry(4, 1));
    ASSERT_TRUE(pending.first_above(Entry(2, 1), entry));
    EXPECT_EQ(entry, Entry(5, 1));
    ASSERT_TRUE(pending.first_above(Entry(5, 1), entry));
    EXPECT_EQ(entry, Entry(6, 1));
    // Same order, another id: ordered by the id.
    pending.insert(Entry(6, 0));
    ASSERT_TRUE(pending.first_above(Entry(5, 1), entry));
    EXPECT_EQ(entry, Entry(6, 0));
    EXPECT_FALSE(pending.first_above(Entry(8, 1), entry));
    pending.clear();
    EXPECT_FALSE(pending.first(entry));
}

// Long mixed runs, most insertions rising, as a database's life makes them.
TEST(DBPendingSet, LongMixedRunsMatchAnOrderedSet) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        HVDBPendingSet pending;
        std::set<Entry> expected;
        long long next = 0;
        for (int step = 0; step < 2000; ++step) {
            const unsigned kind = random() % 10;
            const long long order = kind < 5 ? next++ : static_cast<long long>(random() % (next + 1));
            const Entry entry(order, static_cast<int>(random() % 3));
            if (kind < 7) {
                pending.insert(entry);
                expected.insert(entry);
            } else {
                pending.erase(entry);
                expected.erase(entry);
            }
            if (kind == 9 && random() % 50 == 0) {
                pending.clear();
                expected.clear();
            }
            if (step % 100 == 0) {
                ASSERT_EQ(walked(pending), walked(expected)) << "seed " << seed << " step " << step;
            }
        }
        EXPECT_EQ(walked(pending), walked(expected)) << "seed " << seed;
    }
}

}  // namespace
