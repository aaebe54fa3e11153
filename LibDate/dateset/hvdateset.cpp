// A set of date ranges with ids, sorted, with overlapping ranges of one id folded together.
#include "LibDate/dateset/hvdateset.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvaluearray.h"

#include <atomic>
#include <ostream>

namespace {
// Keeps date ranges with ids in start order and folds ranges of one id into each other. A range
// comes in through add or through serialise when reading; both end in normalise, which drops empty
// ranges, sorts if asked and repeats merge_pass until a pass merges nothing. merge_pass and
// contains stop early on the strength of the start order, so code that changes m_slot must keep it
// sorted.
const HVObjectRegistrar s_registrar("HVDateSet", &HVDateSet::create);

// Compares entry values, not pointers, position by position. The size check comes first so that
// every index is also valid in b.
bool same_entries(const HVPtrArray<HVDateSetEntry>& a, const HVPtrArray<HVDateSetEntry>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (!(*a.at(i) == *b.at(i))) return false;
    return true;
}

void dump_entries(const HVPtrArray<HVDateSetEntry>& list, const char* label, HVDump& dump,
                  std::ostream& out, int indent) {
    for (int i = 0; i < list.size(); ++i) {
        dump.write_line(label, i);
        list.at(i)->dump(out, indent + 1);
    }
}
}  // namespace

// A strict order: a full tie gives false. Two ranges from 3 to 5 with ids 2 and 1 tie on start and
// end, so the id decides and the one with id 2 is greater.
int date_set_entry_greater(const HVDateSetEntry* a, const HVDateSetEntry* b) {
    const HVDateSlot& x = a->m_date;
    const HVDateSlot& y = b->m_date;
    if (x.m_start > y.m_start) return true;
    if (x.m_start != y.m_start) return false;
    if (x.m_end > y.m_end) return true;
    if (x.m_end != y.m_end) return false;
    return a->m_id > b->m_id;
}

HVDateSet::HVDateSet() : m_keepDuration(false) {
    register_class();
}

HVDateSet::HVDateSet(const HVDateSet& other)
    : HVObject(other),
      m_slot(other.m_slot),
      m_bulkSlot(other.m_bulkSlot),
      m_keepDuration(other.m_keepDuration) {
    register_class();
}

HVDateSet::~HVDateSet() = default;

HVDateSet& HVDateSet::operator=(const HVDateSet& other) {
    if (this == &other) return *this;
    m_slot = other.m_slot;
    m_bulkSlot = other.m_bulkSlot;
    m_keepDuration = other.m_keepDuration;
    return *this;
}

bool HVDateSet::operator==(const HVDateSet& other) const {
    return same_entries(m_slot, other.m_slot) && same_entries(m_bulkSlot, other.m_bulkSlot) &&
           m_keepDuration == other.m_keepDuration;
}

std::ostream& HVDateSet::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateSet", &out, indent);
    dump_entries(m_slot, "m_slot", dump, out, indent);
    dump_entries(m_bulkSlot, "m_bulkSlot", dump, out, indent);
    dump.add("m_keepDuration", m_keepDuration ? "1" : "0");
    dump.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

int HVDateSet::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) {
    HVSrlValueArray<HVDateSetEntry> adapter(&m_slot);
    int status;
    try {
        status = serialise_value(in, out, prefix, "s", adapter);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) return trace_error(HV_LOCATION);
    // Entries read in need not be in order, so this normalise sorts; writing leaves the set as it
    // is.
    if (in) normalise(true);
    return HVErrC_ok;
}

void HVDateSet::register_class() {
    // Every rule holds a set of exclusions: the class id is looked up once.
    static std::atomic<int> classId{-1};
    HVObject::register_class(classId, "HVDateSet", &HVDateSet::create);
}

int HVDateSet::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDateSet>(out, source, "HVDateSet");
}

// The search passes entries equal to the new one, so a duplicate lands after its twin. Since
// normalise may fold the entry into another and remove it, neither the pointer nor the index can
// be relied on afterwards.
void HVDateSet::add(const HVDateSlot& slot, int id) {
    HVDateSetEntry* entry = new HVDateSetEntry(HVDateSetEntry::from_slot(slot, id));
    int index = 0;
    while (index < m_slot.size() && !date_set_entry_greater(m_slot.at(index), entry)) ++index;
    m_slot.insert_at(index, entry);
    normalise(false);
}

void HVDateSet::normalise(bool sort) {
    drop_empty_ranges();
    // Has to come before the merging, which relies on the start order.
    if (sort) m_slot.sort(date_set_entry_greater, 0, -1);
    // Every merging pass removes an entry, so there are fewer passes than entries.
    for (int passes = m_slot.size(); passes >= 0 && merge_pass(); --passes) {
    }
}

// Zero-length ranges go, but a set of one range is left alone.
void HVDateSet::drop_empty_ranges() {
    const int count = m_slot.size();
    if (count < 2) return;
    // Backwards, so that a removal does not shift the entries still to be visited. The count is
    // taken once: of two empty ranges both go.
    for (int i = count - 1; i >= 0; --i) {
        const HVDateSlot& slot = m_slot.at(i)->m_date;
        if (slot.m_start == slot.m_end) m_slot.remove_at(i);
    }
}

// One walk from the back: each entry takes in its neighbour of the same id,
// or the later entries of its id that start before it ends.
bool HVDateSet::merge_pass() {
    bool merged = false;
    // With ranges 1 to 10 (id 1), 2 to 3 (id 2) and 5 to 12 (id 1), j = 1 finds nothing; j = 0
    // sees a neighbour of another id, goes on to k = 2 and merges that entry, as 5 is not past 10.
    for (int j = m_slot.size() - 2; j >= 0; --j) {
        const HVDateSetEntry* entry = m_slot.at(j);
        if (m_slot.at(j + 1)->m_id == entry->m_id) {
            // The call stands before merged because the short circuit would otherwise skip the
            // merge once one had succeeded.
            merged = merge_into(j, j + 1) || merged;
            continue;
        }
        for (int k = j + 2; k < m_slot.size(); ++k) {
            const HVDateSetEntry* later = m_slot.at(k);
            // Later entries start no earlier than this one, so the walk can end here. A start
            // equal to the end still goes on to the merge.
            if (later->m_date.m_start > entry->m_date.m_end) break;
            // A removal moves the next entry into k and the loop steps over it; as merged is then
            // true, normalise runs another pass that can pick it up.
            if (later->m_id == entry->m_id) merged = merge_into(j, k) || merged;
        }
    }
    return merged;
}

// Callers pass a target below other, so the removal leaves the target's index unchanged. When the
// slots refuse to merge, both entries stay.
bool HVDateSet::merge_into(int target, int other) {
    if (!m_slot.at(target)->m_date.merge(m_slot.at(other)->m_date, m_keepDuration)) return false;
    m_slot.remove_at(other);
    return true;
}

bool HVDateSet::contains(const HVDate& date) const {
    for (int i = 0; i < m_slot.size(); ++i) {
        const HVDateSlot& slot = m_slot.at(i)->m_date;
        // Sorted by start, so no later range can hold the date either.
        if (slot.m_start > date) return false;
        if (slot.contains(date)) return true;
    }
    return false;
}

int HVDateSet::remove_at(int index) {
    if (index >= 0 && index < m_slot.size()) m_slot.remove_at(index);
    return HVErrC_ok;
}

void HVDateSet::clear() {
    m_slot.clear();
}
