// The vezaz's copies, its dump and the class names its file format uses.
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Builds vezaz objects in memory and checks what copying, assigning, dumping and reading by class
// name give. set_settings puts one value in the person manager and one in the prayer manager, and
// the copy tests look for both in the new object, so a copy that passed over either manager would
// show. The dump test keeps just the heading lines and compares their order, while the class name
// test reads a tiny text per name and asks the made object for its type. Objects that come back
// through an HVObject pointer belong to the test, which puts them in a unique_ptr at once.
void set_settings(HVVezaz& vezaz, const std::string& url, int delay) {
    vezaz.person_mgr()->set_contact_url_template(url);
    vezaz.prayer_mgr()->set_delay(delay);
}

TEST(VezazCopies, ACopyTakesTheSettingsButNoRecords) {
    HVVezaz original(HVVezaz_AppType);
    ASSERT_EQ(0, original.create(std::string(), false));
    set_settings(original, "mailto:$<Email>", 4);
    // The original needs a record of its own, or the later has_content check on the copy would
    // hold even if records were copied.
    HVDPerson* person = nullptr;
    ASSERT_EQ(0, original.person_mgr()->new_person(person, "Ann Lee"));

    HVVezaz copy(original);
    EXPECT_EQ("mailto:$<Email>", copy.person_mgr()->contact_url_template());
    EXPECT_EQ(4, copy.prayer_mgr()->delay());
    EXPECT_FALSE(copy.has_content()) << "the containers are not copied";
    // The copy must have a "p" container, and it must be another object than the original's, so a
    // record filed in one vezaz does not turn up in the other.
    ASSERT_NE(nullptr, copy.find_container("p"));
    EXPECT_NE(original.find_container("p"), copy.find_container("p")) << "each files its records in its own";
    EXPECT_EQ(HVVezaz_AppType, copy.app_type());

    // The braces matter: with round brackets this line would declare a function and not a vezaz.
    HVVezaz assigned{std::string()};
    assigned = original;
    EXPECT_EQ("mailto:$<Email>", assigned.person_mgr()->contact_url_template());
    EXPECT_EQ(4, assigned.prayer_mgr()->delay());
    // Both values are changed first, so that after the self-assignment they can be told from the
    // original's and from those of an empty vezaz.
    set_settings(assigned, "tel:1", 2);
    HVVezaz& self = assigned;
    assigned = self;
    EXPECT_EQ("tel:1", assigned.person_mgr()->contact_url_template());
    EXPECT_EQ(2, assigned.prayer_mgr()->delay());
}

TEST(VezazCopies, TheCreateFunctionMakesANewOrACopiedVezaz) {
    HVVezaz original(HVVezaz_AppType);
    set_settings(original, "sms:$<Email>", 3);
    // Both elements must have the same pointer type for the list to compile. The step through
    // HVDBObject names the base by which the vezaz is seen as an HVObject.
    for (const HVObject* source : {static_cast<const HVObject*>(nullptr),
                                   static_cast<const HVObject*>(static_cast<const HVDBObject*>(&original))}) {
        HVObject* made = nullptr;
        ASSERT_EQ(0, HVVezaz::create(&made, source));
        // Ownership is taken before the next assertion, which leaves the test when it fails and
        // would otherwise leak the object.
        std::unique_ptr<HVObject> owned(made);
        HVVezaz* vezaz = dynamic_cast<HVVezaz*>(made);
        ASSERT_NE(nullptr, vezaz);
        // Without a source the template and the app type are empty; with one, both come from the
        // original.
        EXPECT_EQ(source == nullptr ? "" : "sms:$<Email>", vezaz->person_mgr()->contact_url_template());
        EXPECT_EQ(source == nullptr ? "" : HVVezaz_AppType, vezaz->app_type());
    }
}

TEST(VezazDump, HoldersFirstThenTheDatabaseAndNoManagers) {
    HVVezaz vezaz(HVVezaz_AppType);
    std::ostringstream out;
    vezaz.dump(out, 0);
    std::vector<std::string> heads;
    // A line naming a manager class is collected too, although none is expected: that is how the
    // comparison below proves that no manager is dumped. The prefix " (" has exactly one space, so
    // holders that are indented deeper are left out.
    for (const std::string& line : hvtest::lines_of(out.str()))
        if (line.rfind(" (", 0) == 0 || line == " Base Class" || (line.find("HV") != std::string::npos && line.find("Mgr") != std::string::npos) ||
            line == "HVVezaz")
            heads.push_back(line);
    const std::vector<std::string> expected = {"HVVezaz",
                                               " ( *m_personData )",
                                               " ( *m_journalData )",
                                               " ( *m_eventData )",
                                               " ( *m_prayerData )",
                                               " ( *m_financeData )",
                                               " ( *m_calData )",
                                               " Base Class"};
    EXPECT_EQ(expected, heads);
    // The line break on both sides and the four spaces pin a whole line at one depth, so the name
    // inside a longer line does not count.
    EXPECT_NE(std::string::npos, out.str().find("\n    HVFinanceData\n"));
    EXPECT_NE(std::string::npos, out.str().find("\n    HVCalData\n"));
    EXPECT_NE(std::string::npos, out.str().find(" Base Class\n    HVDatabase\n"));
}

// Every class name of the vezaz file format makes an object of its class.
TEST(VezazClassNames, EachStoredNameResolves) {
    // Each check is a lambda of its own type; std::function lets them all stand in one table.
    struct Case {
        const char* name;
        std::function<bool(HVObject*)> is;
    };
    // The argument is a null pointer used for its type alone. From an HVDEvent* it makes a check
    // that casts to HVDEvent*; a null object fails the check, as its cast gives null.
    const auto of = [](auto* typed) {
        return [](HVObject* object) { return dynamic_cast<decltype(typed)>(object) != nullptr; };
    };
    // Some classes answer to two names: PrayerGroup and HVDGroup both make an HVDGroup,
    // PrayerUpdate and HVDJournal an HVDJournal, PrayerPerson and HVDPerson an HVDPerson.
    const Case cases[] = {
        {"HVDEntry", of(static_cast<HVDEntry*>(nullptr))},    {"HVDEvent", of(static_cast<HVDEvent*>(nullptr))},
        {"PrayerGroup", of(static_cast<HVDGroup*>(nullptr))}, {"HVDGroup", of(static_cast<HVDGroup*>(nullptr))},
        {"HVVezaz", of(static_cast<HVVezaz*>(nullptr))},      {"PrayerUpdate", of(static_cast<HVDJournal*>(nullptr))},
        {"HVDJournal", of(static_cast<HVDJournal*>(nullptr))}, {"PrayerPerson", of(static_cast<HVDPerson*>(nullptr))},
        {"HVDPerson", of(static_cast<HVDPerson*>(nullptr))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HVObject* made = nullptr;
        // For HVDEvent the text read is "{HVDEvent", a line break and "}". An exception comes back
        // as its message, so one bad name fails its own case and the loop goes on.
        const std::string thrown = hvtest::thrown_message(
            [&] { EXPECT_EQ(0, HVObject::read_new_from_text("{" + std::string(c.name) + "\n}\n", &made, 15)); });
        std::unique_ptr<HVObject> owned(made);
        EXPECT_EQ("", thrown);
        EXPECT_TRUE(c.is(made));
    }
}

}  // namespace
