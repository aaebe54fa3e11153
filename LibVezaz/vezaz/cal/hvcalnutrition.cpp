// The nutrition calculators: the healthy weight band, the energy needed and the recommended
// daily amounts, with their tables.
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"

#include "LibCore/maths/hvunits.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"

#include <algorithm>
#include <vector>

namespace {

// Works out the lowest and highest recommended amount of a value for one person. The public
// functions pack their arguments into a Profile, and recommended_min and recommended_max first
// look in the age tables, where a pregnancy row can replace the ordinary figure, then fall to a
// switch of fixed figures and formulas. The energy rows are built on energy_need and ask each
// other through a Profile with another value id. Results are in base units, and this -1 means that
// there is no recommendation, so test for a negative result before calculating with it.
const double kNone = -1;
// In a pregnancy row: the ordinary value holds.
const double kKeep = -2;

// Unit codes handed to HVUnits for conversion. Kilograms have no name here: the plain 103 in
// weight_band and energy_need is their code.
const int kKcal = 0;
const int kGram = 100;
const int kMilligram = 101;
const int kMicrogram = 102;
const int kMillilitre = 202;
const int kCentimetre = 301;
const int kHour = 402;
const int kMmHg = 802;


// Everything the calculators read, so that the energy rows can ask each other.
struct Profile {
    int valueId;
    double age;
    bool male;
    // 1 to 3 mean pregnant and 4 breastfeeding; any other number means neither.
    int pregnancy;
    int activity;
    // In metres, as weight_band multiplies a body mass index by its square to get kilograms.
    double height;
    double weight;
    double weightMin;
    double weightMax;
    double bodyFat;
    // The person's own energy range in kilojoules. The fat, carbohydrate and sugar shares are
    // taken from it, the minimum from this and the maximum from energyMax.
    double energyMin;
    double energyMax;
    // A wanted daily surplus, or a deficit when negative, in the unit of the energy need. Anything
    // within 0.1 of zero counts as no adjustment.
    double energyAdjust;
    int method;

