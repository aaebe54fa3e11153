#ifndef REPEATTESTSUPPORT_H
#define REPEATTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/dateexptestsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace repeattest {

using datetest::at;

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

// The date fixture with the system's local time as the default zone.
class RepeatTest : public datetest::DateTest {
protected:
    RepeatTest() : DateTest(HVZoneSystemLocal) {}
    // The technical text of the newest error detail.
    static std::string last_message() { return HVError::instance()->current_message(0); }
};

}  // namespace repeattest

#endif
