// The query run: an exhaustive nested search that binds each record type a
// condition names to every live record of that type in table order, tests
// each condition as soon as its types are bound, and turns every binding
// that passes all of them into a result row.
#include "LibDatabase/db/query/hvquery.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibDatabase/db/hvvariable.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>

namespace {

const std::string kAllVariables = "*";
// The value of a variable a record lacks.
const std::string kNoValue;

// The database's own record answers to DB in any letter case; every other
// record to its container tag exactly.
bool is_database_type(const std::string& type) {
    return type.size() == 2 && std::toupper(static_cast<unsigned char>(type[0])) == 'D' &&
           std::toupper(static_cast<unsigned char>(type[1])) == 'B';
}

bool has_type(const HVDBObject* record, const std::string& type, const HVDatabase* db) {
    if (record == static_cast<const HVDBObject*>(db)) return is_database_type(type);
    return record->container_tag() == type;
}

// The first record of the list with that type, or null.
HVDBObject* first_of_type(const std::vector<HVDBObject*>& records, const std::string& type, const HVDatabase* db) {
    for (HVDBObject* record : records)
        if (has_type(record, type, db)) return record;
    return nullptr;
}

// How many records apart two stages of the walk's prefetch are: enough for
// one stage's lines to arrive before the next stage reads them.
const int kPrefetchStride = 4;

// The place of the variable in the record's own list, or -1.
int variable_place(const HVDBObject& record, const std::string& tag) {
    const int count = record.variable_count(false);
    for (int i = 0; i < count; ++i) {
        const HVVariable* variable = record.variable_at(i, false);
        if (variable != nullptr && variable->tag() == tag) return i;
    }
    return -1;
}

// A walk over many records waits on memory at every record it reads: the
// records ahead of the one read get the stages of their lines' prefetch,
// the farthest the first stage, so that each record's lines are there when
// its turn comes. The place of the variable read is only a hint. Each record
// is taken (from the table, or by its id) once, as it enters the window, and
// kept or passed over once its own lines are there, before the lines of its
// variables are asked for: the walk hands out only the records kept.
template <class Take, class Keep>
class WalkAhead {
public:
    WalkAhead(int count, Take take, Keep keep) : m_count(count), m_take(take), m_keep(keep) {
        for (int at = 0; at < kReach && at < count; ++at) m_window[at & kMask] = m_take(at);
    }
    // The record at that step when it is kept, else null; the prefetch of
    // those ahead of it moved on. Called for every step in order.
    HVDBObject* record_at(int at, int place) {
        if (at + kReach < m_count) m_window[(at + kReach) & kMask] = m_take(at + kReach);
        for (int stage = 0; stage < HVDBObject::kPrefetchStages; ++stage) {
            const int ahead = at + (HVDBObject::kPrefetchStages - stage) * kPrefetchStride;
            if (ahead >= m_count) continue;
            HVDBObject*& record = m_window[ahead & kMask];
            if (record == nullptr) continue;
            if (stage == kKeepStage && !m_keep(*record))
                record = nullptr;
            else
                record->prefetch_variables(stage, place);
        }
        HVDBObject* record = m_window[at & kMask];
        // The first records reach the window past the stage that keeps.
        if (record != nullptr && at < kKeepReach && !m_keep(*record)) return nullptr;
        return record;
    }

private:
    static constexpr int kReach = HVDBObject::kPrefetchStages * kPrefetchStride;
    // A power of two above the reach: a place in the window is a mask away.
    static constexpr int kWindow = 32;
    static constexpr int kMask = kWindow - 1;
    static_assert(kWindow > kReach, "the window holds every record the prefetch reaches");
    // The first stage after the record's own lines: the list comes next.
    static constexpr int kKeepStage = 2;
    static constexpr int kKeepReach = (HVDBObject::kPrefetchStages - kKeepStage) * kPrefetchStride;

