// A prayer whose schedule stands as a new one does keeps none of its own and
// answers the shared one: read, written, copied, assigned, given a type, edited,
// prayed, checked and read again, it must give exactly what the same prayer with
// a schedule of its own gives (dump and written text, byte for byte).
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace prayertest;

// Named: the tests of a group are built as one unit.
namespace prayerplainschedule {

const int kCurrentVersion = 15;
const int kOldVersion = 9;

// A prayer of type 4 with the schedule lines (none: no schedule block at all).
std::string prayer_block(const char* scheduleLines, const char* scheduleClass = "HVDPrayerSchedule") {
    std::string block = "{HVDPrayer\n!t!4\n";
    if (scheduleLines != nullptr) block += std::string("@s\n{") + scheduleClass + "\n" + scheduleLines + "}\n";
    return block + "!lp!000012000202024000000\n!D+s!Rain\n!d+I!21\n!d+C!y\n!d+M!y\n}\n";
}

// The same in the long keys of files before format 10.
std::string old_prayer_block(const char* scheduleLines) {
    std::string block = "{Prayer\n!summary!Rain\n!type!4\n";
    if (scheduleLines != nullptr) block += std::string("@schedule\n{PrayerSchedule\n") + scheduleLines + "}\n";
    return block + "!lastPrayer!000012000202024000000\n!HVDBObject+I!21\n!HVDBObject+C!P\n}\n";
}

struct ScheduleCase {
    const char* name;
    std::string block;
    int version = kCurrentVersion;
};

// The default as files hold it, then each field of the schedule in turn away
// from the default or written where a write would leave it out.
std::vector<ScheduleCase> schedule_cases() {
    return {
        {"no schedule block", prayer_block(nullptr)},
        {"default", prayer_block("!u!5\n")},
        {"default, older class name", prayer_block("!u!5\n", "PrayerSchedule")},
        {"default written long", prayer_block("!u!5.000\n")},
        {"no urgency", prayer_block("")},
        {"urgency", prayer_block("!u!6\n")},
        {"urgency not a number", prayer_block("!u!nan\n")},
        {"decrement 0 written", prayer_block("!u!5\n!d!0\n")},
        {"decrement -0", prayer_block("!u!5\n!d!-0\n")},
        {"decrement", prayer_block("!u!5\n!d!-1.5\n")},
        {"event false written", prayer_block("!u!5\n!e!0\n")},
        {"event", prayer_block("!u!5\n!e!1\n")},
        {"default rule written", prayer_block("!u!5\n!r!T=0;\n")},
        {"rule not repeating with an interval", prayer_block("!u!5\n!r!T=0@N=3;\n")},
        {"repeating rule", prayer_block("!u!5\n!r!T=2@N=7;\n")},
        {"unknown entry", prayer_block("!u!5\n!zs!kept\n")},
        {"unknown nested block", prayer_block("!u!5\n@zn\n{HVDBObject\n!I!3\n}\n")},
        {"bare line", prayer_block("!u!5\na bare value\n")},
        {"old file, no schedule block", old_prayer_block(nullptr), kOldVersion},
        {"old file, default", old_prayer_block("!urgency!5\n"), kOldVersion},
        {"old file, urgency", old_prayer_block("!urgency!6\n"), kOldVersion},
        {"old file, decrement -0", old_prayer_block("!urgency!5\n!decrement!-0\n"), kOldVersion},
        {"old file, decrement", old_prayer_block("!urgency!5\n!decrement!2\n"), kOldVersion},
        {"old file, default rule written", old_prayer_block("!urgency!5\n!repeat!T=0;\n"), kOldVersion},
        {"old file, repeating rule", old_prayer_block("!urgency!5\n!repeat!T=3@N=2;\n"), kOldVersion},
        {"old file, event key of current files", old_prayer_block("!urgency!5\n!e!1\n"), kOldVersion},
        {"old file, unknown entry", old_prayer_block("!urgency!5\n!zs!kept\n"), kOldVersion},
    };
}

std::string dump_of(const HVObject& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

// What a prayer shows of itself: its dump, its written text and the answers
// its schedule gives.
std::string seen(const HVDPrayer& prayer) {
    const HVDPrayerSchedule& schedule = prayer.schedule();
    std::ostringstream out;
    out << dump_of(prayer) << written(prayer, kCurrentVersion) << schedule.urgency_label() << "|"
        << schedule.urgency_text() << "|" << schedule.interval_days(20) << "|" << prayer.schedule_repeats() << "|"
        << prayer.score() << "|" << prayer.review_score() << "|" << prayer.state_text();
    return out.str();
}

// The block read the way a prayer with a schedule of its own reads it: into
// that schedule.
std::unique_ptr<HVDPrayer> read_with_own_schedule(const std::string& block, int version = kCurrentVersion) {
    std::unique_ptr<HVDPrayer> prayer(new HVDPrayer());
    prayer->set_skip_next_mark(true);
    prayer->edit_schedule();
    if (prayer->read_from_text(block, version) != HVErrC_ok) return nullptr;
    return prayer;
}

// Types whose schedules the prayers take: the defaults, one read from a file,
// and ones whose schedules equality takes for the default but that dump or
// write otherwise.
struct TypeCase {
    const char* name;
    std::function<void(HVDPrayerType&)> make;
};

std::vector<TypeCase> type_cases() {
    return {
        {"default type", [](HVDPrayerType&) {}},
        {"type read with its default schedule",
         [](HVDPrayerType& type) {
             type.read_from_text("{HVDPrayerType\n!n!Read\n@s\n{HVDPrayerSchedule\n!u!5\n}\n}\n", kCurrentVersion);
         }},
        {"type urgency", [](HVDPrayerType& type) { type.edit_schedule().set_urgency(8); }},
        {"type decrement -0", [](HVDPrayerType& type) { type.edit_schedule().set_decrement(-0.0); }},
        {"type rule not repeating with an interval",
         [](HVDPrayerType& type) { type.edit_schedule().repeat().set_interval(3); }},
        {"type repeating rule",
         [](HVDPrayerType& type) {
             type.edit_schedule().repeat().set_type(HVDateRepeat::Days);
             type.edit_schedule().repeat().set_interval(2);
         }},
    };
}

// Runs the step on the prayer read both ways and expects both to show alike.
void expect_alike(const std::string& label, HVDPrayer& plain, HVDPrayer& own,
                  const std::function<void(HVDPrayer&)>& step) {
    step(plain);
    step(own);
    EXPECT_EQ(seen(own), seen(plain)) << label;
}

TEST(PrayerPlainSchedule, EveryStepGivesWhatAScheduleOfItsOwnGives) {
    HVFixedClock clock(HVDate::from_fields(2024, 2, 5, 10, 0, 0, 0, 0));
    hvtest::QuietErrors quiet;
    for (const ScheduleCase& c : schedule_cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HVDPrayer> plain = read_prayer(c.block, c.version);
        std::unique_ptr<HVDPrayer> own = read_with_own_schedule(c.block, c.version);
        ASSERT_TRUE(plain);
        ASSERT_TRUE(own);
        EXPECT_EQ(seen(*own), seen(*plain)) << "read";
        EXPECT_EQ(written(*own, c.version), written(*plain, c.version)) << "written in the file's keys";
        EXPECT_TRUE(own->schedule() == plain->schedule());
        // Read again from its written text, as an undo reads it.
        const std::string text = written(*plain, kCurrentVersion);
        std::unique_ptr<HVDPrayer> plainAgain = read_prayer(text, kCurrentVersion);
        std::unique_ptr<HVDPrayer> ownAgain = read_with_own_schedule(text);
        ASSERT_TRUE(plainAgain);
        ASSERT_TRUE(ownAgain);
        EXPECT_EQ(seen(*ownAgain), seen(*plainAgain)) << "read again";

        HVDPrayer plainCopy(*plain);
        HVDPrayer ownCopy(*own);
        EXPECT_EQ(seen(ownCopy), seen(plainCopy)) << "copied";

        // Assigned to a new prayer and to one with a schedule away from the default.
        for (const char* target : {static_cast<const char*>(nullptr), "!u!9\n!d!2\n!r!T=2@N=7;\n"}) {
            std::unique_ptr<HVDPrayer> plainTarget = read_prayer(prayer_block(target), kCurrentVersion);
            std::unique_ptr<HVDPrayer> ownTarget = read_prayer(prayer_block(target), kCurrentVersion);
            ASSERT_TRUE(plainTarget);
            ASSERT_TRUE(ownTarget);
            plainTarget->assign(*plain);
            ownTarget->assign(*own);
            EXPECT_EQ(seen(*ownTarget), seen(*plainTarget)) << "assigned";
        }

        for (const TypeCase& t : type_cases()) {
            HVDPrayerType type;
            t.make(type);
            type.set_id(7, HVDate::now(), false);
            std::unique_ptr<HVDPrayer> plainTyped(new HVDPrayer(*plain));
            std::unique_ptr<HVDPrayer> ownTyped(new HVDPrayer(*own));
            expect_alike(std::string("type set: ") + t.name, *plainTyped, *ownTyped,
                         [&](HVDPrayer& prayer) { prayer.set_type(type); });
            expect_alike(std::string("day check: ") + t.name, *plainTyped, *ownTyped,
                         [&](HVDPrayer& prayer) { ASSERT_EQ(HVErrC_ok, prayer.day_check(&type)); });
        }

        expect_alike("prayed", *plain, *own, [](HVDPrayer& prayer) { prayer.mark_prayed(20); });
        expect_alike("edited", *plain, *own, [](HVDPrayer& prayer) { prayer.edit_schedule().set_urgency(7); });
        // Undone: the text of before the edit read into the edited record.
        expect_alike("undone", *plain, *own,
                     [&](HVDPrayer& prayer) { ASSERT_EQ(HVErrC_ok, prayer.read_from_text(text, kCurrentVersion)); });
    }
}

// A new prayer, which has no schedule of its own, given each type.
TEST(PrayerPlainSchedule, ANewPrayerGivenATypeGetsWhatAScheduleOfItsOwnGets) {
    HVFixedClock clock(HVDate::from_fields(2024, 2, 5, 10, 0, 0, 0, 0));
    for (const TypeCase& t : type_cases()) {
        HVDPrayerType type;
        t.make(type);
        type.set_id(7, HVDate::now(), false);
        HVDPrayer plain;
        HVDPrayer own;
        own.set_skip_next_mark(true);
        own.edit_schedule();
        expect_alike(std::string("type set: ") + t.name, plain, own,
                     [&](HVDPrayer& prayer) { prayer.set_type(type); });
    }
}

TEST(PrayerPlainSchedule, AReadScheduleAsNewKeepsNoneOfItsOwn) {
    const HVDPrayer none;
    const struct {
        const char* name;
        std::string block;
        bool shared;
    } cases[] = {
        {"no schedule block", prayer_block(nullptr), true},
        {"default", prayer_block("!u!5\n"), true},
        {"default rule written", prayer_block("!u!5\n!r!T=0;\n"), false},
        {"decrement -0", prayer_block("!u!5\n!d!-0\n"), false},
        {"unknown entry", prayer_block("!u!5\n!zs!kept\n"), false},
        {"urgency", prayer_block("!u!6\n"), false},
        {"old file, no schedule block", old_prayer_block(nullptr), true},
        {"old file, default", old_prayer_block("!urgency!5\n"), true},
        {"old file, rule", old_prayer_block("!urgency!5\n!repeat!T=3@N=2;\n"), false},
    };
    for (const auto& c : cases) {
        // Twice: the second read must not see what the first left.
        for (int round = 0; round < 2; ++round) {
            const int version = c.block.compare(0, 8, "{Prayer\n") == 0 ? kOldVersion : kCurrentVersion;
            std::unique_ptr<HVDPrayer> prayer = read_prayer(c.block, version);
            ASSERT_TRUE(prayer) << c.name;
            EXPECT_EQ(c.shared, &prayer->schedule() == &none.schedule()) << c.name;
        }
    }
}

}  // namespace prayerplainschedule
