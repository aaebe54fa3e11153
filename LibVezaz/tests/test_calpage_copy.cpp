// The calorie day page's copies, its dump and its life beside the vezaz: a copy
// outlives its source, and an undo that frees the measurements the page showed
// leaves it empty until the next pass.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;

// The page's text dump serves as its fingerprint: equal dumps mean equal pages, and dumping after
// a source or measurement has gone shows that nothing dangling is left. What matters throughout is
// who owns the listed measurements. A built page borrows them from the vezaz, while a page made by
// hand owns its own. The copy tests assign between both kinds, and the life tests free or
// rearrange the borrowed ones by undo, import and merge, then recalculate to fill the page again.
std::string dump_of_page(const HVDCalPage& page) {
    std::ostringstream out;
    page.dump(out, 0);
    return out.str();
}

// One food group holding one record, and one measurement.
struct LunchDay {
    // Failures are reported with EXPECT because the fatal ASSERT macros return from the function,
    // which a constructor does not allow.
    LunchDay() : clock(utc(2026, 12, 16, 20)) {
        HVDCalTarget* energy = world.target(HVCalValue_Energy, 1000, 2000);
        energy->set_name("Energy");
        HVDCalTarget* weight = world.measured(HVCalValue_Weight);
        weight->set_name("Weight");
        HVDMeal* lunch = world.meal("Lunch", 12);
        HVDInput* soup = world.input(true, {{energy->id(), 250}});
        soup->set_name("Soup");
        world.record(utc(2026, 12, 16, 12), lunch, soup, 2);
        world.measurement(weight, 70000, utc(2026, 12, 16, 8));
        EXPECT_EQ(world.manager().recalculate(0), 0);
    }
    // This is the manager's own page, not a copy, so assigning to it changes what the manager
    // holds.
    HVDCalPage& page() { return world.manager().day_page(); }

    // Declared before the world, so the time is already fixed when the world is constructed.
    CalClock clock;
    CalWorld world;
};

TEST(CalPageDump, APageWithOneMealAndOneMeasurement) {
    LunchDay day;
    ASSERT_EQ(day.page().m_food.size(), 1);
    ASSERT_EQ(day.page().m_food.at(0)->m_entry.size(), 1);
    ASSERT_EQ(day.page().m_measurement.size(), 1);
    // Where the record was last marked changed is no part of the page.
    day.page().m_measurement.at(0)->modify_location().clear();
    // The whole text is compared with the stored one, so a change to the dump's format or to the
    // names and amounts in LunchDay needs the fixture changed too.
    EXPECT_EQ(dump_of_page(day.page()), entrytest::fixture("cal/daypage.txt"));
}

TEST(CalPageCopy, AssignmentKeepsOwnershipSoundBothWays) {
    LunchDay day;
    const std::string built = dump_of_page(day.page());
    std::unique_ptr<HVDCalPage> owning(new HVDCalPage);
    // A new page owns its measurements. Assigning to it must keep that and copy them, or the vezaz
    // and the page would both delete the same objects.
    ASSERT_TRUE(owning->m_measurement.manages_deletion());
    *owning = day.page();
    EXPECT_TRUE(owning->m_measurement.manages_deletion()) << "an owning page holds copies";
    EXPECT_NE(owning->m_measurement.at(0), day.page().m_measurement.at(0));
    EXPECT_NE(owning->m_food.at(0), day.page().m_food.at(0)) << "the groups are the copy's own";
    // The measurement's copy is a new record: compare the page up to it.
    const std::string pagePart = built.substr(0, built.find(" measurement[0]"));
    EXPECT_EQ(dump_of_page(*owning).substr(0, pagePart.size()), pagePart);
    HVDCalPage shared;
    // Building turns the page into a borrower. Between two borrowers an assignment may pass the
    // pointers on, because the vezaz outlives both.
    shared.build(&day.world.vezaz());
    HVDCalPage other;
    other.build(&day.world.vezaz());
    other = shared;
    EXPECT_EQ(other.m_measurement.at(0), day.page().m_measurement.at(0)) << "built pages share the vezaz's";

    // A page owning copies of its measurements hands copies on.
    std::unique_ptr<HVDCalPage> source(new HVDCalPage);
    // The copy belongs to the source page, which deletes it when it goes.
    source->m_measurement.add(new HVDMeasurement(*day.page().m_measurement.at(0)));
    HVDCalPage& built_page = day.page();
    // The page starts as a borrower, so the assignment has to switch it to owning; a borrowed
    // pointer to the source's copy would dangle after the reset below.
    ASSERT_FALSE(built_page.m_measurement.manages_deletion());
    built_page = *source;
    EXPECT_TRUE(built_page.m_measurement.manages_deletion()) << "never pointing at the source's own copies";
    EXPECT_NE(built_page.m_measurement.at(0), source->m_measurement.at(0));
    source.reset();
    // The dump reads the measurement after its source page is gone, which works because the page
    // holds its own copy.
    EXPECT_NE(dump_of_page(built_page).find(" measurement[0]"), std::string::npos);
}

