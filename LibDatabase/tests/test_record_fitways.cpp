// A record without variables is fitted to its spec in one walk; a record that
// already holds the same unsettled variables goes the general way. Both must end
// alike: each variable's dump, the written record and every call the record's
// class sees, in order. A class without variable hooks of its own has the
// variables of a plain spec made as the evaluation leaves them, and must end as
// both ways do.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A record whose class provides one variable and notes each call it is asked.
class NotingRecord : public HVDBObject {
public:
    NotingRecord(const std::string& provided, std::vector<std::string>& calls) : m_provided(provided), m_calls(calls) {}
    bool provides_variable(const std::string& tag) const override {
        m_calls.push_back("provides " + tag);
        return tag == m_provided;
    }
    std::string system_value(const std::string& name, const std::string&) const override {
        m_calls.push_back("value of " + name);
        return name == m_provided ? "own " + name : "$<" + name + ">";
    }
    void on_variable_set(const std::string& tag, const std::string& value) override {
        m_calls.push_back("set " + tag + "=" + value);
        HVDBObject::on_variable_set(tag, value);
        // A class may add a variable of its own when it takes a value.
        if (tag == m_grows && find_variable("Added", false) == nullptr) set_variable("Added", "new", false);
    }
    void grow_on(const std::string& tag) { m_grows = tag; }

private:
    std::string m_provided;
    std::string m_grows;
    std::vector<std::string>& m_calls;
};

// A record whose class keeps no variable values and says so.
class QuietRecord : public HVDBObject {
protected:
    bool has_variable_hooks() const override { return false; }
};

struct Ending {
    std::string variables;
    std::vector<std::string> calls;
};

// Fits the record, fresh or holding an unsettled variable sharing each
// definition, below a parent, and evaluates it once more; calls (when given)
// gets what the record's class saw from the fit on.
std::string fit_twice(HVObjectSpec& spec, bool fresh, HVDBObject& record, std::vector<std::string>* calls) {
    HVDBObject parent;
    parent.add_variable(new HVVariable("Family", "orchard", true));
    record.attach_to_parent(&parent, "C", "M", nullptr);
    for (int i = 0; i < spec.var_spec_count() && !fresh; ++i) {
        const HVVarSpec& definition = *spec.var_spec_at(i);
        if (record.find_variable(definition.tag(), false) == nullptr) record.add_variable(new HVVariable(definition, false));
    }
    if (calls != nullptr) calls->clear();
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    if (calls != nullptr) calls->push_back("evaluated again");
    EXPECT_FALSE(is_error(record.evaluate_variables()));
    const std::string variables = recordtest::described(record);
    record.attach_to_parent(nullptr, "", "", nullptr);
    return variables;
}

Ending fitted(HVObjectSpec& spec, bool fresh, const std::string& provided, const std::string& grows = "") {
    Ending ending;
    NotingRecord record(provided, ending.calls);
    record.grow_on(grows);
    ending.variables = fit_twice(spec, fresh, record, &ending.calls);
    return ending;
}

std::string quietly_fitted(HVObjectSpec& spec, bool fresh) {
    QuietRecord record;
    return fit_twice(spec, fresh, record, nullptr);
}

void expect_alike(HVObjectSpec& spec, const std::string& provided, const std::string& grows = "") {
    const Ending fresh = fitted(spec, true, provided, grows);
    const Ending general = fitted(spec, false, provided, grows);
    EXPECT_EQ(fresh.variables, general.variables);
    EXPECT_EQ(fresh.calls, general.calls);
}

// A class without hooks ends fresh as it does the general way, and as a class
// whose hooks provide nothing.
void expect_quietly_alike(HVObjectSpec& spec) {
    const std::string fresh = quietly_fitted(spec, true);
    EXPECT_EQ(fresh, quietly_fitted(spec, false));
    EXPECT_EQ(fresh, fitted(spec, true, "").variables);
}

struct Case {
    const char* name;
    std::vector<recordtest::Definition> definitions;
    const char* provided;
};

