#ifndef HVDBCHANGELOG_H
#define HVDBCHANGELOG_H

#include <cstddef>
#include <vector>

template <class K, class T>
class HVPtrArrayIndex;
class HVDatabase;
class HVDBObject;

// Which records of a database's object table changed after a mark of the
// change counter, found without looking at every record: a commit writes the
// records changed since the last session step, and that step must cost what
// the change costs, not what the table holds.
//
// A record bound to the database reports each new stamp right after taking
// it; the log keeps an entry per stamp, in the order of the counter. An entry
// may stand for a stamp older than its counter, never for a newer one, so the
// records whose entries lie after the mark include every record changed
// after it, and each is then checked against its own stamp. A record just
// filed may not report here yet (it knows no database, or the one it came
// from): until it is seen bound to this one it is checked at every question.
// Records are changed on one thread, as the database is.
class HVDBChangeLog {
public:
    using Table = HVPtrArrayIndex<int, HVDBObject>;

    void clear();
    // The record reported a change.
    void stamped(const HVDBObject& record);
    // The record came into the table.
    void filed(const HVDBObject& record);
    // Room for so many records filed next, made at once.
    void make_room(std::size_t more);
    // The record was given back an earlier stamp, not taken from the counter.
    void restamped(const HVDBObject& record);
    // Takes the filed records now bound to the owner off the list of those
    // checked at every question, and drops those that left the table.
    void settle(const Table& table, const HVDatabase& owner);

    // The records of the table whose stamp is above counter, in table order
    // (the order of their table_order); with firstOnly, at most one.
    std::vector<const HVDBObject*> changed_since(int counter, const Table& table, const HVDatabase& owner,
                                                 bool firstOnly);

private:
    struct Entry {
        int counter;
        int id;
    };
    // An entry for the stamp, at the end of the log whatever its age; its counter.
    int cover(int stamp, int id);
    // Keeps the last entry of each record only.
    void compact();

    // Counters never decrease along the log.
    std::vector<Entry> m_entries;
    std::size_t m_compactAt = kMinCompact;
    // The entries before this place hold each id once (as a compaction left them).
    std::size_t m_unique = 0;
    // Filed records not yet seen bound to the owner, with the counter their
    // stamp was covered at.
    std::vector<Entry> m_unwatched;

    static constexpr std::size_t kMinCompact = 4096;
};

#endif
