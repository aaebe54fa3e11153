// The six condition kinds: which one a Condition statement's tags make, how each
// tests a value, and their text forms (bounds exact after a reload).
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvqueryconddate.h"
#include "LibDatabase/db/query/hvquerycondid.h"
#include "LibDatabase/db/query/hvquerycondnum.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvquerycondspec.h"
#include "LibDatabase/db/query/hvquerycondtags.h"
#include "LibDatabase/db/query/hvquerycondtext.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibDatabase/tests/querycondtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using datetest::at;

// A Condition statement's tags as the parser takes them: (tag, value) pairs
// into the fields they belong to.
HVQueryCondTags tags(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    // The fixed "p" and "V" let the tests see which kinds take their field from the statement and
    // which bring their own.
    HVQueryCondTags t;
    t.m_from = "p";
    t.m_value = "V";
    for (const auto& pair : pairs) {
        const std::string& tag = pair.first;
        // A tag not in this chain falls through to the qualifier. The test for statements without
        // a kind relies on that with its "Other" tag.
        std::string* field = tag == "LessThan"      ? &t.m_lessThan
                             : tag == "GreaterThan" ? &t.m_greaterThan
                             : tag == "Equal"       ? &t.m_equal
                             : tag == "NotEqual"    ? &t.m_notEqual
                             : tag == "Regex"       ? &t.m_regex
                             : tag == "MinDate"     ? &t.m_minDate
                             : tag == "MaxDate"     ? &t.m_maxDate
                             : tag == "Text"        ? &t.m_text
                             : tag == "ID"          ? &t.m_id
                             : tag == "Spec"        ? &t.m_spec
                                                    : &t.m_qualifier;
        *field = pair.second;
    }
    return t;
}

// The bounds decide before the equalities: with LessThan 5 and Equal 2 the code is 2 and the 2 is
// ignored. Both bounds together give 3, and Equal wins over NotEqual. For codes 4 and 5 the number
// compared with is kept as the minimum, and the maximum stays 0.
TEST(QueryCondChoice, NumericTagsGiveTheirCodeAndBounds) {
    struct Case {
        // The list only points at its pairs, which live as long as the array of cases. A case must
        // not be copied to somewhere that outlives it.
        std::initializer_list<std::pair<std::string, std::string>> pairs;
        int code;
        double minimum;
        double maximum;
    } cases[] = {
        {{{"NotEqual", "3"}}, 5, 3, 0},
        {{{"LessThan", "5"}, {"Equal", "2"}}, 2, 0, 5},
        {{{"GreaterThan", "1.5"}, {"NotEqual", "9"}}, 1, 1.5, 0},
        {{{"GreaterThan", "1"}, {"LessThan", "4"}}, 3, 1, 4},
        {{{"Equal", "7"}, {"NotEqual", "8"}}, 4, 7, 0},
        {{{"Equal", "7kg"}}, 4, 7, 0},
        {{{"Equal", "abc"}}, 4, 0, 0},
    };
    for (const Case& c : cases) {
        // The caller owns the new condition. Numbers are read as far as they go, so "7kg" gives 7
        // and "abc" gives 0 instead of an error.
        const std::unique_ptr<HVQueryCond> made(tags(c.pairs).make_condition());
        const auto* number = dynamic_cast<const HVQueryCondNum*>(made.get());
        ASSERT_NE(number, nullptr) << c.code;
        EXPECT_EQ(number->condition_type(), c.code);
        EXPECT_EQ(number->minimum(), c.minimum) << c.code;
        EXPECT_EQ(number->maximum(), c.maximum) << c.code;
        EXPECT_EQ(number->epsilon(), 1e-10);
        EXPECT_EQ(number->field(), "V");
    }
}

