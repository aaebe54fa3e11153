// Prayers and their updates take their memory from blocks of their own size: a
// kind of either with members of its own must still get all the room it needs,
// and one made where others were let go must be as one made on the stack.
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace prayertest;

namespace {

// A larger kind: its last members lie past the end of its base's block.
template <class Base>
class Marked : public Base {
public:
    Marked() { m_mark.fill('m'); }
    std::string mark() const { return std::string(m_mark.begin(), m_mark.end()); }

private:
    std::array<char, 256> m_mark;
};

std::string dump_text_of(const HVDEntry& entry) {
    std::ostringstream text;
    entry.dump(text, 0);
    return without_change_places(text.str());
}

void fill_kind(HVDPrayer& prayer, int n) {
    prayer.set_person_id(100 + n);
    prayer.edit_schedule().set_urgency(1.0 + n % 20);
    prayer.set_email_list({n, n + 1});
    prayer.request_review();
}

void fill_kind(HVDJournal& update, int n) {
    update.set_bookmark(n % 2 == 0);
}

template <class T>
void fill(T& entry, int n) {
    entry.set_summary("A summary long enough to need a block of its own, number " + std::to_string(n));
    entry.set_text("Details that take the heap too, for entry " + std::to_string(n));
    fill_kind(entry, n);
}

template <class T>
void expect_larger_kind_keeps_its_room() {
    std::vector<std::unique_ptr<Marked<T>>> marked;
    std::vector<std::unique_ptr<T>> plain;
    for (int i = 0; i < 16; ++i) {
        marked.emplace_back(new Marked<T>());
        plain.emplace_back(new T());
        fill(*plain.back(), i);
    }
    for (const std::unique_ptr<Marked<T>>& entry : marked) EXPECT_EQ(entry->mark(), std::string(256, 'm'));
}

template <class T>
void expect_made_again_as_fresh() {
    Clock clock;
    const T fresh;
    const std::string expected = dump_text_of(fresh);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<T>> used;
        for (int i = 0; i < 32; ++i) {
            used.emplace_back(new T());
            fill(*used.back(), i);
        }
        // Let go in another order than they were made.
        for (std::size_t i = 0; i < used.size(); i += 2) used[i].reset();
        used.clear();
        for (int i = 0; i < 32; ++i) {
            const std::unique_ptr<T> again(new T());
            ASSERT_EQ(dump_text_of(*again), expected) << "round " << round << ", entry " << i;
        }
    }
}

}  // namespace

TEST(PrayerHeapBlocks, ALargerKindKeepsAllItsRoom) {
    expect_larger_kind_keeps_its_room<HVDPrayer>();
    expect_larger_kind_keeps_its_room<HVDJournal>();
}

TEST(PrayerHeapBlocks, MadeWhereOthersWereLetGoAsMadeFresh) {
    expect_made_again_as_fresh<HVDPrayer>();
    expect_made_again_as_fresh<HVDJournal>();
}
