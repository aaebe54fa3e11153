// Records read into new objects read as records read into objects that held
// updates kept inside the prayer and a changed rule before: the reading of a new
// record spares what the other has to undo, and must come to the same record
// (fields, dump and the text written again, byte for byte).
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace prayertest;

// Named: the tests of a group are built as one unit.
namespace prayerreread {

const int kCurrentVersion = 15;

struct Record {
    std::string block;
    // The block is in the written form: a write of the record gives it again.
    bool canonical;
};

std::string long_text() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + " of a long details text\\n";
    return text;
}

const std::string kSchedule = "@s\n{HVDPrayerSchedule\n!u!7.5\n}\n";
const std::string kRecordPart = "!d+I!21\n!d+C!y\n!d+M!y\n!d+CT!000008010002024000000\n";

// A prayer's block from its own lines, its schedule and record lines around them.
std::string prayer(const std::string& lines, const std::string& schedule = kSchedule) {
    return "{HVDPrayer\n" + schedule + lines + kRecordPart + "}\n";
}

std::vector<Record> records() {
    return {
        {read_fixture("every_field_v15.txt"), false},
        {read_fixture("current_v15.txt"), true},
        {read_fixture("default_v15.txt"), true},
        // Every field left unset but the schedule, then each set alone.
        {prayer(std::string()), false},
        {prayer("!t!4\n"), false},
        {prayer("!p!31\n!e!31\n!e!40\n"), false},
        {prayer("!mr!1\n!ms!2\n!pc!3\n!cn!1\n!g!6\n"), false},
        {prayer("!D+s!Title\n!D+P!31\n!D+Y!32\n!D+p!2.5\n!D+bm!1\n!D+ps!1\n"), false},
        // Odd dates: microseconds, a negative zone, fields past their ranges, a
        // short text, seconds of older files, the special values.
        {prayer("!ld!123456000009150102024000000\n!lr!301522301102023-36001\n!lp!000000321302023000000\n"
                "!fc!000012020202024000000\n"), false},
        {prayer("!lr!12\n!lp!1700000000\n!D+S!000000000009998000000\n!D+D!000000000009999000000\n"
                "!D+K!000000000000000000000\n"), false},
        {prayer("!ld!000000003102023000000\n!lr!000000002801023000000\n!lp!000000592823311102024086401\n"), false},
        {prayer("!D+T!000012000202024000000=000013000202024000000\n!D+d!0000000000005400@50.000000000000@\n"), false},
        // Empty, long and escaped texts.
        {prayer("!D+s!\n!D+t!\n"), false},
        {prayer("!D+s!Rain! a\\\\b\\nc\n!D+t!" + long_text() + "\n"), false},
        {prayer("!lr!0000\\\\00000009150102024000000\n!t!\\\\4\n"), false},
        // Unknown keys, nested blocks and bare lines kept; a second entry of a tag.
        {prayer("!t!4\n!t!5\n!zz!kept\n!D+zz!kept too\n@zn\n{HVDBObject\n!I!3\n}\na bare value\n"), false},
        // Lines of older formats in a current block, and the older class name.
        {prayer("!summary!An old title\n!prayerGroup!4\n!created!000008010002024000000\n"), false},
        {"{Prayer\n" + kSchedule + "!t!4\n" + kRecordPart + "}\n", false},
        {"{HVDPrayer\n!t!4\n" + kSchedule + kRecordPart + "}\n", true},
        // Updates kept inside the prayer, and a schedule with a rule of its own.
        {prayer("!t!4\n", "@u\n{HVDJournal\n!D+s!One\n}\n@u\n{HVDJournal\n!D+s!Two\n}\n" + kSchedule), false},
        {prayer("!t!4\n", "@s\n{HVDPrayerSchedule\n!u!12\n!d!-0.5\n!r!T=2@N=7;\n!e!1\n!zs!kept\n}\n"), false},
        // No schedule block at all.
        {"{HVDPrayer\n!t!4\n" + kRecordPart + "}\n", false},
    };
}

std::string dump_of(const HVObject& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

// The record read into an object that held it with updates inside and a changed
// rule: nothing of what a new object spares is spared then.
std::unique_ptr<HVDPrayer> read_into_used(const std::string& block) {
    const std::string withUpdates =
        "{HVDPrayer\n@u\n{HVDJournal\n!D+s!Earlier\n}\n" + block.substr(block.find('\n') + 1);
    std::unique_ptr<HVDPrayer> used = read_prayer(withUpdates, kCurrentVersion);
    if (!used || used->old_updates().size() == 0) return nullptr;
    // A block without a schedule leaves the one the prayer has.
    if (block.find("\n@s\n") != std::string::npos) {
        // A schedule of its own, marking nothing: a prayer without one answers
        // the schedule every such prayer shares.
        used->set_skip_next_mark(true);
        HVDPrayerSchedule& schedule = used->edit_schedule();
        schedule.repeat().set_type(2);
        schedule.repeat().set_interval(3);
    }
    if (used->read_from_text(block, kCurrentVersion) != HVErrC_ok) return nullptr;
    return used;
}

TEST(PrayerReread, ANewRecordReadsAsOneReadIntoAUsedRecord) {
    HVFixedClock clock(HVDate::from_fields(2024, 2, 5, 10, 0, 0, 0, 0));
    for (const Record& record : records()) {
        std::unique_ptr<HVDPrayer> fresh = read_prayer(record.block, kCurrentVersion);
        std::unique_ptr<HVDPrayer> used = read_into_used(record.block);
        ASSERT_TRUE(fresh) << record.block;
        ASSERT_TRUE(used) << record.block;
        EXPECT_EQ(dump_of(*used), dump_of(*fresh)) << record.block;
        EXPECT_EQ(written(*used, kCurrentVersion), written(*fresh, kCurrentVersion)) << record.block;
        EXPECT_EQ(used->old_updates().size(), fresh->old_updates().size()) << record.block;
        EXPECT_TRUE(fresh->schedule() == used->schedule()) << record.block;
        const std::string text = written(*fresh, kCurrentVersion);
        if (record.canonical) {
            EXPECT_EQ(record.block, text);
        }
        std::unique_ptr<HVDPrayer> again = read_prayer(text, kCurrentVersion);
        ASSERT_TRUE(again) << text;
        EXPECT_EQ(text, written(*again, kCurrentVersion)) << record.block;
    }
}

}  // namespace prayerreread