TEST(CalPageCopy, ACopyOutlivesItsSource) {
    // Declared first and so destroyed last: the vezaz with the measurements stays alive, and only
    // the page in between is deleted.
    std::unique_ptr<LunchDay> day(new LunchDay);
    std::unique_ptr<HVDCalPage> source(new HVDCalPage(day->page()));
    const std::string before = dump_of_page(*source);
    const HVDCalPage copy(*source);
    source.reset();
    EXPECT_EQ(dump_of_page(copy), before);
    // The quantity is kept as text, so the 2 given to the record comes back as a string.
    EXPECT_EQ(copy.m_food.at(0)->m_entry.at(0)->m_quantity, "2");
}

// A saved diary opened from its file, with a weight target; the weights are
// added by the caller.
class WeighedDiary {
public:
    explicit WeighedDiary(const std::string& name) : m_vezaz(false) {
        const std::string path = hvtest::fresh_dir(name) + "/diary.hvprayer";
        {
            // The inner block closes this vezaz before the same path is opened again, so the diary
            // is read from what was saved.
            caltest::HandshakeVezaz empty(false);
            EXPECT_EQ(empty.create(path, false), 0);
            EXPECT_EQ(empty.save(true, false, false), 0);
        }
        EXPECT_EQ(m_vezaz.open(path, false, std::string(), true, true, false), 0);
        // The target is handed to the vezaz by add_object and is not deleted here. The member
        // pointer is kept so that weigh can read its id.
        m_weight = new HVDCalTarget;
        m_weight->set_value_id(HVCalValue_Weight);
        // Counting neither food nor exercise, the target gets its values from measurements alone.
        m_weight->set_food(false);
        m_weight->set_exercise(false);
        EXPECT_EQ(m_vezaz.add_object(m_weight, &m_vezaz, "q", "q", -1, std::string(), -1), 0);
    }
    // The measurement becomes part of the diary, so the returned pointer is good only as long as
    // the diary keeps the object; an undo can free it.
    HVDMeasurement* weigh(double value, const HVDate& time) {
        HVDMeasurement* measurement = new HVDMeasurement;
        measurement->set_target_id(m_weight->id());
        measurement->set_value(value);
        measurement->set_time(HVDateSlot::from_date(time));
        EXPECT_EQ(m_vezaz.add_object(measurement, &m_vezaz, "v", "v", -1, std::string(), -1), 0);
        return measurement;
    }
    HVVezaz& vezaz() { return m_vezaz; }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }

private:
    caltest::HandshakeVezaz m_vezaz;
    HVDCalTarget* m_weight;
};

