// The prayer manager's changes to a prayer: selection, contact, the shortcuts' effects and
// their descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/tests/praylistsworld.h"
#include "LibVezaz/vezaz/hveventmgr.h"

namespace {

using praylists::seconds_of;
using praylists::utc;

using praylists::golden;

// Sam of the type Family, made yesterday; Anna is Sam's person and accepts
// contact. Today is 2026-03-10, 20:00.
class Choices : public ::testing::Test {
protected:
    // Work gets an urgency of 9.0 and Sam 5.0, so a test can tell from Sam's urgency alone whether
    // the schedule of a new type was copied. Sam is made before the clock moves, which puts the
    // making of every record on the day before the one the tests act on.
    Choices() : world(utc(2026, 3, 9, 12, 0)) {
        family = world.add_type("Family");
        work = world.add_type("Work");
        work->edit_schedule().set_urgency(9.0);
        anna = world.add_person("Anna", "Lee");
        anna->set_contact(true);
        sam = world.add_prayer(family, "Sam", 5.0);
        sam->set_person_id(anna->id());
        world.move_to(utc(2026, 3, 10, 20, 0));
    }

    // A valid reminder date on Anna is how these tests see that contact was asked for. Calling
    // mark_contacted() makes it invalid again, so a test can call that to look for a second
    // request.
    bool anna_asked() const { return anna->reminder().is_valid(); }

    // Each call makes a new shortcut through the manager, even when the name was used before, so
    // settings from an earlier case never carry over to the next one.
    HVDPrayerShortcut* shortcut(const std::string& name) {
        HVDPrayerShortcut* made = nullptr;
        EXPECT_EQ(world.mgr->new_shortcut(made), HVErrC_ok);
        made->set_name(name);
        return made;
    }

    // Changes the prayer's own schedule in place. A prayer that repeats by days has its interval
    // changed by a shortcut instead of its urgency, so the repeat has to be reset before a case
    // that tests urgency.
    void every_days(HVDPrayer* prayer, int days) {
        HVDateRepeat& repeat = prayer->edit_schedule().repeat();
        repeat.set_type(HVDateRepeat::Days);
        repeat.set_interval(days);
    }

