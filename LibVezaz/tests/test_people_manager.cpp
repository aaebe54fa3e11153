// The person manager over a loaded vezaz: new people and groups, look-ups,
// choice lists, deleting and the contact URL template.
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/peopletestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// Runs HVPersonMgr over a vezaz created in a temporary folder: making people and groups, finding
// them, listing them for choice, deleting them and storing the contact URL template. The fixture's
// helpers create records and report any error on the spot, and entries_of() turns a list into id
// and name pairs in list order, so one comparison covers content and sorting. Prayers matter
// because they are counted per group in the lists and keep a person from being deleted. An error
// provoked on purpose is cleared before the test goes on.
Entries entries_of(const HVIdString& list) {
    Entries entries;
    for (int i = 0; i < list.size(); ++i) entries.emplace_back(list.id_at(i).m_id, list.name_at(i));
    return entries;
}

// Each test gets its own folder, clock and vezaz, so counts and undo labels start afresh.
class PersonMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creation can fail by status or by exception; catching the exception lets the failure
        // carry the message of the error.
        try {
            const std::string file = m_folder.filePath("people.hvdb").toStdString();
            ASSERT_FALSE(is_error(m_vezaz.create(file, false))) << hvtest::current_message();
        } catch (const HVErrDetails& details) {
            FAIL() << details.message(0);
        }
        // Borrowed from the vezaz and valid as long as that lives; the tests do not delete it.
        m_mgr = m_vezaz.person_mgr();
    }

    // Starts from null, so a refused call gives the test a null pointer and not an undefined one.
    HVDPerson* person(const std::string& name) {
        HVDPerson* made = nullptr;
        EXPECT_FALSE(is_error(m_mgr->new_person(made, name))) << hvtest::current_message();
        return made;
    }

    HVDGroup* group(const std::string& name) {
        HVDGroup* made = nullptr;
        EXPECT_FALSE(is_error(m_mgr->new_group(made))) << hvtest::current_message();
        // Unlike new_person(), new_group() takes no name, so it is set afterwards as the summary.
        if (made != nullptr) made->set_summary(name);
        return made;
    }

    // A prayer for the person, selected under the group (-1: none).
    HVDPrayer* prayer(const HVDPerson* person, int groupId) {
        // Passed to the vezaz by add_object(); the helper does not free it.
        auto* made = new HVDPrayer();
        const int status =
            m_vezaz.add_object(made, &m_vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, std::string(), -1);
        EXPECT_FALSE(is_error(status)) << hvtest::current_message();
        // The current group is static and shared by all prayers. It must be set before init_new(),
        // which takes it over, and put back to -1 at once, or the next prayer made would land in
        // the same group.
        HVDPrayer::set_current_prayer_group(groupId);
        made->init_new();
        HVDPrayer::set_current_prayer_group(-1);
        made->set_person_id(person->id());
        return made;
    }

    // Declared first and so destroyed last: the folder is removed after the vezaz that uses a file
    // in it is gone.
    QTemporaryDir m_folder;
    HVFixedClock m_clock{HVDate::from_fields(2024, 2, 3, 10, 0, 0, 0, 0)};
    hvtest::QuietErrors m_quiet;
    HVVezaz m_vezaz{HVVezaz_AppType};
    HVPersonMgr* m_mgr = nullptr;
};

}  // namespace

