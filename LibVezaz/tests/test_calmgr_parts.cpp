// The calorie manager's dump shows the parts it owns, each under its member.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CalMgrParts, TheDumpShowsTheBaseAndEveryPart) {
    HVVezaz vezaz(HVVezaz_AppType);
    std::ostringstream out;
    vezaz.cal_mgr()->dump(out, 0);
    EXPECT_EQ(out.str(), R"(HVCalMgr
 Base Class
    HVVezazMgr
 totals
    HVCalTotals
 periodTotals
    HVCalPeriodTotals
 due
    HVCalDue
 reminders
    HVCalReminders
 upgrade
    HVCalUpgrade
 maintenance
    HVCalMaintenance
     generation: 0
 merge
    HVCalMerge
 import
    HVCalImport
 series
    HVCalSeries
 suggestions
    HVCalSuggestions
)");
}

}  // namespace
