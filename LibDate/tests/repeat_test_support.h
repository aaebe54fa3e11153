#ifndef REPEAT_TEST_SUPPORT_H
#define REPEAT_TEST_SUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvrepeatconfig.h"

#include <gtest/gtest.h>
#include <memory>

namespace repeattest {

// A UTC date from calendar fields: month from 1, day of the month from 1.
inline HVDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, 0);
}

// An owner whose rules have the given capabilities word.
class OwnerConfig : public HVRepeatConfig {
public:
    explicit OwnerConfig(int capabilities) : m_capabilities(capabilities) {}
    int default_capabilities() const override { return m_capabilities; }

private:
    int m_capabilities;
};

// A rule read from its text and configured by an owner with those capabilities.
inline HVDateRepeat rule_of(const std::string& text, int capabilities = 8) {
    HVDateRepeat rule;
    EXPECT_FALSE(is_error(rule.read_text(text))) << text;
    OwnerConfig owner(capabilities);
    rule.configure(&owner);
    return rule;
}

// Fixes "now" at Tuesday 5 March 2024 12:00 UTC and the locale the texts are written
// for: built-in English names, a 24-hour clock, weeks from Monday, style dd/mm/yy.
class RepeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        HVLocale* locale = HVLocale::instance();
        locale->set_uses_default_names(true);
        locale->set_24_hour_clock(true);
        locale->set_first_day(1);
        locale->set_date_style(0);
        locale->set_default_zone(90000);
        m_clock.reset(new HVFixedClock(at(2024, 3, 5, 12)));
    }
    void TearDown() override {
        m_clock.reset();
        HVError::instance()->clear_details();
    }
    // The technical text of the newest error detail.
    static std::string last_message() { return HVError::instance()->current_message(0); }

    std::unique_ptr<HVFixedClock> m_clock;
};

}  // namespace repeattest

#endif
