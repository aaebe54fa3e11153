#ifndef HVSYSTEMKEYS_H
#define HVSYSTEMKEYS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class HVDBObject;

// How a record class answers the values it holds itself (its system values)
// by key: a spec resolves each of its tags to the class's key once, and the
// evaluation of each record of the spec then asks for the value of the key,
// without reading the name again. One table serves a class and its subclasses.
class HVSystemKeys {
public:
    virtual ~HVSystemKeys() = default;
    // The key of a name (a tag's part before ':'): any int, which the class's
    // keyed answer turns into the text its named answer gives for that name.
    virtual int key_of(const std::string& name) const = 0;
    // Whether the class answers every name and association of the key with an
    // empty text, whatever the record holds: its values need not be asked for.
    virtual bool gives_empty_text(int key) const;
    // Whether a value handed to a record of the class for the key, by a tag
    // without an association, changes nothing of the record (its
    // on_variable_set takes nothing of it): a fit need not hand it over.
    virtual bool takes_nothing_of(int key) const;

    // A tag resolved: its key, the name and association it splits into,
    // whether its key gives no text, and whether a value handed by the tag
    // changes nothing.
    struct Resolved {
        int key = 0;
        std::string name;
        std::string assoc;
        bool emptyText = false;
        bool takesNothing = false;
    };
    // Splits the tag at its first ':' as the named answer does, and resolves the name.
    Resolved resolve(const std::string& tag) const;
    // The values of the resolved tags for a record of the class, in turn,
    // each put after what values holds and its end noted in ends, as the
    // record's append_system_value_at gives them one by one: a fit gathers a
    // record's values so, and a class may write them in one go.
    virtual void append_texts(const HVDBObject& record, const Resolved* const* tags, std::size_t count,
                              std::string& values, std::vector<std::uint32_t>& ends) const;
};

#endif
