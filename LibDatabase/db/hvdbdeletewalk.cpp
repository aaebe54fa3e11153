// Deleting a record with its live descendants, each locked and backed up so a
// failure gives all back.
#include "LibDatabase/db/hvdbdeletewalk.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbtree.h"

namespace {
// The state that marks a record as a tombstone: it stays in the table, but the walk no longer
// counts it as a child.
const char kDeleted = 'D';
const int kNoOwner = -1;
// A small subtree's children are found by scanning the table; past this many
// scans the table is indexed by parent once, so that a large subtree costs a
// look-up per record instead of a scan.
const int kScansBeforeIndex = 4;
}  // namespace

HVDBDeleteWalk::HVDBDeleteWalk(HVDatabase& database, const HVPtrArray<HVDBObject>& table)
    : m_database(database), m_table(table) {}

// The last test keeps a record that names itself as its parent from being its own child.
bool HVDBDeleteWalk::is_live_child(const HVDBObject* record, const HVDBObject* parent) {
    return record->parent_id() == parent->id() && record->state() != kDeleted && record != parent;
}

// The scan count is shared by locked_below and take, so calls one to four scan the table,
// whichever method makes them, and the fifth builds the index.
std::vector<HVDBObject*> HVDBDeleteWalk::live_children(const HVDBObject* parent) const {
    std::vector<HVDBObject*> children;
    if (m_scans < kScansBeforeIndex) {
        ++m_scans;
        for (int i = 0; i < m_table.size(); ++i)
            if (is_live_child(m_table.at(i), parent)) children.push_back(m_table.at(i));
        return children;
    }
    // The index takes in deleted records too, so each look-up tests again whether a child is live;
    // a state may change after the index is made.
    if (m_byParent.empty())
        for (int i = 0; i < m_table.size(); ++i) m_byParent[m_table.at(i)->parent_id()].push_back(m_table.at(i));
    const auto found = m_byParent.find(parent->id());
    if (found == m_byParent.end()) return children;
    for (HVDBObject* child : found->second)
        if (is_live_child(child, parent)) children.push_back(child);
    return children;
}

// Walks with its own stack instead of recursion. The last child pushed is looked at first, so the
// record returned need not be the first locked one in table order. The seen set ends the walk when
// parent ids form a loop.
const HVDBObject* HVDBDeleteWalk::locked_below(const HVDBObject* top) const {
    std::vector<const HVDBObject*> open{top};
    std::unordered_set<const HVDBObject*> seen{top};
    while (!open.empty()) {
        const HVDBObject* record = open.back();
        open.pop_back();
        if (record->is_locked()) return record;
        for (const HVDBObject* child : live_children(record))
            if (seen.insert(child).second) open.push_back(child);
    }
    return nullptr;
}

// On failure the records locked so far stay locked and listed in m_taken, those of deeper calls
// included; the caller has to call give_back to undo them.
int HVDBDeleteWalk::take(HVDBObject* record, std::unique_ptr<HVDBObject>& copy) {
    if (is_error(record->begin_edit(kNoOwner, false))) return trace_error(HV_LOCATION);
    // Listed only after begin_edit succeeded, so give_back won't touch a record this walk failed
    // to lock.
    m_taken.push_back(record);
    m_seen.insert(record);
    // The clone stays owned here until its type is confirmed, so a wrong one is freed on return.
    std::unique_ptr<HVObject> made(record->clone());
    if (dynamic_cast<HVDBObject*>(made.get()) == nullptr)
        return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: objectCopy != nullptr");
    copy.reset(static_cast<HVDBObject*>(made.release()));
    copy->set_parent(nullptr, &m_database);
    const std::vector<HVDBObject*> children = live_children(record);
    // Last child first: children 5, 7 and 9 are taken as 9, 7, 5, each with its whole subtree
    // before the next.
    for (auto each = children.rbegin(); each != children.rend(); ++each) {
        HVDBObject* child = *each;
        // A record seen already closes a loop of parent ids.
        if (m_seen.count(child) > 0) continue;
        std::unique_ptr<HVDBObject> childCopy;
        if (is_error(take(child, childCopy))) return trace_error(HV_LOCATION);
        if (!childCopy) return report_error(HVErrC_NullPointer, HV_LOCATION, "Could not extract child object.");
        if (is_error(copy->add_pending_child(childCopy.get()))) return trace_error(HV_LOCATION);
        // Let go only once the parent's copy has accepted it; until then a failure frees it here.
        childCopy.release();
    }
    return HVErrC_ok;
}

int HVDBDeleteWalk::make_tombstones() {
    // Reversing the order taken puts children first: A, its child B and B's child C come as C, B,
    // A.
    for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record)
        if (is_error((*record)->before_delete())) return trace_error(HV_LOCATION);
    for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record) {
        const int parentId = (*record)->parent_id();
        HVDBObject* parent = parentId >= 0 ? m_database.find_object(parentId) : nullptr;
        // A record with no parent id, or whose parent isn't found, counts as a change of the
        // database itself.
        HVDBObject* changed = parent != nullptr ? parent : &m_database;
        changed->mark_modified(HV_LOCATION, true);
        // Read after mark_modified, so that the tree gets the stamp as it stands after this
        // change.
        m_database.tree()->set_last_structure_change(changed->last_update());
        (*record)->set_state(kDeleted);
        if (is_error((*record)->end_edit())) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDBDeleteWalk::give_back() {
    // A record whose edit has already ended is no longer locked and is passed over, so it stays a
    // tombstone.
    for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record)
        if ((*record)->is_locked()) (*record)->cancel_edit();
    m_taken.clear();
}
