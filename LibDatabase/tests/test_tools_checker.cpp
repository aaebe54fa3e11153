// The consistency checker: its findings and their exact texts, the
// incremental passes and the rules that decide when a pass runs.
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using hvtest::TestNode;

// Expected as both the short and the full message of the notice, so item_text gets it twice.
const char* const kCloudPaused = "Cloud sync paused - Data from newer app version - Please update to latest app.";

// A record kind that takes no spec: its spec id stays unset.
class LooseNode : public TestNode {
public:
    // add() passes a spec id for such a node too, so the test that uses it asserts that the id is
    // still below zero after the add.
    bool uses_specs() const override { return false; }
};

// Gives each test its own database with three specs. Plain defines no variable, so one added by
// hand counts as extra. Asker has the prompt q, unanswered until an edit is committed, and the
// evaluated d, which is not reported. Box accepts a Plain child under the tag kid, so the tag
// stray is invalid there.
class CheckerTest : public ::testing::Test {
protected:
    // GTEST_SKIP and a failed ASSERT return from this function at once, and GoogleTest then leaves
    // out the test body. A derived SetUp still goes on after calling this one, so it must look at
    // the database itself.
    void SetUp() override {
        database = hvtest::loaded_database();
        if (!database) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
        ASSERT_EQ(database->define_spec_text("Plain", "# nothing of its own\n", false), HVErrC_ok);
        ASSERT_EQ(database->define_spec_text("Asker", "$<q> = prompt(\"Q\");\n$<d> = eval(\"1\");\n", false),
                  HVErrC_ok);
        ASSERT_EQ(database->define_spec_text("Box", "$[kid] = ${Plain}[];\n", false), HVErrC_ok);
    }

    // A record of the spec below the parent (top level when null); its id.
    int add(const std::string& specName, HVDBObject* parent = nullptr, const std::string& memberTag = "kid",
            TestNode* node = new TestNode()) {
        // The default node is created anew at each call, so two adds never share one. Without a
        // parent both the "CH" argument and the member tag are left empty, whatever memberTag
        // holds.
        const int status = database->add_object(node, parent, parent == nullptr ? std::string() : "CH",
                                                parent == nullptr ? std::string() : memberTag,
                                                database->specs()->spec_id_by_name(specName), std::string(), -1);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the id.
        EXPECT_EQ(status, HVErrC_ok);
        return node->id();
    }
    HVDBObject* record(int id) const { return database->find_object(id); }
    HVDBChecker& checker() const { return database->checker(); }

    // Each item as "id code short|full".
    std::vector<std::string> items() const {
        // The order of the checker's list is kept, so a comparison with an expected vector tests
        // the order and the number of items as well as their texts.
        std::vector<std::string> out;
        for (int i = 0; i < checker().size(); ++i) {
            const HVDBCheckItem* item = checker().get_item(i);
            out.push_back(std::to_string(item->object_id()) + " " + std::to_string(item->error_code()) + " " +
                          item->short_message() + "|" + item->message());
        }
        return out;
    }

    // Members are destroyed in reverse order, so the database goes first, while the clock and the
    // error capture still exist. Keep it declared last.
    hvtest::QuietErrors quiet;
    // The start value is what a clean pass is expected to leave in last_check_time. Tests move the
    // clock by hand, so intervals don't depend on how fast they run.
    HVFixedClock clock{1000000};
    std::unique_ptr<HVDatabase> database;
};

// Must build the same layout as CheckerTest::items(), since the two are compared as plain strings.
std::string item_text(int id, int code, const std::string& shortMessage, const std::string& message) {
    return std::to_string(id) + " " + std::to_string(code) + " " + shortMessage + "|" + message;
}

// The tags come already joined with a comma and a space, in the order the record holds its
// variables: "a, b" for two of them. A record gives one item however many extras it has.
std::string extra_text(int id, const std::string& tags) {
    return item_text(id, HVErrC_ExtraVariables, "Extra variables",
                     "This entry has the following additional variables: " + tags +
                         ".   You will need to edit the object and remove them.");
}

std::string unfilled_text(int id, const std::string& tags) {
    return item_text(id, HVErrC_UnfilledVariables, "Unfilled variables",
                     "This entry has the following unfilled variables: " + tags +
                         ".   You will need to edit the object and supply a value.");
}

