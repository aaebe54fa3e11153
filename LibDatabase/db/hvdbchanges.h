#ifndef HVDBCHANGES_H
#define HVDBCHANGES_H

#include "LibDatabase/db/hvdbpart.h"

#include <vector>

class HVDBKnownStamps;
class HVDBObject;

// What changed in a database: the reports the records make of their changes
// and evaluations, which the next evaluation of all records visits again, and
// the questions of what changed since a mark of the change counter.
class HVDBChanges : public HVDBPart {
public:
    HVDBChanges() = default;

    // The records report what the evaluation of all records must visit again.
    void note_record_changed(const HVDBObject* record, bool variables);
    // Whether records below it read the variables of the record whose evaluation begins.
    bool note_evaluating(const HVDBObject* record);
    void note_evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors, bool unsettled);

    bool has_changes_since(int counter, bool verbose) const;
    bool changed_since_full_write() const;
    // The records whose stamp is above counter, in table order, found from the
    // change log without reading the others.
    std::vector<const HVDBObject*> records_changed_since(int counter) const;
    // The highest change stamp of the database and its records.
    int max_change_count() const;
    // The same, with the stamps of the known records taken as given.
    int max_change_count(const HVDBKnownStamps& known) const;
};

#endif
