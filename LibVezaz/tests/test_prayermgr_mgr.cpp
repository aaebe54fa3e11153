// The prayer manager: look-ups, creating and deleting prayers, types and
// shortcuts, the tidy step after an import, the settings and the merge.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test drives the prayer manager on a vezaz supplied by the fixture, then checks the records,
// the undo labels or the change count that the call leaves behind. The cases that delete, tidy or
// look at spec ids call create_file before adding any record. Failures are read in two ways: a
// warning by its status severity together with the current error message, and a failed assertion
// by catching what it throws. The settings cases compare last_update before and after a call to
// tell whether the vezaz was marked as changed.
std::string current_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    // With no error recorded the text is empty, so a comparison with an expected message fails
    // cleanly instead of reading through a null pointer.
    return detail == nullptr ? std::string() : detail->message(0);
}

// Adds the helpers shared by the plain tests and by PrayerTidy, which derives from this class to
// run the same setup with parameters.
class PrayerManager : public hvtest::PrayerVezazTest {
protected:
    HVDPrayerShortcut* add_shortcut() {
        HVDPrayerShortcut* shortcut = nullptr;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one. After a failure the caller may get null.
        EXPECT_EQ(mgr().new_shortcut(shortcut), HVErrC_ok);
        return shortcut;
    }

    // The names come in the manager's own order, so comparing two of these lists checks the order
    // of the types as well as their names.
    std::vector<std::string> type_names() {
        std::vector<std::string> names;
        for (int i = 0; i < mgr().type_count(); ++i) names.push_back(mgr().type_at(i)->name());
        return names;
    }
};

// Ids of prayers, types and shortcuts are looked up in one another's finders: an id that exists
// but belongs to another kind of record must give null, just as the unknown 9999 does.
TEST_F(PrayerManager, LookUpsAnswerNothingForOtherIds) {
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    HVDPrayer* prayer = add_prayer(type, 1);
    EXPECT_EQ(mgr().find_prayer(prayer->id()), prayer);
    EXPECT_EQ(mgr().find_prayer(type->id()), nullptr);
    EXPECT_EQ(mgr().find_prayer_type(prayer->id()), nullptr);
    EXPECT_EQ(mgr().find_shortcut(type->id()), nullptr);
    EXPECT_EQ(mgr().find_prayer(9999), nullptr);
    EXPECT_EQ(mgr().prayer_at(-1), nullptr);
    // One prayer was added, so index 1 is the first past the end; it and -1 give null rather than
    // failing.
    EXPECT_EQ(mgr().prayer_at(1), nullptr);
    EXPECT_EQ(mgr().type_at(0), type);
    EXPECT_EQ(mgr().type_at(1), nullptr);
    EXPECT_EQ(mgr().type_use_count(type->id()), 1);
    EXPECT_EQ(mgr().type_use_count(9999), 0);
}

TEST_F(PrayerManager, TypeNames) {
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    // -1 is accepted in place of a type's id and has a heading of its own, while an unknown id
    // gives an empty name.
    EXPECT_EQ(mgr().type_name(-1), "Prayers");
    EXPECT_EQ(mgr().type_name(type->id()), "Family");
    EXPECT_EQ(mgr().type_name(9999), "");
}

TEST_F(PrayerManager, NewPrayerWithoutTypeTakesTheDefault) {
    add_type("Family", 1, 0, 20.0);
    // The default is the second type, with an urgency set apart, so a manager that merely took the
    // first type would fail on both the type and the schedule.
    HVDPrayerType* friends = add_type("Friends", 1, 0, 20.0);
    friends->edit_schedule().set_urgency(8.0);
    mgr().set_default_type(friends->id());
    HVDPrayer* prayer = nullptr;
    ASSERT_EQ(mgr().new_prayer(prayer, -1), HVErrC_ok);
    ASSERT_NE(prayer, nullptr);
    EXPECT_EQ(prayer->type_id(), friends->id());
    // The type's schedule is carried over to the new prayer, not just its id.
    EXPECT_EQ(prayer->schedule().urgency(), 8.0);
    EXPECT_EQ(prayer->manual_selection(), 1);
    EXPECT_EQ(mgr().prayer_at(0), prayer);
}