// The tag is the member tag the child was added under, not the name of its spec.
std::string invalid_child_text(int id, const std::string& tag) {
    return item_text(id, HVErrC_InvalidChild, "Not valid child",
                     "This child entry (Name:" + tag +
                         ") is not in the list of valid child names for the parent.   It will need to be moved or "
                         "change type.");
}

TEST_F(CheckerTest, ACleanDatabaseLeavesNoItemsAndAdvancesTheMarks) {
    EXPECT_EQ(checker().database(), database.get());
    EXPECT_EQ(checker().last_check_time(), 0);
    // -10000 is the mark of a checker without a clean pass behind it. Later tests use it to tell
    // that a pass had findings or that the marks were reset.
    EXPECT_EQ(checker().last_check_count(), -10000);
    add("Plain");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
    EXPECT_EQ(checker().last_check_time(), 1000000);
    // With false the counter is only read. Tests that need a new stamp for a record pass true.
    EXPECT_EQ(checker().last_check_count(), HVUpdateCounter::main_counter(false));
}

TEST_F(CheckerTest, EachTestGivesItsItemWithTheExactTexts) {
    const int extra = add("Plain");
    // Both variables are missing from Plain's spec, so they share one item instead of giving one
    // each.
    record(extra)->add_variable(new HVVariable("a", "1", true));
    record(extra)->add_variable(new HVVariable("b", "2", true));
    const int box = add("Box");
    const int stray = add("Plain", record(box), "stray");
    // The accepted counterpart of the stray child: same spec and same parent, only the tag
    // differs, and no item is expected for it.
    add("Plain", record(box), "kid");
    const int asker = add("Asker");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(extra, "a, b"), invalid_child_text(stray, "stray"),
                                                 unfilled_text(asker, "q")}));
    // Findings stop the marks: the next pass looks at the same records again.
    EXPECT_EQ(checker().last_check_time(), 0);
    EXPECT_EQ(checker().last_check_count(), -10000);
}

TEST_F(CheckerTest, OneRecordsItemsComeInTheOrderOfTheTests) {
    // The single child breaks all three rules: x is not in Asker's spec, stray is not a child name
    // of Box, and q has no answer. The expected order is extra, invalid child, unfilled.
    const int box = add("Box");
    const int both = add("Asker", record(box), "stray");
    record(both)->add_variable(new HVVariable("x", "1", true));
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(both, "x"), invalid_child_text(both, "stray"),
                                                 unfilled_text(both, "q")}));
}

TEST_F(CheckerTest, RecordsAndVariablesTheTestsPassOver) {
    // AskBox has a prompt of its own and also accepts children, so it can show that a parent's
    // open prompt is not charged to the child.
    ASSERT_EQ(database->define_spec_text("AskBox", "$[kid] = ${Plain}[];\n$<q> = prompt(\"Q\");\n", false),
              HVErrC_ok);
    // Without a spec: no extra variables, yet an unanswered prompt counts. A
    // derived variable, an answered prompt and a plain empty variable never do.
    LooseNode* loose = new LooseNode();
    const int looseId = add("Plain", nullptr, "", loose);
    ASSERT_LT(loose->spec_id(), 0);
    // The one variable of the four that is both a prompt and without a value, hence the only tag
    // in the expected item.
    loose->add_variable(new HVVariable("p", "", false))->set_prompt(true);
    loose->add_variable(new HVVariable("derived", "", false))->set_derived(true);
    loose->add_variable(new HVVariable("answered", "yes", true))->set_prompt(true);
    loose->add_variable(new HVVariable("plain", "", false));
    // Top level: the database is the parent, never an invalid child.
    add("Box");
    // Under a parent without a spec.
    add("Plain", record(add("Plain", nullptr, "", new LooseNode())), "stray");
    // Under a prompting parent: the child's own variables only are examined.
    const int askBox = add("AskBox");
    // A valid child without variables of its own. The open q must show up once, under the id of
    // askBox.
    add("Plain", record(askBox), "kid");
    // A tombstone is never examined.
    const int gone = add("Plain");
    // Would be reported as extra if the record were examined, so its absence below proves that
    // state D keeps the record out.
    record(gone)->add_variable(new HVVariable("extra", "1", true));
    record(gone)->set_state('D');
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{unfilled_text(looseId, "p"), unfilled_text(askBox, "q")}));
}

