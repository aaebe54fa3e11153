#ifndef HVOBJECTSPECCHILD_H
#define HVOBJECTSPECCHILD_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One child definition of an object spec: the member tag a child sits under,
// the spec it must have, the spec a default child gets, and how many may or
// must exist. The ids are filled in when the owning spec is built.
class HVObjectSpecChild : public HVObject {
public:
    HVObjectSpecChild();
    HVObjectSpecChild(const std::string& specName, const std::string& defaultSpecName,
                      const std::string& memberTag, bool mandatory, bool array, bool addCreate,
                      int lineNo);
    HVObjectSpecChild(const HVObjectSpecChild& other);
    ~HVObjectSpecChild() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVObjectSpecChild& operator=(const HVObjectSpecChild& other) = default;
    static int create(HVObject** out, const HVObject* source);
    void reset();

    int spec_id() const { return m_specId; }
    void set_spec_id(int id) { m_specId = id; }
    const std::string& spec_name() const { return m_specName; }
    int default_spec_id() const { return m_defaultSpecId; }
    void set_default_spec_id(int id) { m_defaultSpecId = id; }
    const std::string& default_spec_name() const { return m_defaultSpecName; }
    const std::string& member_tag() const { return m_memberTag; }
    bool is_mandatory() const { return m_mandatory; }
    bool is_array() const { return m_array; }
    bool is_add_create() const { return m_addCreate; }
    int line_no() const { return m_lineNo; }

private:
    int m_specId;
    std::string m_specName;
    int m_defaultSpecId;
    std::string m_defaultSpecName;
    std::string m_memberTag;
    bool m_mandatory;
    bool m_array;
    bool m_addCreate;
    int m_lineNo;
};

#endif