// Each row sets a stronger tag against a weaker one: Spec and ID each win over Text, Text over
// Regex, Regex over the dates, and the dates over the numeric tags. The order of the checks is
// what keeps a statement with several tags predictable.
TEST(QueryCondChoice, TheFirstKindTagDecides) {
    struct Case {
        std::initializer_list<std::pair<std::string, std::string>> pairs;
        // A reference, since type_info cannot be copied; the object behind it lasts for the whole
        // program.
        const std::type_info& kind;
        // Spec and ID conditions ignore the statement's value name and always test their own fixed
        // field.
        const char* field;
    } cases[] = {
        {{{"Spec", "Person"}, {"Text", "x"}}, typeid(HVQueryCondSpec), "ObjectSpec"},
        {{{"ID", "12"}, {"Text", "x"}}, typeid(HVQueryCondId), "ID"},
        {{{"Text", "x"}, {"Regex", "y"}}, typeid(HVQueryCondText), "V"},
        {{{"Regex", "y"}, {"MinDate", "Now"}}, typeid(HVQueryCondRegex), "V"},
        {{{"MinDate", "Now"}, {"MaxDate", "Now"}, {"Equal", "1"}}, typeid(HVQueryCondDate), "V"},
        {{{"MaxDate", "Now"}, {"Equal", "1"}}, typeid(HVQueryCondDate), "V"},
        {{{"Equal", "1"}}, typeid(HVQueryCondNum), "V"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<HVQueryCond> made(tags(c.pairs).make_condition());
        ASSERT_NE(made, nullptr);
        // Compares the exact class, so a class derived from the expected one would not pass as it
        // would with a cast.
        EXPECT_EQ(typeid(*made), c.kind) << c.kind.name();
        EXPECT_EQ(made->field(), c.field);
        EXPECT_EQ(made->object_text(), "p");
    }
}

TEST(QueryCondChoice, KindMembersComeFromTheirTags) {
    HVQueryCondTags t = tags({{"Spec", "Person"}, {"Text", "x"}});
    t.m_qualifier = "Exact=1";
    std::unique_ptr<HVQueryCond> made(t.make_condition());
    EXPECT_EQ(dynamic_cast<HVQueryCondSpec&>(*made).spec(), "Person");
    EXPECT_EQ(made->qualifier_text(), "Exact=1");
    // Read like the numeric bounds, by leading digits: "12abc" gives 12, and a text without digits
    // gives 0, not an error.
    made.reset(tags({{"ID", "12abc"}}).make_condition());
    EXPECT_EQ(dynamic_cast<HVQueryCondId&>(*made).id(), 12);
    made.reset(tags({{"ID", "abc"}}).make_condition());
    EXPECT_EQ(dynamic_cast<HVQueryCondId&>(*made).id(), 0);
    made.reset(tags({{"MaxDate", "Now"}}).make_condition());
    EXPECT_FALSE(dynamic_cast<HVQueryCondDate&>(*made).is_minimum());
    // With both dates set, the one condition made is the lower bound.
    made.reset(tags({{"MinDate", "Now"}, {"MaxDate", "Now"}}).make_condition());
    EXPECT_TRUE(dynamic_cast<HVQueryCondDate&>(*made).is_minimum());
}

// A qualifier only refines a kind and makes none by itself. The result is null, so callers must
// check before they use it.
TEST(QueryCondChoice, NoKindTagMakesNothing) {
    EXPECT_EQ(tags({}).make_condition(), nullptr);
    EXPECT_EQ(tags({{"Other", "Exact=1"}}).make_condition(), nullptr);
}

// The codes are 1 at least the minimum, 2 at most the maximum, 3 between both, 4 equal to the
// minimum and 5 different from it. Other codes accept everything. The bounds are widened by the
// epsilon of 1e-10: 4.99999999995 is only 5e-11 below 5 and passes, 4.9 does not.
TEST(QueryCondNum, MatchTable) {
    struct Case {
        int code;
        double minimum;
        double maximum;
        // Read by its leading number, with blanks before it skipped. Text without a number counts
        // as 0, so "abc" fails against a minimum of 5 while the empty value equals 0.
        const char* value;
        // NaN passes codes 1 and 5 because every ordered comparison with it is false: the match
        // rejects what is below the bound instead of asking for what is above. At a distance of
        // exactly 1e-10 both equal and not equal accept.
        bool matches;
    } cases[] = {
        {1, 5, 0, "5", true},
        {1, 5, 0, "4.99999999995", true},
        {1, 5, 0, "4.9", false},
        {1, 5, 0, "abc", false},
        {1, 5, 0, "nan", true},
        {1, 5, 0, "7kg", true},
        {1, 5, 0, "  6", true},
        {2, 0, 5, "5.00000000005", true},
        {2, 0, 5, "5.1", false},
        {2, 0, 5, "-1e9", true},
        {3, 1, 2, "0.5", false},
        {3, 1, 2, "1.5", true},
        {3, 1, 2, "2.5", false},
        {4, 0, 0, "", true},
        {4, 0, 0, "0.00000000001", true},
        {4, 0, 0, "1e-10", true},
        {4, 0, 0, "0.001", false},
        {5, 0, 0, "1e-10", true},
        {5, 3, 0, "3", false},
        {5, 3, 0, "3.5", true},
        {5, 3, 0, "nan", true},
        {0, 0, 0, "anything", true},
        {9, 0, 0, "anything", true},
    };
    for (const Case& c : cases) {
        const HVQueryCondNum condition("p", "V", "", c.code, c.minimum, c.maximum);
        EXPECT_EQ(condition.match(c.value, nullptr), c.matches)
            << "code " << c.code << " value '" << c.value << "'";
    }
}

// Default stream output keeps six digits and would turn 1234567.5 into 1.23457e+06. A bound that
// drifted like that would change what a saved query finds.
TEST(QueryCondNum, BoundsComeBackExactlyFromTheTextForm) {
    const double bounds[] = {1234567.5, 0.1, 1e-10, 123456789.123456, -2.5e-7, 1e300, 1.0 / 3.0};
    for (double bound : bounds) {
        // The negated bound as maximum checks the sign and shows that the two members are not
        // mixed up.
        const HVQueryCondNum condition("p", "V", "", 3, bound, -bound);
        const std::unique_ptr<HVQueryCondNum> back = querytest::read_back(condition);
        ASSERT_NE(back, nullptr);
        // Compared for equality and not for nearness: the same double has to come back.
        EXPECT_EQ(back->minimum(), bound);
        EXPECT_EQ(back->maximum(), -bound);
        EXPECT_EQ(back->epsilon(), 1e-10);
        EXPECT_EQ(back->condition_type(), 3);
    }
}

// The condition's own members come first and those of the base follow, each with the class name in
// front, so equal names in both classes could not clash. The epsilon is written too, though no tag
// sets it.
TEST(QueryCondNum, TextFormIsExact) {
    const HVQueryCondNum condition("Prayer", "Amount", "Note=x", 1, 1234567.5, 0);
    EXPECT_EQ(dbtest::written(condition),
              "{HVQueryCondNum\n"
              "!conditionType!1\n"
              "!minimum!1234567.5\n"
              "!maximum!0\n"
              "!epsilon!1e-10\n"
              "!HVQueryCond+object!prayer\n"
              "!HVQueryCond+field!Amount\n"
              "!HVQueryCond+qualifier!Note=x\n"
              "}\n");
}

// Reading does not check the code against the table, so the match has to cope with any number. The
// epsilon comes from the text here and replaces the usual 1e-10.
TEST(QueryCondNum, ACodeOutsideTheTableFromTheTextFormAcceptsAll) {
    HVObject* read = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text("{HVQueryCondNum\n!conditionType!9\n!epsilon!0.5\n}\n", &read, 0),
              HVErrC_ok);
    std::unique_ptr<HVObject> owner(read);
    const HVQueryCondNum& condition = dynamic_cast<const HVQueryCondNum&>(*read);
    EXPECT_EQ(condition.condition_type(), 9);
    EXPECT_EQ(condition.epsilon(), 0.5);
    EXPECT_TRUE(condition.match("-7", nullptr));
}

