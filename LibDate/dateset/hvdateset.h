#ifndef HVDATESET_H
#define HVDATESET_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/dateset/hvdatesetentry.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// A set of date ranges with ids, kept sorted by start; ranges of the same id
// that overlap or touch are folded into one. Repeat rules keep their excluded
// days in one.
class HVDateSet : public HVObject {
public:
    HVDateSet();
    HVDateSet(const HVDateSet& other);
    ~HVDateSet() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // Stores the ranges under the tag "s", one line each.
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVDateSet& operator=(const HVDateSet& other);
    bool operator==(const HVDateSet& other) const;
    bool operator!=(const HVDateSet& other) const { return !(*this == other); }

    static int create(HVObject** out, const HVObject* source);

    // Inserts the range in order, then folds it in.
    void add(const HVDateSlot& slot, int id);
    // Drops empty ranges (of a set of two or more), sorts when asked and
    // merges until nothing more merges.
    void normalise(bool sort);
    bool contains(const HVDate& date) const;
    int size() const { return m_slot.size(); }
    // No bounds check: callers keep the index below size().
    const HVDateSetEntry* at(int index) const { return m_slot.at(index); }
    // An index out of range is ignored.
    int remove_at(int index);
    void clear();

private:
    void drop_empty_ranges();
    bool merge_pass();
    bool merge_into(int target, int other);

    HVPtrArray<HVDateSetEntry> m_slot;
    HVPtrArray<HVDateSetEntry> m_bulkSlot;
    bool m_keepDuration;
};

// True when a sorts after b: by start, then end, then id.
int date_set_entry_greater(const HVDateSetEntry* a, const HVDateSetEntry* b);

#endif