    const int m_count;
    Take m_take;
    Keep m_keep;
    HVDBObject* m_window[kWindow] = {};
};

template <class Take, class Keep>
WalkAhead<Take, Keep> walk_ahead(int count, Take take, Keep keep) {
    return WalkAhead<Take, Keep>(count, take, keep);
}

bool keep_every(const HVDBObject&) {
    return true;
}

// A record the search binds to the type: a live one of the type, never the
// database's own.
bool is_live_of_type(const HVDBObject& record, const std::string& type, const HVDatabase* db) {
    return &record != static_cast<const HVDBObject*>(db) && record.state() != 'D' && record.container_tag() == type;
}

// Where the first column's variable lies in the first row's first record,
// the hint for the others; -1 when unknown.
int first_place(const HVDatabase& db, const HVQueryResult& result) {
    if (result.row_id_count() == 0 || result.column_field_count() == 0) return -1;
    const HVQueryId& ids = *result.row_ids(0);
    const HVDBObject* record = ids.count() > 0 ? db.find_object(ids.id_at(0).m_id) : nullptr;
    return record == nullptr ? -1 : variable_place(*record, result.column_field(0)->field());
}

}  // namespace

int HVQuery::run(HVDatabase* db, HVQueryResult& result) {
    // Searches built with add_condition alone have no text to parse.
    if (!m_expanded.empty() || !m_text.empty()) {
        if (is_error(parse(true, nullptr))) return trace_error(HV_LOCATION);
    }
    for (int i = 0; i < m_condition.size(); ++i) m_condition.at(i)->begin_run();
    result.clear();
    for (int i = 0; i < m_field.size(); ++i)
        if (is_error(result.add_column(*m_field.at(i)))) return trace_error(HV_LOCATION);
    // Cells filled as their rows are found read records that are still in
    // the memory's caches; a later pass over the rows would fetch them again.
    m_fillWhenFound = fills_cells_when_found(result);
    std::vector<HVDBObject*> bound;
    const int status = collect_rows(db, result, 0, bound);
    const bool filled = m_fillWhenFound;
    m_fillWhenFound = false;
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (!filled) {
        if (is_error(fill_cells(db, result))) return trace_error(HV_LOCATION);
    } else if (result.row_id_count() > 0 && result.column_field_count() > 0) {
        // The qualifiers of the last cell evaluated, as after a later pass.
        if (is_error(apply_qualifiers(*result.column_field(result.column_field_count() - 1))))
            return trace_error(HV_LOCATION);
    }
    result.finish_layout();
    return HVErrC_ok;
}

// Whether each row's cells can be evaluated as the row is found, to the same
// texts: the query and the result are of these classes, and every value is
// one that cannot fail, takes no qualifiers and reads only records of types
// the conditions bind, which every found row has.
bool HVQuery::fills_cells_when_found(const HVQueryResult& result) const {
    if (typeid(*this) != typeid(HVQuery) || typeid(result) != typeid(HVQueryResult)) return false;
    for (int column = 0; column < result.column_field_count(); ++column) {
        const HVQueryField& field = *result.column_field(column);
        if (field.field() == HVQueryValue_ObjectSpec || field.qualifier_count() > 0) return false;
        for (int t = 0; t < field.object_count(); ++t)
            if (!conditions_bind(field.object_at(t))) return false;
    }
    return true;
}

// Whether some condition names the type, or (for the database's own) names
// it in any letter case.
bool HVQuery::conditions_bind(const std::string& type) const {
    for (int c = 0; c < m_condition.size(); ++c) {
        const HVQueryCond& condition = *m_condition.at(c);
        for (int t = 0; t < condition.object_count(); ++t) {
            const std::string& named = condition.object_at(t);
            if (is_database_type(type) ? is_database_type(named) : named == type) return true;
        }
    }
    return false;
}

