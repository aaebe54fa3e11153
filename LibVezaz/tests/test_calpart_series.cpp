// The measured-series part of the calorie manager, driven on its own.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using caltest::utc;

// Checks how HVCalSeries turns scattered measurements into one value for each day or week. Tests
// add measured targets and measurements to m_world, and the helper days() asks for the first four
// days of March 2026 and returns the bare values. Days between measurements lie on a line, and
// days outside them take the nearest measured value.
const int kWeight = 100;
const int kHeight = 101;

class CalPartSeries : public ::testing::Test {
protected:
    CalPartSeries() : m_clock(utc(2026, 12, 16, 10)), m_series(m_world.manager()) {}

    // The values of the days of 1 to 4 March 2026.
    std::vector<double> days(int valueId, int periodKind = 0) const {
        // The list starts without owning its items; the call adds new measurements and makes it
        // the owner, so they are freed with it.
        HVPtrArray<HVDMeasurement> list(false);
        m_series.target_day_values(list, HVDateSlot::from_range(utc(2026, 3, 1), utc(2026, 3, 4, 23, 59, 59), true),
                                   periodKind, valueId);
        EXPECT_TRUE(list.manages_deletion());
        std::vector<double> out;
        for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i)->value());
        return out;
    }

    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVCalSeries m_series;
};

TEST_F(CalPartSeries, TheDaysBetweenTwoMeasurementsLieOnTheirLine) {
    const HVDCalTarget* weight = m_world.measured(kWeight);
    m_world.measurement(weight, 80, utc(2026, 3, 1, 9));
    // From 80 to 77 over three days is a fall of 1 a day, which gives 79 and 78 between.
    m_world.measurement(weight, 77, utc(2026, 3, 4, 9));
    EXPECT_EQ(days(kWeight), (std::vector<double>{80, 79, 78, 77}));
}

TEST_F(CalPartSeries, EveryMeasuredTargetForANegativeValueAndNoneForAFoodTarget) {
    m_world.measurement(m_world.measured(kWeight), 60, utc(2026, 3, 2, 9));
    m_world.measurement(m_world.measured(kHeight), 1700, utc(2026, 3, 2, 9));
    m_world.target(0, 100, 2000);
    // Two measured targets over four days make 8 rows, though each was measured once, on 2 March.
    EXPECT_EQ(days(-1).size(), 8u);
    EXPECT_TRUE(days(0).empty());
}

TEST_F(CalPartSeries, AValueWithoutATargetGivesNoRows) { EXPECT_TRUE(days(kWeight).empty()); }

TEST_F(CalPartSeries, AWeekHoldsTheMeanOfItsDays) {
    const HVDCalTarget* weight = m_world.measured(kWeight);
    m_world.measurement(weight, 80, utc(2026, 3, 1, 9));
    m_world.measurement(weight, 84, utc(2026, 3, 3, 9));
    // The days are 80, 82, 84 and 84, the last one held from 3 March; their mean is 330 / 4 =
    // 82.5.
    EXPECT_EQ(days(kWeight, 1), std::vector<double>{82.5});
}

TEST_F(CalPartSeries, TheDumpNamesThePart) {
    std::ostringstream out;
    m_series.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalSeries\n");
}

}  // namespace
