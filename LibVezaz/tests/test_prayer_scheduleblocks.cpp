// Schedule blocks of every shape, in prayers and prayer types, plain and not:
// each reads to the schedule, the reports and the written text that the reading
// of nested blocks through a stream gave (schedule_blocks_read.txt holds them).
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace prayertest;

// Named: the tests of a group are built as one unit.
namespace prayerscheduleblocks {

// The version most cases are read as, and the one outcome_of writes all records in, so an old
// record shows up converted to the current form.
const int kCurrentVersion = 15;
// A version whose files carry the long keys, such as urgency, in place of u.
const int kOldVersion = 9;

// The schedule sits between a line before it (t) and lines after it (lp, D+s, the d+ keys), so a
// read that resumes at the wrong place after the nested block shows in the fields that follow. The
// block passed in must end with a line break, or its last line runs into the lp line.
std::string prayer_block(const std::string& scheduleBlock) {
    return "{HVDPrayer\n!t!4\n@s\n" + scheduleBlock + "!lp!000012000202024000000\n!D+s!Rain\n!d+I!21\n!d+C!y\n!d+M!y\n}\n";
}

// Takes the inner lines with their line breaks; an empty string gives a block of just its class
// line and end line. The class name is a parameter so that cases can put an older, foreign or
// unknown class where a schedule is expected.
std::string schedule_block(const std::string& lines, const std::string& className = "HVDPrayerSchedule") {
    return "{" + className + "\n" + lines + "}\n";
}

// The same schedule lines inside a prayer type, again with a field after the block (D+I) to show
// that reading goes on correctly behind it.
std::string type_block(const std::string& scheduleLines) {
    return "{HVDPrayerType\n!n!Family\n@s\n" + schedule_block(scheduleLines) + "!D+I!7\n}\n";
}

// The older form in full: older class names for both blocks, long tags, and record fields keyed by
// HVDBObject. It goes with kOldVersion, while the mix of short keys and an old version is built
// from the other helpers.
std::string old_prayer_block(const std::string& scheduleLines) {
    return "{Prayer\n!summary!Rain\n!type!4\n@schedule\n" + schedule_block(scheduleLines, "PrayerSchedule") +
           "!HVDBObject+I!21\n!HVDBObject+C!P\n}\n";
}

// A prayer as the child of records nested to the depth (the prayer one deeper).
std::string nested_prayer(int depth, const std::string& scheduleLines) {
    std::string text;
    // Each level opens a record with its own number (100, 101 and so on) and ends in the tag line
    // of the child to come. The prayer sits one level below the last of them and its schedule one
    // more: depth 198 puts the prayer at level 199 and the schedule at level 200.
    for (int i = 0; i < depth; ++i) text += "{HVDBObject\n!I!" + std::to_string(100 + i) + "\n@MC\n";
    text += prayer_block(schedule_block(scheduleLines));
    // Closes the outer records; prayer_block has already closed the prayer and its schedule.
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

struct BlockCase {
    // Not owned: it points at a string literal, so it stays valid after the local tables in
    // block_cases are gone.
    const char* name;
    std::string text;
    int version;
};

// Builds the cases in a fixed order. The outcomes are joined in that order and compared with one
// fixture, so a case added, moved or renamed here needs the same change in
// schedule_blocks_read.txt.
std::vector<BlockCase> block_cases() {
    // A value of 5002 characters, far more digits than a double can hold, to carry the number past
    // any short text length.
    const std::string longNumber = "4." + std::string(5000, '1');
    const std::vector<std::pair<const char*, std::string>> lines = {
        {"urgency alone", "!u!5\n"},
        {"urgency away from the default", "!u!7\n"},
        {"urgency and decrement", "!u!7.25\n!d!-0.5\n"},
        {"urgency and event", "!u!3\n!e!1\n"},
        {"fields in another order", "!e!1\n!d!2\n!u!3\n"},
        {"no lines", ""},
        {"urgency twice", "!u!5\n!u!6\n"},
        {"decrement twice", "!u!5\n!d!1\n!d!2\n"},
        {"urgency not a number", "!u!x\n"},
        {"empty urgency", "!u!\n"},
        {"urgency without a value mark", "!u\n"},
        {"urgency with a mark in its value", "!u!5!x\n"},
        {"urgency escaped", "!u!\\\\6\n"},
        {"escape in the tag", "!\\u!6\n"},
        {"unknown tag", "!zz!1\n!u!6\n"},
        {"empty tag", "!!1\n!u!6\n"},
        {"tag of another case", "!U!4\n"},
        {"a bare line", "!u!4\nbare\n"},
        {"a lone mark", "!\n!u!4\n"},
        {"an empty line", "!u!4\n\n"},
        {"a nested block", "!u!4\n@n\n{HVDBObject\n!I!3\n}\n"},
        {"a rule", "!r!T=2@N=7;\n!u!2\n"},
        {"a rule not repeating", "!u!2\n!r!T=0;\n"},
        {"a rule alone", "!r!T=2@N=7;\n"},
        {"a rule among the other fields", "!u!6\n!d!-1\n!r!T=2@N=14;\n!e!1\n"},
        {"a rule of more keys", "!r!T=2@N=3@D=1,3@A=3600;\n!u!4\n"},
        {"a rule without its end", "!u!5\n!r!T=2@N=7\n"},
        {"a rule with a text after its end", "!r!T=2@N=7;T=3;\n"},
        {"an empty rule", "!r!\n!u!5\n"},
        {"a rule with a bad value", "!u!3\n!r!T=2@N=x;\n"},
        {"a rule of an unknown key", "!r!Q=1;\n"},
        {"a rule with exclusions", "!u!3\n!r!T=2@N=7@X=2090010120900105;\n"},
        {"a rule with exclusions long past", "!r!T=2@N=7@X=2001010120010105,2090010120900105;\n"},
        {"a rule twice", "!r!T=2@N=7;\n!r!T=3@N=1;\n"},
        {"exponent", "!u!1e3\n"},
        {"blanks before the number", "!u!  8\n"},
        {"long number", "!u!" + longNumber + "\n"},
        {"decrement not a number", "!u!4\n!d!nan\n"},
        {"event flag 2", "!e!2\n"},
        {"event flag not a number", "!e!yes\n!u!6\n"},
        {"old keys in a current file", "!urgency!7\n"},
    };
    std::vector<BlockCase> cases;
    for (const auto& [name, text] : lines) {
        // Each set of lines is read twice, once in a prayer and once in a prayer type, as both
        // classes hold a schedule. The two outcomes share a name and stand next to each other.
        cases.push_back({name, prayer_block(schedule_block(text)), kCurrentVersion});
        cases.push_back({name, type_block(text), kCurrentVersion});
    }
    // These cases change the block around the lines, the class names, the depth or the version, so
    // each gives its whole record text and is read once.
    const std::vector<BlockCase> shapes = {
        {"older class name", prayer_block(schedule_block("!u!6\n", "PrayerSchedule")), kCurrentVersion},
        {"another record class", prayer_block(schedule_block("!u!6\n", "HVDBObject")), kCurrentVersion},
        {"unknown class", prayer_block(schedule_block("!u!6\n", "HVDNoSuchClass")), kCurrentVersion},
        {"lines before the class line", prayer_block("noise\n" + schedule_block("!u!6\n")), kCurrentVersion},
        {"end line with more", prayer_block("{HVDPrayerSchedule\n!u!6\n}x\n"), kCurrentVersion},
        {"schedule twice", prayer_block(schedule_block("!u!6\n") + "@s\n" + schedule_block("!u!7\n")),
         kCurrentVersion},
        {"schedule at the text's end", "{HVDPrayer\n!t!4\n@s\n{HVDPrayerSchedule\n!u!6\n}", kCurrentVersion},
        {"schedule cut off", "{HVDPrayer\n!t!4\n@s\n{HVDPrayerSchedule\n!u!6\n", kCurrentVersion},
        {"carriage returns", "{HVDPrayer\r\n!t!4\r\n@s\r\n{HVDPrayerSchedule\r\n!u!6\r\n}\r\n}\r\n",
         kCurrentVersion},
        {"old urgency", old_prayer_block("!urgency!7\n"), kOldVersion},
        {"old urgency and decrement", old_prayer_block("!urgency!7\n!decrement!1\n"), kOldVersion},
        {"short keys in an old file", old_prayer_block("!u!7\n"), kOldVersion},
        {"short keys in a version before them", prayer_block(schedule_block("!u!7\n")), kOldVersion},
        {"prayer nested deep", nested_prayer(197, "!u!6\n"), kCurrentVersion},
        {"schedule at the deepest level", nested_prayer(198, "!u!6\n"), kCurrentVersion},
        {"schedule one deeper than the deepest", nested_prayer(199, "!u!6\n"), kCurrentVersion},
    };
    cases.insert(cases.end(), shapes.begin(), shapes.end());
    return cases;
}

// The schedule a record read holds: a prayer's or a prayer type's.
const HVDPrayerSchedule* schedule_of(const HVObject& record) {
    // The pointer belongs to the record and is valid as long as the record is. For another class,
    // such as the outer HVDBObject of a nested prayer, the result is null, and the schedule then
    // shows just in the written text.
    if (const auto* prayer = dynamic_cast<const HVDPrayer*>(&record)) return &prayer->schedule();
    if (const auto* type = dynamic_cast<const HVDPrayerType*>(&record)) return &type->schedule();
    return nullptr;
}

// Its fields, the numbers to the last bit; its rule is in the written text.
std::string schedule_line(const HVDPrayerSchedule& schedule) {
    // The fixed text and two numbers of at most 24 characters each come to fewer than 90, so the
    // line fits. Seventeen significant digits tell any two different doubles apart.
    char line[128];
    std::snprintf(line, sizeof line, "schedule urgency %.17g decrement %.17g event %d\n", schedule.urgency(),
                  schedule.decrement(), schedule.is_event() ? 1 : 0);
    return line;
}

// The read's status, what it threw and reported, the schedule's fields and the
// record's text written again.
std::string outcome_of(const BlockCase& c) {
    hvtest::QuietErrors quiet;
    std::unique_ptr<HVObject> record;
    int status = 0;
    std::string reported;
    // The exception has to leave the lambda to have its message taken, so the inner handler throws
    // it again after saving the record.
    const std::string thrown = hvtest::thrown_message([&] {
        HVObject* made = nullptr;
        try {
            status = HVObject::read_new_from_text(c.text, &made, c.version);
        } catch (...) {
            // An object made before the exception is taken over here: it is freed in the end, and
            // what was read up to then still goes into the outcome.
            record.reset(made);
            throw;
        }
        record.reset(made);
        // Reached when the read returns without throwing. After an exception the reported text
        // stays empty and the status keeps its initial 0.
        if (HVError::instance()->has_detail())
            reported = "reported " + HVError::instance()->current_message(0) + "\n";
    });
    std::ostringstream out;
    out << "== " << c.name << " (version " << c.version << ")\nstatus " << is_error(status) << " " << status_severity(status) << "\nthrown " << thrown << "\n"
        << reported;
    // A read may leave no object; the outcome then ends after the status, thrown and reported
    // parts.
    if (record) {
        if (const HVDPrayerSchedule* schedule = schedule_of(*record)) {
            out << schedule_line(*schedule);
            // The dump shows the rule as configured, which the written text does not.
            schedule->dump(out, 0);
        }
        out << "-- written\n" << written(*record, kCurrentVersion);
    }
    return out.str();
}

TEST(PrayerScheduleBlocks, EveryShapeReadsAsThroughAStream) {
    // One long text is compared as a whole; the heading line with name and version tells which
    // case a difference belongs to.
    std::string all;
    for (const BlockCase& c : block_cases()) all += outcome_of(c);
    EXPECT_EQ(read_fixture("schedule_blocks_read.txt"), all);
}

}  // namespace prayerscheduleblocks
