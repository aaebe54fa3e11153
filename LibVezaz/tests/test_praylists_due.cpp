// What a prayer type has to do: prayers and reviews, skipped reviews, history, and the choice
// lists.
#include <gtest/gtest.h>

#include "LibVezaz/tests/praylistsworld.h"

namespace {

using praylists::utc;

// Turns the list into plain pairs in their order, so that a single comparison checks ids, names,
// order and length.
std::vector<std::pair<int, std::string>> pairs_of(const HVIdString& list) {
    std::vector<std::pair<int, std::string>> pairs;
    for (int i = 0; i < list.size(); ++i) pairs.emplace_back(list.id_at(i).m_id, list.name_at(i));
    return pairs;
}

// Made yesterday at noon, looked at today at 10:00.
class DueTests : public ::testing::Test {
protected:
    // Each type has exactly one prayer, so a change to Sam or Job decides the answer for its whole
    // type. The clock stops 22 hours after the records were made, which is still under the full
    // day that matters for the review history.
    DueTests() : world(utc(2026, 3, 9, 12, 0)) {
        family = world.add_type("Family");
        work = world.add_type("Work");
        sam = world.add_prayer(family, "Sam", 5.0);
        job = world.add_prayer(work, "Job", 5.0);
        world.move_to(utc(2026, 3, 10, 10, 0));
    }

