// Variable definitions: constraint names, tags, text form, sharing and comparison;
// the create functions of the variable and script classes.
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibObject/object/hvobjectindex.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using dbtest::dumped;
using dbtest::written;

// Each call builds a fresh object with a record of its own, so a test can change or share one
// result and compare it with another untouched one. Derived is off because prompt is on, and the
// two exclude each other.
HVVarSpec full_spec() {
    return HVVarSpec("Amount:due", "$<Base> + 1", false, true, true, true, true, 'f', "%.2f");
}

// The whole name has to match: "in", "choices", " int" and "bool\n" all give -1, so neither
// prefixes nor surrounding blanks are accepted. Letter case is the one freedom, as in "ReFeReNcE"
// giving 'r'.
TEST(VarsConstraintNames, EveryTypeNameGivesItsLetterIgnoringCase) {
    const struct {
        const char* name;
        int letter;
    } cases[] = {{"none", 'n'},     {"bool", 'b'},     {"int", 'i'},      {"float", 'f'},
                 {"date", 'd'},     {"duration", 'u'}, {"location", 'l'}, {"url", 'w'},
                 {"path", 'p'},     {"choice", 'c'},   {"reference", 'r'}, {"Choice", 'c'},
                 {"CHOICE", 'c'},   {"ReFeReNcE", 'r'}, {"text", -1},     {"", -1},
                 {"choices", -1},   {" int", -1},      {"in", -1},        {"bool\n", -1}};
    for (const auto& c : cases) EXPECT_EQ(constraint_from_name(c.name), c.letter) << c.name;
}

// "A:B:C" gives the name "A" and keeps "B:C" whole as the second part. A colon at either end still
// counts as a split and leaves that side empty.
TEST(VarsTags, SplitAtTheFirstColonOnly) {
    const struct {
        const char* tag;
        bool split;
        const char* name;
        const char* assoc;
    } cases[] = {{"Amount:due", true, "Amount", "due"}, {"NAME:", true, "NAME", ""},
                 {"A:B:C", true, "A", "B:C"},           {":x", true, "", "x"},
                 {"plain", false, "kept", "kept too"},  {"", false, "kept", "kept too"}};
    for (const auto& c : cases) {
        // Both outputs start with known text, so the tags without a colon show that a failed split
        // returns false and leaves them as they were.
        std::string name = "kept", assoc = "kept too";
        EXPECT_EQ(split_variable_tag(c.tag, name, assoc), c.split) << c.tag;
        EXPECT_EQ(name, c.name) << c.tag;
        EXPECT_EQ(assoc, c.assoc) << c.tag;
    }
    // One string serves as both the tag and the name output. The second part must still come out
    // as "Right" although the name overwrites the string with "Left".
    std::string same = "Left:Right", assoc;
    EXPECT_TRUE(split_variable_tag(same, same, assoc));
    EXPECT_EQ(same, "Left");
    EXPECT_EQ(assoc, "Right");
}

// The text is compared whole with stored files, so a change in field order, names or line ends
// fails here. A null source makes create build a default definition.
TEST(VarsSpecText, EveryFieldIsWrittenInItsOrder) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVVarSpec::create(&made, nullptr), HVErrC_ok);
    // The caller owns what create hands back, so it goes straight into a holder that deletes it
    // even when a later check fails.
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(written(*fresh), hvtest::read_file(HV_TEST_DATA("vars/varspec_default.txt")));
    EXPECT_EQ(written(full_spec()), hvtest::read_file(HV_TEST_DATA("vars/varspec_full.txt")));
}

// The reader picks the class from the text and returns a base pointer, so the cast proves that a
// definition was made before its fields are compared.
TEST(VarsSpecText, ReadsBackEqual) {
    HVObject* read = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text(written(full_spec()), &read, 0), HVErrC_ok);
    std::unique_ptr<HVObject> object(read);
    const HVVarSpec* spec = dynamic_cast<const HVVarSpec*>(object.get());
    ASSERT_NE(spec, nullptr);
    EXPECT_TRUE(*spec == full_spec());
    EXPECT_EQ(spec->constraint(), 'f');
    EXPECT_EQ(spec->constraint_param(), "%.2f");
}