const Case kCases[] = {
    {"empty system values, as a food's",
     {{"Title", "", false, false, true, false}, {"Due", "", false, false, true, false},
      {"Note", "", false, false, false, false}},
     ""},
    {"defaults",
     {{"Plain", "apple", false, false, false, false}, {"Empty", "", false, false, false, false},
      {"SysText", "kept", false, false, true, false}},
     ""},
    {"derived values",
     {{"Fixed", "always", true, false, false, false}, {"Blank", "", true, false, true, false},
      {"Pie", "$<Plain> pie", true, false, false, false}, {"Plain", "apple", false, false, false, false}},
     ""},
    {"expressions",
     {{"Sum", "$=(1+2)", true, false, false, false}, {"Late", "$<Sum> and $=(2*3)", false, false, false, false},
      {"Broken", "$=(nosuch())", false, false, false, false}},
     ""},
    {"auto-numbers",
     {{"Count", "0099", false, false, false, true}, {"Numbered", "no $<Count>", false, false, false, false},
      {"Alone", "007", false, false, false, true}},
     ""},
    {"prompts and a parent's value",
     {{"Ask", "who?", false, true, false, false}, {"AskSys", "", false, true, true, false},
      {"Upper", "$<^Family>/$<%UAsk>", true, false, false, false}},
     ""},
    {"a value the record provides",
     {{"Own", "never read", false, false, true, false}, {"Plain", "apple", false, false, false, false},
      {"Sys", "", false, false, true, false}},
     "Own"},
    {"an open reference",
     {{"Open", "$<Missing> stays", false, false, false, false}, {"Empty", "", false, false, true, false}}, ""},
    {"plain texts of every kind",
     {{"Fixed", "always", true, false, false, false}, {"Blank", "", true, false, true, false},
      {"Count", "0099", false, false, false, true}, {"Ask", "who?", false, true, false, false},
      {"AskSys", "", false, true, true, false}, {"AskRef", "$<Fixed> $=(1)", false, true, false, false},
      {"SysText", "kept", false, false, true, false}, {"Empty", "", false, false, false, false}},
     ""},
    {"derived plain texts among system values, one the record provides",
     {{"Id", "", false, false, true, false}, {"Kind", "Prayer", true, false, true, false},
      {"Late", "later", true, false, false, false}, {"Own", "", true, false, true, false}},
     "Own"},
    {"no definitions", {}, ""},
};

// Each case's spec, checked by expect.
void for_each_case(const std::function<void(HVObjectSpec&, const Case&)>& expect) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HVObjectSpec spec("Kind");
        recordtest::add_definitions(spec, c.definitions);
        expect(spec, c);
    }
}

TEST(RecordFitWays, AFreshFitEndsAsTheGeneralFit) {
    for_each_case([](HVObjectSpec& spec, const Case& c) {
        expect_alike(spec, c.provided);
        expect_quietly_alike(spec);
    });
}

// A record read from a file without stored values is fitted in one walk; one
// read the same way that holds the variables such a fit makes (settled but for
// the derived ones) goes the general way. Both end alike, calls included.
Ending loaded(HVObjectSpec& spec, bool fresh, const std::string& provided, const std::string& grows = "") {
    Ending ending;
    NotingRecord record(provided, ending.calls);
    record.grow_on(grows);
    EXPECT_FALSE(is_error(record.read_from_text("{HVDBObject\n!I!7\n}\n", 0)));
    for (int i = 0; i < spec.var_spec_count() && !fresh; ++i) {
        const HVVarSpec& definition = *spec.var_spec_at(i);
        if (record.find_variable(definition.tag(), false) == nullptr)
            record.add_variable(new HVVariable(definition, !definition.is_derived()));
    }
    ending.variables = fit_twice(spec, true, record, &ending.calls);
    return ending;
}

void expect_loaded_alike(HVObjectSpec& spec, const std::string& provided, const std::string& grows = "") {
    const Ending fresh = loaded(spec, true, provided, grows);
    const Ending general = loaded(spec, false, provided, grows);
    EXPECT_EQ(fresh.variables, general.variables);
    EXPECT_EQ(fresh.calls, general.calls);
}

