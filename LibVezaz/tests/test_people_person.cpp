// People: names, setters, the contact link and the contact cycle.
#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibVezaz/tests/peopletestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the person through the setters, so the names are tidied as they are for any other caller.
// An empty string stands for a name that is not set.
HVDPerson person_named(const std::string& first, const std::string& last) {
    HVDPerson person;
    person.set_first_name(first);
    person.set_surname(last);
    return person;
}

// Holds the time still, so "today" in the contact tests is 4 March 2024 until a test advances the
// clock. The people themselves are made in the tests, since several need a fresh one.
class PersonTest : public ::testing::Test {
protected:
    // Monday 4 March 2024, 10:00 UTC.
    HVFixedClock m_clock{datetest::at(2024, 3, 4, 10)};
    hvtest::QuietErrors m_quiet;
};

}  // namespace

// The separating space appears only between two names that are both set: "Anna" with an empty
// surname gives "Anna", without a trailing space. A space inside a first name is kept.
TEST_F(PersonTest, FullNameJoinsTheNamesThatAreSet) {
    struct Case {
        const char* first;
        const char* last;
        const char* full;
    };
    const Case cases[] = {
        {"Anna", "", "Anna"}, {"", "", ""}, {"Anna", "Lee", "Anna Lee"}, {"", "Lee", "Lee"},
        {"Mary Ann", "Smith", "Mary Ann Smith"}};
    for (const Case& c : cases) EXPECT_EQ(person_named(c.first, c.last).full_name(), c.full) << c.first << "|" << c.last;
}

TEST_F(PersonTest, NamesAreStoredWithTidyWhiteSpace) {
    HVDPerson person;
    hvtest::give_id(person, 5);
    // White space at the ends is dropped and the tab inside becomes a single space, so "
    // Mary\tAnn \n" is stored as "Mary Ann".
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_first_name("  Mary\tAnn \n"); }));
    EXPECT_EQ(person.first_name(), "Mary Ann");
    // The comparison is made after tidying: "Mary Ann " becomes the stored "Mary Ann", so there is
    // no change to mark.
    EXPECT_FALSE(hvtest::marks(person, [&] { person.set_first_name("Mary Ann "); }));
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_surname("\tSmith"); }));
    EXPECT_EQ(person.surname(), "Smith");
}

// Each setter is called twice with the same value: the first call changes the member and marks the
// person, the second must not.
TEST_F(PersonTest, SettersMarkOnlyAChange) {
    HVDPerson person;
    hvtest::give_id(person, 5);
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_email("a@b.c"); }));
    EXPECT_FALSE(hvtest::marks(person, [&] { person.set_email("a@b.c"); }));
    // This marks because a new person may be contacted; false is the change.
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_contact(false); }));
    EXPECT_FALSE(hvtest::marks(person, [&] { person.set_contact(false); }));
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_groups({3, 4}); }));
    EXPECT_FALSE(hvtest::marks(person, [&] { person.set_groups({3, 4}); }));
    // The order of the groups is part of the value, so {4, 3} after {3, 4} counts as a change.
    EXPECT_TRUE(hvtest::marks(person, [&] { person.set_groups({4, 3}); }));
}

TEST_F(PersonTest, AddGroupAppendsOnlyANewId) {
    HVDPerson person;
    hvtest::give_id(person, 5);
    person.add_group(7);
    person.add_group(9);
    // 7 is already listed, so the call neither marks the person nor alters the list, which stays
    // in the order of adding: 7, then 9.
    EXPECT_FALSE(hvtest::marks(person, [&] { person.add_group(7); }));
    EXPECT_EQ(person.groups(), (std::vector<int>{7, 9}));
    EXPECT_TRUE(person.in_group(9));
    EXPECT_FALSE(person.in_group(8));
}

// The list names group 7 twice to show that the remap does not stop at the first match. Group 9
// keeps its id, and the person id, which also held 7, changes along with the groups.
TEST_F(PersonTest, RemapRewritesEveryListedGroupOfTheOldId) {
    HVDPerson person;
    // set_groups() stores the list as given, duplicates included, unlike add_group(), which skips
    // an id that is already there.
    person.set_groups({7, 9, 7});
    person.set_person_id(7);
    person.remap_id(7, 12);
    EXPECT_EQ(person.groups(), (std::vector<int>{12, 9, 12}));
    EXPECT_EQ(person.person_id(), 12);
}

