// A date's instant packed into the one integer that orders as the dates do.
#include "LibVezaz/vezaz/finance/hvdtimekey.h"

// Taken unsigned, a negative field is too large for its bits as well.
HVDTimeKey::HVDTimeKey(const HVDate& date) {
    if (!date.is_valid()) return;
    const std::uint64_t year = static_cast<std::uint32_t>(date.year());
    const std::uint64_t day = static_cast<std::uint32_t>(date.day_of_year());
    const std::uint64_t second = static_cast<std::uint32_t>(date.second_of_day());
    const std::uint64_t micro = static_cast<std::uint32_t>(date.micro());
    const bool fits = (year >> 14 | day >> 9 | second >> 17 | micro >> 20) == 0;
    m_key = fits ? static_cast<std::int64_t>(((year << 9 | day) << 17 | second) << 20 | micro) : kUnkeyed;
}
