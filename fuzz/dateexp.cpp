// Fuzz target: the date-expression parser, its text writer and the evaluation
// of what it read, with and without a repeat configuration.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/rules/hvdateexpparser.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    // "Now" stands still, so a crash found once is found again.
    static HVFixedClock clock(1709640000);
    static HVRepeatConfig config;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const HVDateExp exp = parse_date_expression(text);
    parse_date_expression(exp.to_text());
    const HVDate base = HVDate::from_fields(2024, 2, 8, 12, 0, 0, 0, 0);
    HVDate result;
    exp.evaluate(result, base, nullptr);
    exp.evaluate(result, HVDate(), &config);
    return 0;
}
