// What the evaluation of all records must visit again, as the records report
// their changes and evaluations.
#include "LibDatabase/db/hvdatabase.h"

#include "LibDatabase/db/hvdatabaseimpl.h"

void HVDatabase::note_record_changed(const HVDBObject* record, bool variables) {
    impl->m_evaluation.changed(record, variables);
}

bool HVDatabase::note_evaluating(const HVDBObject* record) { return impl->m_evaluation.evaluating(record); }

void HVDatabase::note_evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors,
                                bool unsettled) {
    impl->m_evaluation.evaluated(record, valuesChanged, readsAncestors, unsettled);
}