// Having no types is a warning, not a refusal: the prayer is added and handed back through the
// reference, and the status has severity 2.
TEST_F(PrayerManager, NewPrayerWithNoTypesWarnsAfterAdding) {
    hvtest::QuietErrors quiet;
    HVDPrayer* prayer = nullptr;
    const int status = mgr().new_prayer(prayer, -1);
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(current_message(), "There are no prayer types.");
    EXPECT_EQ(mgr().prayer_count(), 1);
    EXPECT_EQ(mgr().prayer_at(0), prayer);
}

TEST_F(PrayerManager, NewPrayerOfAMissingTypeKeepsThePrayer) {
    add_type("Family", 1, 0, 20.0);
    hvtest::QuietErrors quiet;
    HVDPrayer* prayer = nullptr;
    // The missing type is noticed only after the prayer was added and the reference set, so both
    // hold even though the call throws. The expected message contains the checked expression
    // itself, so rewording that assertion in the manager breaks this test.
    const HVErrDetails thrown = hvtest::thrown_detail([&] { mgr().new_prayer(prayer, 9999); });
    EXPECT_EQ(thrown.message(0), "Assertion Failed: pType != nullptr");
    EXPECT_EQ(mgr().prayer_count(), 1);
    EXPECT_EQ(mgr().prayer_at(0), prayer);
}

// The family type is passed in each case, and the current group may override it. A group with only
// a schedule keeps Family and gives its urgency 9. A group with only a type gives Friends and that
// type's urgency 3. With both, the type's schedule wins, so the urgency is 3 and not 9.
TEST_F(PrayerManager, NewPrayerTakesTheCurrentGroupsScheduleAndType) {
    HVDPrayerType* family = add_type("Family", 1, 0, 20.0);
    HVDPrayerType* friends = add_type("Friends", 1, 0, 20.0);
    friends->edit_schedule().set_urgency(3.0);
    struct Case {
        bool useSchedule;
        int groupType;  // index into the types, -1 none
        int wantType;
        double wantUrgency;
    };
    const std::vector<HVDPrayerType*> types = {family, friends};
    for (const Case& c : {Case{true, -1, 0, 9.0}, Case{false, 1, 1, 3.0}, Case{true, 1, 1, 3.0}}) {
        HVDGroup* group = new HVDGroup();
        ASSERT_EQ(m_vezaz.add_object(group, &m_vezaz, HVVezazTag_Group, HVVezazTag_Group, -1, "", -1), HVErrC_ok);
        group->set_use_schedule(c.useSchedule);
        group->edit_schedule().set_urgency(9.0);
        group->set_prayer_type(c.groupType < 0 ? -1 : types[c.groupType]->id());
        HVDPrayer::set_current_prayer_group(group->id());
        HVDPrayer* prayer = nullptr;
        // EXPECT lets the test go on to the next line after a failure, so the current group is
        // always reset.
        EXPECT_EQ(mgr().new_prayer(prayer, family->id()), HVErrC_ok);
        // The current group is set through a static method and would outlast this test, so it is
        // cleared before the ASSERT below can leave the function.
        HVDPrayer::set_current_prayer_group(-1);
        ASSERT_NE(prayer, nullptr);
        EXPECT_EQ(prayer->type_id(), types[c.wantType]->id());
        EXPECT_EQ(prayer->schedule().urgency(), c.wantUrgency);
    }
}