TEST_F(PersonMgrTest, NewPersonSplitsTheTypedName) {
    struct Case {
        const char* typed;
        const char* first;
        const char* last;
    };
    // The results fit a split at the last space, with spaces at the end of the first part dropped:
    // "Mary  Smith" gives "Mary" and "Smith". A leading space leaves the first name empty, a
    // trailing one the surname.
    const Case cases[] = {{"Mary Ann Smith", "Mary Ann", "Smith"}, {"Smith", "Smith", ""}, {"", "", ""},
                          {"Mary  Smith", "Mary", "Smith"},       {" Smith", "", "Smith"}, {"Smith ", "Smith", ""}};
    for (const Case& c : cases) {
        HVDPerson* made = person(c.typed);
        ASSERT_NE(made, nullptr) << c.typed;
        EXPECT_EQ(made->first_name(), c.first) << "[" << c.typed << "]";
        EXPECT_EQ(made->surname(), c.last) << "[" << c.typed << "]";
        EXPECT_EQ(m_mgr->find_person(made->id()), made);
        EXPECT_EQ(made->parent(), static_cast<HVDBObject*>(&m_vezaz));
        EXPECT_EQ(made->member_tag(), "p");
    }
    // All six cases count, the empty name and the repeated "Smith" included, so neither is refused
    // or merged.
    EXPECT_EQ(m_mgr->person_count(), 6);
}

TEST_F(PersonMgrTest, NewGroupIsFiledUnderItsTag) {
    HVDGroup* made = group("Choir");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_mgr->find_group(made->id()), made);
    // People and groups share one range of ids, so a group's id must not be answered as a person.
    EXPECT_EQ(m_mgr->find_person(made->id()), nullptr);
    EXPECT_EQ(m_mgr->group_name(made->id()), "Choir");
    EXPECT_EQ(m_mgr->group_count(), 1);
    EXPECT_EQ(made->member_tag(), "g");
}

TEST_F(PersonMgrTest, LookUpsOfMissingRecordsGiveNothing) {
    const HVDGroup* choir = group("Choir");
    EXPECT_EQ(m_mgr->find_person(choir->id()), nullptr);
    EXPECT_EQ(m_mgr->find_group(9999), nullptr);
    // Name look-ups answer with an empty text for a wrong kind of record or an unknown id; they do
    // not fail.
    EXPECT_EQ(m_mgr->person_name(choir->id()), "");
    EXPECT_EQ(m_mgr->group_name(9999), "");
    EXPECT_EQ(m_mgr->person_at(-1), nullptr);
    // With no people yet, index 0 is already past the end and gives null just like a negative one.
    EXPECT_EQ(m_mgr->person_at(0), nullptr);
}

TEST_F(PersonMgrTest, FindByNameComparesTheWholeNameWithCase) {
    // Added first, so that the search has to go past a record that does not match.
    person("Bob Stone");
    const HVDPerson* anna = person("Anna Lee");
    EXPECT_EQ(m_mgr->find_person_by_name("Anna Lee"), anna);
    EXPECT_EQ(m_mgr->find_person_by_name("anna lee"), nullptr);
    EXPECT_EQ(m_mgr->find_person_by_name("Anna"), nullptr);
    EXPECT_EQ(m_mgr->person_name(anna->id()), "Anna Lee");
}

TEST_F(PersonMgrTest, PersonListFiltersWithoutCaseAndSortsByBytes) {
    const HVDPerson* alan = person("alan");
    person("Bob");
    const HVDPerson* zane = person("Zane");
    // The filter matches anywhere in the name, so "an" finds both "Zane" and "alan". Sorting
    // compares bytes, where "Z" (90) comes before "a" (97), which puts Zane first.
    EXPECT_EQ(entries_of(m_mgr->person_list("an")), (Entries{{zane->id(), "Zane"}, {alan->id(), "alan"}}));
    EXPECT_EQ(entries_of(m_mgr->person_list("AN")).size(), 2u);
    // An empty filter lets everyone through.
    EXPECT_EQ(m_mgr->person_list("").size(), 3);
    EXPECT_EQ(m_mgr->person_list("x").size(), 0);
    EXPECT_EQ(m_mgr->person_list("an").id_at(0).m_seq, -1);
}

