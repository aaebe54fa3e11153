// A record class's system values by key, each tag resolved once per spec.
#include "LibDatabase/db/hvsystemkeys.h"

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/spec/hvvarspec.h"

HVSystemKeys::Resolved HVSystemKeys::resolve(const std::string& tag) const {
    Resolved resolved;
    resolved.name = tag;
    const bool associated = split_variable_tag(tag, resolved.name, resolved.assoc);
    resolved.key = key_of(resolved.name);
    resolved.emptyText = gives_empty_text(resolved.key);
    // A tag with an association hands its value to the association.
    resolved.takesNothing = !associated && takes_nothing_of(resolved.key);
    return resolved;
}

bool HVSystemKeys::gives_empty_text(int) const { return false; }

bool HVSystemKeys::takes_nothing_of(int) const { return false; }

void HVSystemKeys::append_texts(const HVDBObject& record, const Resolved* const* tags, std::size_t count,
                                std::string& values, std::vector<std::uint32_t>& ends) const {
    for (std::size_t i = 0; i < count; ++i) {
        record.append_system_value_at(tags[i]->key, tags[i]->name, tags[i]->assoc, values);
        ends.push_back(static_cast<std::uint32_t>(values.size()));
    }
}
