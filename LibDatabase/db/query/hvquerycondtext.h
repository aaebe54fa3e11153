/*
 * Declares a query condition that keeps one expected text beside the object, field and qualifier
 * held by its base class. A caller hands match a value and gets a yes or no, while create,
 * serialise and dump let the condition be made by name, stored and printed.
 */
#ifndef HVQUERYCONDTEXT_H
#define HVQUERYCONDTEXT_H

#include "LibDatabase/db/query/hvquerycond.h"

// A value equal to a text, byte for byte.
class HVQueryCondText : public HVQueryCond {
public:
    HVQueryCondText();
    HVQueryCondText(const std::string& objectText, const std::string& field,
                    const std::string& expected, const std::string& qualifierText);
    HVQueryCondText(const HVQueryCondText& other);
    ~HVQueryCondText() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;

    HVQueryCondText& operator=(const HVQueryCondText& other) = default;
    static int create(HVObject** out, const HVObject* source);

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

#endif
