// A stored script's run: its outcome and error, the time limit, the nesting
// cap, and the program going on after a script that does not end.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscriptdepthguard.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/scripttestsupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using scripttest::ScriptTest;
typedef ScriptTest ScriptsRun;

TEST_F(ScriptsRun, OutcomesKeepTheErrorLineAndText) {
    const struct {
        const char* source;
        int status;
        int line;
        const char* text;
    } cases[] = {
        {"var a = 1;\nvar b = 2;\nthrow 'boom';", HVErrC_okCancel, 3, "boom"},
        {"var a = 6 * 7;", HVErrC_ok, -1, ""},
        {"\n\nnoSuchFunction();", HVErrC_okCancel, 3, "ReferenceError: Can't find variable: noSuchFunction"},
        {"\nHVGet('nope');", HVErrC_okCancel, 2, "Error: Unknown variable nope"},
        {"try { HVGet('nope'); } catch (e) {}", HVErrC_ok, -1, ""},
    };
    for (const auto& c : cases) {
        HVDBObject record;
        std::unique_ptr<HVDBScript> script(trusted("on_edit", c.source));
        EXPECT_EQ(script->run(&record, false), c.status) << c.source;
        EXPECT_EQ(script->error_line(), c.line) << c.source;
        EXPECT_EQ(script->error_text(), c.text) << c.source;
    }
}

TEST_F(ScriptsRun, ALaterGoodRunClearsTheError) {
    HVDBObject record;
    std::unique_ptr<HVDBScript> script(trusted("on_edit", "if (HVGet('x') == '1') throw 'one';"));
    add_variable(record, "x", "1");
    EXPECT_EQ(script->run(&record, false), HVErrC_okCancel);
    record.set_variable("x", "2", false);
    EXPECT_EQ(script->run(&record, false), HVErrC_ok);
    EXPECT_EQ(script->error_line(), -1);
    EXPECT_EQ(script->error_text(), "");
}

// An endless start-up script ends with its error; the start-up of the other
// records and later runs go on.
TEST_F(ScriptsRun, AnEndlessStartupScriptEndsWithItsError) {
    HV_LOADED_DATABASE(database);
    HVScriptWatchdog::set_time_limit_ms(1);
    HVDBObject* looping = database->find_object(hvtest::add_node(*database, nullptr));
    HVDBObject* after = database->find_object(hvtest::add_node(*database, nullptr));
    ASSERT_TRUE(looping != nullptr && after != nullptr);
    HVDBScript* endless = trusted("on_startup", "while (true) {}");
    looping->add_script(endless);
    add_variable(*after, "ran", "no");
    after->add_script(trusted("on_startup", "HVSet('ran', 'yes');"));
    EXPECT_FALSE(is_error(database->scripts()->run_script_event_all("startup")));
    EXPECT_EQ(endless->error_line(), 0);
    EXPECT_EQ(endless->error_text(), "Script stopped: it ran longer than 1 seconds.");
    EXPECT_EQ(after->find_variable("ran", false)->value(), "yes");
}

TEST_F(ScriptsRun, AnEndlessValueEndsAndTheRecordGoesOn) {
    HVScriptWatchdog::set_time_limit_ms(1);
    HVDBObject record;
    const std::string endless = "$=((function () { while (true) {} })())";
    for (const std::string& text : {endless, std::string("$=(2*3)")}) {
        HVVariable* derived = record.add_variable(new HVVariable(text == endless ? "slow" : "quick", "", false));
        derived->set_spec(text);
        derived->set_derived(true);
    }
    EXPECT_FALSE(is_error(record.evaluate_variables()));
    EXPECT_EQ(record.find_variable("slow", false)->value(), endless);
    EXPECT_EQ(record.find_variable("quick", false)->value(), "6");
}

// A value expression runs bare: none of the natives is there.
TEST_F(ScriptsRun, ValueExpressionsSeeNoNatives) {
    HVDBScriptCache cache;
    std::string value;
    EXPECT_EQ(cache.evaluate(value, "$=(typeof HVGet + typeof HVOpenUrl)", 0), HVErrC_ok);
    EXPECT_EQ(value, "undefinedundefined");
}

TEST_F(ScriptsRun, AScriptCallingItselfStopsAtTheCap) {
    HVDBObject record;
    HVDBScript* script = trusted("on_loop", "HVCallSelf('on_loop');");
    record.add_script(script);
    EXPECT_EQ(script->run(&record, false), HVErrC_okCancel);
    EXPECT_EQ(script->error_text(), HVScriptDepthGuard::kDepthMessage);
    EXPECT_EQ(HVScriptDepthGuard::depth(), 0);
}

