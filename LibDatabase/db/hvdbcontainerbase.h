#ifndef HVDBCONTAINERBASE_H
#define HVDBCONTAINERBASE_H

#include "LibDatabase/db/hvdbtagtext.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDBObject;

// The records of one class below one parent under one container tag: the untyped
// base of HVDBContainer<T>, answering every question with nothing. Containers
// never own their records; the database does.
class HVDBContainerBase {
public:
    explicit HVDBContainerBase(const std::string& tag);
    HVDBContainerBase(const HVDBContainerBase& other) = default;
    virtual ~HVDBContainerBase();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int add(HVDBObject* object);
    virtual int clear();
    virtual HVDBObject* find_by_member_tag(const std::string& tag) const;
    // Appends to out, which is not emptied first.
    virtual void collect_by_member_tag(const std::string& tag, std::vector<HVDBObject*>& out) const;
    // Appends each member to out[i] for every i whose *tags[i] is its member tag.
    virtual void collect_by_member_tags(const std::vector<const std::string*>& tags,
                                        std::vector<std::vector<HVDBObject*>>& out) const;
    virtual int count_by_member_tag(const std::string& tag) const;
    virtual bool empty() const;

    HVDBContainerBase& operator=(const HVDBContainerBase& other);

    // The name under which the parent's container index holds the container.
    const std::string& tag() const { return m_tag.text(); }
    // Counts the changes of the members (filing, emptying, assigning), so that
    // an index over them knows when it must be built again.
    unsigned long long member_changes() const { return m_memberChanges; }

protected:
    void note_member_change() { ++m_memberChanges; }

private:
    HVDBTagText m_tag;
    unsigned long long m_memberChanges = 0;
};

#endif