// The number in brackets counts a person's prayers in this group alone. Anna has two here and one
// under Other, so the list shows 2 while her total is 3. Bob's prayer has no group, so his name
// stands without a number, and Carl is left out as a member of Other.
TEST_F(PersonMgrTest, GroupPeopleListCountsThePrayersOfTheGroup) {
    HVDGroup* choir = group("Choir");
    HVDGroup* other = group("Other");
    HVDPerson* anna = person("Anna Lee");
    HVDPerson* bob = person("Bob");
    person("Carl")->add_group(other->id());
    anna->add_group(choir->id());
    bob->add_group(choir->id());
    prayer(anna, choir->id());
    prayer(anna, choir->id());
    prayer(anna, other->id());
    prayer(bob, -1);
    EXPECT_EQ(entries_of(m_mgr->group_people_list(choir->id())),
              (Entries{{anna->id(), "Anna Lee (2)"}, {bob->id(), "Bob"}}));
    EXPECT_EQ(m_mgr->group_member_count(choir->id()), 2);
    EXPECT_EQ(m_mgr->prayer_count_for_person(anna->id()), 3);
}

TEST_F(PersonMgrTest, GroupChoiceListMayEndWithNoGroup) {
    // The entry for no group is added on request even when there are no groups, so the list is
    // then never empty.
    EXPECT_EQ(entries_of(m_mgr->group_choice_list(true)), (Entries{{-1, "---"}}));
    EXPECT_EQ(m_mgr->group_choice_list(false).size(), 0);
    const HVDGroup* choir = group("Choir");
    const HVDGroup* alpha = group("Alpha");
    // Groups come in the order they were made, not by name: Choir stays ahead of Alpha, and the
    // entry for no group comes last.
    EXPECT_EQ(entries_of(m_mgr->group_choice_list(true)),
              (Entries{{choir->id(), "Choir"}, {alpha->id(), "Alpha"}, {-1, "---"}}));
}

TEST_F(PersonMgrTest, PersonWithAPrayerIsNotDeleted) {
    HVDPerson* anna = person("Anna Lee");
    const int id = anna->id();
    HVDPrayer* only = prayer(anna, -1);
    const int status = m_mgr->delete_person(anna);
    // Dividing by 100000 leaves the severity of the status. The refusal is reported by status and
    // message, and the person stays as it was.
    EXPECT_EQ(status / 100000, 2);
    EXPECT_EQ(hvtest::current_message(), "Person is in use.");
    EXPECT_EQ(m_mgr->find_person(id), anna);
    // Removes the recorded refusal, so that a message printed by a later check belongs to that
    // check.
    HVError::instance()->clear_details();

    ASSERT_FALSE(is_error(m_vezaz.delete_object(only->id(), "Delete Prayer"))) << hvtest::current_message();
    // A deleted prayer no longer counts as a use, so the same call now succeeds.
    EXPECT_FALSE(is_error(m_mgr->delete_person(anna))) << hvtest::current_message();
    EXPECT_EQ(m_mgr->find_person(id), nullptr);
    EXPECT_EQ(m_vezaz.undo_label(), "Delete Person");
}

TEST_F(PersonMgrTest, GroupIsInUseOnlyWhileAPersonListsIt) {
    HVDGroup* choir = group("Choir");
    const int id = choir->id();
    HVDPerson* anna = person("Anna Lee");
    anna->add_group(id);
    // This prayer also points to the group, so that two kinds of reference exist when the first
    // deletion is tried.
    prayer(anna, id);
    EXPECT_EQ(m_mgr->delete_group(id) / 100000, 2);
    EXPECT_EQ(hvtest::current_message(), "Group is in use.");
    EXPECT_EQ(m_mgr->find_group(id), choir);
    HVError::instance()->clear_details();

    // Takes away the person's membership but leaves the prayer pointing to the group. The deletion
    // then succeeds, which shows that prayers do not hold a group back.
    anna->set_groups({});
    EXPECT_FALSE(is_error(m_mgr->delete_group(id))) << hvtest::current_message();
    EXPECT_EQ(m_mgr->find_group(id), nullptr);
    EXPECT_EQ(m_vezaz.undo_label(), "Delete Group");
}

TEST_F(PersonMgrTest, ContactUrlUsesTheTemplateOfThePersonData) {
    HVDPerson* anna = person("Anna Lee");
    anna->set_email("anna@example.org");
    m_mgr->set_contact_url_template("mailto:$<Email>");
    EXPECT_EQ(m_mgr->contact_url_template(), "mailto:$<Email>");
    EXPECT_EQ(m_mgr->contact_url(anna, ""), "mailto:anna@example.org");
    EXPECT_EQ(m_mgr->contact_url(nullptr, ""), "");
}