int HVQuery::collect_rows(HVDatabase* db, HVQueryResult& result, int conditionIndex,
                          std::vector<HVDBObject*>& bound) {
    if (conditionIndex == m_condition.size()) {
        HVQueryId* ids = new HVQueryId();
        ids->reserve(static_cast<int>(bound.size()));
        for (const HVDBObject* record : bound) ids->add(HVId(record->id(), -1, -1));
        result.add_row_ids(ids);
        if (m_fillWhenFound && is_error(fill_row(db, result, bound, result.row_id_count() - 1)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    const HVQueryCond& condition = *m_condition.at(conditionIndex);
    // The search below this condition reuses its scratch only once the
    // condition is done with it.
    if (m_scratch.size() < static_cast<size_t>(m_condition.size())) m_scratch.resize(m_condition.size());
    ConditionScratch& scratch = m_scratch[static_cast<size_t>(conditionIndex)];
    scratch.m_records.clear();
    for (int t = 0; t < condition.object_count(); ++t) {
        const std::string& type = condition.object_at(t);
        HVDBObject* record = first_of_type(bound, type, db);
        if (record == nullptr) return bind_type(db, result, conditionIndex, bound, type);
        scratch.m_records.push_back(record);
    }
    return test_condition(db, result, conditionIndex, bound);
}

// The condition, its records in its scratch, tested on their value; the
// search goes on from the next condition when it passes.
int HVQuery::test_condition(HVDatabase* db, HVQueryResult& result, int conditionIndex,
                            std::vector<HVDBObject*>& bound) {
    const HVQueryCond& condition = *m_condition.at(conditionIndex);
    ConditionScratch& scratch = m_scratch[static_cast<size_t>(conditionIndex)];
    scratch.m_value.clear();
    if (is_error(evaluate(db, scratch.m_records, condition, scratch.m_value))) return trace_error(HV_LOCATION);
    if (!condition.match(scratch.m_value, db)) return HVErrC_ok;
    if (is_error(collect_rows(db, result, conditionIndex + 1, bound))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Binds the type to each of its live records in turn and searches on from
// the same condition.
int HVQuery::bind_type(HVDatabase* db, HVQueryResult& result, int conditionIndex, std::vector<HVDBObject*>& bound,
                       const std::string& type) {
    if (is_database_type(type)) {
        bound.push_back(db);
        const int status = collect_rows(db, result, conditionIndex, bound);
        bound.pop_back();
        return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
    }
    const HVQueryCond& condition = *m_condition.at(conditionIndex);
    const std::string& field = condition.field();
    // A condition on this type alone has its one record now: it is tested
    // at once, as the search from the same condition would.
    const bool alone = condition.object_count() == 1;
    ConditionScratch& scratch = m_scratch[static_cast<size_t>(conditionIndex)];
    const bool valueInPlace = alone && tests_value_in_place(condition);
    int place = -1;
    bool placeKnown = false;
    const int slotCount = db->object_slot_count();
    auto walk = walk_ahead(
        slotCount, [db](int slot) { return db->object_at(slot); },
        [db, &type](const HVDBObject& record) { return is_live_of_type(record, type, db); });
    for (int i = 0; i < slotCount; ++i) {
        HVDBObject* record = walk.record_at(i, place);
        if (record == nullptr) continue;
        if (!placeKnown) {
            place = variable_place(*record, field);
            placeKnown = true;
        }
        bound.push_back(record);
        if (alone && !valueInPlace) scratch.m_records.assign(1, record);
        const int status = valueInPlace ? test_value_in_place(db, result, conditionIndex, bound, *record)
                           : alone      ? test_condition(db, result, conditionIndex, bound)
                                        : collect_rows(db, result, conditionIndex, bound);
        bound.pop_back();
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Whether this query evaluates the condition as this class does, on one of
// the record's own variables: its value can then be tested where it lies.
bool HVQuery::tests_value_in_place(const HVQueryCond& condition) const {
    const std::string& field = condition.field();
    return typeid(*this) == typeid(HVQuery) && field != HVQueryValue_ObjectSpec && field != HVQueryValue_ID &&
           field != kAllVariables;
}

// As test_condition on the one record of a condition that tests_value_in_place:
// the same qualifiers applied and the same value matched, without its copy.
int HVQuery::test_value_in_place(HVDatabase* db, HVQueryResult& result, int conditionIndex,
                                 std::vector<HVDBObject*>& bound, const HVDBObject& record) {
    const HVQueryCond& condition = *m_condition.at(conditionIndex);
    if (is_error(apply_qualifiers(condition))) return trace_error(HV_LOCATION);
    const HVVariable* variable = record.find_own_variable(condition.field());
    if (!condition.match(variable != nullptr ? variable->value() : kNoValue, db)) return HVErrC_ok;
    if (is_error(collect_rows(db, result, conditionIndex + 1, bound))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVQuery::fill_cells(HVDatabase* db, HVQueryResult& result) {
    // The table takes its final size at once instead of growing by a row
    // at every row's first cell.
    if (result.row_id_count() > 0 && result.column_field_count() > 0)
        result.resize(result.column_field_count(), result.row_id_count());
    std::vector<HVDBObject*> rowRecords;
    // Each row's first record, found ahead: its lines are asked for early.
    auto walk = walk_ahead(
        result.row_id_count(),
        [db, &result](int row) {
            const HVQueryId& ids = *result.row_ids(row);
            return ids.count() > 0 ? db->find_object(ids.id_at(0).m_id) : nullptr;
        },
        keep_every);
    const int place = first_place(*db, result);
    for (int row = 0; row < result.row_id_count(); ++row) {
        rowRecords.clear();
        const HVQueryId& ids = *result.row_ids(row);
        HVDBObject* first = walk.record_at(row, place);
        if (first != nullptr) rowRecords.push_back(first);
        for (int i = 1; i < ids.count(); ++i)
            if (HVDBObject* record = db->find_object(ids.id_at(i).m_id)) rowRecords.push_back(record);
        if (is_error(fill_row(db, result, rowRecords, row))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Each column's field evaluated for the first of the row's records of each of
// its types.
int HVQuery::fill_row(HVDatabase* db, HVQueryResult& result, const std::vector<HVDBObject*>& rowRecords, int row) {
    HVTableEntry& entry = m_cellScratch.m_entry;
    for (int column = 0; column < result.column_field_count(); ++column) {
        const HVQueryField& field = *result.column_field(column);
        if (is_error(field_records(db, field, rowRecords, m_cellScratch.m_records))) return trace_error(HV_LOCATION);
        entry.m_text.clear();
        if (is_error(evaluate(db, m_cellScratch.m_records, field, entry.m_text))) return trace_error(HV_LOCATION);
        result.set_cell(entry, column, row);
    }
    return HVErrC_ok;
}

int HVQuery::field_records(const HVDatabase* db, const HVQueryField& field, const std::vector<HVDBObject*>& rowRecords,
                           std::vector<HVDBObject*>& records) const {
    records.clear();
    for (int t = 0; t < field.object_count(); ++t) {
        const std::string& type = field.object_at(t);
        HVDBObject* record = first_of_type(rowRecords, type, db);
        if (record == nullptr)
            return report_user_error(HVErrC_MissingObjectType, HV_LOCATION,
                                     "Object type %s used in %s field is missing from the query.", type.c_str(),
                                     field.title().c_str());
        records.push_back(record);
    }
    return HVErrC_ok;
}

int HVQuery::evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                      std::string& value) {
    if (is_error(apply_qualifiers(item))) return trace_error(HV_LOCATION);
    const std::string& field = item.field();
    if (field == HVQueryValue_ObjectSpec) {
        if (objects.empty())
            return report_user_error(HVErrC_MissingObjectType, HV_LOCATION, "Spec conditions need an Entry");
        const HVObjectSpec* spec = db->find_object_spec(objects.front()->spec_id());
        if (spec == nullptr)
            return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not find object spec for object %d",
                                objects.front()->id());
        value = spec->name();
        return HVErrC_ok;
    }
    if (objects.empty()) return HVErrC_okFailed;
    const HVDBObject& record = *objects.front();
    if (field == HVQueryValue_ID) {
        value = std::to_string(record.id());
    } else if (field == kAllVariables) {
        for (int i = 0; i < record.variable_count(false); ++i) value += record.variable_at(i, false)->value() + " ";
    } else {
        const HVVariable* variable = record.find_own_variable(field);
        if (variable == nullptr) return HVErrC_okFailed;
        value = variable->value();
    }
    return HVErrC_ok;
}

int HVQuery::apply_qualifiers(const HVQueryCond& item) {
    // Most items have no qualifiers: no range and no format, without lookups.
    if (item.qualifier_count() == 0) {
        m_dateRange.set_end_of_time();
        m_format.clear();
        return HVErrC_ok;
    }
    const std::string& start = item.qualifier_value(HVQueryKey_Start);
    const std::string& end = item.qualifier_value(HVQueryKey_End);
    if (!start.empty() && !end.empty()) {
        HVDate from = HVDate::from_expression(start);
        HVDate to = HVDate::from_expression(end);
        if (from > to) std::swap(from, to);
        m_dateRange.m_start = from;
        m_dateRange.m_end = to;
    } else {
        m_dateRange.set_end_of_time();
    }
    m_format = item.qualifier_value(HVQueryKey_Format);
    return HVErrC_ok;
}
