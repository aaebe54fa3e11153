#ifndef HVQUERYCONDSPEC_H
#define HVQUERYCONDSPEC_H

#include "LibDatabase/db/query/hvquerycond.h"

// A record's object spec is the spec, or inherits it; with a non-empty "Exact"
// qualifier the spec names must be equal.
class HVQueryCondSpec : public HVQueryCond {
public:
    HVQueryCondSpec();
    HVQueryCondSpec(const std::string& objectText, const std::string& specName,
                    const std::string& qualifierText);
    HVQueryCondSpec(const HVQueryCondSpec& other);
    ~HVQueryCondSpec() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;

    HVQueryCondSpec& operator=(const HVQueryCondSpec& other) = default;
    static int create(HVObject** out, const HVObject* source);

    const std::string& spec() const { return m_spec; }

private:
    std::string m_spec;
};

#endif
