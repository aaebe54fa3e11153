// The order of the praying list: types, focus and urgent prayers, and the review lists.
#include <gtest/gtest.h>

#include <map>

#include "LibVezaz/tests/praylistsworld.h"

namespace {

using praylists::utc;

// Two types, made yesterday at noon; today at 10:00 every prayer chosen for
// today scores its urgency + 0.5. A3 was prayed this morning and still has
// prayers left; F (of Beta, not for today) and G (of Alpha) are in focus.
class PrayingList : public ::testing::Test {
protected:
    PrayingList() : world(utc(2026, 3, 9, 12, 0)) {
        alpha = world.add_type("Alpha");
        beta = world.add_type("Beta");
        add(alpha, "A1", 5.0);
        add(alpha, "A2", 8.0);
        add(alpha, "A3", 3.0);
        add(alpha, "G", 2.0);
        add(beta, "B1", 4.0);
        add(beta, "B2", 6.0);
        add(beta, "F", 1.0);
        world.move_to(utc(2026, 3, 10, 10, 0));
        // A3 has to be both prayed today and still have prayers left: that is what puts it at the
        // end of the lists below instead of among the other prayers of Alpha.
        named["A3"]->set_remaining_count(3);
        named["A3"]->mark_prayed(0.0);
        // With selection 2, F can reach a list only through its focus. G is in focus and also
        // chosen for today, so it tests the case of a prayer that qualifies in two ways.
        named["F"]->set_manual_selection(2, 1, false);
        for (const char* name : {"F", "G"}) named[name]->set_focus(utc(2026, 3, 10, 23, 59), false);
    }

    void add(const HVDPrayerType* type, const std::string& name, double urgency) {
        named[name] = world.add_prayer(type, name, urgency);
    }

    // Turns ids into names and keeps their order, so the expectations can be read. Each id must
    // belong to a prayer the manager can find.
    std::vector<std::string> names(const HVIdList& ids) {
        std::vector<std::string> found;
        for (const HVId& id : ids) found.push_back(world.mgr->find_prayer(id.m_id)->summary());
        return found;
    }

    // Builds the argument of prayers_of_types(), where -10 is not a type but the place at which
    // the focus prayers are put in.
    std::vector<int> ids(std::initializer_list<const HVDPrayerType*> types, bool focusFirst, bool focusLast) {
        std::vector<int> list;
        if (focusFirst) list.push_back(-10);
        for (const HVDPrayerType* type : types) list.push_back(type->id());
        if (focusLast) list.push_back(-10);
        return list;
    }

    praylists::World world;
    HVDPrayerType* alpha;
    HVDPrayerType* beta;
    std::map<std::string, HVDPrayer*> named;
};

TEST_F(PrayingList, OrderOfTypesPrayedAndFocusPrayers) {
    // Within a type the higher score comes first: Alpha gives A2 with 8.5, A1 with 5.5 and G with
    // 2.5. A3 follows after both types because it was prayed today. Focus at the end adds F alone,
    // since G is already listed, while focus at the start takes both F and G out of the later
    // part.
    const struct {
        bool focusFirst;
        bool focusLast;
        std::vector<std::string> order;
    } cases[] = {
        {false, false, {"A2", "A1", "G", "B2", "B1", "A3"}},
        {false, true, {"A2", "A1", "G", "B2", "B1", "A3", "F"}},
        {true, false, {"F", "G", "A2", "A1", "B2", "B1", "A3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(world.mgr->prayers_of_types(ids({alpha, beta}, c.focusFirst, c.focusLast))), c.order)
            << c.focusFirst << c.focusLast;
}

TEST_F(PrayingList, UrgentPrayersComeFirst) {
    // B1 scores 4.5 and belongs to the second type, yet being urgent puts it ahead of everything.
    named["B1"]->set_urgent(true);
    EXPECT_EQ(names(world.mgr->prayers_of_types(ids({alpha, beta}, false, false))),
              (std::vector<std::string>{"B1", "A2", "A1", "G", "B2", "A3"}));
    // Among urgent prayers neither the score nor the order of types leads: A1 has 5.5 and its type
    // is named first, but it comes after B1.
    named["A1"]->set_urgent(true);
    EXPECT_EQ(names(world.mgr->prayers_of_types(ids({alpha, beta}, false, false))),
              (std::vector<std::string>{"B1", "A1", "A2", "G", "B2", "A3"}));
}

TEST_F(PrayingList, NoPrayerAppearsTwice) {
    // Types and focus entries are repeated on purpose. The first place a prayer qualifies for is
    // the one it keeps, so the result equals the list with focus first and each type named once.
    const std::vector<int> everything = {-10, alpha->id(), beta->id(), -10, alpha->id(), beta->id(), -10};
    const std::vector<std::string> order = names(world.mgr->prayers_of_types(everything));
    EXPECT_EQ(order, (std::vector<std::string>{"F", "G", "A2", "A1", "B2", "B1", "A3"}));
}

TEST_F(PrayingList, OneTypeAndTypesWithNothingToPray) {
    EXPECT_EQ(names(world.mgr->prayers_of_type(beta->id())), (std::vector<std::string>{"B2", "B1"}));
    // A type whose prayers are all left out for today gives an empty list, as do an unknown type
    // and an empty argument.
    for (const char* name : {"B1", "B2"}) named[name]->set_manual_selection(2, 1, false);
    EXPECT_EQ(world.mgr->prayers_of_type(beta->id()).size(), 0);
    EXPECT_EQ(world.mgr->prayers_of_type(9999).size(), 0);
    EXPECT_EQ(world.mgr->prayers_of_types({}).size(), 0);
}

TEST_F(PrayingList, TypeWithReviewsSortsByReviewDate) {
    // A review count above zero switches the type from sorting by score to sorting by review date.
    // By score A1 would stand before G, with 5.5 against 2.5. A3 remains last because it was
    // prayed today.
    alpha->set_review_count(1);
    // A1 was reviewed this morning, so it comes after the others reviewed yesterday.
    named["A1"]->mark_reviewed();
    EXPECT_EQ(names(world.mgr->prayers_of_type(alpha->id())), (std::vector<std::string>{"A2", "G", "A1", "A3"}));
}

TEST_F(PrayingList, FocusAndReviewLists) {
    // F is listed although it is not chosen for today, so the focus list does not depend on the
    // selection. The review list below puts B2 before B1 although B1 asked first.
    EXPECT_EQ(names(world.mgr->focus_list()), (std::vector<std::string>{"F", "G"}));
    named["B1"]->request_review();
    named["B2"]->request_review();
    EXPECT_EQ(names(world.mgr->review_list(beta->id())), (std::vector<std::string>{"B2", "B1"}));
    EXPECT_EQ(world.mgr->review_list(alpha->id()).size(), 0);
}

}  // namespace
