#include "LibDatabase/db/hvsystemkeys.h"

#include "LibDatabase/db/hvvarspec.h"

HVSystemKeys::Resolved HVSystemKeys::resolve(const std::string& tag) const {
    Resolved resolved;
    resolved.name = tag;
    split_variable_tag(tag, resolved.name, resolved.assoc);
    resolved.key = key_of(resolved.name);
    return resolved;
}