// A spec text of a random choice of the tags, in a random order.
std::string random_spec_text(const std::vector<std::string>& pool, std::mt19937& random) {
    // A copy is shuffled, so the caller's pool keeps its order for the calls that follow.
    std::vector<std::string> tags = pool;
    // The standard doesn't fix how shuffle draws from the generator, so a seed repeats the same
    // specs only with the same standard library.
    std::shuffle(tags.begin(), tags.end(), random);
    // The comment line keeps the text from being empty when no tag is chosen.
    std::string text = "# random\n";
    for (const std::string& tag : tags)
        if (random() % 2 == 0) text += "$<" + tag + "> = eval(\"1\");\n";
    return text;
}

// The extra variables of a pass equal a lookup of every variable in its
// spec's own list, on random records of specs whose tags share beginnings,
// also once the specs are defined again in another order.
TEST_F(CheckerTest, ExtraVariablesEqualTheSpecsOwnLookupOnRandomRecords) {
    // Tags such as a, ab and abc, or a and A, would expose a lookup that stops at a common
    // beginning or ignores case.
    const std::vector<std::string> pool = {"a", "ab", "abc", "b", "ba", "x", "xy", "A", "a_b", "note"};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Replaces the fixture's database, and checker() then answers the new one's checker, so
        // each seed starts with fresh marks and no items. Plain, Asker and Box are not defined
        // again, only the random specs.
        database = hvtest::loaded_database();
        ASSERT_TRUE(database);
        std::mt19937 random(seed);
        std::vector<std::string> specs;
        for (int s = 0; s < 3; ++s) {
            specs.push_back("Random" + std::to_string(s));
            ASSERT_EQ(database->define_spec_text(specs.back(), random_spec_text(pool, random), false), HVErrC_ok);
        }
        std::vector<HVDBObject*> made;
        for (int r = 0; r < 30; ++r) {
            // The record's own variables may already include tags of its spec. The find_variable
            // test below keeps such a tag from being added a second time.
            made.push_back(record(add(specs[random() % specs.size()])));
            for (const std::string& tag : pool)
                if (random() % 3 == 0 && made.back()->find_variable(tag, false) == nullptr)
                    made.back()->add_variable(new HVVariable(tag, "1", true));
        }
        // The first round checks the specs the records were made with, the second the same records
        // against specs defined anew. The redefinition that ends the second round is not checked
        // any more.
        for (int round = 0; round < 2; ++round) {
            std::vector<std::string> expected;
            for (const HVDBObject* one : made) {
                // Fetched again in each round, because the specs are defined anew between the two.
                const HVObjectSpec* spec = database->find_object_spec(one->spec_id());
                std::string extra;
                // Index order decides how the tags are joined. A record holding a, x and xy in
                // that order, with only x in its spec, gives "a, xy".
                for (int i = 0; i < one->variable_count(false); ++i) {
                    const std::string& tag = one->variable_at(i, false)->tag();
                    if (spec->find_var_spec(tag) == nullptr) extra += (extra.empty() ? "" : ", ") + tag;
                }
                if (!extra.empty()) expected.push_back(extra_text(one->id(), extra));
            }
            ASSERT_EQ(checker().check(1, true), HVErrC_ok);
            // The expected items follow the order in which the records were made, so this also
            // tests that a pass reports records in that order.
            EXPECT_EQ(items(), expected);
            for (const std::string& name : specs)
                ASSERT_EQ(database->define_spec_text(name, random_spec_text(pool, random), true), HVErrC_ok);
        }
    }
}

