/*
 * Gives the answers of a configuration without work day lists: the work day test accepts every
 * date without reading either argument, and the list id is a default-constructed one.
 */
#include "LibDate/date/hvrepeatconfig.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/hvidstring.h"

HVRepeatConfig::HVRepeatConfig() = default;

HVRepeatConfig::~HVRepeatConfig() = default;

void HVRepeatConfig::dump(std::ostream& out, int indent) const {
    HVDump dump("HVWorkDayList", &out, indent);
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

// HVDateRepeat::make_capabilities(0, 1): no offset, no times of day.
int HVRepeatConfig::default_capabilities() const {
    // A fixed result, independent of the object's state.
    return 8;
}
