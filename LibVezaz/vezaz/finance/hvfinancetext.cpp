// Money amounts and record texts as the finance views and reports show them.
#include "LibVezaz/vezaz/finance/hvfinancetext.h"

#include "LibDate/date/hvlocale.h"

#include <algorithm>

namespace {
const char kEscapeByte = 27;
}  // namespace

std::string hv_finance_money(double value) {
    return HVLocale::instance()->format_money(value, std::string(), std::string());
}

std::string hv_finance_plain_text(const std::string& text) {
    std::string plain = text;
    plain.erase(std::remove(plain.begin(), plain.end(), kEscapeByte), plain.end());
    return plain;
}
