// The prayer shortcut record: its fields, choice lists, focus length, copying and
// stored form.
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Exercises one HVDPrayerShortcut at a time, without a database around it. A record counts as
// marked when its modify location is not empty, so the tests clear that location to begin again
// from an unmarked state. Values go in through setters, the nested schedule or a stored fixture
// and come out through getters or as written text. The stored-form tests give the format version
// along with the text, because old and current files are read by the same helper. The two choice
// lists are static and shared, so they are tested without a record.
bool is_marked(const HVDPrayerShortcut& shortcut) { return !shortcut.modify_location().empty(); }

TEST(ShortcutRecord, Defaults) {
    const HVDPrayerShortcut shortcut;
    EXPECT_EQ(shortcut.name(), "");
    // The value for no new type. It matches no real id, which is why replace_id leaves a default
    // record alone further down.
    EXPECT_EQ(shortcut.new_type(), -1);
    EXPECT_EQ(shortcut.mod_function(), HVDPrayerShortcut::NoChange);
    EXPECT_TRUE(shortcut.schedule() == HVDPrayerSchedule());
    EXPECT_EQ(shortcut.manual_prayer(), HVDPrayerShortcut::LeaveAutomatic);
    EXPECT_FALSE(shortcut.edit_details());
    EXPECT_FALSE(shortcut.add_update());
    EXPECT_FALSE(shortcut.go_next());
    EXPECT_EQ(shortcut.prayer_count(), 0);
    EXPECT_FALSE(shortcut.focus());
    // One day is the shortest length that counts: it gives a focus expression of 0 days, as the
    // table in FocusDaysFillTheFocusExpression shows.
    EXPECT_EQ(shortcut.focus_days(), 1);
    EXPECT_FALSE(shortcut.contact());
    EXPECT_FALSE(shortcut.contact_once());
    EXPECT_EQ(shortcut.description(), "");
    EXPECT_FALSE(is_marked(shortcut));
}

// One row of the setter table. The value that set stores has to differ from the default, because
// storing an equal value leaves no mark and the first mark check would fail.
struct FieldCase {
    const char* name;
    std::function<void(HVDPrayerShortcut&)> set;
    std::function<bool(const HVDPrayerShortcut&)> holds;
};

TEST(ShortcutRecord, EachSetterStoresItsFieldAndMarksOnce) {
    const FieldCase cases[] = {
        {"name", [](HVDPrayerShortcut& s) { s.set_name("Calm"); },
         [](const HVDPrayerShortcut& s) { return s.name() == "Calm"; }},
        {"new type", [](HVDPrayerShortcut& s) { s.set_new_type(12); },
         [](const HVDPrayerShortcut& s) { return s.new_type() == 12; }},
        {"function", [](HVDPrayerShortcut& s) { s.set_mod_function(20); },
         [](const HVDPrayerShortcut& s) { return s.mod_function() == 20; }},
        {"manual", [](HVDPrayerShortcut& s) { s.set_manual_prayer(2); },
         [](const HVDPrayerShortcut& s) { return s.manual_prayer() == 2; }},
        {"edit details", [](HVDPrayerShortcut& s) { s.set_edit_details(true); },
         [](const HVDPrayerShortcut& s) { return s.edit_details(); }},
        {"add update", [](HVDPrayerShortcut& s) { s.set_add_update(true); },
         [](const HVDPrayerShortcut& s) { return s.add_update(); }},
        {"go next", [](HVDPrayerShortcut& s) { s.set_go_next(true); },
         [](const HVDPrayerShortcut& s) { return s.go_next(); }},
        {"prayer count", [](HVDPrayerShortcut& s) { s.set_prayer_count(3); },
         [](const HVDPrayerShortcut& s) { return s.prayer_count() == 3; }},
        {"focus", [](HVDPrayerShortcut& s) { s.set_focus(true); },
         [](const HVDPrayerShortcut& s) { return s.focus(); }},
        {"focus days", [](HVDPrayerShortcut& s) { s.set_focus_days(7); },
         [](const HVDPrayerShortcut& s) { return s.focus_days() == 7; }},
        {"contact", [](HVDPrayerShortcut& s) { s.set_contact(true); },
         [](const HVDPrayerShortcut& s) { return s.contact(); }},
        {"contact once", [](HVDPrayerShortcut& s) { s.set_contact_once(true); },
         [](const HVDPrayerShortcut& s) { return s.contact_once(); }},
        {"description", [](HVDPrayerShortcut& s) { s.set_description("Quieter"); },
         [](const HVDPrayerShortcut& s) { return s.description() == "Quieter"; }},
    };
    for (const FieldCase& c : cases) {
        // A new record for each row, so the mark can come only from the setter under test.
        HVDPrayerShortcut shortcut;
        c.set(shortcut);
        EXPECT_TRUE(c.holds(shortcut)) << c.name;
        EXPECT_TRUE(is_marked(shortcut)) << c.name;
        // Takes the mark away so that the same call can be made again. Setting the prayer count to
        // 3 over 3, for example, must leave the location empty: only a real change marks.
        shortcut.modify_location().clear();
        c.set(shortcut);
        EXPECT_FALSE(is_marked(shortcut)) << c.name;
    }
}