TEST_F(CheckerTest, ALockedRecordIsPassedOverUntilItsEditEnds) {
    // The open prompt q would give an item at once, so an empty list after the next pass can only
    // come from the lock.
    const int asker = add("Asker");
    ASSERT_EQ(database->begin_edit(asker, false, 1), HVErrC_ok);
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
    // Not a clean pass: the record is looked at again, though its edit may end
    // without a change.
    EXPECT_EQ(checker().last_check_count(), -10000);
    // The edit is given up without answering q, so the finding must now appear.
    ASSERT_EQ(database->cancel_edit(asker), HVErrC_ok);
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{unfilled_text(asker, "q")}));
    // A committed edit answers the prompts.
    ASSERT_EQ(database->begin_edit(asker, false, 1), HVErrC_ok);
    // The commit fills q, and the pass that follows also removes the item left by the one before.
    ASSERT_EQ(database->commit_edit(asker, std::string()), HVErrC_ok);
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
}

TEST_F(CheckerTest, FlaggedCopiesGiveOneCloudNoticeEachOnTheDatabase) {
    for (const char* name : {"one", "two", "three"}) {
        HVExternalDB* copy = nullptr;
        ASSERT_EQ(database->linked()->link_external(1, name, 0, &copy), HVErrC_ok);
        ASSERT_NE(copy, nullptr);
        // Flags one and three and leaves two alone, so exactly two notices are expected.
        copy->set_db_warning(std::string(name) != "two");
    }
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    // Object id 0 stands for the database itself. The two notices are identical, so equal items
    // must not be merged into one.
    const std::string notice = item_text(0, HVErrC_NewerAppVersion, kCloudPaused, kCloudPaused);
    EXPECT_EQ(items(), (std::vector<std::string>{notice, notice}));
}

TEST_F(CheckerTest, TheIntervalAndTheChangeMarkDecideWhenAPassRuns) {
    // A clean forced pass sets both marks: the time 1000000, from which the interval is measured,
    // and the change count.
    ASSERT_EQ(checker().check(60, true), HVErrC_ok);
    ASSERT_EQ(checker().last_check_time(), 1000000);
    // Nothing changed: however late, no pass.
    clock.advance_seconds(600);
    // 600 seconds exceed the interval of 60, but the change count has not moved since the mark.
    // The unchanged time shows that no pass ran, as a clean one would have stamped 1000600.
    ASSERT_EQ(checker().check(60, false), HVErrC_ok);
    EXPECT_EQ(checker().last_check_time(), 1000000);
    // A change within the interval waits, unless forced.
    clock.set_unix_seconds(1000030);
    const int extra = add("Plain");
    record(extra)->add_variable(new HVVariable("a", "1", true));
    // Only 30 of the 60 seconds have passed since the mark, so the call answers ok without looking
    // at the new record.
    ASSERT_EQ(checker().check(60, false), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
    ASSERT_EQ(checker().check(60, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(extra, "a")}));
    // Due and changed: it runs without force.
    checker().remove_items(-1);
    // The forced pass had a finding and left the time mark at 1000000, so this is 61 seconds after
    // it and the pass is due. The items were removed first, so that those seen below must come
    // from this pass.
    clock.set_unix_seconds(1000061);
    ASSERT_EQ(checker().check(60, false), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(extra, "a")}));
}

TEST_F(CheckerTest, AFindingGoesAtTheFirstPassAfterItsCauseThoughTheRecordKeepsItsStamp) {
    const int extra = add("Plain");
    HVVariable* variable = record(extra)->add_variable(new HVVariable("a", "1", true));
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    ASSERT_EQ(checker().size(), 1);
    // Kept so that it can be put back after the repair. The record then looks unchanged, and a
    // pass that trusted stamps alone would leave the old item standing.
    const int stamp = record(extra)->last_update();
    // The value is emptied before the record is checked against its spec. After both steps the
    // variable no longer counts as extra.
    variable->set_value(std::string(), true);
    record(extra)->check_spec(database->find_object_spec(record(extra)->spec_id()));
    record(extra)->set_last_update(stamp);
    // The earlier pass had a finding, so the marks never advanced and the record is still among
    // those examined in spite of its old stamp.
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
}

