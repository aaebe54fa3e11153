// The prayer and contact reminders: when they are due, their schemes, priorities and texts.
#include <gtest/gtest.h>

#include <memory>

#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/tests/praylistsworld.h"

namespace {

using praylists::seconds_of;
using praylists::utc;

// One expected item; a schedule of 0 means shown at once (end of time).
struct Expected {
    std::string message;
    long long schedule;
};

// Takes over the array notifications() returns, so the unique_ptr deletes it when the function
// ends. What the tests need is copied into Expected values first. The items stay in the order the
// manager gives them, which makes each comparison with an expected list a check of the order too.
std::vector<Expected> items_of(HVPrayerMgr* mgr) {
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(mgr->notifications());
    std::vector<Expected> found;
    for (int i = 0; i < items->size(); ++i) {
        const HVNotifyItem* item = items->at(i);
        // End of time is folded to 0 so that a case table can write 0 for an item shown at once. A
        // real schedule at second 0 would look the same, but the dates in these tests all lie in
        // 2026.
        found.push_back({item->m_message, item->m_schedule.is_end_of_time() ? 0 : seconds_of(item->m_schedule)});
    }
    return found;
}

// EXPECT_EQ on two vectors of Expected compares element by element and needs this operator.
// Message and schedule must both match exactly.
bool operator==(const Expected& a, const Expected& b) {
    return a.message == b.message && a.schedule == b.schedule;
}

// gtest prints the elements of a failed comparison through this operator. Without it a mismatch
// would show only the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << e.message << " @" << e.schedule;
}

// A type with a reminder at 20:00 and, when asked, one prayer that is due: made
// the day before, so not prayed today, and chosen for today.
TEST(RemindPrayer, ItemsForTodayAndTomorrow) {
    // At 21:00 the reminder time of 20:00 has passed, so a due prayer gives an item at once plus
    // the one for 11 March. At 9:00 the same prayer gives 20:00 today and 20:00 tomorrow. With
    // nothing due, today's item falls away and only tomorrow's stays.
    const struct {
        int hour;
        bool due;
        std::vector<Expected> items;
    } cases[] = {
        {21, true, {{"Reminder: Family", 0}, {"Reminder: Family", seconds_of(utc(2026, 3, 11, 20, 0))}}},
        {9, true,
         {{"Reminder: Family", seconds_of(utc(2026, 3, 10, 20, 0))},
          {"Reminder: Family", seconds_of(utc(2026, 3, 11, 20, 0))}}},
        {21, false, {{"Reminder: Family", seconds_of(utc(2026, 3, 11, 20, 0))}}},
    };
    for (const auto& c : cases) {
        // The world starts at noon on 9 March and moves to the 10th only after the prayer is
        // added. That order puts the making of the prayer on the day before; made on the 10th, it
        // would not be the case the table describes.
        praylists::World world(utc(2026, 3, 9, 12, 0));
        HVDPrayerType* family = world.add_type("Family");
        // The reminder is a duration since midnight: 20 * 3600 = 72000 seconds is 20:00, the hour
        // the expected times are built from.
        family->set_reminder(HVDuration::from_seconds(20 * 3600));
        if (c.due) world.add_prayer(family, "Sam", 5.0);
        world.move_to(utc(2026, 3, 10, c.hour, 0));
        EXPECT_EQ(items_of(world.mgr), c.items) << c.hour << " due " << c.due;
    }
}

// No prayer is added, so the type gives a single item and at(0) can only be that one. The test
// looks at the fields items_of() leaves out: object id, scheme and priority.
TEST(RemindPrayer, ItemsCarryTheTypeSchemeAndPriority) {
    praylists::World world(utc(2026, 3, 10, 9, 0));
    HVDPrayerType* family = world.add_type("Family");
    family->set_reminder(HVDuration::from_seconds(20 * 3600));
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(world.mgr->notifications());
    // An assertion rather than an expectation, because at(0) below needs an element to be there.
    ASSERT_EQ(items->size(), 1);
    // The id carries the type in its first part and -1 in the other two, since the reminder
    // belongs to the whole type and not to one prayer.
    EXPECT_EQ(items->at(0)->m_objectId, HVId(family->id(), -1, -1));
    // Type reminders use scheme 2000 and priority 250, contact reminders 2001 and 150 (see
    // ItemNamesThePerson), so the two kinds can be told apart by either number.
    EXPECT_EQ(items->at(0)->m_scheme, 2000);
    EXPECT_EQ(items->at(0)->m_priority, 250.0);
}