TEST_F(PrayerManager, NewTypesAndShortcutsAreFiledUnderTheirTags) {
    create_file("newrecords");
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    HVDPrayerShortcut* shortcut = add_shortcut();
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(mgr().find_prayer_type(type->id()), type);
    EXPECT_EQ(mgr().find_shortcut(shortcut->id()), shortcut);
    EXPECT_EQ(data().m_shortcuts.size(), 1);
    EXPECT_EQ(shortcut->parent(), &m_vezaz);
    // What a load would give them, so that a new file reads back as written.
    ASSERT_GE(m_vezaz.specs()->default_spec_id(), 0);
    // The default id was just checked not to be negative, so two unset negative ids cannot pass
    // here as a match.
    EXPECT_EQ(type->spec_id(), m_vezaz.specs()->default_spec_id());
    EXPECT_EQ(shortcut->spec_id(), m_vezaz.specs()->default_spec_id());
}

TEST_F(PrayerManager, DeletingATypeInUseWarnsAndKeepsIt) {
    create_file("typeinuse");
    hvtest::QuietErrors quiet;
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    // One prayer of the type is enough to make the delete refuse it.
    add_prayer(type, 1);
    EXPECT_EQ(status_severity(mgr().delete_prayer_type(type)), 2);
    EXPECT_EQ(current_message(), "Type is in use.");
    EXPECT_EQ(mgr().type_count(), 1);
}

TEST_F(PrayerManager, DeletingUnusedTypeAndPrayerIsUndoable) {
    create_file("deletes");
    HVDPrayerType* unused = add_type("Friends", 1, 0, 20.0);
    // The prayer is given no type, which leaves "Friends" unused and free to be deleted.
    HVDPrayer* prayer = add_prayer(nullptr, 1);
    // The id is read before the delete, so the look-ups afterwards need not go through the deleted
    // record.
    const int typeId = unused->id();
    ASSERT_EQ(mgr().delete_prayer_type(unused), HVErrC_ok);
    // The newest undo label shows that the delete was recorded as a step under its own name.
    EXPECT_EQ(m_vezaz.undo_label(), "Delete Type");
    EXPECT_EQ(mgr().find_prayer_type(typeId), nullptr);
    EXPECT_EQ(mgr().type_name(typeId), "");
    ASSERT_EQ(mgr().delete_prayer(prayer), HVErrC_ok);
    EXPECT_EQ(m_vezaz.undo_label(), "Delete Prayer");
    EXPECT_EQ(mgr().type_count(), 0);
    EXPECT_EQ(mgr().prayer_count(), 0);
}

// Deleting a shortcut for one type first takes it off that type's list. The record itself goes
// only when no other type lists it: the call for Family leaves it to Friends, and the call for
// Friends removes it.
TEST_F(PrayerManager, ShortcutListedByAnotherTypeStays) {
    create_file("shortcuts");
    HVDPrayerType* family = add_type("Family", 1, 0, 20.0);
    HVDPrayerType* friends = add_type("Friends", 1, 0, 20.0);
    HVDPrayerShortcut* shortcut = add_shortcut();
    const int id = shortcut->id();
    family->add_shortcut(id);
    friends->add_shortcut(id);
    ASSERT_EQ(mgr().delete_shortcut(id, family->id()), HVErrC_ok);
    EXPECT_TRUE(family->shortcuts().empty());
    EXPECT_EQ(friends->shortcuts(), std::vector<int>{id});
    EXPECT_EQ(mgr().find_shortcut(id), shortcut);
    ASSERT_EQ(mgr().delete_shortcut(id, friends->id()), HVErrC_ok);
    EXPECT_TRUE(friends->shortcuts().empty());
    EXPECT_EQ(data().m_shortcuts.size(), 0);
    EXPECT_EQ(mgr().find_shortcut(id), nullptr);
    EXPECT_EQ(m_vezaz.undo_label(), "Delete Shortcut");
}

