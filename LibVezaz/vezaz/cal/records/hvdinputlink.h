#ifndef HVDINPUTLINK_H
#define HVDINPUTLINK_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One ingredient of a recipe, or one exercise of a session: the other input's id,
// how much of it and in which units. Owned by its input and stored inside it.
class HVDInputLink : public HVObject {
public:
    HVDInputLink();
    HVDInputLink(const HVDInputLink& other);
    HVDInputLink& operator=(const HVDInputLink&) = delete;
    ~HVDInputLink() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    bool operator==(const HVDInputLink& other) const;

    static int create(HVObject** out, const HVObject* source);

    int id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    double amount() const { return m_amount; }
    // Marks nothing: the owning input does that where needed.
    void set_amount(double amount) { m_amount = amount; }
    const std::string& units() const { return m_units; }
    void set_units(const std::string& units) { m_units = units; }
    void remap_id(int oldId, int newId);

private:
    int m_id;
    double m_amount;
    std::string m_units;
};

// The tag of a field of the input's nested objects in a format version: short in
// version 1 and from 13 on, long in versions 2 to 12.
const char* input_part_key(int version, const char* shortKey, const char* longKey);

#endif
