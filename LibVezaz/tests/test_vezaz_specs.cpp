// The vezaz's system variables, its default specs and how the records of an
// old file are given their place and spec.
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Compares the specs of a vezaz with golden files, then follows records through the installing of
// the default specs. variables_text flattens a spec into one line per variable, with tag,
// constraint and parameter, so that a change of order or type shows as a difference of text.
// golden_specs cuts a single file into texts by name. The fixture makes a new vezaz for each test,
// and its add method files records with a chosen tag, member tag and spec. The order of calls
// counts: records are added before install_default_specs runs, because the test is about what it
// does to records already there.
std::string variables_text(const HVObjectSpec& spec) {
    std::string text;
    for (int i = 0; i < spec.var_spec_count(); ++i) {
        const HVVarSpec* variable = spec.var_spec_at(i);
        text += variable->tag() + " " + static_cast<char>(variable->constraint()) + " " +
                variable->constraint_param() + "\n";
    }
    return text;
}

// The golden default spec texts, by name ("== name" lines before each text).
std::map<std::string, std::string> golden_specs() {
    std::map<std::string, std::string> specs;
    // Holds the latest heading. Text before the first heading would be filed under an empty name
    // and upset the count of six checked below.
    std::string name;
    for (const std::string& line : hvtest::lines_of(hvtest::read_file(HV_TEST_DATA("vezaz/defaultspecs.txt")))) {
        // The heading mark is three characters long, so "== TopLevel" gives the name "TopLevel". A
        // heading with no line after it makes no entry.
        if (line.rfind("== ", 0) == 0)
            name = line.substr(3);
        else
            specs[name] += line + "\n";
    }
    return specs;
}

TEST(VezazSystemVariables, FortyInOrderEachASystemValueWithoutDefinition) {
    HVVezaz vezaz(HVVezaz_AppType);
    HVObjectSpec spec("Plain");
    EXPECT_EQ(0, vezaz.add_standard_variables(&spec));
    // One comparison covers the number, order, constraint and parameter of the variables; the loop
    // then checks the flags that the text leaves out.
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("vezaz/systemvariables.txt")), variables_text(spec));
    for (int i = 0; i < spec.var_spec_count(); ++i) {
        const HVVarSpec* variable = spec.var_spec_at(i);
        SCOPED_TRACE(variable->tag());
        EXPECT_TRUE(variable->is_sys_value());
        // The four flags are joined by "or", so a single one that is set fails the check.
        EXPECT_FALSE(variable->is_derived() || variable->is_prompt() || variable->is_auto() || variable->is_private());
        EXPECT_EQ("", variable->spec());
    }
}

TEST(VezazSystemVariables, ASpecKeepsItsOwnDefinitionAndGetsNoDuplicates) {
    HVVezaz vezaz(HVVezaz_AppType);
    HVObjectSpec spec("Own");
    // This variable has the tag of a standard one but another definition and constraint, so it can
    // be seen which of the two survives.
    spec.add_var_spec(new HVVarSpec("Priority", "7", false, false, false, false, false, 'i', ""));
    EXPECT_EQ(0, vezaz.add_standard_variables(&spec));
    // The second call must add nothing, since a spec may already hold the standard variables.
    EXPECT_EQ(0, vezaz.add_standard_variables(&spec));
    // Priority counts once: the spec's own one and 39 added ones make 40.
    EXPECT_EQ(40, spec.var_spec_count());
    const HVVarSpec* priority = spec.find_var_spec("Priority");
    ASSERT_NE(nullptr, priority);
    EXPECT_EQ("7", priority->spec());
    EXPECT_EQ('i', priority->constraint());
    // Compares pointers, not texts: it must be the very same object, still first, with the
    // standard variables placed after it.
    EXPECT_EQ(priority, spec.var_spec_at(0)) << "the spec's own variable stays where it was";
}