// The id -1 means any record and accepts even an empty value. Other ids are compared with the
// leading number of the value: "12x" counts as 12, and text without digits as 0, which is why id 0
// accepts "abc".
TEST(QueryCondId, MatchTable) {
    struct Case {
        int id;
        const char* value;
        bool matches;
    } cases[] = {
        {-1, "", true}, {-1, "7", true},   {0, "0", true},   {0, "", true},    {0, "abc", true},
        {0, "1", false}, {12, "12", true}, {12, " 12", true}, {12, "12x", true}, {12, "13", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HVQueryCondId("p", c.id, "").match(c.value, nullptr), c.matches)
            << c.id << " '" << c.value << "'";
}

// The pattern has to cover the value from start to end, so "pray.*" rejects "My prayer" and the
// empty pattern takes only the empty value. A pattern that does not compile matches nothing, not
// even its own text, and does not throw.
TEST(QueryCondRegex, MatchesTheWholeValueIgnoringCase) {
    struct Case {
        const char* pattern;
        const char* value;
        bool matches;
    } cases[] = {
        {"pray.*", "Prayer list", true},
        {"pray.*", "My prayer", false},
        {"", "", true},
        {"", "a", false},
        {"(", "(", false},
        {"caf\xc3\xa9", "CAF\xc3\x89", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HVQueryCondRegex("p", "V", c.pattern, "").match(c.value, nullptr), c.matches)
            << c.pattern << " on " << c.value;
}

// Unlike the pattern kind, there is no folding of case and no trimming: "Yes " with a blank is a
// different value. An empty text is a real condition that accepts the empty value.
TEST(QueryCondText, MatchesTheSameBytesOnly) {
    const HVQueryCondText condition("p", "V", "Yes", "");
    EXPECT_TRUE(condition.match("Yes", nullptr));
    EXPECT_FALSE(condition.match("yes", nullptr));
    EXPECT_FALSE(condition.match("Yes ", nullptr));
    EXPECT_FALSE(condition.match("", nullptr));
    EXPECT_TRUE(HVQueryCondText("p", "V", "", "").match("", nullptr));
}

// Gives null when the table refuses the spec, so the tests can assert on the result.
HVObjectSpec* add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    spec->set_text(text);
    return is_error(database.specs()->add_objectspec(spec)) ? nullptr : spec;
}

TEST(QueryCondSpec, MatchesTheSpecItsHeirsOrTheExactName) {
    HV_LOADED_DATABASE(database);
    ASSERT_NE(add_spec(*database, "Person", ""), nullptr);
    ASSERT_NE(add_spec(*database, "Child", "inherits Person;\n"), nullptr);
    ASSERT_NE(add_spec(*database, "Other", ""), nullptr);
    // The heirs are known only after this step, so it has to come before the matches that look for
    // them.
    ASSERT_EQ(database->definitions()->resolve_all_specs(false), HVErrC_ok);
    // Exact=1 compares names alone, so "Ghost" matches itself without being a spec. Without it the
    // named spec must exist, and "Ghost" matches nothing. Inheritance works one way: Child passes
    // for Person, but Person does not pass for Child. An empty Exact counts as not set.
    struct Case {
        const char* spec;
        const char* qualifier;
        const char* value;
        bool matches;
    } cases[] = {
        {"Person", "Exact=1", "Person", true},  {"Person", "Exact=1", "Child", false},
        {"Person", "", "Person", true},         {"Person", "", "Child", true},
        {"Person", "", "Other", false},         {"Person", "", "Ghost", false},
        {"Child", "", "Person", false},         {"Ghost", "", "Ghost", false},
        {"Ghost", "Exact=1", "Ghost", true},    {"Person", "Exact=", "Child", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HVQueryCondSpec("p", c.spec, c.qualifier).match(c.value, database.get()), c.matches)
            << c.spec << " [" << c.qualifier << "] on " << c.value;
}

// The fixture sets the clock, so expressions with Now give fixed dates until a test moves it.
class QueryCondDate : public datetest::DateTest {};

TEST_F(QueryCondDate, BothBoundsAreInclusive) {
    const HVDate bound = at(2024, 3, 1, 12);
    // The same date twice, with only the flag different: true makes it the earliest date accepted,
    // false the latest.
    HVQueryCondDate minimum("p", "Due", "Mar 1, 2024 12:00", true, "");
    HVQueryCondDate maximum("p", "Due", "Mar 1, 2024 12:00", false, "");
    ASSERT_EQ(minimum.date(), bound);
    // A value that is no date fails both ways, so one direction cannot be worked out as the
    // opposite of the other.
    struct Case {
        const char* value;
        bool atOrAfter;
        bool atOrBefore;
    } cases[] = {
        {"Mar 1, 2024 12:00", true, true},
        {"Mar 2, 2024 12:00", true, false},
        {"Feb 28, 2024 12:00", false, true},
        {"not a date at all", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(minimum.match(c.value, nullptr), c.atOrAfter) << c.value;
        EXPECT_EQ(maximum.match(c.value, nullptr), c.atOrBefore) << c.value;
    }
}

// An unset bound must not count as very early or very late, or a misspelt date would let every
// record through. A default condition behaves the same.
TEST_F(QueryCondDate, ABoundThatDoesNotEvaluateMatchesNothing) {
    const HVQueryCondDate condition("p", "Due", "not a date at all", true, "");
    EXPECT_TRUE(condition.date().is_not_set());
    EXPECT_FALSE(condition.match("Mar 1, 2024 12:00", nullptr));
    EXPECT_FALSE(HVQueryCondDate().match("Mar 1, 2024 12:00", nullptr));
}

// "Now +-7 days" is a week before each run, also after a reload.
TEST_F(QueryCondDate, AnExpressionIsEvaluatedAgainAsEachRunStarts) {
    const HVQueryCondDate condition("p", "Due", "Now +-7 days", true, "");
    // The fixture's clock stands at noon on March 5, 2024. Seven days back is February 27, as that
    // February has 29 days.
    EXPECT_EQ(condition.date(), at(2024, 2, 27, 12));
    const std::unique_ptr<HVQueryCondDate> back = querytest::read_back(condition);
    ASSERT_NE(back, nullptr);
    // The expression itself has to survive the reload; with the date alone the condition could not
    // move along with the clock.
    EXPECT_EQ(back->expression(), "Now +-7 days");
    EXPECT_TRUE(back->match("Mar 1, 2024 12:00", nullptr));
    set_now(at(2024, 4, 5, 12));
    // This call is what evaluates the expression anew. From April 5 the bound becomes March 29, so
    // March 1, accepted a moment ago, now lies before it.
    back->begin_run();
    EXPECT_EQ(back->date(), at(2024, 3, 29, 12));
    EXPECT_FALSE(back->match("Mar 1, 2024 12:00", nullptr));
}

// Both the evaluated date and its expression are written, so the condition can be matched after a
// reload and evaluated again later.
TEST_F(QueryCondDate, TextFormAndDumpAreExact) {
    const HVQueryCondDate condition("p", "Due", "Mar 1, 2024 12:00", true, "");
    EXPECT_EQ(dbtest::written(condition),
              "{HVQueryCondDate\n"
              "!date!000012000202024000000\n"
              "!min!1\n"
              "!expression!Mar 1, 2024 12:00\n"
              "!HVQueryCond+object!p\n"
              "!HVQueryCond+field!Due\n"
              "}\n");
    const std::string head = "HVQueryCondDate\n"
                             " date:       000012000202024000000\n"
                             " min:        1\n"
                             " expression: Mar 1, 2024 12:00\n"
                             " Base Class\n"
                             "    HVQueryCond\n";
    // Only the part of this class is compared; what follows is the dump of the base.
    EXPECT_EQ(dbtest::dumped(condition).substr(0, head.size()), head);
}

// Each kind reads back as itself with its own members.
TEST(QueryCondKinds, WrittenAndReadBackKeepKindAndMembers) {
    const HVQueryCondId id("p", 42, "k=v");
    const HVQueryCondRegex regex("p", "Name", "a.*", "");
    const HVQueryCondSpec spec("p", "Person", "Exact=1");
    // An empty text still gets its line in the text form, while the empty qualifier leaves none.
    const HVQueryCondText text("p", "Name", "", "");
    EXPECT_EQ(querytest::read_back(id)->id(), 42);
    EXPECT_EQ(querytest::read_back(id)->qualifier_text(), "k=v");
    EXPECT_EQ(querytest::read_back(regex)->text(), "a.*");
    EXPECT_EQ(querytest::read_back(spec)->spec(), "Person");
    EXPECT_EQ(querytest::read_back(spec)->field(), "ObjectSpec");
    EXPECT_EQ(dbtest::written(text),
              "{HVQueryCondText\n!text!\n!HVQueryCond+object!p\n!HVQueryCond+field!Name\n}\n");
}

TEST(QueryCondKinds, CreateFunctionsCopyTheirOwnClassOnly) {
    const HVQueryPrompt prompt("t", "v");
    struct Case {
        // The functions share one signature, so a single loop can run through all kinds by
        // pointer.
        HVCreateFunction create;
        const char* message;
    } cases[] = {
        {&HVQueryCondDate::create, "Dynamic cast to HVQueryCondDate failed."},
        {&HVQueryCondId::create, "Dynamic cast to HVQueryCondId failed."},
        {&HVQueryCondNum::create, "Dynamic cast to HVQueryCondNum failed."},
        {&HVQueryCondRegex::create, "Dynamic cast to HVQueryCondRegex failed."},
        {&HVQueryCondSpec::create, "Dynamic cast to HVQueryCondSpec failed."},
        {&HVQueryCondText::create, "Dynamic cast to HVQueryCondText failed."},
    };
    for (const Case& c : cases) {
        // Starts as null for each case, so the check after the throw shows that the failed call
        // left it alone.
        HVObject* made = nullptr;
        EXPECT_EQ(hvtest::thrown_message([&] { c.create(&made, &prompt); }), c.message);
        EXPECT_EQ(made, nullptr);
        ASSERT_EQ(c.create(&made, nullptr), HVErrC_ok);
        std::unique_ptr<HVObject> fresh(made);
        HVObject* copy = nullptr;
        // The default object made just before serves as the source, so the copy path is tested
        // without arguments for each kind.
        ASSERT_EQ(c.create(&copy, fresh.get()), HVErrC_ok);
        std::unique_ptr<HVObject> owned(copy);
        // The exact class is checked: a create function that made only the base would lose the
        // kind's own members.
        EXPECT_EQ(typeid(*owned), typeid(*fresh));
    }
}

// The defaults of the id and number kinds, -1 and code 0, both accept everything. The fixed fields
// and the epsilon are in place even without a source, so an object being read starts out complete.
TEST(QueryCondKinds, DefaultsOfTheCreateFunctions) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVQueryCondId::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> id(made);
    EXPECT_EQ(dynamic_cast<HVQueryCondId&>(*id).id(), -1);
    EXPECT_EQ(dynamic_cast<HVQueryCondId&>(*id).field(), "ID");
    ASSERT_EQ(HVQueryCondNum::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> number(made);
    EXPECT_EQ(dynamic_cast<HVQueryCondNum&>(*number).condition_type(), 0);
    EXPECT_EQ(dynamic_cast<HVQueryCondNum&>(*number).epsilon(), 1e-10);
    ASSERT_EQ(HVQueryCondSpec::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> spec(made);
    EXPECT_EQ(dynamic_cast<HVQueryCondSpec&>(*spec).field(), "ObjectSpec");
}

}  // namespace