TEST_F(PersonMgrTest, SettingTheSameTemplateMarksNothing) {
    // Sets the starting value outside the measured calls, so the first one repeats it and the
    // second one really changes it.
    m_mgr->set_contact_url_template("tel:$<Details>");
    EXPECT_FALSE(hvtest::marks(m_vezaz, [&] { m_mgr->set_contact_url_template("tel:$<Details>"); }));
    EXPECT_TRUE(hvtest::marks(m_vezaz, [&] { m_mgr->set_contact_url_template("sms:$<Details>"); }));
}

TEST_F(PersonMgrTest, MergeTakesTheOtherCopysTemplate) {
    // Never created as a database; its settings can be set and merged all the same.
    HVVezaz other(HVVezaz_AppType);
    other.person_mgr()->set_contact_url_template("sms:$<Details>");
    EXPECT_EQ(m_mgr->merge_settings(&other), 0);
    EXPECT_EQ(m_mgr->contact_url_template(), "sms:$<Details>");
    // Merging a vezaz with itself must leave the template as it is and still report success.
    EXPECT_EQ(m_mgr->merge_settings(&m_vezaz), 0);
    EXPECT_EQ(m_mgr->contact_url_template(), "sms:$<Details>");
}

TEST_F(PersonMgrTest, PersonDataStoresTheTemplateAmongTheVezazFields) {
    m_mgr->set_contact_url_template("tel:$<Details>");
    std::string text;
    ASSERT_FALSE(is_error(m_vezaz.write_to_text(text, 15)));
    // The line breaks on both sides make this match a whole line, so the key must start it and the
    // template must run to its end.
    EXPECT_NE(text.find("\n!contactURL!tel:$<Details>\n"), std::string::npos) << text;
}

TEST_F(PersonMgrTest, TemplateIsReadBackAndAMissingEntryLeavesIt) {
    m_mgr->set_contact_url_template("tel:$<Details>");
    std::string text;
    ASSERT_FALSE(is_error(m_vezaz.write_to_text(text, 15)));
    // A second vezaz with its own settings, so the template found there can only have come from
    // the text.
    HVVezaz copy(HVVezaz_AppType);
    ASSERT_FALSE(is_error(copy.read_from_text(text, 15))) << hvtest::current_message();
    EXPECT_EQ(copy.person_mgr()->contact_url_template(), "tel:$<Details>");

    HVPersonData data;
    // Given a value beforehand, so that a read which reset the field for want of an entry would
    // show.
    data.contact_url() = "sms:";
    std::istringstream in("");
    EXPECT_FALSE(is_error(data.serialise(&copy, &in, nullptr, std::string(), 15)));
    EXPECT_EQ(data.contact_url(), "sms:");
}

// A record the database does not take is freed, and the caller is not left
// holding it.
TEST_F(PersonMgrTest, NewRecordsThatCannotBeAddedAreNotHandedOut) {
    // Read back without an id, the vezaz's own record can hold no records.
    ASSERT_FALSE(is_error(m_vezaz.read_from_text("{HVVezaz\n}\n", 15)));
    HVDPerson* person = nullptr;
    // The refusal comes as an exception from adding the record, after the person object has been
    // made, so the manager has to clean up on the way out.
    EXPECT_EQ(hvtest::thrown_message([&] { m_mgr->new_person(person, "Anna Lee"); }),
              "The parent object of -1 does not have a valid ID set (-1).");
    EXPECT_EQ(person, nullptr);
    HVDGroup* group = nullptr;
    // For the group any message will do; what counts is that the call throws, leaves the pointer
    // null and adds nothing.
    EXPECT_NE(hvtest::thrown_message([&] { m_mgr->new_group(group); }), "");
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(m_mgr->person_count(), 0);
}