// A script that calls itself twice per run nests a tree of runs that the
// depth cap alone would let grow to 2^33: the time limit covers the outermost
// run with all it calls, and each run past it ends at once.
TEST_F(ScriptsRun, ATreeOfNestedRunsEndsWithinTheOuterRunsLimit) {
    HVScriptWatchdog::set_time_limit_ms(20);
    HVDBObject record;
    add_variable(record, "runs", "0");
    HVDBScript* script = trusted("on_tree",
                                 "HVSet('runs', String(Number(HVGet('runs')) + 1));\n"
                                 "HVCallSelf('on_tree');\nHVCallSelf('on_tree');");
    record.add_script(script);
    EXPECT_EQ(script->run(&record, false), HVErrC_okCancel);
    EXPECT_EQ(script->error_text(), HVScriptWatchdog::time_limit_message());
    EXPECT_LT(std::stoi(record.find_variable("runs", false)->value()), 1 << 12);
    EXPECT_EQ(HVScriptDepthGuard::depth(), 0);
}

// The called script's failure is its own; the caller goes on.
TEST_F(ScriptsRun, ACalledScriptThatFailsLeavesTheCallerRunning) {
    HVDBObject record;
    add_variable(record, "after", "no");
    HVDBScript* failing = trusted("on_fail", "throw 'inner';");
    HVDBScript* caller = trusted("on_call", "HVCallSelf('on_fail');\nHVSet('after', 'yes');");
    record.add_script(failing);
    record.add_script(caller);
    EXPECT_EQ(caller->run(&record, false), HVErrC_ok);
    EXPECT_EQ(record.find_variable("after", false)->value(), "yes");
    EXPECT_EQ(failing->error_text(), "inner");
    EXPECT_EQ(failing->error_line(), 1);
}

}  // namespace

// A start-up over the table finds each record's script in its own place, its
// spec's, then the database's, whatever the records before it found or ran.
TEST_F(ScriptsRun, StartupFindsEachRecordsScriptWhereverTheOthersFoundTheirs) {
    HV_LOADED_DATABASE(database);
    HVObjectSpec* withScript = new HVObjectSpec("WithScript");
    HVObjectSpec* without = new HVObjectSpec("Without");
    ASSERT_EQ(database->specs()->add_objectspec(withScript), HVErrC_ok);
    ASSERT_EQ(database->specs()->add_objectspec(without), HVErrC_ok);
    withScript->add_script(trusted("on_startup", "HVSet('ran', 'spec');"));
    database->add_script(trusted("on_startup", "HVSet('ran', 'database');"));
    const struct {
        HVObjectSpec* spec;
        bool ownScript;
        const char* ran;
    } cases[] = {
        {withScript, false, "spec"}, {without, false, "database"}, {withScript, true, "own"},
        {withScript, false, "spec"}, {without, true, "own"},       {without, false, "database"},
    };
    std::vector<HVDBObject*> records;
    for (const auto& c : cases) {
        HVDBObject* record = database->find_object(hvtest::add_node(*database, nullptr));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(database->apply_spec(record, c.spec->id(), false), HVErrC_ok);
        add_variable(*record, "ran", "no");
        if (c.ownScript) record->add_script(trusted("on_startup", "HVSet('ran', 'own');"));
        records.push_back(record);
    }
    EXPECT_FALSE(is_error(database->scripts()->run_script_event_all("startup")));
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->find_variable("ran", false)->value(), cases[i].ran) << i;
}

// A new record runs its spec's create script, and none once the spec has let
// it go (then no record of the program may hold one).
TEST_F(ScriptsRun, ANewRecordRunsTheCreateScriptItsSpecHolds) {
    HV_LOADED_DATABASE(database);
    auto* spec = new HVObjectSpec("Created");
    spec->add_var_spec(new HVVarSpec("ran", "no", false, false, false, false, false, 'n', ""));
    ASSERT_EQ(database->specs()->add_objectspec(spec), HVErrC_ok);
    spec->add_script(trusted("on_create", "HVSet('ran', 'yes');"));
    const struct {
        bool held;
        const char* ran;
    } cases[] = {{true, "yes"}, {false, "no"}, {true, "yes"}};
    for (const auto& c : cases) {
        if (!c.held) spec->clear_scripts();
        if (c.held && spec->script_count() == 0) spec->add_script(trusted("on_create", "HVSet('ran', 'yes');"));
        auto* record = new hvtest::TestNode();
        ASSERT_EQ(database->add_object(record, nullptr, "", "", spec->id(), "", -1), HVErrC_ok);
        ASSERT_NE(record->find_variable("ran", false), nullptr);
        EXPECT_EQ(record->find_variable("ran", false)->value(), c.ran) << c.held;
    }
}
