#ifndef HVDBEVALUATION_H
#define HVDBEVALUATION_H

#include "LibDatabase/db/hvdbchangelog.h"
#include "LibDatabase/db/hvdbpendingset.h"

#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <utility>

template <class K, class T>
class HVPtrArrayIndex;
class HVDatabase;
class HVDBObject;

// Which records of a database an evaluation of all records must visit. A
// record's evaluation reads its own variables and fields and, through
// references, the variables of its ancestors; evaluating it again when none of
// these changed, and when its last evaluation changed nothing outside itself,
// gives what it holds already. So a pass visits, in the order of the object
// table, only the records that changed since their last visit, those below a
// record whose variables changed that read an ancestor's variables, and those
// whose last evaluation advanced an auto-number or filled a copied value.
class HVDBEvaluation {
public:
    // A record's place in the object table, taken when it is filed there; the
    // order of the table is the order of these.
    void filed(HVDBObject* record);
    // The record took the place in the table of one filed at that order.
    void filed_in_place(HVDBObject* record, long long order);
    // Room for so many records filed next (a file read whole), made at once.
    void make_room(std::size_t more);
    // The place in the table's order the next record filed takes.
    long long next_order() const { return m_nextOrder; }
    void clear();
    // Records came in or changed in bulk (an import, a merge): the next pass
    // visits every record.
    void visit_all() { m_everything = true; }

    // The record's fields or variables changed; with variables, the records
    // below it that read its variables are visited as well.
    void changed(const HVDBObject* record, bool variables);
    // An evaluation of the record begins; answers whether records below it read
    // its variables (only then does it matter whether they change).
    bool evaluating(const HVDBObject* record);
    // What one evaluation of the record found.
    void evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors,
                   bool unsettled);
    // While every record is fitted to its spec, each evaluation stands for the
    // next pass's visit of that record: the pass visits it again only for what
    // changed after that evaluation began.
    void set_fitting(bool fitting) { m_fitting = fitting; }
    // The record changed in a way no report told: it and its readers are visited.
    void revisit(const HVDBObject* record);

    // Evaluates, in table order, every record that needs it, or (underId >= 0)
    // those of them below the record underId. Stops at the first failure.
    int run(HVDatabase& database, const HVPtrArrayIndex<int, HVDBObject>& table, int underId);

    // The records changed since a mark, told by the same reports.
    HVDBChangeLog& changes() { return m_changes; }

    // The records to visit, lowest first, then the readers of each ancestor.
    std::ostream& dump(std::ostream& out) const;

private:
    using Entry = HVDBPendingSet::Entry;  // table order, id
    static bool entry_of(const HVDBObject* record, Entry& entry);
    void visit_readers_of(int id);

    long long m_nextOrder = 0;
    HVDBPendingSet m_pending;
    // The records that read the variables of an ancestor, by ancestor id.
    std::map<int, std::set<Entry>> m_readers;
    // A spec changed: the definitions its records share may differ, so every
    // record is visited.
    bool m_everything = false;
    bool m_fitting = false;
    HVDBChangeLog m_changes;
};

#endif
