#ifndef HVDBCONTAINER_H
#define HVDBCONTAINER_H

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbcontainerbase.h"

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

// The stored record as a container's members reach it: named through T, so that
// those members are compiled only where a container of a record class is made,
// and HVDBObject is complete there.
template <class T>
struct HVDBRecordOf {
    using type = HVDBObject;
};

// The records of class T (an HVDBObject) filed below one parent under one tag, in
// the order they were filed. It does not own the records: the database does.
// Nothing asks a container for a record by id (the database's table answers
// that), so it keeps no index of ids: filing a record is one append.
template <class T>
class HVDBContainer : public HVDBContainerBase {
public:
    using Record = typename HVDBRecordOf<T>::type;

    explicit HVDBContainer(const std::string& tag) : HVDBContainerBase(tag), m_items(false) {}
    ~HVDBContainer() override = default;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // Files a record of class T; a record filed again stands twice.
    int add(Record* object) override;
    int clear() override;
    T* find_by_member_tag(const std::string& tag) const override;
    void collect_by_member_tag(const std::string& tag, std::vector<Record*>& out) const override;
    void collect_by_member_tags(const std::vector<const std::string*>& tags,
                                std::vector<std::vector<Record*>>& out) const override;
    int count_by_member_tag(const std::string& tag) const override;
    bool empty() const override { return size() == 0; }

    int size() const { return m_items.size(); }
    // The record at a position in filing order; null outside.
    T* at(int index) const { return index >= 0 && index < size() ? m_items.at(index) : nullptr; }

private:
    // Hands each record whose member tag is the tag (byte for byte) to visit, in
    // filing order, until visit answers false. A fit of the specs asks this of
    // every record of a file: the array is walked as it lies.
    template <class Visit>
    void visit_member_tag(const std::string& tag, Visit visit) const {
        T* const* records = m_items.data();
        for (int i = 0; i < size(); ++i)
            if (records[i]->member_tag() == tag && !visit(records[i])) return;
    }

    HVPtrArray<T> m_items;
};

template <class T>
std::ostream& HVDBContainer<T>::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBContainer", &out, indent);
    for (int i = 0; i < size(); ++i) {
        const T* item = at(i);
        std::ostringstream text;
        text << item->id() << '=';
        item->dump(text, 0);
        d.add("m_object", text.str(), i);
    }
    d.write_line("Base Class");
    return HVDBContainerBase::dump(*d.stream(), d.indent() + 1);
}

template <class T>
int HVDBContainer<T>::add(Record* object) {
    if (object == nullptr) return report_null_entry(HV_LOCATION);
    const int id = object->id();
    // Nearly every record filed is of the container's own class, told by its
    // type alone; only the others take the cast's walk up their bases.
    T* record = typeid(*object) == typeid(T) ? static_cast<T*>(object) : dynamic_cast<T*>(object);
    if (record == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast object ID %d to HVDBObject.", id);
    note_member_change();
    m_items.add(record);
    return HVErrC_ok;
}

template <class T>
int HVDBContainer<T>::clear() {
    note_member_change();
    m_items.clear();
    return HVErrC_ok;
}

template <class T>
T* HVDBContainer<T>::find_by_member_tag(const std::string& tag) const {
    T* found = nullptr;
    visit_member_tag(tag, [&found](T* record) {
        found = record;
        return false;
    });
    return found;
}

template <class T>
void HVDBContainer<T>::collect_by_member_tag(const std::string& tag, std::vector<Record*>& out) const {
    visit_member_tag(tag, [&out](T* record) {
        out.push_back(record);
        return true;
    });
}

// Each member's tag is read once, whatever the number of tags. Members in a
// row mostly share their tag: one that has the tag of the member before it
// goes where that one went, after one comparison instead of one per tag. A tag
// mostly names one definition: the first tag matched is kept, and only a tag
// asked for twice takes the tags' walk again.
template <class T>
void HVDBContainer<T>::collect_by_member_tags(const std::vector<const std::string*>& tags,
                                              std::vector<std::vector<Record*>>& out) const {
    T* const* records = m_items.data();
    const int count = size();
    const std::string* before = nullptr;
    size_t firstMatch = tags.size();
    bool matchedMore = false;
    for (int i = 0; i < count; ++i) {
        Record::prefetch_placements_ahead(records, count, i);
        const std::string& memberTag = records[i]->member_tag();
        if (before == nullptr || memberTag != *before) {
            firstMatch = tags.size();
            matchedMore = false;
            for (size_t t = 0; t < tags.size() && !matchedMore; ++t) {
                if (memberTag != *tags[t]) continue;
                matchedMore = firstMatch < tags.size();
                if (!matchedMore) firstMatch = t;
            }
            before = &memberTag;
        }
        if (!matchedMore) {
            if (firstMatch < tags.size()) out[firstMatch].push_back(records[i]);
            continue;
        }
        for (size_t t = firstMatch; t < tags.size(); ++t)
            if (memberTag == *tags[t]) out[t].push_back(records[i]);
    }
}

template <class T>
int HVDBContainer<T>::count_by_member_tag(const std::string& tag) const {
    int count = 0;
    visit_member_tag(tag, [&count](T*) {
        ++count;
        return true;
    });
    return count;
}

#endif
