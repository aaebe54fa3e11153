// A vezaz file holding every calorie class reads back equal and is written again
// byte for byte; every calorie class name resolves in the linked program.
#include "LibObject/object/hvobject.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/tests/vezaztestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using caltest::utc;

using vztest::read_file_into;
using vztest::written_file;

// One of every calorie class, linked to each other.
void fill(caltest::CalVezaz& world) {
    // Targets are added before the inputs and the measurement that refer to them, because those
    // take energy->id() and weight->id() from objects already added. The same holds for breakfast
    // and bread before the records. The objects made with new are handed to world.add and not
    // deleted here.
    HVDCalTarget* energy = new HVDCalTarget;
    energy->set_name("Energy");
    energy->set_value_id(0);
    energy->set_units(1);
    energy->set_show_graph(true);
    world.add(energy, "q");
    HVDCalTarget* weight = new HVDCalTarget;
    weight->set_name("Weight");
    weight->set_value_id(100);
    weight->set_scope(0);
    weight->set_calculated(false);
    weight->set_minimum(70000);
    weight->set_maximum(80000);
    world.add(weight, "q");
    HVDMeal* breakfast = new HVDMeal;
    breakfast->set_name("Breakfast");
    // 27000 seconds are 7.5 hours, so the meal is at 07:30, the time of day both records use.
    breakfast->set_time(HVDuration::from_seconds(27000));
    breakfast->set_measurement(-2);
    world.add(breakfast, "m");
    HVDInput* flour = new HVDInput(true);
    flour->set_name("Flour");
    flour->set_target_amount(energy->id(), 1500, nullptr, false);
    world.add(flour, "i");
    HVDInput* bread = new HVDInput(true);
    bread->set_name("Bread");
    // The link gives bread one ingredient; the test counts it again after reading.
    bread->add_link(*flour);
    bread->set_target_amount(energy->id(), 250.5, nullptr, false);
    world.add(bread, "i");
    // A renamed copy of bread that lives on the stack. It is gone when fill returns, before the
    // file is written, so the record has to keep an input of its own.
    HVDInput oneOff(*bread);
    oneOff.set_name("Rye bread");
    HVDRecord* eaten = new HVDRecord(utc(2026, 12, 13, 7, 30), breakfast->id(), bread->id(), 2, nullptr, false);
    world.add(eaten, "x");
    // The input id is -1 because this record carries its input inside itself instead of pointing
    // at one in the list. It is added second, and the test looks for it at position 1.
    HVDRecord* special = new HVDRecord(utc(2026, 12, 14, 7, 30), breakfast->id(), -1, 1, nullptr, true);
    special->set_one_off_input(oneOff);
    world.add(special, "x");
    HVDMeasurement* measured = new HVDMeasurement;
    measured->set_target_id(weight->id());
    measured->set_value(81234.5);
    measured->set_time(HVDateSlot::from_date(utc(2026, 12, 13, 7)));
    world.add(measured, "v");
    // The settings are set directly on the data object. Name, tracker, goal and fast differ from
    // their defaults, so losing one of them on the way shows in the checks after reading.
    HVCalData& data = *world.manager().cal_data();
    data.m_name = "Ann";
    data.m_setUp = true;
    data.m_tracker.set_use_tracker(true);
    data.m_tracker.set_name("Band");
    data.m_goal.set_enabled(true);
    // Switching on sets the two standard fast days, which the test counts after reading.
    data.m_fast.set_enabled(true, true);
}

