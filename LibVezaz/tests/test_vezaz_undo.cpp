// Undo and redo on a prayer file: after random "Prayed" marks, changes of
// urgency, undos and redos, a database leaves the same text, the same offered
// undo and redo and the same prayers to pray now as its twin, which reads
// the file in full at every undo and redo.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// 2026-03-10 12:00:00 UTC.
const long long kNoon = 1773144000;

// A prayer file of three types and a dozen prayers, some prayed before,
// saved and closed.
void make_prayer_file(const std::string& path) {
    HVVezaz vezaz(HVVezaz_AppType);
    {
        // The block ends the quiet spell right after create, so errors from the later steps are
        // not hidden.
        hvtest::QuietErrors quiet;
        // A failed assertion leaves this function only; the calling test runs on and then fails
        // when it opens the file.
        ASSERT_EQ(vezaz.create(path, true), HVErrC_ok);
    }
    HVPrayerMgr& prayers = *vezaz.prayer_mgr();
    for (int t = 0; t < 3; ++t) {
        HVDPrayerType* type = nullptr;
        ASSERT_EQ(prayers.new_prayer_type(type), HVErrC_ok);
        type->set_name("Type " + std::to_string(t));
        type->set_prayer_count(2);
        // Three types with four prayers each make the twelve that the test picks from by index.
        for (int p = 0; p < 4; ++p) {
            HVDPrayer* prayer = nullptr;
            ASSERT_EQ(prayers.new_prayer(prayer, type->id()), HVErrC_ok);
            prayer->set_summary("Prayer " + std::to_string(t) + "." + std::to_string(p));
            // The urgencies within a type are 1, 4, 7 and 10, so the prayers differ in how
            // pressing they are.
            prayer->edit_schedule().set_urgency(1 + p * 3);
            // The second and fourth prayer of each type are marked, so six of the twelve start out
            // as prayed.
            if (p % 2 == 1) prayers.mark_prayed(type->max_score(), prayer);
        }
    }
    // Must come before unload: the test opens the file from disk in new objects.
    ASSERT_EQ(vezaz.save(true, false, false), HVErrC_ok);
    ASSERT_EQ(vezaz.unload(), HVErrC_ok);
}

std::string full_text(HVVezaz& vezaz) {
    // The file text holds what would be saved, so comparing two of them finds a difference in any
    // written field without naming the fields.
    std::ostringstream out;
    return is_error(vezaz.file_format()->write_file(out, 0, false, std::string())) ? "write failed" : out.str();
}

// The offered undo and redo, and which prayers are to pray now.
std::string offers(HVVezaz& vezaz) {
    // Gives a line such as "undo Prayed, no redo, now: 12 15". The brackets are needed, as "+"
    // binds tighter than "?:".
    std::string text = (vezaz.can_undo() ? "undo " + vezaz.undo_label() : "no undo") + ", " +
                       (vezaz.can_redo() ? "redo " + vezaz.redo_label() : "no redo") + ", now:";
    HVPrayerMgr& prayers = *vezaz.prayer_mgr();
    // Lists ids and not positions, so the text tells which prayers are due. The answer can change
    // with the clock, so both sides must be asked at the same time.
    for (int i = 0; i < prayers.prayer_count(); ++i)
        if (prayers.prayer_at(i)->to_pray_now(true, true)) text += " " + std::to_string(prayers.prayer_at(i)->id());
    return text;
}

class PrayerUndo : public ::testing::TestWithParam<unsigned> {};

TEST_P(PrayerUndo, EveryUndoAndRedoLeavesWhatTheFullReadGives) {
    // Made before the files, and moved once per step rather than once per side, so that both
    // databases work at the same moment.
    HVFixedClock clock(kNoon);
    // The standard fixes what mt19937 gives for a seed, so a failing seed can be run again with
    // the same steps. Taking remainders keeps this true, while the library's distributions may
    // differ between platforms.
    std::mt19937 random(GetParam());
    std::unique_ptr<HVVezaz> sides[2];
    for (int side = 0; side < 2; ++side) {
        // Each seed and side gets a directory of its own: seed 3 uses "prayerundo3" and
        // "prayerundo3twin".
        const std::string name = "prayerundo" + std::to_string(GetParam()) + (side == 0 ? "" : "twin");
        const std::string path = hvtest::fresh_dir(name) + "/Prayer" + HVApplication::instance()->extension();
        make_prayer_file(path);
        sides[side].reset(new HVVezaz(HVVezaz_AppType));
        hvtest::QuietErrors quiet;
        ASSERT_EQ(sides[side]->open(path, false, std::string(), true, true, false), HVErrC_ok);
    }
    // The only difference between the two sides; everything else is done to both alike.
    sides[1]->journal()->read_again_on_undo(true);
    std::string trail;
    for (int n = 0; n < 30; ++n) {
        clock.advance_seconds(60);
        // Of eight values, 0 to 2 mark as prayed, 3 raises the urgency, 4 and 5 undo, 6 and 7
        // redo.
        const unsigned pick = random() % 8;
        // Drawn once for both sides, and also for an undo or redo that does not use it, so each
        // step takes two numbers from the generator.
        const int index = static_cast<int>(random() % 12);
        for (auto& vezaz : sides) {
            HVPrayerMgr& prayers = *vezaz->prayer_mgr();
            // Fetched anew at each step and not kept, because an undo or redo may have replaced
            // the records in between.
            HVDPrayer* prayer = prayers.prayer_at(index);
            const int id = prayer->id();
            if (pick < 3) {
                // The change must lie between begin_edit and commit_edit to become one step that
                // can be undone; the text given at the commit names it.
                ASSERT_EQ(vezaz->begin_edit(id, false, -1), HVErrC_ok);
                prayers.mark_prayed(prayers.find_prayer_type(prayer->type_id())->max_score(), prayer);
                ASSERT_EQ(vezaz->commit_edit(id, "Prayed"), HVErrC_ok);
            } else if (pick < 4) {
                ASSERT_EQ(vezaz->begin_edit(id, false, -1), HVErrC_ok);
                prayer->edit_schedule().set_urgency(prayer->edit_schedule().urgency() + 2);
                ASSERT_EQ(vezaz->commit_edit(id, "Edit Prayer"), HVErrC_ok);
            } else if (pick < 6) {
                // May come when there is nothing to undo, even as the very first step, and must
                // still answer ok; the same holds for redo.
                ASSERT_EQ(vezaz->session()->undo(), HVErrC_ok) << trail;
            } else {
                ASSERT_EQ(vezaz->session()->redo(), HVErrC_ok) << trail;
            }
        }
        // Added after the step, so a failed undo or redo prints the steps that led to it, while
        // the comparisons below also show the step itself, as in "prayed 5; undo 2; ".
        trail += (pick < 3 ? "prayed " : pick < 4 ? "urgency " : pick < 6 ? "undo " : "redo ") +
                 std::to_string(index) + "; ";
        // Both sides handle an edit in the same way, so the costly comparison is made only after
        // an undo or redo.
        if (pick < 4) continue;
        EXPECT_EQ(full_text(*sides[0]), full_text(*sides[1])) << trail;
        EXPECT_EQ(offers(*sides[0]), offers(*sides[1])) << trail;
    }
}

// The end of the range is left out: the seeds are 1 to 8, with thirty steps each.
INSTANTIATE_TEST_SUITE_P(Vezaz, PrayerUndo, ::testing::Range(1u, 9u));

}  // namespace
