#ifndef EVENTTESTSUPPORT_H
#define EVENTTESTSUPPORT_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"

#include <fstream>
#include <sstream>
#include <string>

namespace eventtest {

// Tuesday 10 March 2026, UTC (the tests run under TZ=UTC0): the day of the tests.
inline HVDate at(int dayOffset, int hour, int minute) {
    return HVDate::from_fields(2026, 2, 9 + dayOffset, hour, minute, 0, 0, 0);
}

inline HVDateSlot slot(const HVDate& start, const HVDate& end) {
    return HVDateSlot::from_range(start, end, false);
}

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/event/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace eventtest

#endif