// Sets values that differ from those of a new person, so that a member left out of the copy shows
// up as a failed comparison.
TEST_F(PersonTest, CopyKeepsEveryMember) {
    HVDPerson person = person_named("Anna", "Lee");
    person.set_email("a@b.c");
    person.set_contact_url("tel:1");
    person.set_groups({3});
    person.set_contact(false);
    person.encouragement().set_type(HVDateRepeat::Days);
    person.encouragement().set_interval(3);
    person.set_reminder(datetest::at(2024, 3, 9, 15));
    person.set_summary("Neighbour");
    HVObject* made = nullptr;
    // create() hands back a new object through the base class pointer, and the caller has to
    // delete it, hence the unique_ptr on the cast result.
    ASSERT_EQ(HVDPerson::create(&made, &person), 0);
    std::unique_ptr<HVDPerson> copy(dynamic_cast<HVDPerson*>(made));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->full_name(), "Anna Lee");
    EXPECT_EQ(copy->email(), "a@b.c");
    EXPECT_EQ(copy->contact_url(), "tel:1");
    EXPECT_EQ(copy->groups(), std::vector<int>{3});
    EXPECT_FALSE(copy->contact_enabled());
    EXPECT_EQ(copy->encouragement(), person.encouragement());
    // The source was given 15:00, but set_reminder() had already cut that to the start of 9 March,
    // so the copy holds midnight too.
    EXPECT_EQ(copy->reminder(), datetest::at(2024, 3, 9));
    EXPECT_EQ(copy->summary(), "Neighbour");
    EXPECT_EQ(copy->kind(), 'P');
}

TEST_F(PersonTest, CreateFromAnotherClassFails) {
    HVDGroup group;
    HVObject* made = nullptr;
    // A source of the wrong class is reported by a throw and not by a status, and the out pointer
    // is left null, so there is nothing to delete afterwards.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDPerson::create(&made, &group); }), "Dynamic cast to HVDPerson failed.");
    EXPECT_EQ(made, nullptr);
}

// The rule inside a new person must already carry the person's default capabilities, without a
// call to configure() first.
TEST_F(PersonTest, PeopleRepeatWithTheCapabilitiesOfEvents) {
    HVDPerson person;
    EXPECT_EQ(person.default_capabilities(), 2);
    EXPECT_EQ(person.encouragement().capabilities(), 2);
}

// ---------------------------------------------------------------------------
// Contact link

TEST_F(PersonTest, ContactLinkReplacesEachVariableEncodedForItsPlace) {
    struct Case {
        const char* urlTemplate;
        const char* details;
        const char* url;
    };
    // Text of the template stays as it is, while the values put into it are percent-encoded: the
    // space in "Anna Lee" becomes %20 and "a&b=c#d" becomes a%26b%3Dc%23d, so a value cannot start
    // a new query parameter or fragment. The @ of the email address stays plain after mailto:, and
    // the + stays plain after tel:. A variable may occur twice. Details holding "$<Email>" come
    // out as %24%3CEmail%3E, because inserted values are not expanded again. The scheme is matched
    // without regard to case.
    const Case cases[] = {
        {"mailto:$<Email>", "", "mailto:a@b.c"},
        {"mailto:$<Email>?subject=$<FullName>", "", "mailto:a@b.c?subject=Anna%20Lee"},
        {"https://example.org/$<LastName>/$<FirstName>", "", "https://example.org/Lee/Anna"},
        {"https://example.org/?a=$<FirstName>&b=$<FirstName>", "", "https://example.org/?a=Anna&b=Anna"},
        {"sms:$<Details>", "", "sms:"},
        {"tel:$<Details>", "+1 555", "tel:+1%20555"},
        {"https://example.org/?q=$<Details>", "a&b=c#d", "https://example.org/?q=a%26b%3Dc%23d"},
        {"https://example.org/p/$<Details>", "x/../y?z", "https://example.org/p/x%2F..%2Fy%3Fz"},
        {"https://$<Details>.example.org/", "evil.org/x@", "https://evil.org%2Fx%40.example.org/"},
        {"HTTPS://example.org/$<Details>", "$<Email>", "HTTPS://example.org/%24%3CEmail%3E"},
        {"https://example.org/", "", "https://example.org/"},
        {"", "", ""},
    };
    HVDPerson person = person_named("Anna", "Lee");
    person.set_email("a@b.c");
    for (const Case& c : cases) {
        EXPECT_EQ(person.expand_contact_url(c.urlTemplate, c.details), c.url) << c.urlTemplate;
        // An empty template gives an empty link as well, so the message is checked to tell that
        // result from a refusal.
        EXPECT_EQ(hvtest::current_message(), "") << c.urlTemplate;
    }
}

