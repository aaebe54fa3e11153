#ifndef HVDBSPECTABLE_H
#define HVDBSPECTABLE_H

#include "LibDatabase/db/hvdbpart.h"

#include <string>
#include <vector>

class HVDBObject;
class HVObjectSpec;

// The object specs of a database (its container "OS"): adding and deleting
// them, finding them by position and name, the default specs every database
// has, and how specs relate to each other and to the records.
class HVDBSpecTable : public HVDBPart {
public:
    HVDBSpecTable() = default;

    int add_objectspec(HVObjectSpec* spec);
    int delete_object_spec(int id);
    // The specs "Default" and "TopLevel", added when the database lacks them.
    int ensure_default_specs();

    int object_spec_count() const;
    HVObjectSpec* object_spec_at(int index) const;
    HVObjectSpec* find_spec_by_name(const std::string& name) const;
    // The id of the named spec, else of the default spec; -1 without either.
    int spec_id_by_name(const std::string& name) const;
    int default_spec_id() const;

    // The spec a record's place below its parent asks for, else its own.
    HVObjectSpec* spec_for_object(HVDBObject* record) const;
    std::vector<std::string> spec_family_names(HVObjectSpec* spec, bool includeBaseOnly,
                                               bool includeDefunct) const;
    int find_same_spec_text(int specId) const;
    bool spec_inherits(int baseId, int specId) const;
    bool spec_in_use(int specId) const;
};

#endif