TEST_F(CheckerTest, OnlyRecordsChangedSinceTheLastCleanPassAreExaminedUntilReset) {
    // The database must be clean here, or the count mark would stay at -10000 and every later
    // stamp would lie beyond it.
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    const int extra = add("Plain");
    record(extra)->add_variable(new HVVariable("a", "1", true));
    // As if it had been changed before the clean pass.
    record(extra)->set_last_update(checker().last_check_count());
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 0);
    // Puts the marks back to their starting values, so the record's old stamp counts as a change
    // again and the variable passed over above is found.
    checker().reset();
    EXPECT_EQ(checker().last_check_time(), 0);
    EXPECT_EQ(checker().last_check_count(), -10000);
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(extra, "a")}));
}

TEST_F(CheckerTest, APassReplacesItsOwnCodesOnlyAndRemoveItemsTakesACode) {
    const int asker = add("Asker");
    record(asker)->add_variable(new HVVariable("a", "1", true));
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    // The second pass finds the same two faults again. The size stays 2 rather than 4 because a
    // pass first drops the items of the codes it tests for.
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(checker().size(), 2);
    checker().remove_items(HVErrC_UnfilledVariables);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(asker, "a")}));
    // -1 matches items of every code and empties the list.
    checker().remove_items(-1);
    EXPECT_EQ(checker().size(), 0);
}

TEST_F(CheckerTest, GetItemAnswersNullOutOfRange) {
    const int asker = add("Asker");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    ASSERT_EQ(checker().size(), 1);
    // With one item only index 0 is valid, so these two calls try the nearest index on either
    // side.
    EXPECT_EQ(checker().get_item(-1), nullptr);
    EXPECT_EQ(checker().get_item(1), nullptr);
    EXPECT_EQ(checker().get_item(0)->object_id(), asker);
}

TEST_F(CheckerTest, ClearForgetsEverythingAndAClearedDatabaseStillHasItsChecker) {
    add("Asker");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    HVDBChecker other;
    // A second checker on the same database keeps its own items and marks. Clearing it must not
    // touch the database's own checker.
    other.set_database(database.get());
    ASSERT_EQ(other.check(1, true), HVErrC_ok);
    other.clear();
    EXPECT_EQ(other.database(), nullptr);
    EXPECT_EQ(other.size(), 0);
    // Without a database the three ways of checking do nothing and answer ok, even when an object
    // is handed in directly.
    EXPECT_EQ(other.check(1, true), HVErrC_ok);
    EXPECT_EQ(other.check_all(), HVErrC_ok);
    EXPECT_EQ(other.check_object(database.get()), HVErrC_ok);
    EXPECT_EQ(other.size(), 0);
    // Clearing the database empties its checker's list but leaves the checker attached, unlike
    // clear() on the checker itself, which also drops the database.
    database->clear(true);
    EXPECT_EQ(checker().size(), 0);
    EXPECT_EQ(checker().database(), database.get());
}

TEST_F(CheckerTest, DumpListsEachItemThenTheMarks) {
    const int asker = add("Asker");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    std::ostringstream out;
    checker().dump(out, 0);
    const std::string id = std::to_string(asker);
    // The whole text is compared, so the padding of each line counts. The marks show their
    // starting values because the pass had a finding.
    EXPECT_EQ(out.str(), "HVDBChecker\n"
                         " items[0]:       HVDBCheckItem\n"
                         "                  id:           " + id + "\n"
                         "                  errorCode:    " + std::to_string(HVErrC_UnfilledVariables) + "\n"
                         "                  message:      This entry has the following unfilled variables: q.   "
                         "You will need to edit the object and supply a value.\n"
                         "                  shortMessage: Unfilled variables\n"
                         " lastCheckTime:  0\n"
                         " lastCheckCount: -10000\n");
}

// The records of a sliced pass: one of each finding among clean ones, so that
// slices of every size split them differently.
class SlicedCheckTest : public CheckerTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        CheckerTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this test the adds
        // below would use a null database.
        if (!database) return;
        add("Plain");
        // Four findings are spread over seven records: an extra variable, an open prompt, a stray
        // child and another open prompt.
        const int extra = add("Plain");
        record(extra)->add_variable(new HVVariable("a", "1", true));
        add("Asker");
        const int box = add("Box");
        add("Plain", record(box), "stray");
        add("Plain");
        add("Asker");
    }
    // The slices a pass of the parameter's size took to end.
    int sliced_pass() {
        // begin_pass opens the pass and check_slice carries it on. It answers false while slots
        // remain and true from the slice that ends the pass.
        checker().begin_pass();
        // Starts at 1 because the last slice, whose true ends the loop, is never counted inside
        // it.
        int slices = 1;
        while (!checker().check_slice(GetParam())) {
            EXPECT_TRUE(checker().pass_open());
            ++slices;
        }
        EXPECT_FALSE(checker().pass_open());
        return slices;
    }
};