TEST_F(PersonTest, ContactLinkOfAnotherSchemeIsRefused) {
    const char* const templates[] = {"file:///home/$<FirstName>", "javascript:alert('$<FirstName>')",
                                     "$<Details>", "$<FirstName>:x"};
    HVDPerson person = person_named("Anna", "Lee");
    for (const char* urlTemplate : templates) {
        // A refusal is an empty link plus a recorded error; nothing is thrown.
        EXPECT_EQ(person.expand_contact_url(urlTemplate, "https://example.org"), "") << urlTemplate;
        // Integer division leaves the leading digit of a six-digit status, so the test does not
        // depend on the exact code.
        EXPECT_EQ(current_error_status() / 100000, 2) << urlTemplate;
        EXPECT_NE(hvtest::current_message().find("cannot be opened: only http, https, mailto, tel and sms"),
                  std::string::npos)
            << hvtest::current_message();
        // Without this the message of one template would still be there for the next, and a
        // template that raised no error could pass on it.
        HVError::instance()->clear_details();
    }
}

TEST_F(PersonTest, OwnContactLinkIsUsedBeforeTheTemplate) {
    HVDPerson person = person_named("Anna", "Lee");
    // The person's own link wins over the template passed in, and its variables are expanded in
    // the same way.
    person.set_contact_url("tel:$<FirstName>");
    EXPECT_EQ(person.expand_contact_url("mailto:$<Email>", ""), "tel:Anna");
}

TEST_F(PersonTest, ContactUrlHelpListsTheVariables) {
    // The text is compared whole, so a new variable, a changed description or other column spacing
    // has to be entered here too.
    EXPECT_EQ(HVPersonData::contact_url_help(),
              "A URL that can be opened to contact a person, including these substitutes.\n"
              "$<FirstName> The person's first name.\n"
              "$<LastName>  The person's last name.\n"
              "$<FullName>  The person's full name.\n"
              "$<Email>     The person's email address.\n"
              "$<Details>   Additional details including an event name.\n");
}

// ---------------------------------------------------------------------------
// Contact cycle

TEST_F(PersonTest, ContactMovesTheReminderToTheRulesNextOccurrence) {
    HVDPerson person;
    ASSERT_EQ(person.encouragement().read_text("T=3@N=1@D=1;"), 0);  // every Monday
    person.encouragement().configure(&person);
    // Today is itself a Monday, yet the reminder must move past it: contact on 4 March gives 11
    // March at 00:00, not the same day again.
    person.mark_contacted();
    EXPECT_EQ(person.reminder().format("%D %T"), "11-Mar-2024 00:00:00");
    EXPECT_TRUE(person.contacted_today());
    EXPECT_FALSE(person.contact_due());
}

// A new person has no repeating rule, so contact leaves nothing to wait for and the overdue
// reminder of 1 March is removed. End of time stands for "no reminder".
TEST_F(PersonTest, ContactWithoutARepeatingRuleClearsTheReminder) {
    HVDPerson person;
    person.set_reminder(datetest::at(2024, 3, 1));
    EXPECT_TRUE(person.contact_due());
    person.mark_contacted();
    EXPECT_TRUE(person.reminder().is_end_of_time());
    EXPECT_FALSE(person.contact_due());
}

// The calendar day decides, not the hours passed. From 10:00, 13 hours lead to 23:00 and still
// count as today; one more hour reaches midnight and the answer turns false, only 14 hours after
// the contact.
TEST_F(PersonTest, ContactedTodayLooksAtTheDayOfTheLastContact) {
    HVDPerson person;
    EXPECT_FALSE(person.contacted_today());
    person.mark_contacted();
    m_clock.advance_seconds(13 * 3600);  // 23:00 the same day
    EXPECT_TRUE(person.contacted_today());
    m_clock.advance_seconds(3600);
    EXPECT_FALSE(person.contacted_today());
}

TEST_F(PersonTest, ContactIsDueOnlyAfterTheReminderWhileAllowed) {
    HVDPerson person;
    // Without a reminder the date is end of time, which never comes due.
    EXPECT_FALSE(person.contact_due());
    person.set_reminder(HVDate::now());
    EXPECT_TRUE(person.contact_due());  // the reminder is 00:00 of today
    person.set_reminder(datetest::at(2024, 3, 5));
    EXPECT_FALSE(person.contact_due());
    person.set_reminder(datetest::at(2024, 3, 1));
    // The reminder of 1 March has passed, but switching contact off overrules it.
    person.set_contact(false);
    EXPECT_FALSE(person.contact_due());
}

