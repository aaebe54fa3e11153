// The pick lists of a variable: the values of one variable over the records
// of a spec (a reference), and the values a variable already has anywhere.
// Deleted records offer nothing.
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/tests/importtestsupport.h"

#include <gtest/gtest.h>

namespace {

using importtest::add_named;
using importtest::add_spec;

// A wrong reference is not a failed call: this text arrives as the single entry of the list, with
// an ok status.
const char* const kSyntaxError = "ERROR: REFERENCE should be followed by \"${SPEC} $<VARIABLE>\"";

// Answers references to the pseudo spec "SYSTEM" from a list of its own.
class SystemListDatabase : public HVDatabase {
public:
    SystemListDatabase() : HVDatabase("HarvoltTest") {}
    // An unknown variable leaves the list as it came and still returns ok. The colours are given
    // unsorted on purpose, as the caller is expected to sort them.
    int reference_choices(const std::string& variable, std::vector<std::string>& out) override {
        if (variable == "Colour") out = {"red", "blue"};
        return HVErrC_ok;
    }
};

// A null spec gives the record no spec, passed as -1. The assertion inside leaves only this
// helper, so the calling test runs on after it.
void add_valued(HVDatabase& database, const HVObjectSpec* spec, const std::string& tag, const std::string& value,
                char state = 'N') {
    HVDBObject* record = add_named(database, "record", nullptr, spec == nullptr ? -1 : spec->id());
    ASSERT_NE(record, nullptr);
    record->set_variable(tag, value, false);
    if (state != 'N') record->set_state(state);
}

TEST(MaintenanceValues, AReferenceListsTheValuesOfASpecsRecords) {
    SystemListDatabase database;
    ASSERT_EQ(database.create(std::string(), false), HVErrC_ok);
    const HVObjectSpec* person = add_spec(database, "Person", "");
    const HVObjectSpec* friendly = add_spec(database, "Friend", "inherits Person;\n");
    const HVObjectSpec* distant = add_spec(database, "Distant", "inherits Friend;\n");
    const HVObjectSpec* place = add_spec(database, "Place", "");
    // The inherits lines take effect here, so this has to come before any reference is collected.
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    // Trimmed to "Bob", which then falls together with the plain "Bob" two lines down: one entry,
    // not two.
    add_valued(database, person, "Who", " Bob");
    add_valued(database, person, "Who", "Ann");
    add_valued(database, person, "Who", "Bob");
    // Deleted, so "Zoe" may show up in no list.
    add_valued(database, person, "Who", "Zoe", 'D');
    add_valued(database, friendly, "Who", "Cy ");
    add_valued(database, distant, "Who", "Dee");
    add_valued(database, place, "Who", "Eve");
    // Nothing is left after trimming, and an empty value is not offered.
    add_valued(database, person, "Who", "   ");
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"${Person} $<Who>", {"Ann", "Bob", "Cy"}},
        {"${Person}  $<Who>  and more", {"Ann", "Bob", "Cy"}},
        // Distant has Person only through Friend: it offers its value to
        // Friend, which it names, and not to Person.
        {"${Friend} $<Who>", {"Cy", "Dee"}},
        {"${Place} $<Nothing>", {}},
        {"$<Who>", {kSyntaxError}},
        {"${Person} Who", {kSyntaxError}},
        {"${Person $<Who>", {kSyntaxError}},
        {"", {kSyntaxError}},
        {"${Nobody} $<Who>", {"Cannot find spec Nobody"}},
        {"${SYSTEM} $<X>", {}},
        {"${SYSTEM} $<Colour>", {"blue", "red"}},
    };
    for (const auto& c : cases) {
        // The leftover entry shows that the list is emptied first, even where nothing is found.
        std::vector<std::string> out{"left over"};
        ASSERT_EQ(database.collect_reference(c.text, out), HVErrC_ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(MaintenanceValues, TheValuesOfAVariableAnywhereInOrderOfFirstUse) {
    HV_LOADED_DATABASE(database);
    // The database's own record counts too and comes first, so "calm" leads the list.
    database->set_variable("Mood", "calm", false);
    add_valued(*database, nullptr, "Mood", " glad");
    // Case makes a different value here: "Calm" is kept beside "calm", while the exact repeat in
    // the next record is dropped.
    add_valued(*database, nullptr, "Mood", "Calm");
    add_valued(*database, nullptr, "Mood", "calm");
    add_valued(*database, nullptr, "Mood", "gone", 'D');
    add_valued(*database, nullptr, "Other", "x");
    const struct {
        const char* tag;
        std::vector<std::string> expected;
    } cases[] = {
        {"Mood", {"calm", "glad", "Calm"}},
        {"Nothing", {}},
    };
    for (const auto& c : cases) {
        // Filled beforehand to prove that old entries go, also for a tag no record has.
        std::vector<std::string> out{"left over"};
        ASSERT_EQ(database->collect_variable_values(c.tag, out), HVErrC_ok);
        EXPECT_EQ(out, c.expected) << c.tag;
    }
}

}  // namespace