TEST(VarsSpecText, DumpShowsTheRecordAndItsSharers) {
    HVVarSpec spec = full_spec();
    HVVarSpec sharer;
    // The second holder must still be alive when the dump is taken, because the dump includes the
    // number of holders of the record.
    sharer.share_definition(spec);
    EXPECT_EQ(dumped(spec), hvtest::read_file(HV_TEST_DATA("vars/varspec_dump.txt")));
}

// With both flags passed as true, the constructor keeps prompt and drops derived, so no definition
// starts out with both set.
TEST(VarsSpecFlags, PromptWinsOverDerived) {
    const struct {
        bool derived, prompt, isDerived, isPrompt;
    } cases[] = {{true, true, false, true},
                 {true, false, true, false},
                 {false, true, false, true},
                 {false, false, false, false}};
    for (const auto& c : cases) {
        HVVarSpec spec("V", "", c.derived, c.prompt, false, false, false, 'n', "");
        EXPECT_EQ(spec.is_derived(), c.isDerived) << c.derived << c.prompt;
        EXPECT_EQ(spec.is_prompt(), c.isPrompt) << c.derived << c.prompt;
    }
}

// Only turning a flag on clears the other one. Turning derived off leaves prompt on, and turning
// prompt off leaves derived on, so callers may pass false without losing the other state.
TEST(VarsSpecFlags, SettingDerivedOrPromptClearsTheOther) {
    HVVarSpec spec("V", "", false, true, false, false, false, 'n', "");
    spec.set_derived(false);
    EXPECT_TRUE(spec.is_prompt());
    spec.set_derived(true);
    EXPECT_TRUE(spec.is_derived());
    EXPECT_FALSE(spec.is_prompt());
    spec.set_prompt(false);
    EXPECT_TRUE(spec.is_derived());
    spec.set_prompt(true);
    EXPECT_FALSE(spec.is_derived());
    EXPECT_TRUE(spec.is_prompt());
}

// All four conditions are needed for the answer false: empty text, not derived, not a prompt, and
// a system value. Changing any one of them, as each later row does, makes has_definition true.
TEST(VarsSpecFlags, OnlyABareSystemValueDeclarationHasNoDefinition) {
    const struct {
        const char* text;
        bool derived, prompt, sysValue, has;
    } cases[] = {{"", false, false, true, false}, {"x", false, false, true, true},
                 {"", true, false, true, true},   {"", false, true, true, true},
                 {"", false, false, false, true}};
    for (const auto& c : cases) {
        HVVarSpec spec("V", c.text, c.derived, c.prompt, c.sysValue, false, false, 'n', "");
        EXPECT_EQ(spec.has_definition(), c.has) << c.text << c.derived << c.prompt << c.sysValue;
    }
}