    // The same person asked about another value; this is how one energy row reads another.
    Profile with_value(int id) const {
        Profile other = *this;
        other.valueId = id;
        return other;
    }
    bool pregnant() const { return pregnancy >= 1 && pregnancy <= 3; }
    bool breastfeeding() const { return pregnancy == 4; }
    bool expecting_or_feeding() const { return pregnant() || breastfeeding(); }
};

// A nutrient's value for each age column, in its own unit; a row without male
// values holds for both sexes.
struct NutrientRow {
    int id;
    int unit;
    // Must hold kColumns entries, as table_value indexes it without a check. The same goes for
    // male unless it is empty.
    std::vector<double> female;
    std::vector<double> male;
};

// A woman's values in the columns 18, 30 and 50 while pregnant and while feeding.
struct PregnancyRow {
    int id;
    double pregnant[3];
    double feeding[3];
};

// Each column covers the ages above the previous bound up to its own.
const double kAgeBounds[] = {0.5, 1, 3, 8, 13, 18, 30, 50, 70, 200};
// Must equal the number of entries in kAgeBounds and in each nutrient row.
const int kColumns = 10;
// Index 5 is the column with the upper bound 18, the first for which the pregnancy rows have
// figures.
const int kFirstPregnancyColumn = 5;
const int kPregnancyColumns = 3;

// The figures stand in the row's unit and are converted on reading. Example: for id 7 at age 25
// the column is 6, which gives 25 g for a woman and 30 g for a man.
const std::vector<NutrientRow>& minimum_rows() {
    static const std::vector<NutrientRow> rows = {
        {7, kGram, {0, 0, 14, 18, 20, 22, 25, 25, 25, 25}, {0, 0, 14, 18, 24, 28, 30, 30, 30, 30}},
        {8, kGram, {10, 14, 12, 16, 24, 35, 37, 37, 37, 46}, {10, 14, 12, 16, 31, 49, 52, 52, 52, 65}},
        {9, kMilligram, {120, 170, 400, 600, 800, 920, 920, 920, 920, 920}, {}},
        {10, kMilligram, {210, 270, 360, 520, 800, 1050, 840, 840, 1100, 1100},
         {210, 270, 360, 520, 800, 1050, 840, 840, 840, 1100}},
        {11, kMilligram, {400, 700, 2000, 2300, 2500, 2600, 2800, 2800, 2800, 2800},
         {400, 700, 2000, 2300, 3000, 3600, 3800, 3800, 3800, 3800}},
        {14, kMilligram, {0.2, 7, 4, 4, 6, 8, 8, 8, 5, 5}, {0.2, 7, 4, 4, 6, 8, 6, 6, 6, 6}},
        {15, kMilligram, {30, 75, 65, 110, 200, 300, 255, 265, 265, 265},
         {30, 75, 65, 110, 200, 340, 330, 350, 350, 350}},
        {16, kMilligram, {100, 275, 380, 405, 1055, 1055, 580, 580, 580, 580}, {}},
        {17, kMilligram, {2, 2.5, 2.5, 3, 5, 6, 6.5, 6.5, 6.5, 6.5}, {2, 2.5, 2.5, 3, 5, 11, 12, 12, 12, 12}},
        {18, kMicrogram, {65, 80, 120, 160, 250, 330, 320, 320, 320, 320}, {}},
        {19, kMicrogram, {250, 430, 210, 275, 420, 485, 500, 500, 500, 500},
         {250, 430, 210, 275, 445, 630, 625, 625, 625, 625}},
        {20, kMilligram, {0.2, 0.3, 0.4, 0.5, 0.7, 0.9, 0.9, 0.9, 0.9, 0.9}, {0.2, 0.3, 0.4, 0.5, 0.7, 1, 1, 1, 1, 1}},
        {21, kMilligram, {0.3, 0.4, 0.4, 0.5, 0.8, 0.9, 0.9, 0.9, 0.9, 1.1},
         {0.3, 0.4, 0.4, 0.5, 0.8, 1.1, 1.1, 1.1, 1.1, 1.3}},
        {22, kMilligram, {2, 4, 5, 6, 9, 11, 11, 11, 11, 11}, {2, 4, 5, 6, 9, 12, 12, 12, 12, 12}},
        {23, kMilligram, {25, 30, 25, 25, 28, 28, 30, 30, 30, 30}, {}},
        {24, kMilligram, {4, 5, 5, 6, 8, 8, 7, 7, 7, 7}, {4, 5, 5, 6, 9, 10, 10, 10, 10, 10}},
    };
    return rows;
}

// These replace the ordinary minimum in three columns. For id 7 a pregnant woman of 25 gets the
// middle figure, 28 g instead of 25 g.
const std::vector<PregnancyRow>& minimum_pregnancy_rows() {
    static const std::vector<PregnancyRow> rows = {
        {7, {25, 28, 28}, {27, 30, 30}},       {8, {47, 49, 49}, {51, 54, 54}},
        {11, {2800, 2800, 2800}, {3200, 3200, 3200}}, {14, {23, 22, 22}, {7, 6.5, 6.5}},
        {15, {335, 290, 300}, {300, 255, 265}}, {17, {8.5, 9, 9}, {9, 10, 10}},
        {18, {520, 520, 520}, {450, 450, 450}}, {19, {530, 550, 550}, {780, 800, 800}},
        {20, {1.2, 1.2, 1.2}, {1.2, 1.2, 1.2}}, {21, {1.2, 1.2, 1.2}, {1.3, 1.3, 1.3}},
        {22, {14, 14, 14}, {13, 13, 13}},       {23, {38, 40, 40}, {58, 60, 60}},
        {24, {8, 7, 7}, {12, 11, 11}},
    };
    return rows;
}

// A kNone in a column means that no maximum is given at that age, which differs from 0, a maximum
// of nothing.
const std::vector<NutrientRow>& maximum_rows() {
    static const std::vector<NutrientRow> rows = {
        {HVCalValue_Cholesterol, kMilligram, {300, 300, 300, 300, 300, 300, 300, 300, 300, 300}, {}},
        {9, kMilligram, {kNone, kNone, 1000, 1400, 2000, 2300, 2300, 2300, 2300, 2300}, {}},
        {10, kMilligram, {kNone, kNone, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500}, {}},
        {HVCalValue_Alcohol, kGram, {0, 0, 0, 0, 0, 0, 20, 20, 20, 20}, {}},
        {HVCalValue_Caffeine, kMilligram, {500, 500, 500, 500, 500, 500, 500, 500, 500, 500}, {}},
        {14, kMilligram, {20, 20, 20, 40, 40, 45, 45, 45, 45, 45}, {}},
        {15, kMilligram, {kNone, kNone, 145, 240, 590, 710, 660, 670, 670, 670},
         {kNone, kNone, 145, 240, 590, 760, 750, 770, 770, 770}},
        {16, kMilligram, {kNone, kNone, 3000, 3000, 4000, 4000, 4000, 4000, 4000, 3000}, {}},
        {17, kMilligram, {4, 5, 7, 12, 25, 35, 40, 40, 40, 40}, {}},
        {18, kMicrogram, {kNone, kNone, 300, 400, 600, 800, 1000, 1000, 1000, 1000}, {}},
        {19, kMicrogram, {600, 600, 600, 900, 1700, 2800, 3000, 3000, 3000, 3000}, {}},
        {22, kMilligram, {kNone, kNone, 10, 15, 20, 30, 35, 35, 35, 35}, {}},
        {24, kMilligram, {kNone, kNone, 70, 100, 180, 250, 300, 300, 300, 300}, {}},
    };
    return rows;
}

// kKeep leaves the ordinary maximum in place. For id 24 only the first column changes: at 17 the
// limit becomes 300 instead of 250, while at 25 the ordinary 300 stays.
const std::vector<PregnancyRow>& maximum_pregnancy_rows() {
    static const std::vector<PregnancyRow> rows = {
        {15, {750, 700, 710}, {kKeep, kKeep, kKeep}},
        {16, {3500, 3500, 3500}, {kKeep, kKeep, kKeep}},
        {24, {300, kKeep, kKeep}, {300, kKeep, kKeep}},
    };
    return rows;
}

// The column of the age; -1 above the last bound.
int age_column(double age) {
    // Bounds are inclusive: age 18 falls in column 5 and 18.5 in column 6.
    for (int i = 0; i < kColumns; ++i)
        if (age <= kAgeBounds[i]) return i;
    return -1;
}

// Gives kKeep whenever the ordinary value holds: for men, for women neither pregnant nor feeding,
// outside columns 5 to 7, and for nutrients without a row. A pregnant woman of 52 is in column 8
// and so keeps the ordinary figures.
double pregnancy_value(const std::vector<PregnancyRow>& rows, const Profile& p, int column) {
    if (p.male || !p.expecting_or_feeding() || column < kFirstPregnancyColumn ||
        column >= kFirstPregnancyColumn + kPregnancyColumns)
        return kKeep;
    for (const PregnancyRow& row : rows) {
        if (row.id != p.valueId) continue;
        const int at = column - kFirstPregnancyColumn;
        return p.pregnant() ? row.pregnant[at] : row.feeding[at];
    }
    return kKeep;
}

// kKeep when the value has no row in the table.
double table_value(const std::vector<NutrientRow>& rows, const std::vector<PregnancyRow>& pregnancy,
                   const Profile& p, int column) {
    for (const NutrientRow& row : rows) {
        if (row.id != p.valueId) continue;
        // The nutrient is known but the age is above the last bound. Returning kNone, not kKeep,
        // ends the search here instead of sending the caller on to its switch.
        if (column < 0) return kNone;
        double value = (p.male && !row.male.empty() ? row.male : row.female)[column];
        const double special = pregnancy_value(pregnancy, p, column);
        // An exact comparison works here because kKeep is passed through unchanged, never
        // calculated.
        if (special != kKeep) value = special;
        // The sign is tested before the conversion, so that the marker is not scaled into
        // something that looks like an amount.
        return value < 0 ? kNone : HVUnits::to_base_unit(value, row.unit);
    }
    return kKeep;
}

// The value of the first band whose upper age bound the age does not pass.
struct AgeBand {
    double upTo;
    double value;
};

// The bands must be in rising order of upTo, since the first that fits wins. An age equal to a
// bound still belongs to that band.
double banded(const std::vector<AgeBand>& bands, double age) {
    for (const AgeBand& band : bands)
        if (age <= band.upTo) return band.value;
    return kNone;
}

double by_sex(const Profile& p, double female, double male) { return p.male ? male : female; }

double up_to_200(const Profile& p, double value) { return p.age <= 200 ? value : kNone; }

// The three figures cover ages up to 39, up to 59 and up to 200. Younger people get the first, as
// there is no lower bound.
double body_fat_band(const Profile& p, const double female[3], const double male[3]) {
    const double* values = p.male ? male : female;
    return banded({{39, values[0]}, {59, values[1]}, {200, values[2]}}, p.age);
}

double sleep_hours(const std::vector<AgeBand>& bands, double age) {
    // Checked for kNone before converting, for the same reason as in table_value.
    const double hours = banded(bands, age);
    return hours < 0 ? kNone : HVUnits::to_base_unit(hours, kHour);
}

double kcal(double kilojoules) { return HVUnits::from_base_unit(kilojoules, kKcal); }

bool has_body(const Profile& p) { return p.weight > 0 && p.height > 0; }

// The need for a full day of 86400 seconds. Callers check has_body first, since the formulas give
// a figure even for a weight or height of zero.
double day_need(const Profile& p) {
    return energy_need(p.male, p.height, p.weight, p.age, p.bodyFat, p.activity, p.pregnancy, 86400, p.method);
}

// Declared ahead because the energy rows and these two call each other. The chain ends: the food
// maximum asks for the exercise minimum, that asks for the energy maximum, and energy_maximum asks
// for no further row.
double recommended_min(const Profile& p);
double recommended_max(const Profile& p);

// With a need of 2000 kcal and the margin of 500, the minimum is 1750 without an adjustment, 1200
// with -300 and 2300 with +300. It does not drop below the margin itself.
double energy_minimum(const Profile& p) {
    if (!has_body(p)) return kNone;
    const double need = day_need(p);
    const double margin = cal_energy_margin();
    double value = need - margin / 2;
    if (p.energyAdjust < -0.1) value = need + p.energyAdjust - margin;
    if (p.energyAdjust > 0.1) value = need + p.energyAdjust;
    return std::max(margin, value);
}

// The upper end of the same band. In the example of energy_minimum it gives 2250, 1700 and 2800,
// so the band is one margin wide and lies wholly below the need for a deficit and above it for a
// surplus, unless the lower limit cuts in.
double energy_maximum(const Profile& p) {
    if (!has_body(p)) return kNone;
    const double need = day_need(p);
    const double margin = cal_energy_margin();
    double value = need + margin / 2;
    if (p.energyAdjust < -0.1) value = need + p.energyAdjust;
    if (p.energyAdjust > 0.1) value = need + p.energyAdjust + margin;
    return std::max(margin, value);
}

// The food energy allowed above the recommended maximum, at least the margin;
// without a recommended maximum there is nothing to compare with.
double exercise_minimum(const Profile& p) {
    // Example in kcal: with a recommended maximum of 2250, an energyMax of 3000 gives 750, while
    // 2600 would give 350 and is raised to the margin of 500.
    const double energyMaximum = recommended_max(p.with_value(HVCalValue_Energy));
    if (energyMaximum < 0) return cal_energy_margin();
    return std::max(cal_energy_margin(), p.energyMax - energyMaximum);
}

// Room for the exercise that the food allowance pays for; none without an
// energy maximum.
double food_energy_maximum(const Profile& p) {
    const double energyMaximum = energy_maximum(p);
    // The added exercise minimum is at least the margin, so no -1 can slip into the sum. With the
    // 2250 and 750 of the example above, the food maximum is 3000 kcal, the person's own energyMax
    // again.
    return energyMaximum < 0 ? kNone : energyMaximum + recommended_min(p.with_value(HVCalValue_ExerciseEnergy));
}

// The factor is the share of the energy divided by the kilocalories in a gram: 9 for fat, 4 for
// carbohydrate, the latter written as times 0.25. For 2000 kcal, 0.2 / 9 gives about 44 g of fat
// and 0.45 * 0.25 gives 225 g of carbohydrate.
double share_of(double kilojoules, double factor) { return kilojoules < 0 ? kNone : kcal(kilojoules) * factor; }

double weight_band(const Profile& p, bool upper) {
    // Written as a negated comparison so that a height that is not a number is refused too.
    if (!(p.height > 0) || p.age < 2) return kNone;
    double minimum = 0;
    double maximum = 0;
    healthy_bmi_range(minimum, maximum, p.age, p.male);
    // Weight is index times height squared. At 1.80 m the adult range of 18.5 to 25 becomes about
    // 59.9 to 81 kg.
    return HVUnits::to_base_unit((upper ? maximum : minimum) * p.height * p.height, 103);
}

double recommended_min(const Profile& p) {
    const double fromTable = table_value(minimum_rows(), minimum_pregnancy_rows(), p, age_column(p.age));
    // Only kKeep, a value without a row, goes on to the switch. A kNone from the table is a final
    // answer.
    if (fromTable != kKeep) return fromTable;
    static const double femaleFat[3] = {21, 23, 24};
    static const double maleFat[3] = {8, 11, 13};
    switch (p.valueId) {
        case HVCalValue_Energy:
        case HVCalValue_FoodEnergy: return energy_minimum(p);
        case HVCalValue_ExerciseEnergy:
        case HVCalValue_ActiveEnergy: return exercise_minimum(p);
        // Checked here because exercise_minimum gives the margin even without weight and height,
        // and day_need would then add a figure that means nothing.
        case HVCalValue_MeasuredEnergy: return has_body(p) ? day_need(p) + exercise_minimum(p) : kNone;
        case HVCalValue_TotalFat: return share_of(p.energyMin, 0.2 / 9);
        case HVCalValue_Carbohydrate: return share_of(p.energyMin, 0.45 * 0.25);
        case HVCalValue_Weight: return weight_band(p, false);
        case HVCalValue_BodyFat: return body_fat_band(p, femaleFat, maleFat);
        case HVCalValue_PressureSys: return up_to_200(p, HVUnits::to_base_unit(90, kMmHg));
        case HVCalValue_PressureDia: return up_to_200(p, HVUnits::to_base_unit(60, kMmHg));
        case HVCalValue_Vo2Max: return up_to_200(p, HVUnits::to_base_unit(by_sex(p, 27, 35), kMillilitre));
        case HVCalValue_BloodO2: return 90;
        case HVCalValue_Sleep: return sleep_hours({{0.25, 14}, {1, 12}, {2, 11}, {5, 10}, {13, 9}, {17, 8}, {200, 7}}, p.age);
        case HVCalValue_RestHeartRate: return 60;
        case HVCalValue_Steps: return 10000;
        case HVCalValue_Floors: return 10;
        case HVCalValue_ActiveTime: return 1800;
        default: return kNone;
    }
}

// Alcohol and caffeine have limits at every age; pregnancy and feeding lower them.
double every_age_maximum(const Profile& p) {
    if (p.valueId == HVCalValue_Alcohol) return p.expecting_or_feeding() || p.age <= 18 ? 0 : 20;
    if (p.valueId == HVCalValue_Caffeine) return HVUnits::to_base_unit(p.expecting_or_feeding() ? 200 : 500, kMilligram);
    return HVUnits::to_base_unit(300, kMilligram);
}

double recommended_max(const Profile& p) {
    // Settled before the table, so these three have a limit even at ages above the last column,
    // where table_value would answer kNone.
    if (p.valueId == HVCalValue_Alcohol || p.valueId == HVCalValue_Caffeine || p.valueId == HVCalValue_Cholesterol) return every_age_maximum(p);
    const double fromTable = table_value(maximum_rows(), maximum_pregnancy_rows(), p, age_column(p.age));
    if (fromTable != kKeep) return fromTable;
    static const double femaleFat[3] = {32, 33, 35};
    static const double maleFat[3] = {19, 21, 24};
    switch (p.valueId) {
        case HVCalValue_Energy: return energy_maximum(p);
        case HVCalValue_FoodEnergy: return food_energy_maximum(p);
        // The upper shares are taken from energyMax. For 2500 kcal, 0.35 / 9 allows about 97 g of
        // fat and the sugar line, 0.25 * 0.25, about 156 g.
        case HVCalValue_TotalFat: return share_of(p.energyMax, 0.35 / 9);
        case HVCalValue_SaturatedFat: return share_of(p.energyMax, 0.1 / 9);
        case HVCalValue_TransFat: return share_of(p.energyMax, 0.05 / 9);
        case HVCalValue_Carbohydrate: return share_of(p.energyMax, 0.65 * 0.25);
        case HVCalValue_Sugar: return share_of(p.energyMax, 0.25 * 0.25);
        case HVCalValue_Weight: return weight_band(p, true);
        case HVCalValue_BodyFat: return body_fat_band(p, femaleFat, maleFat);
        case HVCalValue_PressureSys: return up_to_200(p, HVUnits::to_base_unit(130, kMmHg));
        case HVCalValue_PressureDia: return up_to_200(p, HVUnits::to_base_unit(85, kMmHg));
        case HVCalValue_Waist: return up_to_200(p, HVUnits::to_base_unit(by_sex(p, 80, 94), kCentimetre));
        case HVCalValue_Sleep:
            // The age bounds differ from those of the minimum: here adults split at 64, with 9
            // hours up to it and 8 above.
            return sleep_hours({{0.25, 17}, {1, 15}, {2, 14}, {5, 13}, {13, 11}, {17, 10}, {64, 9}, {200, 8}}, p.age);
        case HVCalValue_RestHeartRate: return 80;
        default: return kNone;
    }
}

struct BmiRow {
    // An exclusive lower bound: the row holds for ages above it, up to and including the next
    // higher row's bound.
    double over;
    double maleMin;
    double maleMax;
    double femaleMin;
    double femaleMax;
};

// Must stay in falling order, as healthy_bmi_range takes the first row whose bound the age
// exceeds. A boy of 10.5 gets 14.7 to 20.2, one of exactly 10 still the row of 9 with 14.2 to
// 19.3.
const BmiRow kBmiRows[] = {
    {19, 19.0, 27.0, 17.9, 26.3}, {18, 18.7, 26.5, 17.8, 26.0}, {17, 18.2, 25.5, 17.5, 25.7},
    {16, 17.7, 25.0, 17.1, 25.2}, {15, 17.2, 24.2, 16.8, 24.8}, {14, 16.5, 23.3, 16.3, 24.0},
    {13, 16.0, 22.7, 15.8, 23.3}, {12, 15.5, 21.7, 15.2, 22.6}, {11, 15.0, 21.0, 14.8, 21.7},
    {10, 14.7, 20.2, 14.4, 20.9}, {9, 14.2, 19.3, 14.0, 20.0},  {8, 14.0, 18.7, 13.7, 19.2},
    {7, 13.8, 18.0, 13.2, 18.3},  {6, 13.7, 17.3, 13.1, 17.5},  {5, 13.8, 17.0, 13.2, 17.0},
    {4, 13.9, 16.8, 13.4, 16.8},  {3, 14.0, 17.0, 13.6, 16.8},  {2, 14.1, 17.3, 14.0, 17.3},
};

double activity_factor(int activity) {
    static const double factors[] = {1.0, 1.2, 1.375, 1.55, 1.725};
    // An unknown activity counts as 1.0, which leaves the resting energy as it is.
    return activity >= 0 && activity <= 4 ? factors[activity] : 1.0;
}

// Resting energy in kilocalories a day from centimetres, kilograms and years.
double resting_kcal(bool male, double h, double w, double a, double fat, int method) {
    switch (method) {
        case 2: return male ? 88.362 + 13.397 * w + 4.799 * h - 5.677 * a : 447.593 + 9.247 * w + 3.098 * h - 4.33 * a;
        case 3: return 10 * w + 6.25 * h - 5 * a + (male ? 5 : -161);
        // Counts lean weight only, so sex, height and age do not matter and fat must be a
        // percentage. 80 kg at 20 percent give 370 + 21.6 * 64 = 1752.4 kcal.
        case 4: return 370 + 21.6 * w * (1 - fat / 100);
        default:
            return male ? 66.473 + 13.7516 * w + 5.0033 * h - 6.755 * a
                        : 655.0955 + 9.5634 * w + 1.8496 * h - 4.6756 * a;
    }
}

// Indexed by the pregnancy number; 1 adds nothing yet and 4 is feeding. The figures are in the
// base energy unit, since energy_need adds them after its conversion.
double pregnancy_extra(bool male, int pregnancy) {
    if (male) return 0;
    static const double extra[] = {0, 0, 1400, 1900, 2000};
    return pregnancy >= 0 && pregnancy <= 4 ? extra[pregnancy] : 0;
}

Profile profile_of(int valueId, double age, bool male, int pregnancy, int activity, double height, double weight,
                   double weightMin, double weightMax, double bodyFat, double energyMin, double energyMax,
                   double energyAdjust, int method) {
    // Filled by position, so the order must follow the fields of Profile. Many neighbours are
    // doubles, and a swapped pair would compile without complaint.
    return {valueId, age,     male,      pregnancy, activity,  height,       weight,
            weightMin, weightMax, bodyFat, energyMin, energyMax, energyAdjust, method};
}

}  // namespace

