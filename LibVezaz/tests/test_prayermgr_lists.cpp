// Today's praying list over many prayers: the types and the focus prayers
// together list each due prayer once, the urgent ones in front.
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Checks the order and uniqueness of the ids that prayers_of_types returns. The first test pins
// the exact order of three prayers in the fixture's manager. The second builds a new HVVezaz each
// round, fills it with pseudo-random prayers and checks properties that hold for any mix, not one
// exact order.
class PrayerLists : public hvtest::PrayerVezazTest {};

// In score order A (15), C (10), B (8); A and B urgent: each urgent one goes in
// front of those before it, so B leads.
TEST_F(PrayerLists, UrgentPrayersGoInFrontLastMetFirst) {
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    HVDPrayer* a = add_prayer(type, 10);
    HVDPrayer* b = add_prayer(type, 3);
    HVDPrayer* c = add_prayer(type, 5);
    for (HVDPrayer* prayer : {a, b, c}) prayer->set_manual_selection(1, 1, false);
    a->set_urgent(true);
    b->set_urgent(true);
    // By score alone the order would be A, C, B; B is met last, so it is put ahead of A.
    EXPECT_EQ(mgr().prayers_of_types({type->id()}).ids(), (std::vector<int>{b->id(), a->id(), c->id()}));
}

TEST_F(PrayerLists, FocusAndTypeListsTogetherKeepEachPrayerOnce) {
    // The fixed seed repeats the same data on every run, and keeping the generator outside the
    // loop makes later rounds continue its sequence.
    std::mt19937 random(77u);
    for (int round = 0; round < 10; ++round) {
        HVVezaz vezaz(HVVezaz_AppType);
        HVPrayerMgr& manager = *vezaz.prayer_mgr();
        std::vector<int> typeIds;
        for (int t = 0; t < 3; ++t) {
            HVDPrayerType* type = nullptr;
            ASSERT_EQ(manager.new_prayer_type(type), HVErrC_ok);
            typeIds.push_back(type->id());
        }
        // The request becomes first type, -10, second type, third type, so -10 is met between
        // types.
        typeIds.insert(typeIds.begin() + 1, -10);
        for (int p = 0; p < 40; ++p) {
            HVDPrayer* prayer = new HVDPrayer();
            ASSERT_EQ(vezaz.add_object(prayer, &vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1), HVErrC_ok);
            prayer->set_type(*manager.type_at(static_cast<int>(random() % 3)));
            // Each prayer is selected by hand, as the size check below expects the whole manager
            // to be listed.
            prayer->set_manual_selection(1, 1, false);
            if (random() % 2 == 0) prayer->set_focus(HVDate::parse_expression("Now +6Hours 23:59"), false);
            prayer->set_urgent(random() % 3 == 0);
        }
        const std::vector<int> listed = manager.prayers_of_types(typeIds).ids();
        std::vector<int> seen;
        for (int id : listed) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "round " << round;
            seen.push_back(id);
        }
        // With no id repeated, an equal size means that no prayer was dropped.
        EXPECT_EQ(static_cast<int>(listed.size()), manager.prayer_count()) << "round " << round;
        int urgentCount = 0;
        for (int i = 0; i < manager.prayer_count(); ++i) urgentCount += manager.prayer_at(i)->urgent() ? 1 : 0;
        // With urgentCount 13, positions 0 to 12 must be urgent and the rest not; order within
        // either group is left open.
        for (int i = 0; i < static_cast<int>(listed.size()); ++i)
            EXPECT_EQ(manager.find_prayer(listed[static_cast<size_t>(i)])->urgent(), i < urgentCount)
                << "round " << round << " position " << i;
    }
}

}  // namespace