TEST(CalPageLife, AnUndoThatFreesTheMeasurementsEmptiesThePage) {
    CalClock clock(utc(2026, 12, 16, 20));
    WeighedDiary diary("calpageundo");
    HVVezaz& vezaz = diary.vezaz();
    for (int hour : {7, 19}) diary.weigh(70000 + hour, utc(2026, 12, 16, hour));
    // Saving the changes under a name makes the step that undo takes back.
    ASSERT_EQ(vezaz.save_changes("Weigh"), 0);
    HVCalMgr& manager = diary.manager();
    ASSERT_EQ(manager.recalculate(0), 0);
    HVDCalPage& page = manager.day_page();
    ASSERT_EQ(page.m_measurement.size(), 2);
    const HVDate shown = page.date();

    ASSERT_TRUE(vezaz.can_undo());
    ASSERT_EQ(vezaz.session()->undo(), 0);
    // Checked before any recalculation: the undo itself must empty the page, since its borrowed
    // pointers would otherwise refer to freed measurements. The page object stays the same, so the
    // reference is still good.
    EXPECT_EQ(page.m_measurement.size(), 0);
    EXPECT_NE(dump_of_page(page), std::string());
    EXPECT_EQ(page.date(), shown) << "the page still shows its day";
    ASSERT_EQ(manager.recalculate(0), 0);
    // The weights are gone from the diary as well, so a new pass finds none.
    EXPECT_EQ(page.m_measurement.size(), 0);
    ASSERT_EQ(vezaz.session()->redo(), 0);
    // Redo brings the weights back into the diary; the pass is what lists them on the page again.
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_EQ(page.m_measurement.size(), 2);
    EXPECT_NE(dump_of_page(page), std::string());
}

// The page shows an earlier day: after the rearranging it is empty and still
// shows that day, not today's, and the next pass lists what the day holds now.
TEST(CalPageLife, AnImportOrAMergeEmptiesThePageAndKeepsItsDay) {
    CalClock clock(utc(2026, 12, 16, 20));
    WeighedDiary other("calpageimportfrom");
    other.weigh(71000, utc(2026, 12, 14, 9));
    // The import reads the file, so the weight has to be saved there first.
    ASSERT_EQ(other.vezaz().save(true, false, false), 0);
    const std::string otherPath = other.vezaz().file_name();

    WeighedDiary diary("calpageimport");
    HVDMeasurement* morning = diary.weigh(70007, utc(2026, 12, 14, 7));
    HVDMeasurement* evening = diary.weigh(70019, utc(2026, 12, 14, 19));
    ASSERT_EQ(diary.vezaz().save_changes("Weigh"), 0);
    HVCalMgr& manager = diary.manager();
    HVDCalPage& page = manager.day_page();
    const HVDate shown = utc(2026, 12, 14, 12);
    // The day is set before recalculate, which then builds the page for 14 December although the
    // clock says the 16th.
    page.set_date(shown);
    ASSERT_EQ(manager.recalculate(0), 0);
    ASSERT_EQ(page.m_measurement.size(), 2);
    // The page must hold something first, or the checks for emptiness would prove nothing.
    ASSERT_FALSE(page.m_heading.empty());

    // Called straight after each change and before the next pass, so it sees what the change
    // itself did to the page.
    const auto expect_emptied = [&page, &shown](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(page.m_measurement.size(), 0);
        EXPECT_TRUE(page.m_heading.empty());
        EXPECT_EQ(page.m_food.size(), 0);
        EXPECT_EQ(page.m_exercise.size(), 0);
        EXPECT_EQ(page.date(), shown) << "the page still shows its day";
        EXPECT_NE(dump_of_page(page), std::string());
    };
    ASSERT_EQ(diary.vezaz().transfer()->import_database(otherPath, nullptr), 0);
    expect_emptied("import");
    ASSERT_EQ(manager.recalculate(0), 0);
    // Two weights of its own and one imported make three.
    EXPECT_EQ(page.m_measurement.size(), 3) << "the imported weight is on the day too";

    ASSERT_EQ(diary.vezaz().merge_object(morning->id(), evening->id()), 0);
    // The pass after the import had filled the page again, so this shows that the merge empties it
    // by itself.
    expect_emptied("merge");
    ASSERT_EQ(manager.recalculate(0), 0);
    // Merging makes one weight of two, so 3 - 1 = 2 remain on the day.
    EXPECT_EQ(page.m_measurement.size(), 2) << "the merged weight is gone";
    EXPECT_EQ(page.date(), shown);
}

}  // namespace