// True for the overall energy value alone, not for food, exercise, active or measured energy.
bool is_energy_value(int valueId) { return valueId == HVCalValue_Energy; }

bool is_speed_value(int valueId) { return valueId == HVCalValue_Speed; }

double cal_energy_margin() {
    // Converted once, on the first call, so it does not depend on the order in which globals are
    // initialised.
    static const double margin = HVUnits::to_base_unit(500, kKcal);
    return margin;
}

void healthy_bmi_range(double& minimum, double& maximum, double age, bool male) {
    // The adult range is set first and stays for ages from 20 and up to 2. Ages in between find a
    // row, because the last one begins just above 2.
    minimum = 18.5;
    maximum = 25.0;
    if (age >= 20 || age <= 2) return;
    for (const BmiRow& row : kBmiRows) {
        if (age <= row.over) continue;
        minimum = male ? row.maleMin : row.femaleMin;
        maximum = male ? row.maleMax : row.femaleMax;
        return;
    }
}

double energy_need(bool male, double height, double weight, double age, double bodyFat, int activity,
                   int pregnancy, int seconds, int method) {
    // The formulas want centimetres and kilograms, while the arguments come in base units.
    const double centimetres = HVUnits::from_base_unit(height, kCentimetre);
    const double kilograms = HVUnits::from_base_unit(weight, 103);
    const double daily =
        HVUnits::to_base_unit(resting_kcal(male, centimetres, kilograms, age, bodyFat, method), kKcal) *
        activity_factor(activity);
    // The pregnancy extra is added after the activity factor, so activity does not enlarge it. The
    // sum is a double, so the division by 86400 loses no fraction: 43200 seconds give half a day's
    // need.
    return (daily + pregnancy_extra(male, pregnancy)) * seconds / 86400;
}

// Returns the minimum in base units, or -1 when there is none for this value, age or body data.
// energyMin and energyMax are the person's own range, which the share and exercise rows need.
double recommended_minimum(int valueId, double age, bool male, int pregnancy, int activity, double height,
                           double weight, double weightMin, double weightMax, double bodyFat, double energyMin,
                           double energyMax, double energyAdjust, int method) {
    return recommended_min(profile_of(valueId, age, male, pregnancy, activity, height, weight, weightMin, weightMax,
                                      bodyFat, energyMin, energyMax, energyAdjust, method));
}

// The counterpart for the upper limit, with the same arguments and the same -1. A value may have
// only one of the two limits: steps have a minimum but no maximum, waist the reverse.
double recommended_maximum(int valueId, double age, bool male, int pregnancy, int activity, double height,
                           double weight, double weightMin, double weightMax, double bodyFat, double energyMin,
                           double energyMax, double energyAdjust, int method) {
    return recommended_max(profile_of(valueId, age, male, pregnancy, activity, height, weight, weightMin, weightMax,
                                      bodyFat, energyMin, energyMax, energyAdjust, method));
}
