#ifndef HVQUERYID_H
#define HVQUERYID_H

#include "LibCore/textstr/hvid.h"
#include "LibObject/object/hvobject.h"

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

// The records behind one row of a query result, in the order the run bound
// them; each id holds a record id and -1 twice. Totals and group rows hold one
// id of their own.
class HVQueryId : public HVObject {
public:
    HVQueryId();
    HVQueryId(const HVQueryId& other);
    ~HVQueryId() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    // Room for that many ids, as a row's are added.
    void reserve(int count);
    int add(const HVId& id);
    int count() const { return static_cast<int>(m_id.size()); }
    // (-1, -1, -1) outside the list.
    HVId id_at(int index) const;

    HVQueryId& operator=(const HVQueryId&) = delete;

private:
    static std::atomic<int> s_classId;
    std::vector<HVId> m_id;
};

#endif