TEST(ShortcutRecord, ASetterClearsAPendingSkipEvenWithoutAChange) {
    HVDPrayerShortcut shortcut;
    shortcut.set_mod_function(HVDPrayerShortcut::AddUrgency);
    shortcut.modify_location().clear();
    shortcut.set_skip_next_mark(true);
    // The function is already AddUrgency, so nothing changes and nothing is marked, yet the call
    // still uses up the pending skip. A skip left standing would swallow the mark of some later,
    // real change.
    shortcut.set_mod_function(HVDPrayerShortcut::AddUrgency);
    EXPECT_FALSE(is_marked(shortcut));
    EXPECT_FALSE(shortcut.skips_next_mark());
    // A change while the skip is pending is not marked: the skip is spent on it.
    shortcut.set_skip_next_mark(true);
    shortcut.set_mod_function(HVDPrayerShortcut::SetUrgency);
    // The skip holds back only the mark; the new value is stored all the same.
    EXPECT_EQ(shortcut.mod_function(), HVDPrayerShortcut::SetUrgency);
    EXPECT_FALSE(is_marked(shortcut));
    EXPECT_FALSE(shortcut.skips_next_mark());
}

TEST(ShortcutRecord, EditingTheScheduleMarksTheRecord) {
    HVDPrayerShortcut shortcut;
    // The change is made on the schedule held inside the record, but the mark has to appear on the
    // shortcut, whose own setters are not called here.
    shortcut.edit_schedule().set_urgency(2);
    EXPECT_TRUE(is_marked(shortcut));
    EXPECT_DOUBLE_EQ(shortcut.schedule().urgency(), 2);
}

TEST(ShortcutRecord, ReplaceIdChangesOnlyTheMatchingNewType) {
    HVDPrayerShortcut matching;
    matching.set_new_type(4);
    // The status is 0 whether or not the id matched, as the second record below shows, so a caller
    // can't learn from it that something was replaced.
    EXPECT_EQ(matching.replace_id(4, 9), 0);
    EXPECT_EQ(matching.new_type(), 9);
    HVDPrayerShortcut none;
    EXPECT_EQ(none.replace_id(4, 9), 0);
    EXPECT_EQ(none.new_type(), -1);
}

TEST(ShortcutRecord, FocusDaysFillTheFocusExpression) {
    // The expression holds one day less than the focus length, kept between 0 and 364. So 7 gives
    // 6 and 365 gives 364, while -3 and 0 stop at 0 and 366 and 1000 stop at 364.
    const struct {
        int focusDays;
        int expressionDays;
    } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {7, 6}, {365, 364}, {366, 364}, {1000, 364}};
    for (const auto& c : cases) {
        HVDPrayerShortcut shortcut;
        shortcut.set_focus_days(c.focusDays);
        EXPECT_EQ(shortcut.focus_expression_days(), c.expressionDays) << c.focusDays;
    }
}

TEST(ShortcutChoices, FunctionCodesAreFilledOnce) {
    // Called once before the list is looked at. If each call added the entries again, the size
    // below would be at least 8 instead of 4.
    HVDPrayerShortcut::function_choices();
    const HVIdString& choices = HVDPrayerShortcut::function_choices();
    ASSERT_EQ(choices.size(), 4);
    const struct {
        int code;
        const char* text;
    } expected[] = {{0, "No change"}, {10, "Add urgency"}, {20, "Subtract urgency"}, {30, "Set urgency"}};
    for (int i = 0; i < 4; ++i) {
        // A code sits in the first part of the id, with -1 in the other two. Both id and text are
        // read by position, so the order of the list is checked as well.
        EXPECT_EQ(choices.id_at(i), HVId(expected[i].code, -1, -1)) << i;
        EXPECT_EQ(choices.name_at(i), expected[i].text) << i;
    }
    // The same address means that callers share one list and do not get a copy each.
    EXPECT_EQ(&choices, &HVDPrayerShortcut::function_choices());
}

