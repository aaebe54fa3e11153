// Where the nested blocks of a text end, noted in one scan however deep they nest.
#include "LibObject/object/hvblockextents.h"

#include <algorithm>
#include <cstdint>

namespace {

std::uintptr_t address(const char* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

void HVBlockExtents::start(const char* begin, const char* end) {
    m_extents.clear();
    m_open.clear();
    m_begin = begin;
    m_end = end;
    m_scanned = begin;
    m_next = 0;
}

bool HVBlockExtents::inside(const char* p) const {
    return m_begin != nullptr && address(p) >= address(m_begin) && address(p) < address(m_end);
}

const char* HVBlockExtents::end_of(const char* line) {
    // No scan went past where the last one stopped: a line there needs no search.
    if (!inside(line) || address(line) >= address(m_scanned)) return nullptr;
    if (m_next >= m_extents.size() || m_extents[m_next].line != line) {
        const auto at = std::lower_bound(
            m_extents.begin(), m_extents.end(), line,
            [](const Extent& extent, const char* p) { return address(extent.line) < address(p); });
        if (at == m_extents.end() || at->line != line) return nullptr;
        m_next = static_cast<std::size_t>(at - m_extents.begin());
    }
    return m_extents[m_next++].end;
}

bool HVBlockExtents::fresh(const char* line) const {
    return inside(line) && address(line) >= address(m_scanned);
}

void HVBlockExtents::open(const char* line) {
    m_open.push_back(m_extents.size());
    m_extents.push_back({line, nullptr});
}

void HVBlockExtents::close(const char* lineEnd) {
    if (m_open.empty()) return;
    m_extents[m_open.back()].end = lineEnd;
    m_open.pop_back();
}

void HVBlockExtents::scanned_to(const char* position) {
    m_open.clear();
    m_scanned = position;
}
