// One registered class: its name, id and create function.
#include "LibObject/object/hvobjectindexentry.h"

// Holds what the registry knows of one class and prints its id and name, indented by the helper
// that the index's dump shares.
HVObjectIndexEntry::HVObjectIndexEntry(int id, const std::string& name, HVCreateFunction create)
    : m_id(id), m_name(name), m_create(create) {}

HVObjectIndexEntry::~HVObjectIndexEntry() = default;

void HVObjectIndexEntry::dump(std::FILE* file, int indent) const {
    const std::string pad = registry_indent(indent);
    std::fprintf(file, "%sHVObjectIndexEntry Object:\n", pad.c_str());
    std::fprintf(file, "%s ID   = %d\n", pad.c_str(), m_id);
    std::fprintf(file, "%s Name = %s\n", pad.c_str(), m_name.c_str());
}

std::string registry_indent(int indent) {
    // Clamped to 0 through 100 before the cast: -3 gives no blanks, 2 gives 8, and 250 gives 400.
    const int levels = indent < 0 ? 0 : (indent > 100 ? 100 : indent);
    return std::string(static_cast<std::size_t>(levels) * 4, ' ');
}
