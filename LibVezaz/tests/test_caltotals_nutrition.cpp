// The nutrition calculators: the healthy body-mass band, the energy need and the
// recommended daily minimum and maximum of the catalogue values.
#include "LibCore/maths/hvunits.h"
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"

#include <gtest/gtest.h>

namespace {

// An energy limit of -1 means that no band is known. Results use the same sign: a negative minimum
// or maximum is "no recommendation".
const double kNoBand = -1;

// A man aged 30, 1.75 m, 70 kg, activity 1, Harris-Benedict, unless changed.
struct Person {
    int valueId = 0;
    double age = 30;
    bool male = true;
    int pregnancy = 0;
    int activity = 1;
    // Height is in metres, weight in grams and bodyFat in percent. adjust is the planned daily
    // change, in the same energy unit as the results.
    double height = 1.75;
    double weight = 70000;
    double bodyFat = 0;
    double energyMin = kNoBand;
    double energyMax = kNoBand;
    double adjust = 0;
    int method = 1;

    // The two -1 arguments are the weight band, which none of these tests supplies. maximum()
    // passes the same list, so both limits describe the same person.
    double minimum() const {
        return recommended_minimum(valueId, age, male, pregnancy, activity, height, weight, -1, -1, bodyFat,
                                   energyMin, energyMax, adjust, method);
    }
    double maximum() const {
        return recommended_maximum(valueId, age, male, pregnancy, activity, height, weight, -1, -1, bodyFat,
                                   energyMin, energyMax, adjust, method);
    }
};

Person person(int valueId) {
    Person p;
    p.valueId = valueId;
    return p;
}

// The base is the resting need by formula times an activity factor, scaled by the length of time.
// For the standard man that is about 1702 kcal * 1.2 * 4.1858 = 8549.14 for 86400 seconds.
TEST(CalNutrition, EnergyNeedByFormulaActivityAndPregnancy) {
    EXPECT_NEAR(energy_need(true, 1.75, 70000, 30, 0, 1, 0, 86400, 1), 8549.14, 0.01);
    EXPECT_NEAR(energy_need(true, 1.75, 70000, 30, 0, 1, 0, 43200, 1), 8549.14 / 2, 0.01) << "half a day";
    EXPECT_DOUBLE_EQ(energy_need(true, 1.75, 70000, 30, 0, 1, 0, 86400, 0),
                     energy_need(true, 1.75, 70000, 30, 0, 1, 0, 86400, 1))
        << "no formula chosen computes as Harris-Benedict";
    struct Case {
        bool male;
        int method;
        double kcal;
    };
    // Activity 0 has factor 1, so these rows compare the bare formulas. Method 4 uses only lean
    // mass: 70 kg at 20 % fat leaves 56 kg, and 370 + 21.6 * 56 = 1579.6 kcal.
    const Case cases[] = {
        {true, 2, 88.362 + 13.397 * 70 + 4.799 * 175 - 5.677 * 30},
        {false, 2, 447.593 + 9.247 * 70 + 3.098 * 175 - 4.33 * 30},
        {true, 3, 10 * 70 + 6.25 * 175 - 5 * 30 + 5},
        {false, 3, 10 * 70 + 6.25 * 175 - 5 * 30 - 161},
        {true, 4, 370 + 21.6 * 70 * (1 - 20 / 100.0)},
        {false, 1, 655.0955 + 9.5634 * 70 + 1.8496 * 175 - 4.6756 * 30},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(energy_need(c.male, 1.75, 70000, 30, 20, 0, 0, 86400, c.method), c.kcal * 4.1858, 1e-6)
            << c.male << " " << c.method;
    // Dividing by 1.2 takes out the factor of level 1, and 1.725 puts in that of level 4.
    EXPECT_NEAR(energy_need(true, 1.75, 70000, 30, 0, 4, 0, 86400, 1), 8549.14 / 1.2 * 1.725, 0.01);
    EXPECT_NEAR(energy_need(true, 1.75, 70000, 30, 0, 9, 0, 86400, 1), 8549.14 / 1.2, 0.01)
        << "an unknown activity level has factor 1";

    // Pregnancy codes 2, 3 and 4 add a fixed 1400, 1900 and 2000 after the activity factor, while
    // code 1 adds nothing. The extra applies to women only.
    const double woman = energy_need(false, 1.65, 60000, 30, 0, 1, 0, 86400, 1);
    EXPECT_DOUBLE_EQ(energy_need(false, 1.65, 60000, 30, 0, 1, 1, 86400, 1), woman);
    EXPECT_NEAR(energy_need(false, 1.65, 60000, 30, 0, 1, 2, 86400, 1), woman + 1400, 1e-9);
    EXPECT_NEAR(energy_need(false, 1.65, 60000, 30, 0, 1, 3, 86400, 1), woman + 1900, 1e-9);
    EXPECT_NEAR(energy_need(false, 1.65, 60000, 30, 0, 1, 4, 86400, 1), woman + 2000, 1e-9);
    EXPECT_DOUBLE_EQ(energy_need(true, 1.75, 70000, 30, 0, 1, 2, 86400, 1),
                     energy_need(true, 1.75, 70000, 30, 0, 1, 0, 86400, 1))
        << "a man gets no pregnancy extra";
}

// The band for value 0 is one margin of 2092.9 wide. Without a planned change it lies evenly
// around the need, 8549.14 - 1046.45 = 7502.69. With a change it lies wholly on that side: for
// -2000 the maximum is 6549.14 and the minimum one margin lower.
TEST(CalNutrition, EnergyBandsByPlannedChange) {
    struct Case {
        int valueId;
        double adjust;
        double energyMax;
        double minimum;
        double maximum;
    };
    // Value 145 has the same minimum but a maximum one margin higher. Values 150 and 151 ask for
    // what an energy maximum exceeds the ordinary one by, 12000 - 9595.59 = 2404.41; with no band,
    // 150 falls back on the margin itself.
    const Case cases[] = {
        {0, 0, kNoBand, 7502.69, 9595.59},      {0, -2000, kNoBand, 4456.24, 6549.14},
        {0, 2000, kNoBand, 10549.14, 12642.04}, {145, 0, kNoBand, 7502.69, 11688.49},
        {150, 0, kNoBand, 2092.9, -1},          {150, 0, 12000, 2404.41, -1},
        {151, 0, 12000, 2404.41, -1},           {152, 0, kNoBand, 8549.14 + 2092.9, -1},
    };
    for (const Case& c : cases) {
        Person p = person(c.valueId);
        p.adjust = c.adjust;
        p.energyMax = c.energyMax;
        EXPECT_NEAR(p.minimum(), c.minimum, 0.01) << c.valueId << " " << c.adjust << " " << c.energyMax;
        EXPECT_NEAR(p.maximum(), c.maximum, 0.01) << c.valueId << " " << c.adjust << " " << c.energyMax;
    }
    // So small a body needs less than half a margin, and the subtraction would take the minimum
    // below zero. The margin serves as the floor.
    Person tiny = person(0);
    tiny.weight = 3000;
    tiny.height = 0.5;
    EXPECT_NEAR(tiny.minimum(), cal_energy_margin(), 1e-9) << "never below the margin";
    EXPECT_NEAR(cal_energy_margin(), 2092.9, 1e-9);
    // Without a weight no need can be worked out, and both limits must come back negative instead
    // of as a band built on zero.
    for (int value : {0, 145, 152}) {
        Person unmeasured = person(value);
        unmeasured.weight = 0;
        EXPECT_LT(unmeasured.minimum(), 0) << value;
        EXPECT_LT(unmeasured.maximum(), 0) << value;
    }
}

TEST(CalNutrition, MacronutrientsFollowTheEnergyBand) {
    struct Case {
        int valueId;
        double minimum;
        double maximum;
    };
    // Value 5 takes 45 % to 65 % at 4 kcal per gram. Values 2, 3 and 6 have only an upper limit,
    // so their minimum stays -1 even with a band.
    const Case cases[] = {{1, 42.47, 92.91}, {5, 215.01, 388.22}, {2, -1, 10000 / 4.1858 * 0.1 / 9},
                          {3, -1, 10000 / 4.1858 * 0.05 / 9}, {6, -1, 10000 / 4.1858 * 0.25 * 0.25}};
    for (const Case& c : cases) {
        Person p = person(c.valueId);
        p.energyMin = 8000;
        p.energyMax = 10000;
        EXPECT_NEAR(p.minimum(), c.minimum, 0.01) << c.valueId;
        EXPECT_NEAR(p.maximum(), c.maximum, 0.01) << c.valueId;
        // The same value without an energy band has nothing to take a share of, so both limits are
        // negative.
        Person noBand = person(c.valueId);
        EXPECT_LT(noBand.minimum(), 0) << c.valueId;
        EXPECT_LT(noBand.maximum(), 0) << c.valueId;
    }
}

// The weight band is the healthy body-mass band times the height squared, here 3.0625, returned in
// grams. For age 20, 18.5 * 3.0625 = 56.66 kg.
TEST(CalNutrition, WeightBandsByAge) {
    struct Case {
        double age;
        bool male;
        double minimumKg;
        double maximumKg;
    };
    const double square = 1.75 * 1.75;
    const Case cases[] = {
        {20, true, 56.66, 76.56},
        {1.99, true, -1, -1},
        {2.0, true, 18.5 * square, 25 * square},
        {19.5, true, 19.0 * square, 27.0 * square},
        {19.5, false, 17.9 * square, 26.3 * square},
        {19, true, 18.7 * square, 26.5 * square},
        {2.5, false, 14.0 * square, 17.3 * square},
    };
    for (const Case& c : cases) {
        Person p = person(100);
        p.age = c.age;
        p.male = c.male;
        const double expectMin = c.minimumKg < 0 ? -1 : c.minimumKg * 1000;
        const double expectMax = c.maximumKg < 0 ? -1 : c.maximumKg * 1000;
        // The tolerance of 10 g covers the rows written as kilograms with two decimals: 56.66
        // stands for 56.65625, almost 4 g off.
        EXPECT_NEAR(p.minimum(), expectMin, 10) << c.age;
        EXPECT_NEAR(p.maximum(), expectMax, 10) << c.age;
    }
    // With no height the square is 0, and a band of zero weight would be wrong, so the result is
    // negative.
    Person noHeight = person(100);
    noHeight.height = 0;
    EXPECT_LT(noHeight.minimum(), 0);
    double low = 0;
    double high = 0;
    healthy_bmi_range(low, high, 2.01, true);
    EXPECT_DOUBLE_EQ(low, 14.1);
    EXPECT_DOUBLE_EQ(high, 17.3);
}

// Amounts are in grams, so 520e-6 is 520 micrograms. An age column includes its upper end: exactly
// 0.5 still reads the first column and 0.5000001 the next.
TEST(CalNutrition, NutrientTablesByAgeSexAndPregnancy) {
    struct Case {
        int valueId;
        double age;
        bool male;
        int pregnancy;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {9, 0.5, true, 0, 0.120, -1},            // sodium, first column ends at 0.5 years
        {9, 0.5000001, true, 0, 0.170, -1},
        {9, 3, false, 0, 0.400, 1.0},
        {9, 200.5, true, 0, -1, -1},             // no nutrient above age 200
        {4, 250, true, 0, -1, 0.3},              // but cholesterol, alcohol and caffeine maxima stay
        {12, 250, true, 0, -1, 20},
        {12, 18, true, 0, -1, 0},
        {13, 250, false, 0, -1, 0.5},
        {12, 40, true, 2, -1, 0},                // pregnancy limits whatever the sex
        {13, 40, true, 2, -1, 0.2},
        {7, 40, true, 2, 30, -1},                // the table's overrides are women's only
        {7, 40, false, 2, 28, -1},
        {7, 40, false, 4, 30, -1},
        {14, 25, false, 1, 0.022, 0.045},
        {15, 16, false, 3, 0.335, 0.750},
        {15, 16, false, 4, 0.300, 0.710},
        {16, 40, false, 2, 0.580, 3.5},
        {24, 16, false, 4, 0.012, 0.3},
        {24, 16, false, 0, 0.008, 0.25},
        {10, 60, false, 0, 1.1, 2.5},
        {10, 60, true, 0, 0.84, 2.5},
        {18, 40, false, 2, 520e-6, 1000e-6},
        {8, 75, true, 0, 65, -1},
        {15, 60, false, 2, 0.265, 0.670},        // over 50: the ordinary values
    };
    for (const Case& c : cases) {
        Person p = person(c.valueId);
        p.age = c.age;
        p.male = c.male;
        p.pregnancy = c.pregnancy;
        EXPECT_NEAR(p.minimum(), c.minimum, 1e-9) << c.valueId << " at " << c.age << " " << c.pregnancy;
        EXPECT_NEAR(p.maximum(), c.maximum, 1e-9) << c.valueId << " at " << c.age << " " << c.pregnancy;
    }
}

// Age limits include their upper end here too: 39 reads the younger row of value 102 and 39.5 the
// next. Value 102 ends by age 201, whereas 107 and 170 still answer at 300.
TEST(CalNutrition, BodyValuesByAgeAndSex) {
    struct Case {
        int valueId;
        double age;
        bool male;
        double minimum;
        double maximum;
    };
    // Value 160 is held in seconds, so its hours are multiplied out.
    const double hour = 3600;
    const Case cases[] = {
        {102, 39, false, 21, 32},
        {102, 39.5, false, 23, 33},
        {102, 70, true, 13, 24},
        {102, 201, true, -1, -1},
        {160, 64, true, 7 * hour, 9 * hour},
        {160, 64.5, true, 7 * hour, 8 * hour},
        {160, 0.25, true, 14 * hour, 17 * hour},
        {103, 40, true, HVUnits::to_base_unit(90, 802), HVUnits::to_base_unit(130, 802)},
        {104, 40, true, HVUnits::to_base_unit(60, 802), HVUnits::to_base_unit(85, 802)},
        {105, 40, false, 0.027, -1},
        {107, 300, true, 90, -1},
        {108, 40, true, -1, 0.94},
        {108, 40, false, -1, 0.80},
        {170, 300, true, 60, 80},
        {180, 40, true, 10000, -1},
        {190, 40, true, 10, -1},
        {200, 40, true, 1800, -1},
        {101, 40, true, -1, -1},
        {120, 40, true, -1, -1},
        {999, 40, true, -1, -1},
    };
    for (const Case& c : cases) {
        Person p = person(c.valueId);
        p.age = c.age;
        p.male = c.male;
        EXPECT_NEAR(p.minimum(), c.minimum, 1e-9) << c.valueId << " at " << c.age;
        EXPECT_NEAR(p.maximum(), c.maximum, 1e-9) << c.valueId << " at " << c.age;
    }
    // Value 145 is not an energy value to this predicate, although its band is worked out from the
    // energy need.
    EXPECT_TRUE(is_energy_value(0));
    EXPECT_FALSE(is_energy_value(145));
    EXPECT_TRUE(is_speed_value(120));
    EXPECT_FALSE(is_speed_value(0));
}

}  // namespace