class VezazDefaultSpecs : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a created
    // vezaz.
    void SetUp() override {
        m_vezaz.reset(new HVVezaz(HVVezaz_AppType));
        ASSERT_EQ(0, m_vezaz->create(std::string(), false));
    }
    // The error object is shared by the whole process; details left in it would still be there for
    // the next test.
    void TearDown() override { HVError::instance()->clear_details(); }

    // Adds a record under the vezaz with the tag and member tag and the spec of that name (none when empty).
    template <class T>
    T* add(const std::string& tag, const std::string& memberTag, const std::string& specName = std::string()) {
        // The spec is looked up by name at this moment, so it must be defined before the call. The
        // returned pointer lets the test look at the record after the vezaz has changed it.
        T* record = new T();
        const int spec = specName.empty() ? -1 : m_vezaz->specs()->spec_id_by_name(specName);
        EXPECT_EQ(0, m_vezaz->add_object(record, m_vezaz.get(), tag, memberTag, spec, std::string(), -1));
        return record;
    }
    std::string spec_name(const HVDBObject* record) const {
        const HVObjectSpec* spec = m_vezaz->find_object_spec(record->spec_id());
        return spec == nullptr ? std::string() : spec->name();
    }
    // A missing spec gives "(missing)", so that it cannot be taken for a spec with an empty text.
    std::string text_of(const std::string& name) const {
        const HVObjectSpec* spec = m_vezaz->specs()->find_spec_by_name(name);
        return spec == nullptr ? std::string("(missing)") : spec->text();
    }

    std::unique_ptr<HVVezaz> m_vezaz;
};

TEST_F(VezazDefaultSpecs, TheTextsAreDefinedAndAnExistingDifferentTextIsExtended) {
    // TopLevel has a text before the install, so it is kept here to check that the golden text is
    // added after it.
    const std::string topLevelBefore = text_of("TopLevel");
    ASSERT_EQ(0, m_vezaz->define_spec_text("DefaultEvent", "# mine\n", false));
    ASSERT_EQ(0, m_vezaz->install_default_specs());
    const std::map<std::string, std::string> golden = golden_specs();
    // All six texts are looked up below: four must match exactly, and DefaultEvent and TopLevel
    // must be extended.
    ASSERT_EQ(6u, golden.size());
    for (const char* name : {"DefaultJournal", "DefaultPerson", "DefaultGroup", "DefaultPrayer"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(golden.at(name), text_of(name));
    }
    // The old text stays in front, then comes a line break, then the default: "# mine" and its
    // line end are followed by an empty line and the golden text.
    EXPECT_EQ("# mine\n\n" + golden.at("DefaultEvent"), text_of("DefaultEvent"));
    EXPECT_EQ(topLevelBefore + "\n" + golden.at("TopLevel"), text_of("TopLevel"));

}

TEST_F(VezazDefaultSpecs, OldRecordsGetTheirPlaceAndTheirKindsSpec) {
    HVDPrayer* prayer = add<HVDPrayer>("y", "");
    // Covers a record that has a spec, but only the generic "Default": it is expected to change to
    // DefaultPerson, and its member tag from "Object" to "p".
    HVDPerson* plain = add<HVDPerson>("p", "Object", "Default");
    ASSERT_EQ(0, m_vezaz->define_spec_text("Friend", "$<EntryType> = eval(\"Person\");\n", false));
    // Has a spec of its own and no member tag, so it must get its place but keep Friend.
    HVDPerson* friendly = add<HVDPerson>("p", "", "Friend");
    HVDGroup* group = add<HVDGroup>("g", "");
    HVDJournal* journal = add<HVDJournal>("j", "");
    HVDEvent* event = add<HVDEvent>("a", "Object");

    ASSERT_EQ(0, m_vezaz->install_default_specs());
    struct Expect {
        const HVDBObject* record;
        const char* memberTag;
        const char* spec;
    };
    const Expect expected[] = {{prayer, "y", "DefaultPrayer"}, {plain, "p", "DefaultPerson"},
                               {friendly, "p", "Friend"},      {group, "g", "DefaultGroup"},
                               {journal, "j", "DefaultJournal"}, {event, "a", "DefaultEvent"}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.spec);
        // The parent must still be the vezaz itself: just the member tag and the spec change.
        EXPECT_EQ(m_vezaz.get(), e.record->parent());
        EXPECT_EQ(e.memberTag, e.record->member_tag());
        EXPECT_EQ(e.spec, spec_name(e.record));
    }
}

TEST_F(VezazDefaultSpecs, ARecordWithAMemberTagStaysWhereItIs) {
    HVDPrayer* prayer = add<HVDPrayer>("y", "mine");
    // Called directly, without installing the defaults first, so there is no DefaultPrayer spec to
    // find.
    ASSERT_EQ(0, m_vezaz->adopt_default_spec(prayer, "DefaultPrayer", "y"));
    EXPECT_EQ("mine", prayer->member_tag());
    EXPECT_EQ("Default", spec_name(prayer)) << "without a DefaultPrayer spec the generic one answers";
}

}  // namespace
