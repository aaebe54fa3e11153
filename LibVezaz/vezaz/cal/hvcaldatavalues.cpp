// The value catalogue of the calorie settings: every value a target, measurement
// or amount can name, with its unit group and default unit. Files hold only the ids.
#include "LibVezaz/vezaz/cal/hvcaldata.h"

namespace {

struct CatalogueRow {
    // Written to files, so an id must keep its meaning: renumbering a row would make stored
    // targets and measurements point at another value.
    int id;
    const char* name;
    int unit;
    // In each row this divided by 100 gives the unit group: 303 for Distance is in group 3, 1 for
    // Energy in group 0.
    int defaultUnit;
};

// Row order becomes the order of m_value and does not follow the ids: id 1 stands at position 5,
// after the energy rows, so an id is no index into the array.
const CatalogueRow kCatalogue[] = {
    {0, "Energy", 0, 1},
    {145, "Energy (Food)", 0, 1},
    {150, "Energy (Exercise)", 0, 1},
    {151, "Energy (Active)", 0, 1},
    {152, "Energy (Measured)", 0, 1},
    {1, "Total Fat", 1, 100},
    {2, "Saturated Fat", 1, 100},
    {3, "Trans Fat", 1, 100},
    {4, "Cholesterol", 1, 101},
    {5, "Carbohydrate", 1, 100},
    {6, "Sugar", 1, 100},
    {7, "Fibre", 1, 100},
    {8, "Protein", 1, 100},
    {9, "Sodium", 1, 101},
    {10, "Calcium", 1, 101},
    {11, "Potassium", 1, 101},
    {14, "Iron", 1, 101},
    {15, "Magnesium", 1, 101},
    {16, "Phosphorus", 1, 101},
    {17, "Zinc", 1, 101},
    {18, "Folate", 1, 102},
    {19, "Vitamin A", 1, 102},
    {20, "Vitamin B1", 1, 101},
    {21, "Vitamin B2", 1, 101},
    {22, "Vitamin B3", 1, 101},
    {23, "Vitamin C", 1, 101},
    {24, "Vitamin E", 1, 101},
    {12, "Alcohol", 1, 100},
    {13, "Caffeine", 1, 100},
    {100, "Weight", 1, 103},
    {101, "Height", 3, 301},
    {108, "Waist", 3, 301},
    {110, "Distance", 3, 303},
    {120, "Speed", 5, 501},
    {102, "Body Fat %", 7, 700},
    {103, "Blood Pressure Sys", 8, 802},
    {104, "Blood Pressure Dia", 8, 802},
    {105, "VO2 Max", 2, 202},
    {107, "Blood O2", 7, 700},
    {160, "Sleep", 4, 404},
    {170, "Rest HR", 6, 600},
    {180, "Steps", 6, 600},
    {190, "Floors", 6, 600},
    {200, "Active Time", 4, 404},
    {130, "Time", 4, 400},
    {140, "Count", 6, 600},
};

}  // namespace

void HVCalData::load_values() {
    // Emptied first, so that a repeated load rebuilds the list instead of adding each value twice.
    m_value.clear();
    // The row count comes from the table's size, so a new row needs no change here.
    m_value.reserve(static_cast<int>(sizeof(kCatalogue) / sizeof(kCatalogue[0])));
    for (const CatalogueRow& row : kCatalogue) m_value.add(new HVDCalValue(row.id, row.name, row.unit, row.defaultUnit));
}
