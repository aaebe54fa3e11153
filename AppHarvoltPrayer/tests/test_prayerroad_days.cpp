// Past events listed today while they are within two weeks.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hveventmgr.h"

#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using roadtest::rows;

struct DayCase {
    int daysBack;
    bool listedToday;
};

class PrayerRoadDays : public ::testing::TestWithParam<DayCase> {};

// Today's events reach back two weeks: an event of some days ago, still not
// completed, is listed today; one older than that is not.
TEST_P(PrayerRoadDays, PastEventsWithinTwoWeeksAreListedToday) {
    const DayCase& c = GetParam();
    prayertest::PrayerStore data;
    prayertest::TestMain window(data.db());
    // With no prayer at all the page is the welcome alone.
    ASSERT_NE(data.add_prayer(data.add_type("Family"), "Healing", -1), nullptr);
    HVDBObject* made = nullptr;
    ASSERT_EQ(data.db()->event_mgr()->new_event(data.db(), &made), HVErrC_ok);
    auto* event = dynamic_cast<HVDEvent*>(made);
    ASSERT_NE(event, nullptr);
    event->set_summary("Visit");
    const HVDate start = HVDate::now() - HVDuration::from_parts(c.daysBack, 0, 0);
    event->set_time(HVDateSlot::from_range(start, start + HVDuration::from_seconds(3600), false));
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    const HVTreeWidgetQt* today = window.ui().todayList;
    if (c.listedToday) {
        EXPECT_FALSE(today->isHidden()) << c.daysBack;
        EXPECT_EQ(rows(today), std::vector<std::string>{event->display_name()}) << c.daysBack;
    } else {
        EXPECT_TRUE(today->isHidden()) << c.daysBack;
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, PrayerRoadDays, ::testing::Values(DayCase{10, true}, DayCase{20, false}));

}  // namespace
