#ifndef HVQUERYCOND_H
#define HVQUERYCOND_H

#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibObject/object/hvobject.h"

#include <string>
#include <vector>

class HVDatabase;

// What every query condition and query field shares: the record types it looks
// at, the value of such a record it reads and named parameters (qualifiers). The
// base accepts no value; each condition kind tests its own way.
class HVQueryCond : public HVObject {
public:
    HVQueryCond();
    // The object text is split at '+' and lower-cased; the qualifier text is split
    // at ',' into key=value pieces.
    HVQueryCond(const std::string& objectText, const std::string& field,
                const std::string& qualifierText);
    HVQueryCond(const HVQueryCond& other);
    ~HVQueryCond() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    virtual bool match(const std::string& value, HVDatabase* db) const;
    // Called once as a query run starts, before any match: a condition whose bound
    // depends on the time of the run takes it now.
    virtual void begin_run();

    HVQueryCond& operator=(const HVQueryCond& other);
    static int create(HVObject** out, const HVObject* source);

    // One key=value piece. A later value of a key replaces the earlier one, so each
    // key is written once.
    void add_qualifier(const std::string& piece);

    int object_count() const;
    const std::string& object_at(int index) const;
    std::string object_text() const;
    const std::string& field() const { return m_field; }
    const std::string& qualifier_value(const std::string& key) const;
    std::string qualifier_text() const;
    int qualifier_count() const;

protected:
    // The condition part of a kind's or a field's text form, after its own members.
    int serialise_base(std::istream* in, std::ostream* out, int version);

private:
    std::vector<std::string> m_object;
    std::string m_field;
    HVPtrArrayIndex<std::string, std::string> m_qualifier;
};

#endif