TEST(RecordFitWays, ARecordReadFromAFileEndsAsTheGeneralFit) {
    for_each_case([](HVObjectSpec& spec, const Case& c) {
        expect_loaded_alike(spec, c.provided);
        // A read record hands only its derived system values to its class.
        for (const recordtest::Definition& d : c.definitions)
            if (d.derived && d.sysValue) expect_loaded_alike(spec, c.provided, d.tag);
    });
}

// A food's spec is forty empty system values; one longer than the runs in which
// a fit takes its variables' blocks ends alike too.
TEST(RecordFitWays, AManyValuedPlainSpecEndsAlike) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    for (int i = 0; i < 150; ++i)
        spec.add_var_spec(new HVVarSpec("Value" + std::to_string(i), i % 7 == 0 ? "seven" : "", false, false,
                                        i % 3 != 0, false, false, 'n', ""));
    expect_alike(spec, "");
    expect_quietly_alike(spec);
}

// A class that adds a variable while it takes a value: the rest of the list is
// still evaluated as the general way does.
TEST(RecordFitWays, AListGrownByTheRecordsClassEndsAlike) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"First", "", false, false, true, false},
                                       {"Grow", "", false, false, true, false},
                                       {"Last", "end", false, false, true, false}});
    expect_alike(spec, "", "Grow");
    EXPECT_NE(fitted(spec, true, "", "Grow").variables.find("Added"), std::string::npos);
}

// A stored spec can hold a tag twice: its one variable shares the last definition.
TEST(RecordFitWays, ATagDefinedTwiceEndsAlike) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    std::unique_ptr<HVObject> read = recordtest::read_spec({{"a", "1", ""}, {"b", "", ""}, {"a", "$=(2)", ""}});
    HVObjectSpec* spec = dynamic_cast<HVObjectSpec*>(read.get());
    ASSERT_NE(spec, nullptr);
    ASSERT_EQ(spec->var_spec_count(), 3);
    expect_alike(*spec, "");
    expect_quietly_alike(*spec);
}

// What the spec knows of its definitions is made again after one changes: a
// plain text turned into a reference, a value turned into a prompt.
TEST(RecordFitWays, AChangedDefinitionIsSeenByTheNextFreshFit) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"First", "one", false, false, false, false}, {"Second", "", false, false, false, false}});
    const auto expect_both_alike = [&spec] {
        expect_alike(spec, "");
        expect_quietly_alike(spec);
    };
    expect_both_alike();
    spec.var_spec_at(1)->set_spec("$<First> and two");
    expect_both_alike();
    const Ending ending = fitted(spec, true, "");
    EXPECT_NE(ending.variables.find("one and two"), std::string::npos) << ending.variables;
    EXPECT_NE(quietly_fitted(spec, true).find("one and two"), std::string::npos);
    spec.var_spec_at(1)->set_spec("two");
    expect_both_alike();
    spec.var_spec_at(0)->set_prompt(true);
    expect_both_alike();
    recordtest::add_definitions(spec, {{"Third", "three", true, false, false, false}});
    expect_both_alike();
    recordtest::add_definitions(spec, {{"Fourth", "$=(4)", true, false, false, false}});
    expect_both_alike();
}

