// The owner's side of a repeat rule: its capabilities, work-day lists and work-day test.
#include "LibDate/date/rules/hvrepeatconfig.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/rules/hvdaterepeat.h"

HVRepeatConfig::HVRepeatConfig() = default;

HVRepeatConfig::~HVRepeatConfig() = default;

std::ostream& HVRepeatConfig::dump(std::ostream& out, int indent) const {
    HVDump dump("HVWorkDayList", &out, indent);
    return dump.flush();
}

bool HVRepeatConfig::is_work_day(HVDateDetails&, const std::string&) {
    return true;
}

bool HVRepeatConfig::has_work_day_lists() const {
    return false;
}

HVIdString HVRepeatConfig::work_day_list_id() const {
    return HVIdString();
}

// No offset, no times of day (the word 8). Packed by the rule's own function
// so the two cannot drift apart.
int HVRepeatConfig::default_capabilities() const {
    return HVDateRepeat::make_capabilities(0, 1);
}
