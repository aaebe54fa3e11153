#ifndef HVRECORDMERGE_H
#define HVRECORDMERGE_H

#include <memory>
#include <utility>
#include <vector>

class HVDatabase;
class HVDBObject;
class HVDatabaseImpl;

// Merges the records of another copy of a database into this one: every
// incoming record is first matched to ours (by id, else origin and create
// time), local records that sit on an id a new record keeps are moved away,
// and only then are records inserted or updated, each with its references
// translated from the other side's ids to ours.
class HVRecordMerge {
public:
    HVRecordMerge(HVDatabase& ours, const HVDatabase& theirs);

    // Matches every incoming record; nothing changes yet.
    void match();
    // Every record here is in the copy, in the same or a later version.
    bool copy_covers_ours() const { return m_oursCovered; }
    // Takes in the matched records, written and read in the file version.
    int apply(int version);

    int new_count() const { return m_new; }
    int updated_count() const { return m_updated; }
    int collision_count() const { return m_collisions; }

private:
    // One record of the other side and the record here that is the same one.
    struct Incoming {
        const HVDBObject* theirs;
        HVDBObject* ours;
        bool theirsNewer;
    };

    int make_room();
    int map_ids();
    int translate(HVDBObject& record) const;
    int take_in(const Incoming& incoming, int version);
    int file_record(std::unique_ptr<HVDBObject> copy, HVDBObject* replacing);
    void relink_parents();

    HVDatabase& m_ours;
    HVDatabaseImpl& m_impl;
    const HVDatabaseImpl& m_theirImpl;
    std::vector<Incoming> m_incoming;
    std::vector<std::pair<int, int>> m_renames;
    int m_firstTemporary = 0;
    bool m_oursCovered = false;
    int m_new = 0;
    int m_updated = 0;
    int m_collisions = 0;
};

#endif