TEST(RemindPrayer, NoReminderTimeGivesNoItem) {
    // A reminder counts as a time of day only below 24 hours. 86400 seconds is exactly 24 * 3600
    // and tests the boundary, 100000 lies beyond it.
    for (const int seconds : {100000, 86400}) {
        praylists::World world(utc(2026, 3, 9, 12, 0));
        HVDPrayerType* family = world.add_type("Family");
        family->set_reminder(HVDuration::from_seconds(seconds));
        world.add_prayer(family, "Sam", 5.0);
        // At 21:00 with a prayer due, a type that reminds at 20:00 would give two items. Here even
        // tomorrow's item is absent, so the missing time alone switches the reminder off.
        world.move_to(utc(2026, 3, 10, 21, 0));
        EXPECT_TRUE(items_of(world.mgr).empty()) << seconds;
        EXPECT_FALSE(world.mgr->type_reminder_due(family->id())) << seconds;
    }
}

TEST(RemindPrayer, ReminderDueOnceItsTimeHasComeAndSomethingIsDue) {
    praylists::World world(utc(2026, 3, 9, 12, 0));
    HVDPrayerType* family = world.add_type("Family");
    family->set_reminder(HVDuration::from_seconds(20 * 3600));
    // This type has a reminder at 8:00 but no prayer. Its time is long past at both moments
    // checked, so only the lack of prayers can keep it from being due.
    HVDPrayerType* empty = world.add_type("Empty");
    empty->set_reminder(HVDuration::from_seconds(8 * 3600));
    world.add_prayer(family, "Sam", 5.0);
    // One minute before the reminder time the answer is still no; at 20:00 exactly it is yes, so
    // the reminder time itself counts as reached.
    world.move_to(utc(2026, 3, 10, 19, 59));
    EXPECT_FALSE(world.mgr->type_reminder_due(family->id()));
    world.move_to(utc(2026, 3, 10, 20, 0));
    EXPECT_TRUE(world.mgr->type_reminder_due(family->id()));
    EXPECT_FALSE(world.mgr->type_reminder_due(empty->id()));
    // An id that belongs to no type answers false instead of failing.
    EXPECT_FALSE(world.mgr->type_reminder_due(-1));
}

// Each type's reminder of today follows its own prayers only: one to pray, one
// asked for a review while set not to be prayed, one with neither.
TEST(RemindPrayer, EachTypeFollowsItsOwnPrayers) {
    praylists::World world(utc(2026, 3, 9, 12, 0));
    HVDPrayerType* family = world.add_type("Family");
    HVDPrayerType* friends = world.add_type("Friends");
    HVDPrayerType* work = world.add_type("Work");
    for (HVDPrayerType* type : {family, friends, work}) type->set_reminder(HVDuration::from_seconds(20 * 3600));
    world.add_prayer(family, "Sam", 5.0);
    HVDPrayer* ann = world.add_prayer(friends, "Ann", 5.0);
    // Selection 2 takes Ann out of the prayers to pray, so the review requested on the next line
    // is the one thing left that can make Friends due.
    world.mgr->set_prayer_selection(2, ann);
    ann->request_review();
    // Bob gets the same selection but no review, which leaves Work with nothing due today.
    world.mgr->set_prayer_selection(2, world.add_prayer(work, "Bob", 5.0));
    world.move_to(utc(2026, 3, 10, 21, 0));
    const long long tomorrow = seconds_of(utc(2026, 3, 11, 20, 0));
    // Items come type by type in the order the types were added, and within a type today's item
    // comes before tomorrow's. Work keeps tomorrow's item although nothing is due, because that
    // one does not depend on its prayers.
    const std::vector<Expected> expected = {{"Reminder: Family", 0},  {"Reminder: Family", tomorrow},
                                            {"Reminder: Friends", 0}, {"Reminder: Friends", tomorrow},
                                            {"Reminder: Work", tomorrow}};
    EXPECT_EQ(items_of(world.mgr), expected);
    EXPECT_TRUE(world.mgr->type_reminder_due(family->id()));
    EXPECT_TRUE(world.mgr->type_reminder_due(friends->id()));
    EXPECT_FALSE(world.mgr->type_reminder_due(work->id()));
}