TEST(CalDataFile, EveryCalorieClassReadsBackAndIsWrittenAgainByteForByte) {
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    caltest::CalVezaz world;
    fill(world);
    const std::string text = written_file(world.vezaz());
    HVVezaz read(HVVezaz_AppType);
    ASSERT_EQ(read_file_into(read, text), 0);
    // Equal text alone would not notice something left out of both writes. The checks that follow
    // look at the objects read back, to show that the content was in the file to begin with.
    EXPECT_EQ(written_file(read), text);
    HVCalMgr& manager = *read.cal_mgr();
    EXPECT_EQ(manager.target_count(), 2);
    EXPECT_EQ(manager.meal_count(), 1);
    EXPECT_EQ(manager.name(), "Ann");
    EXPECT_TRUE(manager.has_content());
    EXPECT_EQ(manager.tracker().name(), "Band");
    EXPECT_EQ(manager.fast().days().size(), 2u);
    const HVCalData& data = *manager.cal_data();
    // The sizes are asserted before at() is used, so a short list ends the test instead of being
    // read past its end.
    ASSERT_EQ(data.m_records.size(), 2);
    const HVDRecord* special = data.m_records.at(1);
    ASSERT_NE(special->one_off_input(), nullptr);
    EXPECT_EQ(special->one_off_input()->name(), "Rye bread");
    ASSERT_EQ(data.m_inputs.size(), 2);
    EXPECT_EQ(data.m_inputs.at(1)->link_count(), 1);
    ASSERT_EQ(data.m_measurements.size(), 1);
    // An exact comparison works because a half has an exact binary form; a value such as 0.1 would
    // depend on how many digits are written.
    EXPECT_EQ(data.m_measurements.at(0)->value(), 81234.5);
    EXPECT_TRUE(manager.target_at(0)->show_graph());
}

TEST(CalDataFile, TheStoredFileIsWrittenAgainUnchanged) {
    // The text comes from a fixture and not from this program's own writer. A change made to
    // reader and writer alike would still pass the test above, but here it shows as a difference
    // from the stored bytes.
    const std::string text = hvtest::fixture_text("cal/calorie_v15.hvprayer");
    // Stops on empty text, which would leave nothing to compare.
    ASSERT_FALSE(text.empty());
    HVVezaz read(HVVezaz_AppType);
    ASSERT_EQ(read_file_into(read, text), 0);
    EXPECT_EQ(written_file(read), text);
    EXPECT_EQ(read.cal_mgr()->target_count(), 2);
}

TEST(CalDataFile, EveryCalorieNameResolvesAndReadsAsItsClass) {
    // Each class is read under a short and a long name, apart from HVDCalAchievement and
    // HVDCalFast, listed with one. Writing settles on one form, mostly the long one: Meal comes
    // back as HVDMeal. Records go the other way, so HVDRecord is written as Record. Changing a
    // written name changes the bytes of stored files.
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"HVDCalAchievement", "HVDCalAchievement"},
                 {"HVDCalFast", "HVDCalFast"},
                 {"Target", "HVDCalTarget"},
                 {"HVDCalTarget", "HVDCalTarget"},
                 {"Input", "HVDInput"},
                 {"HVDInput", "HVDInput"},
                 {"InputLink", "HVDInputLink"},
                 {"HVDInputLink", "HVDInputLink"},
                 {"InputTarget", "HVDInputTarget"},
                 {"HVDInputTarget", "HVDInputTarget"},
                 {"Meal", "HVDMeal"},
                 {"HVDMeal", "HVDMeal"},
                 {"Measurement", "HVDMeasurement"},
                 {"HVDMeasurement", "HVDMeasurement"},
                 {"HVDRecord", "Record"},
                 {"Record", "Record"},
                 {"Tracker", "HVDTracker"},
                 {"HVDTracker", "HVDTracker"},
                 {"WeightGoal", "HVDWeightGoal"},
                 {"HVDWeightGoal", "HVDWeightGoal"}};
    for (const auto& c : cases) {
        // Builds a block without keys, such as {Meal, a line break and }, so the object is made
        // from its class name alone and holds its defaults.
        const std::unique_ptr<HVObject> object = hvtest::object_from_text(std::string("{") + c.name + "\n}\n", 15);
        ASSERT_NE(object, nullptr) << c.name;
        const std::string text = hvtest::written_text(*object, 15);
        // The comparison stops at the first line because some classes write keys even when at
        // their defaults; a tracker, for example, writes its empty name.
        EXPECT_EQ(text.substr(0, text.find('\n')), std::string("{") + c.written) << c.name;
    }
}

}  // namespace
