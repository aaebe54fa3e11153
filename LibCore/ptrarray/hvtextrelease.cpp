// The pages of a text behind its reader given back to the system while the rest is read.
#include "LibCore/ptrarray/hvtextrelease.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#define HV_TEXT_RELEASE 1
#endif

namespace {

// Steps of a huge page, on a huge page's bounds, so that a text on huge pages
// gives back whole ones and the released part stays one mapping.
constexpr std::size_t kStep = std::size_t{2} << 20;

std::size_t address(const char* at) { return reinterpret_cast<std::uintptr_t>(at); }
std::size_t step_up(std::size_t at) { return (at + kStep - 1) & ~(kStep - 1); }
std::size_t step_down(std::size_t at) { return at & ~(kStep - 1); }

}  // namespace

HVTextRelease::HVTextRelease(const char* begin, const char* end)
    : m_begin(address(begin)), m_end(address(end)), m_first(step_up(address(begin))), m_released(m_first) {}

HVTextRelease::~HVTextRelease() {
#ifdef HV_TEXT_RELEASE
    if (m_released > m_first)
        ::mprotect(reinterpret_cast<void*>(m_first), m_released - m_first, PROT_READ | PROT_WRITE);
#endif
}

void HVTextRelease::passed(const char* position) {
    const std::size_t at = address(position);
    if (m_stopped || at < m_begin || at > m_end) return;
    const std::size_t until = step_down(at);
    if (until <= m_released) return;
#ifdef HV_TEXT_RELEASE
    void* const from = reinterpret_cast<void*>(m_released);
    const std::size_t bytes = until - m_released;
    // Closed first: pages that could not all be closed are opened again and
    // kept, and the rest of the text stays whole.
    if (::mprotect(from, bytes, PROT_NONE) != 0) {
        ::mprotect(from, bytes, PROT_READ | PROT_WRITE);
        m_stopped = true;
        return;
    }
    ::madvise(from, bytes, MADV_DONTNEED);
    m_released = until;
#endif
}

std::size_t HVTextRelease::released() const { return m_released - m_first; }