// With -1 there is no type to take the shortcut off, so only a shortcut that no type lists is
// removed. The listed one stays, and the call still returns ok.
TEST_F(PrayerManager, UnlistedShortcutGoesWithTypeMinusOne) {
    create_file("unlisted");
    HVDPrayerType* family = add_type("Family", 1, 0, 20.0);
    HVDPrayerShortcut* listed = add_shortcut();
    HVDPrayerShortcut* unlisted = add_shortcut();
    family->add_shortcut(listed->id());
    ASSERT_EQ(mgr().delete_shortcut(listed->id(), -1), HVErrC_ok);
    ASSERT_EQ(mgr().delete_shortcut(unlisted->id(), -1), HVErrC_ok);
    ASSERT_EQ(data().m_shortcuts.size(), 1);
    EXPECT_EQ(data().m_shortcuts.at(0), listed);
}

// One import to tidy. The entries of names and used go in pairs, so both lists must have the same
// length.
struct TidyCase {
    const char* name;
    std::vector<std::string> names;
    std::vector<bool> used;  // whether a prayer has the type
    std::vector<std::string> after;
    int steps;  // the undo steps the tidy-up takes, each of its own
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one PrayerManager already has.
class PrayerTidy : public PrayerManager, public ::testing::WithParamInterface<TidyCase> {};

TEST_P(PrayerTidy, DuplicateNamesAfterImport) {
    create_file("tidy");
    const TidyCase& c = GetParam();
    for (size_t i = 0; i < c.names.size(); ++i) {
        HVDPrayerType* type = add_type(c.names[i], 1, 0, 20.0);
        if (c.used[i]) add_prayer(type, 1);
    }
    // Closes the added types and prayers into one named step, which marks where the undo steps of
    // the tidy-up must begin.
    ASSERT_EQ(m_vezaz.save_changes("Add types"), HVErrC_ok);
    ASSERT_EQ(mgr().tidy_after_import(), HVErrC_ok);
    EXPECT_EQ(type_names(), c.after);
    // The tidy-up takes steps of its own: undoing them leaves the types as
    // they came, and no undo of the tidy-up reaches the step before it.
    for (int n = 0; n < c.steps; ++n) {
        // Checked before each undo, so a step count set too high stops here instead of undoing the
        // added types; the check after the loop catches one set too low.
        ASSERT_NE(m_vezaz.undo_label(), "Add types") << n;
        ASSERT_EQ(m_vezaz.session()->undo(), HVErrC_ok);
    }
    EXPECT_EQ(m_vezaz.undo_label(), "Add types");
    EXPECT_EQ(type_names(), c.names);
}

// A clash between two used types appends "1" to the later name. In the "Family1", "Family",
// "Family" case the third becomes "Family1", clashes with the first and ends as "Family11", all in
// one undo step. Three unused "A" types lose two, each in a step of its own. The last argument
// names the tests, so the case names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrayerTidy,
    ::testing::Values(TidyCase{"LaterUnusedGoes", {"Family", "Family"}, {true, false}, {"Family"}, 1},
                      TidyCase{"EarlierUnusedGoes", {"Family", "Family"}, {false, true}, {"Family"}, 1},
                      TidyCase{"BothUsedLaterRenamed", {"Family", "Family"}, {true, true}, {"Family", "Family1"}, 1},
                      // The renamed type meets the earlier "Family1" under its new name.
                      TidyCase{"RenamedComparedUnderNewName",
                               {"Family1", "Family", "Family"},
                               {true, true, true},
                               {"Family1", "Family", "Family11"}, 1},
                      TidyCase{"DistinctNamesStay", {"Family", "Friends"}, {false, false}, {"Family", "Friends"}, 0},
                      TidyCase{"ThreeOfOneNameUnused", {"A", "A", "A"}, {false, false, false}, {"A"}, 2}),
    [](const ::testing::TestParamInfo<TidyCase>& info) { return std::string(info.param.name); });