TEST(ShortcutChoices, ManualPrayerCodes) {
    HVDPrayerShortcut::manual_prayer_choices();
    const HVIdString& choices = HVDPrayerShortcut::manual_prayer_choices();
    ASSERT_EQ(choices.size(), 3);
    // These are looked up by id, so unlike the function codes their order in the list is left
    // open.
    EXPECT_EQ(choices.name_of(HVId(0, -1, -1)), "Leave Automatic");
    EXPECT_EQ(choices.name_of(HVId(1, -1, -1)), "Pray Today");
    EXPECT_EQ(choices.name_of(HVId(2, -1, -1)), "Don't Pray Today");
}

TEST(ShortcutRecord, CopiesAreExact) {
    const auto source = hvtest::record_from_fixture<HVDPrayerShortcut>("schedule/shortcut_count_v15.txt", 15);
    ASSERT_NE(source, nullptr);
    // Set after the fixture is read, so the copy has to take the record's present values and not
    // just what was loaded.
    source->set_new_type(12);
    source->set_mod_function(20);
    const HVDPrayerShortcut copy(*source);
    EXPECT_EQ(copy.new_type(), 12);
    EXPECT_EQ(copy.mod_function(), 20);
    // Comparing the written text covers the fields that have no check of their own here, as far as
    // version 15 stores them.
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(*source, 15));

    HVObject* made = nullptr;
    ASSERT_EQ(HVDPrayerShortcut::create(&made, source.get()), 0);
    // create hands back a raw pointer that the caller must delete; the unique_ptr does so even
    // when a later check fails.
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(*source, 15));

    // A schedule is a record of another class. create casts its source to HVDPrayerShortcut and
    // throws when the cast fails, so the refusal arrives as an exception and not as a status.
    const HVDPrayerSchedule other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDPrayerShortcut::create(&refused, &other); }),
              "Dynamic cast to HVDPrayerShortcut failed.");
}

TEST(ShortcutRecord, CancellingAnEditRestoresTheShortcut) {
    HVDPrayerShortcut shortcut;
    shortcut.set_new_type(12);
    shortcut.set_mod_function(HVDPrayerShortcut::SubtractUrgency);
    shortcut.edit_schedule().set_urgency(3);
    // What is restored later is the state at this point: type 12, SubtractUrgency and urgency 3,
    // not the defaults of a new record.
    ASSERT_EQ(shortcut.begin_edit(1, false), 0);
    shortcut.set_new_type(4);
    shortcut.set_mod_function(HVDPrayerShortcut::NoChange);
    // The nested schedule has to be part of the restored state too: urgency goes from 3 to 9 and
    // must come back as 3.
    shortcut.edit_schedule().set_urgency(9);
    ASSERT_EQ(shortcut.cancel_edit(), 0);
    EXPECT_EQ(shortcut.new_type(), 12);
    EXPECT_EQ(shortcut.mod_function(), HVDPrayerShortcut::SubtractUrgency);
    EXPECT_DOUBLE_EQ(shortcut.schedule().urgency(), 3);
}

TEST(ShortcutStoredForm, ANewShortcutWritesNameScheduleAndDescription) {
    const HVDPrayerShortcut shortcut;
    EXPECT_EQ(hvtest::written_text(shortcut, 15), hvtest::fixture_text("shortcut/new_shortcut_v15.txt"));
}

TEST(ShortcutStoredForm, AnOldShortcutLandsInTheShortcutContainer) {
    // The 9 tells the reader which format the text is in; the checks below read the result through
    // the same getters as for a current record.
    const auto shortcut = hvtest::record_from_fixture<HVDPrayerShortcut>("schedule/shortcut_v9.txt", 9);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->name(), "Calm");
    EXPECT_EQ(shortcut->new_type(), 7);
    EXPECT_EQ(shortcut->mod_function(), HVDPrayerShortcut::AddUrgency);
    EXPECT_DOUBLE_EQ(shortcut->schedule().urgency(), 3);
    EXPECT_EQ(shortcut->manual_prayer(), HVDPrayerShortcut::PrayToday);
    EXPECT_EQ(shortcut->focus_days(), 3);
    EXPECT_EQ(shortcut->prayer_count(), 0);
    EXPECT_TRUE(shortcut->contact_once());
    EXPECT_EQ(shortcut->description(), "Quieter for a while");
    // The tag "s" is one of the containers that every new HVVezaz has; ANewVezazHoldsNothing looks
    // it up.
    EXPECT_EQ(shortcut->container_tag(), "s");
    EXPECT_EQ(shortcut->id(), 21);
}

}  // namespace
