// The order of the main window's type list: types with a reminder first, earliest
// first, then the others by name in byte order.
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// More seconds than a day has, which is also the value a new type starts with. The sort treats
// such a type as having no reminder.
const long long kNoReminder = 100000;

struct TypeRow {
    const char* name;
    long long reminderSeconds;
    int prayerCount;
};

// Builds real types from the rows and sorts them with the comparison under test. The bounds 0 and
// -1 cover the whole array.
std::vector<std::string> sorted_names(const std::vector<TypeRow>& rows) {
    HVPtrArray<HVDPrayerType> types;
    for (const TypeRow& row : rows) {
        auto* type = new HVDPrayerType();
        type->set_name(row.name);
        type->set_reminder(HVDuration::from_seconds(row.reminderSeconds));
        type->set_prayer_count(row.prayerCount);
        types.add(type);
    }
    EXPECT_EQ(types.sort(&HVDPrayerType::by_reminder_and_name, 0, -1), 0);
    std::vector<std::string> names;
    for (int i = 0; i < types.size(); ++i) names.push_back(types.at(i)->name());
    return names;
}

TEST(PrayerTypeOrder, RemindersFirstThenNamesInByteOrder) {
    // Y at 06:00 comes before Z at 18:00, against their names. Capital letters have lower byte
    // values than small ones, so Alpha precedes beta.
    const std::vector<TypeRow> rows = {
        {"beta", kNoReminder, 5}, {"Alpha", kNoReminder, 5}, {"Z", 18 * 3600, 5}, {"Y", 6 * 3600, 5}};
    EXPECT_EQ(sorted_names(rows), (std::vector<std::string>{"Y", "Z", "Alpha", "beta"}));
}

TEST(PrayerTypeOrder, AReminderOfATypeThatPraysNoneDoesNotCount) {
    // Morning has the earliest reminder but a prayer count of 0, so it is sorted by name among the
    // others and lands between Alpha and beta.
    const std::vector<TypeRow> rows = {
        {"beta", kNoReminder, 5}, {"Morning", 6 * 3600, 0}, {"Z", 18 * 3600, 5}, {"Alpha", kNoReminder, 5}};
    EXPECT_EQ(sorted_names(rows), (std::vector<std::string>{"Z", "Alpha", "Morning", "beta"}));
}

TEST(PrayerTypeOrder, AReminderOfExactlyADayCountsForTheOrder) {
    // By name A would come first, so B leading shows that 86400 seconds still counts as a
    // reminder, unlike 100000.
    const std::vector<TypeRow> rows = {{"A", kNoReminder, 5}, {"B", 86400, 5}};
    EXPECT_EQ(sorted_names(rows), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