    praylists::World world;
    HVDPrayerType* family;
    HVDPrayerType* work;
    HVDPerson* anna;
    HVDPrayer* sam;
};

// The first call asks for selection 1 and nothing follows, although the contact flag is set. After
// the change to 2 the very same call is a real change: it sets the selection to 1 and asks Anna.
// The step through 2 is therefore needed, and it also shows that leaving the prayer out asks
// nobody.
TEST_F(Choices, SameSelectionUnderTheSameGroupChangesNothing) {
    sam->set_contact_flag(true);
    world.mgr->set_prayer_selection(1, sam);
    EXPECT_FALSE(anna_asked());
    world.mgr->set_prayer_selection(2, sam);
    EXPECT_EQ(sam->manual_selection(), 2);
    EXPECT_EQ(sam->remaining_count(), 0);
    EXPECT_FALSE(anna_asked());
    world.mgr->set_prayer_selection(1, sam);
    EXPECT_EQ(sam->manual_selection(), 1);
    EXPECT_TRUE(anna_asked());
}

// With Anna contacted today, update_contact() leaves her alone, while switching the flag from off
// to on asks her regardless of that contact.
TEST_F(Choices, SettingTheContactFlagAsksEvenAfterAContactToday) {
    anna->mark_contacted();
    ASSERT_TRUE(anna->contacted_today());
    ASSERT_FALSE(anna_asked());
    world.mgr->update_contact(sam, false);
    EXPECT_FALSE(anna_asked());
    world.mgr->set_contact_flag(true, sam);
    EXPECT_TRUE(sam->has_contact_flag());
    EXPECT_TRUE(anna_asked());

    // The flag is already on here, so setting it again is no change and asks nobody, even though
    // the contact just marked has cleared the earlier reminder. Switching it off afterwards does
    // not ask either.
    anna->mark_contacted();
    world.mgr->set_contact_flag(true, sam);
    EXPECT_FALSE(anna_asked());
    world.mgr->set_contact_flag(false, sam);
    EXPECT_FALSE(sam->has_contact_flag());
    EXPECT_FALSE(anna_asked());
}

TEST_F(Choices, ContactRuleFollowsTheFlagOrAnEventSoon) {
    EXPECT_FALSE(world.mgr->contact_wanted(*sam));
    sam->set_contact_flag(true);
    EXPECT_TRUE(world.mgr->contact_wanted(*sam));
    sam->set_contact_flag(false);

    // The event is at 09:00 tomorrow, 13 hours after the fixture's 20:00, and counts as soon. The
    // contact flag was switched off first, so the event is the one thing left that can make
    // contact wanted.
    HVDBObject* made = nullptr;
    ASSERT_EQ(world.vezaz.event_mgr()->new_event(sam, &made), HVErrC_ok);
    dynamic_cast<HVDEntry*>(made)->set_time(HVDateSlot::from_date(utc(2026, 3, 11, 9, 0)));
    ASSERT_TRUE(sam->has_event_soon());
    // The event stays in place while the manager's setting is switched, so the two opposite
    // answers come from the setting alone.
    world.mgr->set_event_contact(false);
    EXPECT_FALSE(world.mgr->contact_wanted(*sam));
    world.mgr->set_event_contact(true);
    EXPECT_TRUE(world.mgr->contact_wanted(*sam));

    // Clearing the flag asks through the event rule, once a day.
    sam->set_contact_flag(true);
    world.mgr->set_contact_flag(false, sam);
    EXPECT_TRUE(anna_asked());
}

TEST_F(Choices, UrgencyChangesOfShortcuts) {
    // Function 10 adds the amount and 20 subtracts it, while 0 and 40 change nothing. With a
    // repeat by days the interval changes and the urgency stays: 3 days plus 2.7 gives 5, the
    // fraction being dropped, and 3 minus 7 stops at 1. Without a repeat the urgency changes: 5.0
    // plus 2.0 gives 7.0, and 2.5 minus 3.0 stops at 1.0.
    const struct {
        int function;
        double amount;
        double urgency;
        int repeatDays;  // 0: no repeat
        double urgencyAfter;
        int intervalAfter;
    } cases[] = {
        {10, 2.7, 5.0, 3, 5.0, 5}, {20, 7.0, 5.0, 3, 5.0, 1}, {20, 3.0, 2.5, 0, 1.0, 0},
        {10, 2.0, 5.0, 0, 7.0, 0}, {0, 2.0, 5.0, 0, 5.0, 0},  {40, 2.0, 5.0, 0, 5.0, 0},
    };
    for (const auto& c : cases) {
        HVDPrayerShortcut* change = shortcut("Change");
        change->set_mod_function(c.function);
        change->edit_schedule().set_urgency(c.amount);
        sam->edit_schedule().set_urgency(c.urgency);
        if (c.repeatDays > 0) every_days(sam, c.repeatDays);
        EXPECT_EQ(world.mgr->apply_shortcut(sam, change), HVErrC_ok);
        EXPECT_DOUBLE_EQ(sam->schedule().urgency(), c.urgencyAfter) << c.function << " " << c.amount;
        if (c.repeatDays > 0) {
            EXPECT_EQ(sam->schedule().repeat().interval(), c.intervalAfter) << c.amount;
        }
        // Sam is shared by the cases. Without this reset the third case would still find the
        // repeat of the second, and its amount would go to the interval instead of lowering the
        // urgency from 2.5 to 1.0.
        sam->edit_schedule().repeat().reset();
    }
}

TEST_F(Choices, SetUrgencyCopiesTheWholeScheduleAndANewTypeItsOwn) {
    HVDPrayerShortcut* set = shortcut("Set");
    set->set_mod_function(30);
    set->edit_schedule().set_urgency(3.0);
    // A decrement is set as well as the urgency, so that comparing whole schedules would fail if
    // function 30 copied the urgency alone.
    set->edit_schedule().set_decrement(-1.0);
    world.mgr->apply_shortcut(sam, set);
    EXPECT_TRUE(sam->schedule() == set->schedule());

    HVDPrayerShortcut* move = shortcut("Move");
    // Sam's urgency is 3.0 at this point, so the 9.0 expected below can come only from the
    // schedule of Work.
    move->set_new_type(work->id());
    world.mgr->apply_shortcut(sam, move);
    EXPECT_EQ(sam->type_id(), work->id());
    EXPECT_DOUBLE_EQ(sam->schedule().urgency(), 9.0);

    // No type has this id. The shortcut then leaves Sam's type as it was and does not store an id
    // that leads nowhere.
    move->set_new_type(9999);
    world.mgr->apply_shortcut(sam, move);
    EXPECT_EQ(sam->type_id(), work->id());
}

TEST_F(Choices, ManualStateAndCountOfShortcuts) {
    HVDPrayerShortcut* skip = shortcut("Skip");
    skip->set_manual_prayer(2);
    world.mgr->apply_shortcut(sam, skip);
    EXPECT_EQ(sam->manual_selection(), 2);

    // Sam enters this step with selection 2 from the first shortcut, so selection 1 together with
    // a count of 3 shows that a later shortcut replaces the earlier state.
    HVDPrayerShortcut* thrice = shortcut("Thrice");
    thrice->set_manual_prayer(1);
    thrice->set_prayer_count(3);
    world.mgr->apply_shortcut(sam, thrice);
    EXPECT_EQ(sam->manual_selection(), 1);
    EXPECT_EQ(sam->remaining_count(), 3);
}

// At 20:00 the day six hours ahead is tomorrow; the focus lasts to 23:59 of it
// and the days after that.
TEST_F(Choices, FocusDaysOfShortcuts) {
    // The second number is the count of days added to 23:59 on 11 March. Zero days and one day end
    // at the same moment, and 7 days add 6, ending on 17 March. From 365 days on the end stays at
    // 364 added days, so 366 and 1000 give the same date.
    const struct {
        int days;
        int extra;
    } cases[] = {{0, 0}, {1, 0}, {7, 6}, {365, 364}, {366, 364}, {1000, 364}};
    for (const auto& c : cases) {
        HVDPrayerShortcut* focus = shortcut("Focus");
        focus->set_focus(true);
        focus->set_focus_days(c.days);
        world.mgr->apply_shortcut(sam, focus);
        EXPECT_EQ(seconds_of(sam->focus_end()), seconds_of(utc(2026, 3, 11, 23, 59)) + c.extra * 86400LL) << c.days;
    }
}

TEST_F(Choices, ContactOfShortcuts) {
    // Contact once asks Anna although she was contacted today, and it leaves no flag behind on the
    // prayer.
    HVDPrayerShortcut* once = shortcut("Once");
    once->set_contact_once(true);
    anna->mark_contacted();
    world.mgr->apply_shortcut(sam, once);
    EXPECT_FALSE(sam->has_contact_flag());
    EXPECT_TRUE(anna_asked());

    // Already marked: the flag is cleared and nobody is asked again.
    anna->mark_contacted();
    sam->set_contact_flag(true);
    world.mgr->apply_shortcut(sam, once);
    EXPECT_FALSE(sam->has_contact_flag());
    EXPECT_FALSE(anna_asked());

    // With both settings on, the ongoing one wins: the flag stays set, where contact once would
    // have cleared it. Anna is asked because the flag goes from off to on.
    HVDPrayerShortcut* ongoing = shortcut("Ongoing");
    ongoing->set_contact(true);
    ongoing->set_contact_once(true);
    world.mgr->apply_shortcut(sam, ongoing);
    EXPECT_TRUE(sam->has_contact_flag());
    EXPECT_TRUE(anna_asked());
}

TEST_F(Choices, MarkPrayedCountsDown) {
    sam->set_remaining_count(2);
    world.mgr->mark_prayed(family->max_score(), sam);
    EXPECT_TRUE(sam->prayed_today());
    EXPECT_EQ(sam->remaining_count(), 1);
}

// The two shortcuts take different branches of the description: lowering against raising the
// urgency, selection 2 against 1, and a closing text with and without its own full stop. The whole
// text is compared with a stored file, so a change of wording has to be made in both places.
TEST_F(Choices, DescriptionsOfShortcuts) {
    HVDPrayerShortcut* calm = shortcut("Calm");
    calm->set_mod_function(20);
    calm->edit_schedule().set_urgency(2.0);
    calm->set_manual_prayer(2);
    calm->set_go_next(true);
    calm->set_description("Rest a while.");
    EXPECT_EQ(world.mgr->shortcut_description(calm), golden("shortcut_calm.txt"));

    HVDPrayerShortcut* boost = shortcut("Boost");
    boost->set_new_type(family->id());
    boost->set_mod_function(10);
    boost->edit_schedule().set_urgency(2.5);
    boost->set_manual_prayer(1);
    boost->set_edit_details(true);
    boost->set_add_update(true);
    boost->set_prayer_count(3);
    boost->set_focus(true);
    boost->set_focus_days(7);
    boost->set_contact_once(true);
    boost->set_description("Lift them up");
    EXPECT_EQ(world.mgr->shortcut_description(boost), golden("shortcut_boost.txt"));
}

TEST_F(Choices, DescriptionsOfSetUrgencyAndOddCases) {
    HVDPrayerShortcut* steady = shortcut("Steady");
    steady->set_mod_function(30);
    steady->edit_schedule().set_urgency(1.0);
    steady->set_go_next(true);
    EXPECT_EQ(world.mgr->shortcut_description(steady), "Steady will:\n- Set urgency to 1.0.\n- Go to the next prayer.\n");

    // An unknown type id gives an empty name in the sentence and no error. When both contact
    // settings are on, the ongoing sentence alone is written, which matches what applying such a
    // shortcut does.
    HVDPrayerShortcut* odd = shortcut("Odd");
    odd->set_new_type(9999);
    odd->set_contact(true);
    odd->set_contact_once(true);
    EXPECT_EQ(world.mgr->shortcut_description(odd),
              "Odd will:\n- Set prayer type to .\n- Mark the prayer to contact the person ongoing.\n");
}

}  // namespace
