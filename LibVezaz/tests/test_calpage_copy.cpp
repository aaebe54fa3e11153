// The calorie day page's copies, its dump and its life beside the vezaz: a copy
// outlives its source, and an undo that frees the measurements the page showed
// leaves it empty until the next pass.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "LibVezaz/vezaz/cal/hvdcalpage.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;

std::string dump_of_page(const HVDCalPage& page) {
    std::ostringstream out;
    page.dump(out, 0);
    return out.str();
}

// One food group holding one record, and one measurement.
struct LunchDay {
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
    HVDCalPage& page() { return world.manager().day_page(); }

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
    EXPECT_EQ(dump_of_page(day.page()), entrytest::fixture("cal/daypage.txt"));
}

TEST(CalPageCopy, AssignmentKeepsOwnershipSoundBothWays) {
    LunchDay day;
    const std::string built = dump_of_page(day.page());
    std::unique_ptr<HVDCalPage> owning(new HVDCalPage);
    ASSERT_TRUE(owning->m_measurement.manages_deletion());
    *owning = day.page();
    EXPECT_TRUE(owning->m_measurement.manages_deletion()) << "an owning page holds copies";
    EXPECT_NE(owning->m_measurement.at(0), day.page().m_measurement.at(0));
    EXPECT_NE(owning->m_food.at(0), day.page().m_food.at(0)) << "the groups are the copy's own";
    // The measurement's copy is a new record: compare the page up to it.
    const std::string pagePart = built.substr(0, built.find(" measurement[0]"));
    EXPECT_EQ(dump_of_page(*owning).substr(0, pagePart.size()), pagePart);
    HVDCalPage shared;
    shared.build(&day.world.vezaz());
    HVDCalPage other;
    other.build(&day.world.vezaz());
    other = shared;
    EXPECT_EQ(other.m_measurement.at(0), day.page().m_measurement.at(0)) << "built pages share the vezaz's";

    // A page owning copies of its measurements hands copies on.
    std::unique_ptr<HVDCalPage> source(new HVDCalPage);
    source->m_measurement.add(new HVDMeasurement(*day.page().m_measurement.at(0)));
    HVDCalPage& built_page = day.page();
    ASSERT_FALSE(built_page.m_measurement.manages_deletion());
    built_page = *source;
    EXPECT_TRUE(built_page.m_measurement.manages_deletion()) << "never pointing at the source's own copies";
    EXPECT_NE(built_page.m_measurement.at(0), source->m_measurement.at(0));
    source.reset();
    EXPECT_NE(dump_of_page(built_page).find(" measurement[0]"), std::string::npos);
}

TEST(CalPageCopy, ACopyOutlivesItsSource) {
    std::unique_ptr<LunchDay> day(new LunchDay);
    std::unique_ptr<HVDCalPage> source(new HVDCalPage(day->page()));
    const std::string before = dump_of_page(*source);
    const HVDCalPage copy(*source);
    source.reset();
    EXPECT_EQ(dump_of_page(copy), before);
    EXPECT_EQ(copy.m_food.at(0)->m_entry.at(0)->m_quantity, "2");
}

TEST(CalPageLife, AnUndoThatFreesTheMeasurementsEmptiesThePage) {
    CalClock clock(utc(2026, 12, 16, 20));
    const std::string path = hvtest::fresh_dir("calpageundo") + "/diary.hvprayer";
    {
        caltest::HandshakeVezaz empty(false);
        ASSERT_EQ(empty.create(path, false), 0);
        ASSERT_EQ(empty.save(true, false, false), 0);
    }
    caltest::HandshakeVezaz vezaz(false);
    ASSERT_EQ(vezaz.open(path, false, std::string(), true, true, false), 0);
    HVDCalTarget* weight = new HVDCalTarget;
    weight->set_value_id(HVCalValue_Weight);
    weight->set_food(false);
    weight->set_exercise(false);
    ASSERT_EQ(vezaz.add_object(weight, &vezaz, "q", "q", -1, std::string(), -1), 0);
    for (int hour : {7, 19}) {
        HVDMeasurement* measurement = new HVDMeasurement;
        measurement->set_target_id(weight->id());
        measurement->set_value(70000 + hour);
        measurement->set_time(HVDateSlot::from_date(utc(2026, 12, 16, hour)));
        ASSERT_EQ(vezaz.add_object(measurement, &vezaz, "v", "v", -1, std::string(), -1), 0);
    }
    ASSERT_EQ(vezaz.save_changes("Weigh"), 0);
    HVCalMgr& manager = *vezaz.cal_mgr();
    ASSERT_EQ(manager.recalculate(0), 0);
    HVDCalPage& page = manager.day_page();
    ASSERT_EQ(page.m_measurement.size(), 2);
    const HVDate shown = page.date();

    ASSERT_TRUE(vezaz.can_undo());
    ASSERT_EQ(vezaz.undo(), 0);
    EXPECT_EQ(page.m_measurement.size(), 0);
    EXPECT_NE(dump_of_page(page), std::string());
    EXPECT_EQ(page.date(), shown) << "the page still shows its day";
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_EQ(page.m_measurement.size(), 0);
    ASSERT_EQ(vezaz.redo(), 0);
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_EQ(page.m_measurement.size(), 2);
    EXPECT_NE(dump_of_page(page), std::string());
}

}  // namespace
