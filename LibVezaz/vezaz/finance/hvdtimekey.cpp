#include "LibVezaz/vezaz/finance/hvdtimekey.h"

namespace {
// The field in its bits, or false when it does not fit.
bool pack(std::uint64_t& key, int field, int bits) {
    if (field < 0 || field >= (1 << bits)) return false;
    key = key << bits | static_cast<std::uint64_t>(field);
    return true;
}
}  // namespace

HVDTimeKey::HVDTimeKey(const HVDate& date) {
    if (!date.is_valid()) return;
    std::uint64_t key = 0;
    const bool fits = pack(key, date.year(), 14) && pack(key, date.day_of_year(), 9) &&
                      pack(key, date.second_of_day(), 17) && pack(key, date.micro(), 20);
    m_key = fits ? key : kUnkeyed;
}
