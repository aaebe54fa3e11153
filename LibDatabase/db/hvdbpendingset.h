#ifndef HVDBPENDINGSET_H
#define HVDBPENDINGSET_H

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

// The records an evaluation pass is to visit, as ordered (table order, id)
// entries, each at most once. A file's records are filed in rising order and
// most leave in that order again (each is evaluated in its fit): entries that
// come above all others go to the end of a sorted run and are only marked when
// they leave, so a load makes and frees no tree node per record; any other
// entry is kept in a tree beside the run.
class HVDBPendingSet {
public:
    using Entry = std::pair<long long, int>;

    void insert(const Entry& entry);
    void erase(const Entry& entry);
    void clear();
    // Room for so many entries above all others, made at once.
    void make_room(std::size_t more);
    // The lowest entry, or the lowest above after; false when there is none.
    bool first(Entry& entry) const;
    bool first_above(const Entry& after, Entry& entry) const;

private:
    struct Slot {
        Entry entry;
        bool listed;
    };
    using Run = std::vector<Slot>;

    Slot* find_in_run(const Entry& entry);
    bool lowest_from(Run::const_iterator slot, std::set<Entry>::const_iterator other, Entry& entry) const;
    // Drops the slots of entries that left; the run ends when none is left.
    void drop_left();

    // Sorted, no entry twice; an entry in the run is never in m_others.
    Run m_run;
    std::size_t m_listed = 0;
    // Where the last entry asked for was found in the run.
    std::size_t m_near = 0;
    std::set<Entry> m_others;
};

#endif