// Records fitted to one plain spec share its settled variables until each needs
// its own: what one record is given reaches no other, a text changed after a fit
// reaches only the later fits, and a flag changed reaches every variable of the
// definition, as it does when each record holds its own from the fit on.
TEST(RecordFitWays, RecordsSharingASpecsVariablesKeepTheirOwnValues) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Plain", "apple", false, false, false, false},
                                       {"Ask", "who?", false, true, false, false},
                                       {"Empty", "", false, false, false, false},
                                       {"Sys", "", false, false, true, false}});
    const auto fitted_record = [&spec] {
        auto record = std::make_unique<QuietRecord>();
        EXPECT_FALSE(is_error(record->check_spec(&spec)));
        return record;
    };
    // The dump without the count of a definition's sharers, which the fit's
    // sharing changes.
    const auto dumped = [](const HVDBObject& record) {
        std::ostringstream out;
        record.dump(out, 0);
        std::istringstream lines(out.str());
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.find("referenceCount:") == std::string::npos) kept += line + '\n';
        return kept;
    };
    const std::unique_ptr<QuietRecord> first = fitted_record();
    const std::unique_ptr<QuietRecord> second = fitted_record();
    const std::unique_ptr<QuietRecord> kept = fitted_record();
    const std::unique_ptr<QuietRecord> flagged = fitted_record();

    // Written and dumped, a record reads as it does once its own are made.
    const std::string text = recordtest::written(*first);
    const std::string dump = dumped(*first);
    EXPECT_NE(text.find("Ask#0 who?"), std::string::npos) << text;
    EXPECT_NE(text.find("Plain#1 apple"), std::string::npos) << text;
    EXPECT_EQ(recordtest::variable(*first, "Plain").value(), "apple");
    EXPECT_EQ(recordtest::written(*first), text);
    EXPECT_EQ(dumped(*first), dump);

    first->set_variable("Plain", "pear", false);
    EXPECT_EQ(recordtest::variable(*second, "Plain").value(), "apple");
    EXPECT_EQ(recordtest::variable(*fitted_record(), "Plain").value(), "apple");

    // A copy holds what its source holds, in variables of its own.
    QuietRecord copy;
    copy.copy_from(*kept);
    EXPECT_TRUE(copy.same_content(*kept));
    copy.set_variable("Empty", "filled", false);
    EXPECT_TRUE(recordtest::variable(*kept, "Empty").value().empty());

    spec.var_spec_at(0)->set_spec("banana");
    EXPECT_EQ(recordtest::variable(*kept, "Plain").value(), "apple");
    EXPECT_EQ(recordtest::variable(*fitted_record(), "Plain").value(), "banana");
    spec.var_spec_at(2)->set_derived(true);
    HVVariable& derived = recordtest::variable(*flagged, "Empty");
    EXPECT_TRUE(derived.is_derived());
    spec.var_spec_at(2)->set_spec("$=(6*7)");
    EXPECT_FALSE(is_error(flagged->evaluate_variables()));
    EXPECT_EQ(derived.value(), "42");
}

// A look at a value that leaves a record sharing its spec's variables sharing
// them finds what the general look finds, missing tags included.
TEST(RecordFitWays, ALookThatKeepsSharingFindsWhatTheGeneralLookFinds) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Plain", "apple", false, false, false, false},
                                       {"Empty", "", false, false, false, false},
                                       {"Plain", "again", false, false, false, false}});
    for (const char* tag : {"Plain", "Empty", "Missing", ""}) {
        QuietRecord sharing;
        ASSERT_FALSE(is_error(sharing.check_spec(&spec)));
        const HVVariable* found = sharing.find_own_variable(tag);
        const bool foundOne = found != nullptr;
        const std::string value = foundOne ? found->value() : std::string("(none)");
        const HVVariable* general = sharing.find_variable(tag, false);
        EXPECT_EQ(foundOne, general != nullptr) << tag;
        EXPECT_EQ(value, general != nullptr ? general->value() : std::string("(none)")) << tag;
        EXPECT_EQ(sharing.find_own_variable(tag), general) << tag;
    }
}

// Records read from a file whose variables wait to be made, fitted before and
// after a definition of their spec is given another's record (which counts as
// no change of the definitions): each ends with the definitions of its fit,
// every count of their sharers included, as when the fit makes them at once.
std::string read_around_a_shared_definition(bool later) {
    HVDBObject::set_makes_loaded_variables_later(later);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Title", "", false, false, true, false},
                                       {"Plain", "apple", false, false, false, false},
                                       {"Due", "", false, false, true, false}});
    const auto read_and_fitted = [&spec] {
        auto record = std::make_unique<QuietRecord>();
        EXPECT_FALSE(is_error(record->read_from_text("{HVDBObject\n!I!7\n}\n", 0)));
        EXPECT_FALSE(is_error(record->check_spec(&spec)));
        return record;
    };
    const std::unique_ptr<QuietRecord> before = read_and_fitted();
    const HVVarSpec other("Other", "pear", false, false, true, false, false, 'n', "");
    spec.var_spec_at(1)->share_definition(other);
    const std::unique_ptr<QuietRecord> after = read_and_fitted();
    std::ostringstream out;
    for (const QuietRecord* record : {before.get(), after.get()}) record->dump(out, 0);
    spec.dump(out, 0);
    other.dump(out, 0);
    HVDBObject::set_makes_loaded_variables_later(true);
    return out.str();
}