TEST_P(SlicedCheckTest, ASlicedPassFindsWhatAWholePassFinds) {
    // The findings hold the marks back, so the sliced pass below examines the same records as this
    // whole one.
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    const std::vector<std::string> whole = items();
    ASSERT_EQ(whole.size(), 4u);
    const int slotCount = database->object_slot_count();
    // Slices count object slots, not records, and the division rounds up: 8 slots in slices of 5
    // give (8 + 4) / 5 = 2. An exact multiple needs no empty slice at the end.
    EXPECT_EQ(sliced_pass(), (slotCount + GetParam() - 1) / GetParam());
    // The sliced pass must replace the items of the whole pass, not add to them, or there would be
    // eight.
    EXPECT_EQ(items(), whole);
    EXPECT_EQ(checker().last_check_count(), -10000);
}


// Clean, a sliced pass is stamped with the change count of its beginning: a
// record changed during it, behind the slice that looked at it, is looked at
// again by the next pass.
TEST_F(CheckerTest, ARecordChangedDuringACleanSlicedPassIsCheckedByTheNext) {
    const int first = add("Plain");
    add("Plain");
    add("Plain");
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    // A new stamp puts the record beyond the mark of the clean pass, so the sliced pass has a
    // change to look at.
    record(first)->set_last_update(HVUpdateCounter::main_counter(true));
    int slot = 0;
    while (database->object_at(slot) != record(first)) ++slot;
    checker().begin_pass();
    // Read right after the pass begins and before the change below, to be compared with the mark
    // the pass leaves.
    const int begun = HVUpdateCounter::main_counter(false);
    // Slots count from 0, so slot + 1 of them reach just past the first record. The answer is
    // false because the records added after it are still to come.
    ASSERT_FALSE(checker().check_slice(slot + 1));
    record(first)->add_variable(new HVVariable("late", "1", true));
    // Takes a stamp later than begun. Had the pass been marked with the count at its end, this
    // change would lie at or before the mark and be missed for good.
    record(first)->set_last_update(HVUpdateCounter::main_counter(true));
    // As many slots as the table has are more than enough for the rest, so the pass must end here.
    ASSERT_TRUE(checker().check_slice(database->object_slot_count()));
    EXPECT_EQ(checker().size(), 0);
    EXPECT_EQ(checker().last_check_count(), begun);
    ASSERT_EQ(checker().check(1, true), HVErrC_ok);
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(first, "late")}));
}

// A spec changed between slices is read as it is then.
TEST_F(CheckerTest, ASliceReadsTheSpecsAsTheyAreThen) {
    const int before = add("Plain");
    // Both records get the same variable, so only the moment at which each is examined can tell
    // them apart.
    record(before)->add_variable(new HVVariable("a", "1", true));
    const int after = add("Plain");
    record(after)->add_variable(new HVVariable("a", "1", true));
    int slot = 0;
    while (database->object_at(slot) != record(before)) ++slot;
    checker().begin_pass();
    // Covers the first record while Plain still lacks a, and stops before the second.
    ASSERT_FALSE(checker().check_slice(slot + 1));
    ASSERT_EQ(database->define_spec_text("Plain", "$<a> = eval(\"1\");\n", true), HVErrC_ok);
    ASSERT_TRUE(checker().check_slice(database->object_slot_count()));
    // The first record's item stands although the new spec accepts a, because the pass does not go
    // back. The second was examined with a in the spec and gives none.
    EXPECT_EQ(items(), (std::vector<std::string>{extra_text(before, "a")}));
}

// From one slot at a time up to 1000, which ends the pass in a single slice if the table has no
// more slots than that.
INSTANTIATE_TEST_SUITE_P(SliceSizes, SlicedCheckTest, ::testing::Values(1, 2, 5, 1000));

}  // namespace
