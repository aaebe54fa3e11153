#ifndef HVDBDELETEWALK_H
#define HVDBDELETEWALK_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HVDatabase;
class HVDBObject;

// One delete of a record with its live descendants: the records it has
// locked and backed up, in the order taken (each before its children), so
// that a failure can give every one of them back as it was.
class HVDBDeleteWalk {
public:
    HVDBDeleteWalk(HVDatabase& database, const HVPtrArray<HVDBObject>& table);

    // The first record of the subtree whose lock is held, or null.
    const HVDBObject* locked_below(const HVDBObject* top) const;
    // Locks and backs up the record and its live descendants; the copy holds
    // copies of the descendants as pending children, in table order.
    int take(HVDBObject* record, std::unique_ptr<HVDBObject>& copy);
    // Every record taken becomes a tombstone, children before their parents;
    // the delete hooks all run first, so that a hook's failure changes nothing.
    int make_tombstones();
    // Puts back every record still locked from its backup and releases it.
    void give_back();

    HVDBDeleteWalk(const HVDBDeleteWalk&) = delete;
    HVDBDeleteWalk& operator=(const HVDBDeleteWalk&) = delete;

private:
    static bool is_live_child(const HVDBObject* record, const HVDBObject* parent);
    // The record's live children in table order.
    std::vector<HVDBObject*> live_children(const HVDBObject* parent) const;

    HVDatabase& m_database;
    const HVPtrArray<HVDBObject>& m_table;
    std::vector<HVDBObject*> m_taken;
    std::unordered_set<const HVDBObject*> m_seen;
    // The table doesn't change during a walk: its records by parent id, in
    // table order, made when a subtree proves large.
    mutable int m_scans = 0;
    mutable std::unordered_map<int, std::vector<HVDBObject*>> m_byParent;
};

#endif