TEST(RecordFitWays, ADefinitionSharedBetweenReadsReachesOnlyTheLaterFits) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    const std::string made = read_around_a_shared_definition(false);
    EXPECT_EQ(read_around_a_shared_definition(true), made);
    // The later record's variable and the definition itself.
    const std::size_t first = made.find("Other");
    ASSERT_NE(first, std::string::npos) << made;
    EXPECT_NE(made.find("Other", first + 1), std::string::npos) << made;
}

// A record whose class puts each value it is handed into a field of its own,
// provides no variable and notes what it is handed.
class HandingRecord : public HVDBObject {
public:
    explicit HandingRecord(std::vector<std::string>& calls) : m_calls(calls) {}
    void on_variable_set(const std::string& tag, const std::string& value) override {
        m_calls.push_back("set " + tag + "=" + value);
    }

protected:
    bool hands_values_to_fields() const override { return true; }

private:
    std::vector<std::string>& m_calls;
};

// A record of that class read from a file and fitted, its variables made at
// the fit or when first asked for, the definitions' texts changed between the
// fit and that look when asked: what the class was handed, then the record.
std::string read_and_looked_at(HVObjectSpec& spec, bool later, bool changed) {
    HVDBObject::set_makes_loaded_variables_later(later);
    std::vector<std::string> calls;
    HandingRecord record(calls);
    EXPECT_FALSE(is_error(record.read_from_text("{HVDBObject\n!I!7\n}\n", 0)));
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    for (int i = 0; i < spec.var_spec_count() && changed; ++i)
        spec.var_spec_at(i)->set_spec("changed " + spec.var_spec_at(i)->spec());
    std::string ending;
    for (const std::string& call : calls) ending += call + "\n";
    ending += recordtest::described(record);
    HVDBObject::set_makes_loaded_variables_later(true);
    return ending;
}

// Derived texts of a plain spec settle as they stand: with every one plain,
// a read record makes none of them at its fit. Each must end as when its
// variables are made at the fit: with derived texts plain, empty, holding a
// mark that starts no reference, beside a prompt, a derived one asking as a
// file may hold it (then all are made at the fit), among system values or
// not, and with the definitions changed before the first look.
TEST(RecordFitWays, PlainDerivedTextsOfARecordReadEndAsMadeAtTheFit) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    const std::string derived = "!d!1\n";
    const std::string system = "!y!1\n";
    const std::vector<std::vector<recordtest::StoredDefinition>> specs = {
        {{"Id", "", system}, {"Kind", "Prayer", derived + system}, {"Late", "later", derived},
         {"Blank", "", derived + system}, {"Plain", "apple", ""}},
        {{"Kind", "Prayer", derived + system}, {"Ask", "who?", "!p!1\n" + system}},
        {{"Kind", "Prayer", derived + system}, {"Asks", "who?", derived + "!p!1\n" + system}},
        {{"Kind", "Prayer", derived + system}, {"AskRef", "$<Kind> $=(1)", "!p!1\n"}},
        {{"Cost", "$5 or $ 6 or $", derived + system}, {"Due", "", system}},
        {{"Only", "one", derived + system}},
        {{"Title", "", system}, {"Plain", "apple", ""}},
    };
    for (std::size_t s = 0; s < specs.size(); ++s) {
        for (const bool changed : {false, true}) {
            const auto read_spec = [&] {
                std::unique_ptr<HVDBObject> read = recordtest::read_spec(specs[s]);
                EXPECT_NE(dynamic_cast<HVObjectSpec*>(read.get()), nullptr);
                return std::unique_ptr<HVObjectSpec>(static_cast<HVObjectSpec*>(read.release()));
            };
            const std::string made = read_and_looked_at(*read_spec(), false, changed);
            EXPECT_EQ(read_and_looked_at(*read_spec(), true, changed), made) << "spec " << s << ", changed " << changed;
        }
    }
}

