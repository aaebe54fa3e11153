// Which records an evaluation of all records must visit, by what they read of their ancestors.
#include "LibDatabase/db/hvdbevaluation.h"

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbtree.h"

namespace {

using Entry = std::pair<long long, int>;
using Readers = std::map<int, std::set<Entry>>;

// Lists the record under each ancestor, or takes it off their lists once it
// reads none of them any more.
void list_as_reader(Readers& readers, const Entry& entry, const HVDBObject* parent, bool reads) {
    // A record that reads no ancestor is on no list when no record reads one.
    if (!reads && readers.empty()) return;
    int depth = 0;
    for (const HVDBObject* up = parent; up != nullptr && depth < HVDBObject::kMaxParentDepth;
         up = up->parent(), ++depth) {
        if (reads) {
            readers[up->id()].insert(entry);
            continue;
        }
        const auto found = readers.find(up->id());
        if (found == readers.end()) continue;
        found->second.erase(entry);
        if (found->second.empty()) readers.erase(found);
    }
}

}  // namespace

void HVDBEvaluation::filed(HVDBObject* record) {
    filed_in_place(record, m_nextOrder++);
}

void HVDBEvaluation::filed_in_place(HVDBObject* record, long long order) {
    record->set_table_order(order);
    m_pending.insert(Entry(record->table_order(), record->id()));
    m_changes.filed(*record);
}

void HVDBEvaluation::make_room(std::size_t more) {
    m_pending.make_room(more);
    m_changes.make_room(more);
}

void HVDBEvaluation::clear() {
    m_pending.clear();
    m_readers.clear();
    m_everything = false;
    m_changes.clear();
}

bool HVDBEvaluation::entry_of(const HVDBObject* record, Entry& entry) {
    const long long order = record->table_order();
    if (order < 0) return false;
    entry = Entry(order, record->id());
    return true;
}

void HVDBEvaluation::visit_readers_of(int id) {
    const auto found = m_readers.find(id);
    if (found == m_readers.end()) return;
    for (const Entry& reader : found->second) m_pending.insert(reader);
}

void HVDBEvaluation::changed(const HVDBObject* record, bool variables) {
    if (record->is_object_spec()) m_everything = true;
    if (variables) visit_readers_of(record->id());
    m_changes.stamped(*record);
    Entry entry;
    if (entry_of(record, entry)) m_pending.insert(entry);
}

bool HVDBEvaluation::evaluating(const HVDBObject* record) {
    Entry entry;
    if (m_fitting && entry_of(record, entry)) m_pending.erase(entry);
    return !m_readers.empty() && m_readers.count(record->id()) != 0;
}

void HVDBEvaluation::revisit(const HVDBObject* record) {
    visit_readers_of(record->id());
    Entry entry;
    if (entry_of(record, entry)) m_pending.insert(entry);
}

void HVDBEvaluation::evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors,
                               bool unsettled) {
    Entry entry;
    const bool filed = entry_of(record, entry);
    // With no reader anywhere, and this record reading nothing, there are no
    // lists to change or readers to visit (a load's fits, mostly).
    if (readsAncestors || !m_readers.empty()) {
        if (filed) list_as_reader(m_readers, entry, record->parent(), readsAncestors);
        if (valuesChanged) visit_readers_of(record->id());
    }
    if (filed && unsettled) m_pending.insert(entry);
}

int HVDBEvaluation::run(HVDatabase& database, const HVPtrArrayIndex<int, HVDBObject>& table, int underId) {
    if (m_everything) {
        // Every record, as the table orders them.
        if (underId < 0) {
            m_pending.clear();
            m_everything = false;
        }
        const HVPtrArray<HVDBObject>& records = table.array();
        for (int i = 0; i < records.size(); ++i) {
            HVDBObject* record = records.at(i);
            if (underId >= 0 && !database.tree()->is_descendant_of(record->id(), underId)) continue;
            if (is_error(record->evaluate_variables())) {
                m_everything = true;
                return trace_error(HV_LOCATION);
            }
        }
        return HVErrC_ok;
    }
    Entry entry;
    for (bool more = m_pending.first(entry); more; more = m_pending.first_above(entry, entry)) {
        if (underId >= 0 && !database.tree()->is_descendant_of(entry.second, underId)) continue;
        m_pending.erase(entry);
        HVDBObject* record = table.find(entry.second);
        // A record taken out of the table, or filed again, has left its entry.
        if (record != nullptr && record->table_order() == entry.first && is_error(record->evaluate_variables())) {
            m_pending.insert(entry);
            return trace_error(HV_LOCATION);
        }
        // The evaluation may have added records after this one: the next is
        // looked for again.
    }
    return HVErrC_ok;
}

std::ostream& HVDBEvaluation::dump(std::ostream& out) const {
    out << "pending:";
    Entry entry;
    for (bool more = m_pending.first(entry); more; more = m_pending.first_above(entry, entry))
        out << ' ' << entry.first << ':' << entry.second;
    out << '\n';
    for (const auto& readers : m_readers) {
        out << "readers of " << readers.first << ':';
        for (const Entry& reader : readers.second) out << ' ' << reader.first << ':' << reader.second;
        out << '\n';
    }
    return out;
}
