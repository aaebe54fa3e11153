#ifndef HVQUERYCONDID_H
#define HVQUERYCONDID_H

#include "LibDatabase/db/query/hvquerycond.h"

// A record id equal to a number; -1 accepts every record.
class HVQueryCondId : public HVQueryCond {
public:
    HVQueryCondId();
    HVQueryCondId(const std::string& objectText, int id, const std::string& qualifierText);
    HVQueryCondId(const HVQueryCondId& other);
    ~HVQueryCondId() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;

    HVQueryCondId& operator=(const HVQueryCondId& other) = default;
    static int create(HVObject** out, const HVObject* source);

    int id() const { return m_id; }

private:
    int m_id;
};

#endif
