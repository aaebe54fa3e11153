// libFuzzer target of the repeat-rule text reader: any text is read, written back,
// described, compiled and asked for a few occurrences without a crash or a hang.
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    static HVFixedClock clock(HVDate::from_fields(2024, 2, 4, 12, 0, 0, 0, 0));
    static HVRepeatConfig config;
    const std::string text(reinterpret_cast<const char*>(data), size);

    HVDateRepeat rule;
    rule.read_text(text);
    HVDateRepeat again;
    again.read_text(rule.write_text());
    rule.description(&config);
    rule.offset_text();
    rule.range_text(true);
    rule.period_days();

    rule.configure(&config);
    const HVDate from = HVDate::now();
    rule.next_after(from, &config);
    // A listing walks every occurrence before the rule's begin; its cost is bounded but
    // not small, so only rules that list from the window's start are listed here.
    if (!rule.begin().is_valid()) {
        std::vector<HVDateSlot> slots;
        const HVDateSlot window = HVDateSlot::from_range(from, from + HVDuration::from_parts(2, 0, 0), true);
        rule.list_occurrences(HVDateSlot(), window, 5, &config, slots);
    }
    HVError::instance()->clear_details();
    return 0;
}