// Each entry departs from the base in one respect. The third turns derived on and prompt off
// together, because with both on prompt would win and the entry would equal the base.
TEST(VarsSpecCompare, EachFieldTakesPartButTheSharingCount) {
    const HVVarSpec base = full_spec();
    const HVVarSpec changed[] = {
        HVVarSpec("Amount", "$<Base> + 1", false, true, true, true, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "", false, true, true, true, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", true, false, true, true, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, false, true, true, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, true, false, true, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, true, true, false, true, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, true, true, true, false, 'f', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, true, true, true, true, 'i', "%.2f"),
        HVVarSpec("Amount:due", "$<Base> + 1", false, true, true, true, true, 'f', "%.3f")};
    for (const HVVarSpec& other : changed) EXPECT_FALSE(other == base) << written(other);
    // This record has two holders while the base has one, yet the two compare equal.
    HVVarSpec shared = full_spec();
    HVVarSpec sharer;
    sharer.share_definition(shared);
    EXPECT_TRUE(shared == base);
}

TEST(VarsSpecSharing, SharersSeeEachOthersChanges) {
    // The first holder lives on the heap so that it can be destroyed in the middle of the test
    // while the second one goes on using the record.
    std::unique_ptr<HVVarSpec> first(new HVVarSpec("Name", "a", false, false, false, false, false, 'n', ""));
    HVVarSpec second;
    second.share_definition(*first);
    first->set_spec("changed");
    EXPECT_EQ(second.spec(), "changed");
    second.set_constraint('c');
    second.set_constraint_param("x,y");
    EXPECT_EQ(first->constraint(), 'c');
    EXPECT_EQ(first->constraint_param(), "x,y");
    // Assignment writes into the shared record too.
    *first = HVVarSpec("Other", "b", true, false, false, false, false, 'n', "");
    EXPECT_EQ(second.tag(), "Other");
    EXPECT_TRUE(second.is_derived());

    // Destroying one holder lowers the count from two to one and must leave the record alive for
    // the other.
    first.reset();
    EXPECT_EQ(second.tag(), "Other");
    // The line end in the searched text makes the whole number match, so a count of 10 would not
    // pass for 1.
    EXPECT_NE(dumped(second).find(" referenceCount:  1\n"), std::string::npos) << dumped(second);
}

// Copying differs from share_definition: even when the source's record is shared, the copy starts
// a new one with a count of one. Changes to the copy therefore reach neither the source nor its
// sharers.
TEST(VarsSpecSharing, CopiesGetARecordOfTheirOwn) {
    HVVarSpec original = full_spec();
    HVVarSpec sharer;
    sharer.share_definition(original);
    HVVarSpec copy(original);
    EXPECT_TRUE(copy == original);
    copy.set_spec("copy only");
    EXPECT_EQ(original.spec(), "$<Base> + 1");
    EXPECT_NE(dumped(copy).find(" referenceCount:  1\n"), std::string::npos) << dumped(copy);

    HVObject* made = nullptr;
    // With a source, create goes by the same rule as the copy constructor, so the later change to
    // the created object leaves the original text alone.
    ASSERT_EQ(HVVarSpec::create(&made, &original), HVErrC_ok);
    std::unique_ptr<HVObject> created(made);
    static_cast<HVVarSpec*>(made)->set_spec("created only");
    EXPECT_EQ(original.spec(), "$<Base> + 1");
}

// Here the definition is the only holder of its record, so releasing the old record before taking
// the new one would destroy the very record being shared.
TEST(VarsSpecSharing, SharingTheRecordAlreadyHeldKeepsIt) {
    HVVarSpec spec = full_spec();
    spec.share_definition(spec);
    EXPECT_EQ(spec.tag(), "Amount:due");
    HVVarSpec sharer;
    sharer.share_definition(spec);
    // Sharing the same record a second time must not count the sharer twice: the total stays at
    // two, one for each object.
    sharer.share_definition(spec);
    EXPECT_NE(dumped(spec).find(" referenceCount:  2\n"), std::string::npos) << dumped(spec);
}

// Each create function checks the class of its source at run time and throws when it does not fit.
// The output pointer stays null, so the caller has nothing to delete after the failure.
TEST(VarsCreate, ASourceOfAnotherClassIsRefused) {
    const HVVarSpec definition;
    const HVDBScript script;
    const struct {
        HVCreateFunction create;
        const HVObject* source;
        const char* message;
    } cases[] = {{&HVVarSpec::create, &script, "Dynamic cast to HVVarSpec failed."},
                 {&HVVariable::create, &definition, "Dynamic cast to HVVariable failed."},
                 {&HVDBScript::create, &definition, "Dynamic cast to HVDBScript failed."}};
    for (const auto& c : cases) {
        HVObject* made = nullptr;
        EXPECT_EQ(hvtest::thrown_message([&] { c.create(&made, c.source); }), c.message);
        EXPECT_EQ(made, nullptr) << c.message;
    }
}

// No object of these classes is made in this test, so even when it runs alone the lookup by name
// must find entries put there beforehand.
TEST(VarsRegistry, TheClassesAreRegisteredBeforeUse) {
    for (const char* name : {"HVVarSpec", "HVVariable", "HVDBScript"})
        EXPECT_NE(HVObjectIndex::instance()->entry_by_name(name), nullptr) << name;
}

}  // namespace
