// The daily record's take-over of the day so far reaches the file: both records
// read back with the moved figures.
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

namespace {

// Follows one take-over through the file: a day-so-far record gets 3000 steps and is saved, the
// daily record of the same day is added and saved, and a new database object then reads the file
// back. The open_vezaz() helper replaces m_database on each call, so pointers taken from the
// earlier vezaz are dead after the second one. The test therefore carries only record and target
// ids across the reopening.
class CalAddFile : public savetest::DatabaseSaveTest {
protected:
    HVVezaz& open_vezaz(bool create) {
        m_database.reset(new HVVezaz(HVVezaz_AppType));
        EXPECT_EQ("", hvtest::thrown_message([&] {
            EXPECT_EQ(0, create ? m_database->create(m_file, false)
                                : m_database->open(m_file, false, std::string(), true, true, true));
        }));
        return static_cast<HVVezaz&>(*m_database);
    }
};

TEST_F(CalAddFile, TheMovedStepsAreReadBack) {
    HVVezaz& vezaz = open_vezaz(true);
    HVCalMgr& manager = *vezaz.cal_mgr();
    HVDCalTarget* steps = manager.target_for_value(HVCalValue_Steps);
    ASSERT_NE(steps, nullptr);
    steps->set_exclude_mode(false);
    // With exclude mode off, the list names what the target counts. It has to name both records,
    // since a figure counted by the day so far alone is not taken over.
    steps->set_categories({"Daily", "Day so far"});
    const HVDate yesterday = HVDate::now() - HVDuration::from_parts(1, 0, 0);
    HVDBObject* added = nullptr;
    ASSERT_EQ(manager.add_record(yesterday, manager.day_meal_id(), manager.day_input_id(), false, nullptr, added), 0);
    HVDRecord* day = dynamic_cast<HVDRecord*>(added);
    ASSERT_NE(day, nullptr);
    day->one_off_input()->set_target_amount(steps->id(), 3000, &manager, false);
    day->mark_modified(HV_LOCATION, true);
    ASSERT_EQ(vezaz.save_changes("Day so far"), 0);
    m_clock.advance_seconds(60);
    ASSERT_EQ(manager.add_record(yesterday, manager.daily_meal_id(), manager.daily_input_id(), false, nullptr, added),
              0);
    const int dailyId = added->id();
    const int dayId = day->id();
    const int stepsId = steps->id();
    ASSERT_EQ(vezaz.save_changes("Daily"), 0);

    HVCalMgr& reread = *open_vezaz(false).cal_mgr();
    const HVDRecord* dailyBack = reread.find_record(dailyId);
    const HVDRecord* dayBack = reread.find_record(dayId);
    ASSERT_NE(dailyBack, nullptr);
    ASSERT_NE(dayBack, nullptr);
    ASSERT_NE(dailyBack->one_off_input(), nullptr);
    ASSERT_NE(dayBack->one_off_input(), nullptr);
    // The steps are moved, not copied: 3000 here and 0 in the day record. The test marks nothing
    // as modified after the take-over, so the 0 read back shows that add_record itself put the day
    // record into the second save.
    EXPECT_EQ(dailyBack->one_off_input()->target_amount(stepsId), 3000);
    EXPECT_EQ(dayBack->one_off_input()->target_amount(stepsId), 0);
}

}  // namespace
