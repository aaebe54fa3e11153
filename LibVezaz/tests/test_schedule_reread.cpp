// A schedule read from a block holds the rule the block gives, whatever the
// schedule held or went through before: a new one, one read before, one whose
// rule was changed, copied or stepped to its next occurrence.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

const int kCurrentVersion = 15;

struct Block {
    const char* text;
    const char* rule;  // the text the rule is read from, or null when the block has none
};

const Block kBlocks[] = {
    {"{HVDPrayerSchedule\n!u!7.5\n}\n", nullptr},
    {"{HVDPrayerSchedule\n!u!12\n!r!T=2@N=7;\n}\n", "T=2@N=7;"},
    {"{HVDPrayerSchedule\n!u!3\n!d!-0.5\n!e!1\n!x!kept\n}\n", nullptr},
    {"{PrayerSchedule\n!d!2\n!r!T=3@N=2;\n!r!T=2@N=5;\n}\n", "T=3@N=2;"},
    {"{HVDPrayerSchedule\n!r!T=2@N=4\n}\n", "T=2@N=4"},
    {"{HVDPrayerSchedule\n!r!\n!u!x\n}\n", ""},
    {"{HVDPrayerSchedule\n}\n", nullptr},
    {"{HVDPrayerSchedule\n!u!9\n!r!nonsense;\n}\n", "nonsense;"},
};

std::string dump_of(const HVDateRepeat& rule) {
    std::ostringstream out;
    rule.dump(out, 0);
    return out.str();
}

// The rule read the plain way: the library's default rule, the block's rule text
// read into it, configured for the schedule.
std::string plain_rule_dump(const Block& block, HVDPrayerSchedule& schedule) {
    HVDateRepeat rule = HVDateRepeat::s_default;
    if (block.rule != nullptr) rule.read_text(block.rule);
    rule.configure(&schedule);
    return dump_of(rule);
}

void read(HVDPrayerSchedule& schedule, const char* text) {
    ASSERT_EQ(HVErrC_ok, schedule.read_from_text(text, kCurrentVersion)) << text;
}

// What may happen to a schedule before it reads a block.
struct Before {
    const char* name;
    std::function<void(HVDPrayerSchedule&, const Block& earlier)> run;
};

const Before kBefores[] = {
    {"new", [](HVDPrayerSchedule&, const Block&) {}},
    {"read", [](HVDPrayerSchedule& s, const Block& earlier) { read(s, earlier.text); }},
    {"rule changed",
     [](HVDPrayerSchedule& s, const Block& earlier) {
         read(s, earlier.text);
         s.repeat().set_type(2);
         s.repeat().set_interval(3);
     }},
    {"copied",
     [](HVDPrayerSchedule& s, const Block& earlier) {
         HVDPrayerSchedule other;
         read(other, earlier.text);
         other.repeat().set_type(3);
         s = other;
     }},
    {"next occurrence",
     [](HVDPrayerSchedule& s, const Block& earlier) {
         read(s, earlier.text);
         s.update_next_repeat(hvtest::test_now());
     }},
    {"cleared",
     [](HVDPrayerSchedule& s, const Block& earlier) {
         read(s, earlier.text);
         s.update_next_repeat(hvtest::test_now());
         s.clear(true);
     }},
};

}  // namespace

TEST(ScheduleReread, TheRuleIsTheBlocksWhateverCameBefore) {
    for (const Before& before : kBefores) {
        for (const Block& earlier : kBlocks) {
            for (const Block& block : kBlocks) {
                HVDPrayerSchedule schedule;
                before.run(schedule, earlier);
                // The urgency has no default: a block without one leaves it.
                HVDPrayerSchedule fresh;
                fresh.set_urgency(schedule.urgency());
                read(schedule, block.text);
                read(fresh, block.text);
                const std::string where = std::string(before.name) + " after " + earlier.text + "then " + block.text;
                EXPECT_EQ(plain_rule_dump(block, schedule), dump_of(schedule.repeat())) << where;
                EXPECT_EQ(hvtest::written_text(fresh, kCurrentVersion),
                          hvtest::written_text(schedule, kCurrentVersion))
                    << where;
                EXPECT_TRUE(fresh == schedule) << where;
            }
        }
    }
}

// Read twice in turn, a schedule writes what one new schedule reading the last
// block writes, and dumps the same.
TEST(ScheduleReread, BlocksReadInTurnLeaveWhatTheLastGives) {
    for (const Block& first : kBlocks) {
        for (const Block& second : kBlocks) {
            HVDPrayerSchedule schedule;
            read(schedule, first.text);
            read(schedule, second.text);
            HVDPrayerSchedule once;
            once.set_urgency(schedule.urgency());
            read(once, second.text);
            std::ostringstream mine;
            std::ostringstream theirs;
            schedule.dump(mine, 0);
            once.dump(theirs, 0);
            EXPECT_EQ(theirs.str(), mine.str()) << first.text << second.text;
        }
    }
}
