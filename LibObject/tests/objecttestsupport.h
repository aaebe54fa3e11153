/*
 * Defines small object classes that between them serialise strings, typed values, vectors, a
 * string map, single objects and object lists. Each class pairs a static create function with a
 * serialise method that passes both the input and the output stream on, so one field sequence
 * serves both directions. A serialise method handles its own fields under the caller's prefix and
 * then calls its base class with that base's name as prefix. The registrars at the end tie class
 * names to the create functions, and the constructors written out here register the object's names
 * as well. A name therefore has to agree between register_class, create and its registrar.
 */
#ifndef OBJECTTESTSUPPORT_H
#define OBJECTTESTSUPPORT_H

// Small persistent classes of the object tests, registered in the test program only.

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlstringmaparray.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"

#include <string>
#include <vector>

using HVStringMap = HVPtrArrayIndex<std::string, std::string>;

// A query condition: a string list, a string and a string map, no base fields.
// It takes the registered name of the database layer's condition, which this
// layer cannot link; its own C++ name keeps the two apart where both are linked.
class HVTestQueryCond : public HVObject {
public:
    // A virtual call made in a constructor runs the version of the class being constructed, not
    // that of a class derived from it. A derived class must therefore call register_class again in
    // its own constructors.
    HVTestQueryCond() : m_qualifier(true) { register_class(); }
    HVTestQueryCond(const HVTestQueryCond& other)
        : HVObject(other), m_object(other.m_object), m_field(other.m_field),
          m_qualifier(other.m_qualifier) {
        register_class();
    }
    HVTestQueryCond& operator=(const HVTestQueryCond& other) = default;
    void register_class() override { HVObject::register_class("HVQueryCond", &create); }
    // Static, so that its address is a plain function pointer that both register_class and the
    // registrar can take. The template argument fixes which class is made; out and source are
    // passed on unchanged.
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestQueryCond>(out, source, "HVQueryCond");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        serialise_string_vector(in, out, prefix, "object", m_object);
        serialise_string(in, out, prefix, "field", m_field, false);
        // The wrapper is a local that points at the member, so the map is worked on in place and
        // the wrapper is needed only until the next call returns.
        HVSrlStringMapArray qualifier(&m_qualifier, false);
        serialise_value(in, out, prefix, "qualifier", qualifier);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    std::vector<std::string> m_object;
    std::string m_field;
    HVStringMap m_qualifier;
};