// A record whose class gives each system value a text of the given length
// after its name, and puts nothing it is handed anywhere.
class SizedValuesRecord : public HVDBObject {
public:
    explicit SizedValuesRecord(std::size_t length) : m_length(length) {}
    std::string system_value(const std::string& name, const std::string&) const override {
        return name + std::string(m_length, static_cast<char>('a' + m_length % 26));
    }

protected:
    bool hands_values_to_fields() const override { return true; }

private:
    std::size_t m_length;
};

std::string read_with_sized_values(HVObjectSpec& spec, std::size_t length, bool later) {
    HVDBObject::set_makes_loaded_variables_later(later);
    SizedValuesRecord record(length);
    EXPECT_FALSE(is_error(record.read_from_text("{HVDBObject\n!I!7\n}\n", 0)));
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    const std::string ending = recordtest::described(record);
    HVDBObject::set_makes_loaded_variables_later(true);
    return ending;
}

// A read record keeps the ends of its texts in one, two or four bytes each,
// by the texts' whole size: on both sides of each step, its variables made
// when first asked for must be those made at the fit.
TEST(RecordFitWays, ReadTextsOfEverySizeEndAsMadeAtTheFit) {
    hvtest::QuietErrors quiet;
    const std::string system = "!y!1\n";
    const std::unique_ptr<HVDBObject> read =
        recordtest::read_spec({{"A", "", system}, {"Plain", "apple", ""}, {"B", "", system}, {"C", "", system}});
    HVObjectSpec* spec = dynamic_cast<HVObjectSpec*>(read.get());
    ASSERT_NE(spec, nullptr);
    // Three texts, each a letter and the length: 3 (1 + 84) bytes are the
    // most one byte counts, 3 (1 + 21844) the most two do.
    for (const std::size_t middle : {std::size_t(84), std::size_t(21844)}) {
        for (std::size_t length = middle - 4; length <= middle + 4; ++length) {
            const std::string made = read_with_sized_values(*spec, length, false);
            EXPECT_EQ(read_with_sized_values(*spec, length, true), made) << length;
        }
    }
    EXPECT_EQ(read_with_sized_values(*spec, 0, true), read_with_sized_values(*spec, 0, false));
}

// A node of the database that keeps no variable values and says so.
class QuietNode : public hvtest::TestNode {
protected:
    bool has_variable_hooks() const override { return false; }
};

HVObjectSpec* added_spec(HVDatabase& database, const std::string& name, const char* text) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    spec->set_text(text);
    EXPECT_FALSE(is_error(database.specs()->add_objectspec(spec)));
    EXPECT_FALSE(is_error(database.definitions()->resolve_spec(spec, nullptr)));
    return spec;
}

// The parent, filed without variables, is read by its child, then fitted to a
// plain spec; what both hold after the database's next evaluation.
std::string read_after_fit(HVDatabase& database, hvtest::TestNode* parent) {
    HVObjectSpec* childSpec = added_spec(database, "Child", "$<Up> = eval(\"$<^Title> above\");\n");
    HVObjectSpec* parentSpec = added_spec(database, "Parent", "$<Title> = init(\"Home\");\n$<Note> = init(\"\");\n");
    EXPECT_FALSE(is_error(database.add_object(parent, nullptr, "", "", -1, "", -1)));
    hvtest::TestNode* child = new hvtest::TestNode();
    EXPECT_FALSE(is_error(database.add_object(child, parent, "CH", "", childSpec->id(), "", -1)));
    EXPECT_FALSE(is_error(database.evaluate_all(-1, true)));
    EXPECT_FALSE(is_error(parent->check_spec(parentSpec)));
    EXPECT_FALSE(is_error(database.evaluate_all(-1, true)));
    return recordtest::described(*parent) + recordtest::described(*child);
}

// A record whose values another reads compares them before and after its fit:
// made settled, its variables must answer as the evaluated ones do.
TEST(RecordFitWays, ARecordReadByAnotherEndsAlike) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HV_LOADED_DATABASE(quietDatabase);
    HV_LOADED_DATABASE(hookedDatabase);
    const std::string quietly = read_after_fit(*quietDatabase, new QuietNode());
    EXPECT_EQ(quietly, read_after_fit(*hookedDatabase, new hvtest::TestNode()));
    EXPECT_NE(quietly.find("Home above"), std::string::npos) << quietly;
}

}  // namespace
