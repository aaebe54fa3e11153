// What changed in a database: the records' reports for the evaluation of all
// records, and what changed since a mark of the change counter.
#include "LibDatabase/db/hvdbchanges.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbknownstamps.h"

#include <algorithm>
#include <iostream>

namespace {

void write_change(std::ostream& out, const HVDBObject& record, const std::string& heading) {
    out << heading << "  At: " << record.modify_location() << "\n";
}

// The change log's answer: the records stamped above counter (the first alone with firstOnly).
std::vector<const HVDBObject*> changed_records(const HVDatabase& database, HVDatabaseImpl* impl, int counter,
                                               bool firstOnly) {
    return impl->m_evaluation.changes().changed_since(counter, impl->m_object, database, firstOnly);
}

class NoneKnown : public HVDBKnownStamps {
public:
    int count() const override { return 0; }
    const HVDBObject* record(int) const override { return nullptr; }
    int stamp(int) const override { return 0; }
};

// Goes through the known records beside the table: a record of the table is
// known when it is the next one known.
class KnownCursor {
public:
    explicit KnownCursor(const HVDBKnownStamps& known) : m_known(known), m_count(known.count()) { move_to(0); }
    // Whether the record is the next known one, moving past it when it is.
    bool pass(const HVDBObject* record) {
        if (record != m_next) return false;
        move_to(m_index + 1);
        return true;
    }
    // The known stamp of the record last passed.
    int passed_stamp() const { return m_known.stamp(m_index - 1); }

private:
    void move_to(int index) {
        m_index = index;
        m_next = index < m_count ? m_known.record(index) : nullptr;
    }

    const HVDBKnownStamps& m_known;
    const int m_count;
    int m_index = 0;
    const HVDBObject* m_next = nullptr;
};

}  // namespace

void HVDBChanges::note_record_changed(const HVDBObject* record, bool variables) {
    m_impl->m_evaluation.changed(record, variables);
}

bool HVDBChanges::note_evaluating(const HVDBObject* record) { return m_impl->m_evaluation.evaluating(record); }

void HVDBChanges::note_evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors,
                                 bool unsettled) {
    m_impl->m_evaluation.evaluated(record, valuesChanged, readsAncestors, unsettled);
}

bool HVDBChanges::has_changes_since(int counter, bool verbose) const {
    if (verbose) std::cout << "Checking Changes...\n";
    const bool headerChanged = m_database->updated_since(counter);
    if (headerChanged && verbose) write_change(std::cout, *m_database, " DB Has Changed.\n");
    if (headerChanged && !verbose) return true;
    const std::vector<const HVDBObject*> records = changed_records(*m_database, m_impl, counter, !verbose);
    if (verbose)
        for (const HVDBObject* record : records)
            write_change(std::cout, *record, " Object ID " + std::to_string(record->id()) + " has changed.\n");
    return headerChanged || !records.empty();
}

bool HVDBChanges::changed_since_full_write() const { return has_changes_since(m_impl->m_lastFullWrite, false); }

// The records of the object table: the database's own stamp is its last_update.
std::vector<const HVDBObject*> HVDBChanges::records_changed_since(int counter) const {
    return changed_records(*m_database, m_impl, counter, false);
}

int HVDBChanges::max_change_count() const { return max_change_count(NoneKnown()); }

// Each record's stamp lies in a line of its own: the lines of the records not
// known are asked for a few records ahead, so that at many records their
// misses overlap.
int HVDBChanges::max_change_count(const HVDBKnownStamps& known) const {
    const int kAhead = 16;
    int most = m_database->last_update();
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    const int count = table.size();
    KnownCursor reading(known);
    KnownCursor fetching(known);
    for (int i = 0; i < std::min(kAhead, count); ++i) fetching.pass(table.at(i));
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count && !fetching.pass(table.at(i + kAhead)))
            __builtin_prefetch(static_cast<const HVUpdateCounter*>(table.at(i + kAhead)));
        const HVDBObject* record = table.at(i);
        most = std::max(most, reading.pass(record) ? reading.passed_stamp() : record->last_update());
    }
    return most;
}
