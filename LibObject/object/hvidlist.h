#ifndef HVIDLIST_H
#define HVIDLIST_H

#include "LibCore/textstr/hvid.h"

#include <iosfwd>
#include <vector>

// An ordered list of ids: selections, the records of a list or paged view,
// targets of notifications. Reads outside the list give the unset id.
class HVIdList {
public:
    HVIdList();
    HVIdList(const HVIdList& other);
    virtual ~HVIdList();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVIdList& operator=(const HVIdList& other);

    int size() const { return static_cast<int>(m_ids.size()); }
    std::vector<HVId>::const_iterator begin() const { return m_ids.begin(); }
    std::vector<HVId>::const_iterator end() const { return m_ids.end(); }

    const HVId& at(int index) const;
    const HVId& first() const { return at(0); }
    int first_id() const { return first().m_id; }
    std::vector<int> ids() const;
    int index_of(const HVId& id) const;
    bool contains(const HVId& id) const;
    bool contains_id(int id, int seq, int group) const { return contains(HVId(id, seq, group)); }

    void add_unique(const HVId& id);
    void add_unique_id(int id, int seq, int group) { add_unique(HVId(id, seq, group)); }
    void add_unique_front(const HVId& id);
    // No uniqueness test: for a caller that has made sure (long lists stay linear).
    void append(const HVId& id);
    void add_unique_all(const HVIdList& other);
    HVId take_first();
    void remove(const HVId& id);
    void remove_id(int id, int seq, int group) { remove(HVId(id, seq, group)); }
    // The numbers as ids of no sequence or group, each once, where it first comes.
    void set_ids(const std::vector<int>& numbers);
    // Whether each number is the first of its value in the list.
    static std::vector<bool> first_of_each(const std::vector<int>& numbers);
    void clear() { m_ids.clear(); }

private:
    std::vector<HVId> m_ids;
};

#endif