    praylists::World world;
    HVDPrayerType* family;
    HVDPrayerType* work;
    HVDPrayer* sam;
    HVDPrayer* job;
};

TEST_F(DueTests, TypeHasPrayersWithAndWithoutReviews) {
    EXPECT_TRUE(world.mgr->type_has_prayers(family->id(), false, false, false));
    EXPECT_FALSE(world.mgr->type_has_prayers(9999, true, true, true));
    // A prayer waiting for review no longer counts as one to pray until the last argument is true.
    // A prayer with manual selection 2 does not count even with all three arguments true.
    sam->request_review();
    EXPECT_FALSE(world.mgr->type_has_prayers(family->id(), false, false, false));
    EXPECT_TRUE(world.mgr->type_has_prayers(family->id(), false, false, true));
    job->set_manual_selection(2, 1, false);
    EXPECT_FALSE(world.mgr->type_has_prayers(work->id(), true, true, true));
}

TEST_F(DueTests, TypeHasReviewsOfItsOwnOrOfItsPrayers) {
    EXPECT_FALSE(world.mgr->type_has_reviews(family->id()));
    EXPECT_FALSE(world.mgr->type_has_reviews(9999));
    // One source is enough: Family has reviews because Sam asks for one, and Work because its own
    // review count is above zero and it was never reviewed.
    sam->request_review();
    EXPECT_TRUE(world.mgr->type_has_reviews(family->id()));
    work->set_review_count(2);
    EXPECT_TRUE(world.mgr->type_has_reviews(work->id()));
}

TEST_F(DueTests, SkipReviewsMarksPrayersOfTheTypeAndEveryDueType) {
    sam->request_review();
    job->request_review();
    family->set_review_count(1);
    work->set_review_count(1);
    // The type id limits which prayers lose their review request, so Job keeps its own. The due
    // reviews of the types themselves are not limited by it: Work is no longer due either.
    EXPECT_EQ(world.mgr->skip_reviews(family->id()), HVErrC_ok);
    EXPECT_FALSE(sam->needs_review());
    EXPECT_TRUE(job->needs_review());
    EXPECT_FALSE(family->review_due());
    EXPECT_FALSE(work->review_due());

    // An id of -1 covers the prayers of every type, which now reaches Job as well.
    world.mgr->skip_reviews(-1);
    EXPECT_FALSE(job->needs_review());
    // Comparing the start of the day checks the date of the review and leaves its time open.
    EXPECT_EQ(praylists::seconds_of(work->last_review().start_of_day()),
              praylists::seconds_of(utc(2026, 3, 10, 0, 0)));
}

TEST_F(DueTests, HistoryTests) {
    EXPECT_FALSE(world.mgr->has_prayed_prayer());
    EXPECT_FALSE(world.mgr->has_review_history());
    // A review alone makes review history but no prayed prayer, so the two questions have to be
    // answered separately.
    sam->mark_reviewed();
    EXPECT_TRUE(world.mgr->has_review_history());
    EXPECT_FALSE(world.mgr->has_prayed_prayer());
    sam->mark_prayed(0.0);
    EXPECT_TRUE(world.mgr->has_prayed_prayer());
}

TEST_F(DueTests, LastPrayerMoreThanADayAgoIsReviewHistory) {
    // This is exactly 24 hours after the prayers were made, and it does not count yet; one minute
    // later it does. No prayer is marked as prayed or reviewed here, so the passing of time alone
    // changes the answer.
    world.move_to(utc(2026, 3, 10, 12, 0));
    EXPECT_FALSE(world.mgr->has_review_history());
    world.move_to(utc(2026, 3, 10, 12, 1));
    EXPECT_TRUE(world.mgr->has_review_history());
}

TEST_F(DueTests, ChoiceListsOfTypesAndShortcuts) {
    // An empty text adds no entry. Any other text, such as the one below, becomes an extra last
    // entry with the id -1.
    EXPECT_EQ(pairs_of(world.mgr->type_choice_list("")),
              (std::vector<std::pair<int, std::string>>{{family->id(), "Family"}, {work->id(), "Work"}}));
    EXPECT_EQ(pairs_of(world.mgr->type_choice_list("All")).back(), (std::pair<int, std::string>{-1, "All"}));

    HVDPrayerShortcut* calm = nullptr;
    HVDPrayerShortcut* boost = nullptr;
    ASSERT_EQ(world.mgr->new_shortcut(calm), HVErrC_ok);
    ASSERT_EQ(world.mgr->new_shortcut(boost), HVErrC_ok);
    calm->set_name("Calm");
    boost->set_name("Boost");
    family->add_shortcut(boost->id());
    // The id of a shortcut that does not exist keeps its place in the list with an empty name, so
    // callers have to expect entries without a name.
    family->add_shortcut(9999);
    family->add_shortcut(calm->id());
    const std::vector<std::pair<int, std::string>> listed = {{boost->id(), "Boost"}, {9999, ""}, {calm->id(), "Calm"}};
    EXPECT_EQ(pairs_of(world.mgr->type_shortcuts(family->id())), listed);
    EXPECT_EQ(pairs_of(world.mgr->prayer_shortcuts(sam->id())), listed);
    // An id of -1 lists the manager's shortcuts in the order they were made, with Calm first,
    // whereas a type lists them in the order they were added to it.
    EXPECT_EQ(pairs_of(world.mgr->type_shortcuts(-1)),
              (std::vector<std::pair<int, std::string>>{{calm->id(), "Calm"}, {boost->id(), "Boost"}}));
    EXPECT_EQ(world.mgr->type_shortcuts(work->id()).size(), 0);
    EXPECT_EQ(world.mgr->type_shortcuts(9999).size(), 0);
    EXPECT_EQ(world.mgr->prayer_shortcuts(9999).size(), 0);
}

TEST_F(DueTests, TypesSortedAndPeopleToContact) {
    HVDPrayerType* early = world.add_type("Early");
    // A reminder at 07:00 moves this type to the front although it was made last. The other two
    // have none and follow by name.
    early->set_reminder(HVDuration::from_seconds(7 * 3600));
    const HVPtrArray<HVDPrayerType> types = world.mgr->types_sorted();
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types.at(0), early);
    EXPECT_EQ(types.at(1), family);
    EXPECT_EQ(types.at(2), work);

    HVDPerson* anna = world.add_person("Anna", "Lee");
    HVDPerson* bo = world.add_person("Bo", "Ek");
    HVDPerson* cy = world.add_person("Cy", "Ma");
    for (HVDPerson* person : {anna, bo, cy}) person->set_contact(true);
    // Reminders before now are due, and the one on 12 March is still to come. Bo has the older
    // reminder and the earlier last name, so Anna coming first shows that neither of these decides
    // the order.
    bo->set_reminder(utc(2026, 3, 8, 0, 0));
    anna->set_reminder(utc(2026, 3, 9, 0, 0));
    cy->set_reminder(utc(2026, 3, 12, 0, 0));
    const HVPtrArray<HVDPerson> due = world.mgr->people_to_contact();
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due.at(0), anna);
    EXPECT_EQ(due.at(1), bo);
}

}  // namespace