// Holds conditions in its object list "cond".
class HVTestQuery : public HVObject {
public:
    HVTestQuery() : m_cond(true) { register_class(); }
    HVTestQuery(const HVTestQuery& other) : HVObject(other), m_cond(other.m_cond) { register_class(); }
    HVTestQuery& operator=(const HVTestQuery& other) = default;
    void register_class() override { HVObject::register_class("HVTestQuery", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestQuery>(out, source, "HVTestQuery");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        HVSrlObjectArray<HVTestQueryCond> cond(&m_cond, version);
        const int status = serialise_objects(in, out, prefix, "cond", cond);
        // An error among the conditions ends the method here, before the base class has handled
        // its part.
        if (is_error(status)) return trace_error(HV_LOCATION);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    HVPtrArray<HVTestQueryCond> m_cond;
};

// A leaf answering to two names: "Leaf" (older files) and "HVTestLeaf" (written).
class HVTestLeaf : public HVObject {
public:
    HVTestLeaf() { register_class(); }
    HVTestLeaf(const HVTestLeaf& other) : HVObject(other), m_text(other.m_text) { register_class(); }
    HVTestLeaf& operator=(const HVTestLeaf& other) = default;
    void register_class() override {
        // Both names lead to the same create function, which itself passes only "HVTestLeaf" on. A
        // block named "Leaf" thus yields the same C++ class as one named "HVTestLeaf".
        HVObject::register_class("Leaf", &create);
        HVObject::register_class("HVTestLeaf", &create);
    }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestLeaf>(out, source, "HVTestLeaf");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        serialise_string(in, out, prefix, "text", m_text, true);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    std::string m_text;
};

// A subclass of the leaf, accepted wherever leaves are read.
class HVTestLeafPlus : public HVTestLeaf {
public:
    HVTestLeafPlus() { register_class(); }
    HVTestLeafPlus(const HVTestLeafPlus& other) : HVTestLeaf(other), m_extra(other.m_extra) {
        register_class();
    }
    HVTestLeafPlus& operator=(const HVTestLeafPlus& other) = default;
    // Does not call the leaf's version, because the leaf's constructor has already run it.
    // Constructing one HVTestLeafPlus registers "Leaf", then "HVTestLeaf", then "HVTestLeafPlus".
    void register_class() override { HVObject::register_class("HVTestLeafPlus", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestLeafPlus>(out, source, "HVTestLeafPlus");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        HVSrlValue<int> extra(&m_extra, -1, 0);
        serialise_value(in, out, prefix, "extra", extra);
        // The inherited text goes under the fixed prefix "HVTestLeaf", whatever prefix the caller
        // gave for extra. The order is extra, then text, then what HVObject handles under
        // "HVObject".
        return HVTestLeaf::serialise(in, out, "HVTestLeaf", version);
    }

    int m_extra = 0;
};

// A branch holding branches in its object list "branch": blocks read by fields
// at any depth.
class HVTestBranch : public HVObject {
public:
    HVTestBranch() : m_branch(true) { register_class(); }
    HVTestBranch(const HVTestBranch& other) : HVObject(other), m_branch(other.m_branch) { register_class(); }
    HVTestBranch& operator=(const HVTestBranch& other) = default;
    void register_class() override { HVObject::register_class("HVTestBranch", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestBranch>(out, source, "HVTestBranch");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        // The element type is the class itself, so a branch's list leads back into this method for
        // the branches it holds, one level deeper each time, until a branch has an empty list.
        HVSrlObjectArray<HVTestBranch> branch(&m_branch, version);
        if (is_error(serialise_objects(in, out, prefix, "branch", branch))) return trace_error(HV_LOCATION);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    // HVTestBranch is still incomplete at this point, so the array's layout must not depend on the
    // size of its element.
    HVPtrArray<HVTestBranch> m_branch;
};

// A record with one field of each wrapper kind; base fields under "HVTestRecordBase".
class HVTestRecord : public HVObject {
public:
    HVTestRecord() : m_children(true) { register_class(); }
    HVTestRecord(const HVTestRecord& other) = default;
    void register_class() override { HVObject::register_class("HVTestRecord", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestRecord>(out, source, "HVTestRecord");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        // Where a wrapper takes a third argument, it equals the value its member starts with: 0
        // for m_count, 'a' for m_letter. The wrappers of m_ratio and m_base get none, and those
        // members start at 1.0 and -5. Keep the pairs equal when changing either side.
        HVSrlValue<int> count(&m_count, -1, 0);
        HVSrlValue<char> letter(&m_letter, -1, 'a');
        HVSrlValue<bool> flag(&m_flag, -1, false);
        HVSrlValue<double> ratio(&m_ratio, -1);
        HVSrlValue<double> money(&m_money, 2, 0.0);
        HVSrlValue<HVId> id(&m_id, -1, HVId());
        HVSrlValue<HVDate> when(&m_when, -1, HVDate());
        HVSrlValueVector<int> numbers(&m_numbers);
        HVSrlValueVector<double> values(&m_values);
        HVSrlValueVector<HVId> ids(&m_ids);
        // The wrappers of nested objects take the version along, which the value wrappers do not
        // need.
        HVSrlObject<HVTestLeaf> leaf(&m_leaf, version);
        HVSrlObjectArray<HVTestLeaf> children(&m_children, version);
        // Parallel to valueTags: the entry at index 4 is money in both arrays. A new field needs
        // its wrapper and its tag at the same position, and the position also sets its place in
        // the serialised order.
        HVSrl* const valueFields[] = {&count, &letter, &flag, &ratio, &money, &id,
                                      &when,  &numbers, &values, &ids};
        const char* const valueTags[] = {"count", "letter", "flag", "ratio", "money",
                                         "id",    "when",   "numbers", "values", "ids"};
        serialise_string(in, out, prefix, "name", m_name, false);
        serialise_string(in, out, prefix, "note", m_note, true);
        // The bound comes from the tags alone, so a tag without a matching wrapper would make the
        // loop read past the end of valueFields.
        for (std::size_t i = 0; i < sizeof valueTags / sizeof valueTags[0]; ++i)
            if (is_error(serialise_value(in, out, prefix, valueTags[i], *valueFields[i])))
                return trace_error(HV_LOCATION);
        // A single object goes through the same call as a list; only the wrapper type tells them
        // apart.
        if (is_error(serialise_objects(in, out, prefix, "leaf", leaf))) return trace_error(HV_LOCATION);
        if (is_error(serialise_objects(in, out, prefix, "child", children)))
            return trace_error(HV_LOCATION);
        HVSrlValue<int> base(&m_base, -1);
        // No class named HVTestRecordBase stands behind this prefix. The field is placed after the
        // record's own fields and before those of HVObject, where the fields of a class between
        // the two would come.
        if (is_error(serialise_value(in, out, "HVTestRecordBase", "base", base, true)))
            return trace_error(HV_LOCATION);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    std::string m_name;
    std::string m_note;
    int m_count = 0;
    char m_letter = 'a';
    bool m_flag = false;
    double m_ratio = 1.0;
    double m_money = 0.0;
    HVId m_id;
    HVDate m_when;
    std::vector<int> m_numbers;
    std::vector<double> m_values;
    std::vector<HVId> m_ids;
    // Held by value, so a record has exactly one leaf from construction on, even when nothing has
    // been read into it.
    HVTestLeaf m_leaf;
    HVPtrArray<HVTestLeaf> m_children;
    int m_base = -5;
};

// Inline variables give the whole program one registrar per name, however many sources include
// this header. The names are registered when these objects are initialised, so a program that
// includes the header nowhere does not get them from here.
inline const HVObjectRegistrar kRegisterQueryCond("HVQueryCond", &HVTestQueryCond::create);
inline const HVObjectRegistrar kRegisterTestQuery("HVTestQuery", &HVTestQuery::create);
inline const HVObjectRegistrar kRegisterLeafOld("Leaf", &HVTestLeaf::create);
inline const HVObjectRegistrar kRegisterLeaf("HVTestLeaf", &HVTestLeaf::create);
inline const HVObjectRegistrar kRegisterLeafPlus("HVTestLeafPlus", &HVTestLeafPlus::create);
inline const HVObjectRegistrar kRegisterRecord("HVTestRecord", &HVTestRecord::create);
inline const HVObjectRegistrar kRegisterBranch("HVTestBranch", &HVTestBranch::create);

#endif
