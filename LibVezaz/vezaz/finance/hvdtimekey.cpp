#include "LibVezaz/vezaz/finance/hvdtimekey.h"

namespace {
std::uint64_t ordered_bits(int field) { return static_cast<std::uint32_t>(field) ^ 0x80000000u; }
std::uint64_t pair_of(int high, int low) { return ordered_bits(high) << 32 | ordered_bits(low); }
}  // namespace

HVDTimeKey::HVDTimeKey(const HVDate& date)
    : m_high(pair_of(date.year(), date.day_of_year())),
      m_low(pair_of(date.second_of_day(), date.micro())),
      m_open(!date.is_valid()) {}