// Values are held within 1 to 365.
TEST_F(PrayerManager, FocusDaysAreClampedAndAnUnchangedValueMarksNothing) {
    struct Case {
        int given;
        int stored;
    };
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{7, 7}, Case{365, 365}, Case{400, 365}}) {
        mgr().set_focus_days(c.given);
        EXPECT_EQ(mgr().focus_days(), c.stored) << c.given;
        const int before = m_vezaz.last_update();
        // The same raw value is given again. For 400 the stored value is already 365, so the
        // comparison has to be made after clamping, or this call would mark a change.
        mgr().set_focus_days(c.given);
        EXPECT_EQ(m_vezaz.last_update(), before) << c.given;
    }
}

TEST_F(PrayerManager, SettersMarkTheVezazOnlyOnAChange) {
    const int before = m_vezaz.last_update();
    // These three are the values a new manager starts with, so setting them changes nothing.
    mgr().set_delay(0);
    mgr().set_show_prayer(false);
    mgr().set_event_contact(true);
    EXPECT_EQ(m_vezaz.last_update(), before);
    mgr().set_delay(5);
    EXPECT_EQ(mgr().delay(), 5);
    EXPECT_GT(m_vezaz.last_update(), before);
    mgr().set_combine_focus(true);
    mgr().set_initial_update(true);
    mgr().set_show_prayer(true);
    mgr().set_event_contact(false);
    EXPECT_TRUE(mgr().combine_focus());
    EXPECT_TRUE(mgr().initial_update());
    EXPECT_TRUE(mgr().show_prayer());
    EXPECT_FALSE(mgr().event_contact());
}

// The other vezaz gets values that differ from a new manager's, so each one found here must have
// come from the merge. Only initial_update is held back.
TEST_F(PrayerManager, MergeLeavesInitialUpdate) {
    HVVezaz other(HVVezaz_AppType);
    HVPrayerMgr& theirs = *other.prayer_mgr();
    theirs.set_delay(9);
    theirs.set_default_type(42);
    theirs.set_focus_days(3);
    theirs.set_show_prayer(true);
    theirs.set_combine_focus(true);
    theirs.set_event_contact(false);
    theirs.set_initial_update(true);
    const int before = m_vezaz.last_update();
    ASSERT_EQ(mgr().merge_settings(&other), HVErrC_ok);
    EXPECT_EQ(mgr().delay(), 9);
    // No type has the id 42 in either vezaz; the merge takes the number over as it is.
    EXPECT_EQ(mgr().default_type(), 42);
    EXPECT_EQ(mgr().focus_days(), 3);
    EXPECT_TRUE(mgr().show_prayer());
    EXPECT_TRUE(mgr().combine_focus());
    EXPECT_FALSE(mgr().event_contact());
    EXPECT_FALSE(mgr().initial_update());
    // Unlike the setters, the merge does not mark this vezaz as changed.
    EXPECT_EQ(m_vezaz.last_update(), before);
}

// At noon today still counts: one day ends at 23:59 today, and three days end two days later. At
// 20:00 today no longer counts, so one day ends at 23:59 tomorrow.
TEST_F(PrayerManager, FocusEndsAt2359OfTheLastFocusDay) {
    struct Case {
        long long now;
        int days;
        long long end;
    };
    const long long today = hvtest::kPrayerToday;
    const long long endOfToday = today + 23 * 3600 + 59 * 60;
    for (const Case& c : {Case{today + 12 * 3600, 1, endOfToday}, Case{today + 12 * 3600, 3, endOfToday + 2 * 86400},
                          Case{today + 20 * 3600, 1, endOfToday + 86400}}) {
        m_clock.set_unix_seconds(c.now);
        mgr().set_focus_days(c.days);
        EXPECT_EQ(mgr().focus_end_date().to_unix_seconds(), c.end) << c.now << " " << c.days;
    }
}

TEST_F(PrayerManager, DumpHasItsHeadingAndTheBase) {
    std::ostringstream out;
    mgr().dump(out, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the dump begins with the heading.
    EXPECT_EQ(out.str().rfind("HVPrayerMgr", 0), 0u);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_NE(out.str().find("HVVezazMgr"), std::string::npos);
}

}  // namespace