// The prayers are asked about only for the types that remind, whichever
// place those take among the others: a type without a reminder time has a
// prayer due in every case, and gives no item.
TEST(RemindPrayer, OnlyTypesWithAReminderTimeAskAboutTheirPrayers) {
    const long long tomorrow = seconds_of(utc(2026, 3, 11, 20, 0));
    // Family never has a prayer due here, so it adds tomorrow's item at most. Work adds an item at
    // once only when it both reminds and has Bob due. In the last row that makes Family tomorrow,
    // Work at once, Work tomorrow.
    const struct {
        bool firstReminds;
        bool lastReminds;
        bool lastDue;
        std::vector<Expected> items;
    } cases[] = {
        {false, false, true, {}},
        {false, true, true, {{"Reminder: Work", 0}, {"Reminder: Work", tomorrow}}},
        {false, true, false, {{"Reminder: Work", tomorrow}}},
        {true, false, true, {{"Reminder: Family", tomorrow}}},
        {true, true, true, {{"Reminder: Family", tomorrow}, {"Reminder: Work", 0}, {"Reminder: Work", tomorrow}}},
    };
    for (const auto& c : cases) {
        praylists::World world(utc(2026, 3, 9, 12, 0));
        HVDPrayerType* family = world.add_type("Family");
        HVDPrayerType* plain = world.add_type("Plain");
        HVDPrayerType* work = world.add_type("Work");
        const HVDuration evening = HVDuration::from_seconds(20 * 3600);
        if (c.firstReminds) family->set_reminder(evening);
        if (c.lastReminds) work->set_reminder(evening);
        // Sam is set not to be prayed in every case. An answer looked up for the wrong type would
        // therefore show as an extra item for Family or a missing one for Work.
        world.mgr->set_prayer_selection(2, world.add_prayer(family, "Sam", 5.0));
        world.add_prayer(plain, "Ann", 5.0);
        HVDPrayer* bob = world.add_prayer(work, "Bob", 5.0);
        // Bob is due by default, having been made the day before; the selection takes him out for
        // the row where Work has nothing due.
        if (!c.lastDue) world.mgr->set_prayer_selection(2, bob);
        world.move_to(utc(2026, 3, 10, 21, 0));
        EXPECT_EQ(items_of(world.mgr), c.items)
            << "first " << c.firstReminds << " last " << c.lastReminds << " due " << c.lastDue;
    }
}

TEST(RemindContact, PendingContactsOfPeopleWhoAcceptContact) {
    const struct {
        // Any other value is the day in March 2026 on which the contact reminder is set.
        int reminderDay;  // 0: requested today
        bool contact;
        std::vector<Expected> items;
    } cases[] = {
        {0, true, {{"Contact: Anna Lee", 0}}},
        {17, true, {{"Contact: Anna Lee", seconds_of(utc(2026, 3, 17, 0, 0))}}},
        {0, false, {}},
    };
    for (const auto& c : cases) {
        praylists::World world(utc(2026, 3, 10, 15, 30));
        HVDPerson* anna = world.add_person("Anna", "Lee");
        // Contact is on while the request or reminder is made and gets the value of the case only
        // afterwards. The last row thus has a pending request on a person who no longer accepts
        // contact, and it must give no item.
        anna->set_contact(true);
        if (c.reminderDay == 0)
            anna->request_contact();
        else
            anna->set_reminder(utc(2026, 3, c.reminderDay, 10, 0));
        anna->set_contact(c.contact);
        EXPECT_EQ(items_of(world.mgr), c.items) << c.reminderDay << " contact " << c.contact;
    }
}

TEST(RemindContact, ItemNamesThePerson) {
    praylists::World world(utc(2026, 3, 10, 15, 30));
    // Bo comes first and has no request pending. An item that simply took the first person would
    // carry the wrong name and id.
    world.add_person("Bo", "");
    HVDPerson* anna = world.add_person("Anna", "Lee");
    anna->set_contact(true);
    anna->request_contact();
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(world.mgr->notifications());
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->at(0)->m_message, "Contact: Anna Lee");
    EXPECT_EQ(items->at(0)->m_objectId, HVId(anna->id(), -1, -1));
    EXPECT_EQ(items->at(0)->m_scheme, 2001);
    EXPECT_EQ(items->at(0)->m_priority, 150.0);
}

}  // namespace
