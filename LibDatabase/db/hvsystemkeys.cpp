#include "LibDatabase/db/hvsystemkeys.h"

#include "LibDatabase/db/hvvarspec.h"

HVSystemKeys::Resolved HVSystemKeys::resolve(const std::string& tag) const {
    Resolved resolved;
    resolved.name = tag;
    split_variable_tag(tag, resolved.name, resolved.assoc);
    resolved.key = key_of(resolved.name);
    resolved.emptyText = gives_empty_text(resolved.key);
    return resolved;
}

bool HVSystemKeys::gives_empty_text(int) const { return false; }
