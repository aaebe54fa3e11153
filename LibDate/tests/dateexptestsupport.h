#ifndef DATEEXPTESTSUPPORT_H
#define DATEEXPTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <gtest/gtest.h>
#include <memory>

namespace datetest {

// A date from calendar fields (month and day from 1) in a zone, UTC by default.
inline HVDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int zone = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, zone);
}

// The date with its zone, or its microseconds, replaced.
inline HVDate in_zone(HVDate date, int zone) {
    date.set_zone(zone);
    return date;
}
inline HVDate with_micro(HVDate date, int micro) {
    date.set_micro(micro);
    return date;
}

// "Now" fixed at Tuesday 5 March 2024 12:00 UTC; built-in English names, a
// 24-hour clock, weeks from Monday, style dd/mm/yy, UTC (or the given zone) as
// the default zone.
class DateTest : public ::testing::Test {
protected:
    explicit DateTest(int defaultZone = 0) : m_defaultZone(defaultZone) {}
    void SetUp() override {
        HVLocale* locale = HVLocale::instance();
        locale->set_uses_default_names(true);
        locale->set_24_hour_clock(true);
        locale->set_first_day(1);
        locale->set_date_style(0);
        locale->set_default_zone(m_defaultZone);
        m_clock.reset(new HVFixedClock(at(2024, 3, 5, 12)));
    }
    void TearDown() override {
        m_clock.reset();
        HVLocale::instance()->set_default_zone(HVZoneSystemLocal);
        HVError::instance()->clear_details();
    }
    void set_now(const HVDate& date) { m_clock->set_date(date); }

    int m_defaultZone;
    std::unique_ptr<HVFixedClock> m_clock;
};

}  // namespace datetest

#endif
