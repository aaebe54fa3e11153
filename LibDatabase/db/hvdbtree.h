#ifndef HVDBTREE_H
#define HVDBTREE_H

#include "LibDatabase/db/hvdbpart.h"

#include <string>

class HVDBObject;

// The tree of a database's records: rebuilding the parents and containers
// from the records' parent ids, the marks of structural change that say when
// it must be rebuilt, and the operations that rearrange records in it.
class HVDBTree : public HVDBPart {
public:
    HVDBTree() = default;

    int resolve();
    // Rebuilds the tree only when its shape changed since it was last rebuilt.
    int resolve_when_reshaped();
    void note_structure_change();
    void set_last_structure_change(int counter);
    int last_structure_change() const;

    HVDBObject* find_parent(int id) const;
    bool is_descendant_of(int id, int ancestorId) const;

    int replace_object(int id, HVDBObject* record, const std::string& containerTag,
                       const std::string& memberTag, int specId, const std::string& undoLabel);
    int move_object(HVDBObject* record, HVDBObject* newParent, const std::string& memberTag);
    int replace_id_everywhere(int oldId, int newId);
};

#endif
