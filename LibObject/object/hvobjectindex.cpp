// The class registry: class names to create functions, filled before main.
#include "LibObject/object/hvobjectindex.h"

// Keeps each registered class in a list, where its position is its id, and in a map from its name
// to the same entry. Lookups by name try a small ring of recently found entries before the map.
// The ring and the map hold bare pointers, which relies on entries staying in the list once added.
HVObjectIndex::HVObjectIndex() : m_entries(true) {}

HVObjectIndex::~HVObjectIndex() = default;

HVObjectIndex* HVObjectIndex::instance() { return HVSingleton<HVObjectIndex>::instance(); }

int HVObjectIndex::register_class(const std::string& className, HVCreateFunction create, int* id) {
    // For a name already present the create function passed in is ignored.
    const HVObjectIndexEntry* const found = entry_named(className);
    const int classId = found ? found->id() : add_entry(className, create);
    if (id) *id = classId;
    return classId;
}

int HVObjectIndex::add_entry(const std::string& className, HVCreateFunction create) {
    // The id must be taken before the entry is added: entry_by_id uses it as the index into
    // m_entries.
    const int newId = m_entries.size();
    auto* entry = new HVObjectIndexEntry(newId, className, create);
    m_entries.add(entry);
    m_byName.emplace(className, entry);
    return newId;
}

HVObjectIndexEntry* HVObjectIndex::entry_by_id(int id) const {
    if (id < 0) return nullptr;
    return m_entries.at(id);
}

HVObjectIndexEntry* HVObjectIndex::entry_by_name(const std::string& className) const {
    return entry_named(className);
}

HVObjectIndexEntry* HVObjectIndex::entry_named(std::string_view className) const {
    for (const std::atomic<HVObjectIndexEntry*>& recent : m_recent) {
        HVObjectIndexEntry* const entry = recent.load(std::memory_order_relaxed);
        if (entry && std::string_view(entry->name()) == className) return entry;
    }
    const auto found = m_byName.find(className);
    if (found == m_byName.end()) return nullptr;
    // Only finds made through the map advance the ring. With four slots, five such finds fill 0,
    // 1, 2, 3 and then 0 again, replacing the first.
    const unsigned slot = m_nextRecent.fetch_add(1, std::memory_order_relaxed) % kRecentCount;
    m_recent[slot].store(found->second, std::memory_order_relaxed);
    return found->second;
}

void HVObjectIndex::dump(std::FILE* file, int indent) const {
    std::fprintf(file, "%sHVObjectIndex Object:\n", registry_indent(indent).c_str());
    for (int i = 0; i < m_entries.size(); ++i) m_entries.at(i)->dump(file, indent + 1);
}