TEST_F(PersonTest, SetReminderKeepsTheDayOnly) {
    HVDPerson person;
    person.set_reminder(datetest::at(2024, 3, 9, 15, 30));
    EXPECT_EQ(person.reminder(), datetest::at(2024, 3, 9));
    // A default HVDate is end of time, and cutting it to the day must leave it so; otherwise the
    // reminder could not be cleared this way.
    person.set_reminder(HVDate());
    EXPECT_TRUE(person.reminder().is_end_of_time());
}

TEST_F(PersonTest, RequestContactSetsTodayOnceAndOnlyWhileAllowed) {
    HVDPerson person;
    hvtest::give_id(person, 5);
    EXPECT_TRUE(hvtest::marks(person, [&] { person.request_contact(); }));
    EXPECT_EQ(person.reminder(), HVDate::now().start_of_day());
    // The reminder is already at the start of today, so a second request has nothing to change and
    // does not mark the person.
    EXPECT_FALSE(hvtest::marks(person, [&] { person.request_contact(); }));

    HVDPerson off;
    hvtest::give_id(off, 6);
    off.set_contact(false);
    // With contact off the request is ignored completely: no mark, and still no reminder.
    EXPECT_FALSE(hvtest::marks(off, [&] { off.request_contact(); }));
    EXPECT_TRUE(off.reminder().is_end_of_time());
}

// Covers three cases: a repeating rule without a reminder gets today, a repeating rule with a
// later reminder keeps it, and a person without a rule loses the reminder.
TEST_F(PersonTest, UpdateReminderFollowsTheRule) {
    HVDPerson repeating;
    repeating.encouragement().set_type(HVDateRepeat::Days);
    repeating.encouragement().set_interval(2);
    repeating.update_reminder();
    EXPECT_EQ(repeating.reminder(), HVDate::now().start_of_day());
    repeating.set_reminder(datetest::at(2024, 3, 8));
    repeating.update_reminder();
    EXPECT_EQ(repeating.reminder(), datetest::at(2024, 3, 8));

    HVDPerson plain;
    plain.set_reminder(datetest::at(2024, 3, 8));
    plain.update_reminder();
    EXPECT_TRUE(plain.reminder().is_end_of_time());
}

// ---------------------------------------------------------------------------
// Dumps

namespace {

// The heading and the rows of the dumped object itself (one level of indent),
// without the nested dumps below them.
std::vector<std::string> own_rows(const std::string& dump) {
    std::vector<std::string> rows;
    // Rows with two or more leading spaces belong to nested dumps and are dropped. The size test
    // comes before line[1] because a row may be a single space.
    for (const std::string& line : hvtest::lines_of(dump))
        if (line.empty() || line[0] != ' ' || (line.size() > 1 && line[1] != ' ')) rows.push_back(line);
    return rows;
}

}  // namespace

TEST_F(PersonTest, DumpsListTheMembersInOrder) {
    HVDPerson person = person_named("Anna", "");
    person.set_groups({3, 4});
    // Empty members are listed with their labels, and groups take one row per index. Members with
    // dumps of their own, such as the encouragement, show just their heading here because
    // own_rows() removes what lies below. The headings are the old class names, not HVDPerson and
    // HVDGroup.
    EXPECT_EQ(own_rows(dump_of(person)),
              (std::vector<std::string>{"PrayerPerson", " firstName:  Anna", " surname:    ", " email:      ",
                                        " contactURL: ", " group[0]:   3", " group[1]:   4", " contact:    1",
                                        " encouragement", " reminder", " lastContact", " Base Class"}));
    HVDGroup group;
    group.set_email_list({5});
    EXPECT_EQ(own_rows(dump_of(group)),
              (std::vector<std::string>{"PrayerGroup", " prayerGroup: 1", " prayerType:  -1", " useSchedule: 1",
                                        " email[0]:    5", " schedule", " Base Class"}));
    HVPersonData data;
    // contact_url() gives a reference to the stored text, so it is set by assignment.
    data.contact_url() = "tel:";
    EXPECT_EQ(dump_of(data), "HVPersonData\n contactURL: tel:\n");
}
