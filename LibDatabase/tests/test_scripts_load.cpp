// A database file made elsewhere whose values never end: the load ends, each
// expression that ran out is run once, and the user is told which records'
// values were not computed.
#include "LibDatabase/db/script/hvscriptevaluator.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/scripttestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <string>
#include <vector>

namespace {

const char kEndless[] = "$=((function () { while (true) {} })())";
const char kSlowNative[] = "$=(Array.prototype.indexOf.call({length: 4294967295}, 1))";

// The processes this test has started that are running now (not waiting).
int running_children() {
    int running = 0;
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        std::ifstream children(("/proc/self/task/" + task + "/children").toStdString());
        for (int pid = 0; children >> pid;) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::string::size_type end = line.rfind(')');
            if (end != std::string::npos && line.compare(end + 1, 3, " R ") == 0) ++running;
        }
    }
    return running;
}

// Each expression may take a millisecond; what the load shows is recorded.
class ScriptsLoad : public scripttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        HVScriptWatchdog::set_time_limit_ms(1);
    }
    void TearDown() override {
        HVScriptValuePass::set_budget_ms(-1);
        ScriptTest::TearDown();
    }

    // Opens a copy of the fixture; the expressions the engine ran meanwhile.
    long long runs_loading(HVDatabase& database, const char* fixture) {
        const std::string path = hvtest::fresh_dir("scripts_load") + "/hostile.hvdb";
        EXPECT_TRUE(hvtest::write_file(path, hvtest::read_file(HV_TEST_DATA(fixture))));
        const long long before = HVScriptEvaluator::runs();
        EXPECT_EQ(database.open(path, false, std::string(), false, false, true), HVErrC_ok);
        return HVScriptEvaluator::runs() - before;
    }

    static std::string value_of(const HVDatabase& database, int id, const char* tag) {
        const HVDBObject* record = database.find_object(id);
        const HVVariable* variable = record == nullptr ? nullptr : record->find_variable(tag, false);
        return variable == nullptr ? "(none)" : variable->value();
    }

    const std::vector<std::string>& shown() const { return m_shown.texts(); }

    scripttest::ShownWarnings m_shown;
};

TEST_F(ScriptsLoad, AnEndlessValueAndASlowNativeRunOnceForAllRecords) {
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(runs_loading(database, "scripts/endless_values.hvdb"), 2);
    for (int id = 2; id <= 5; ++id) {
        EXPECT_EQ(value_of(database, id, "Loop"), kEndless) << id;
        EXPECT_EQ(value_of(database, id, "Slow"), kSlowNative) << id;
    }
    // What ran out was stopped, not left spinning.
    EXPECT_EQ(running_children(), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              "The values of 4 records were not computed: an expression took longer than allowed. "
              "Records: 2, 3, 4, 5.");
}

// Once the load has used its budget, no expression runs at all.
TEST_F(ScriptsLoad, NoExpressionRunsOnceTheLoadsBudgetIsUsed) {
    HVScriptValuePass::set_budget_ms(1);
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(runs_loading(database, "scripts/many_endless_values.hvdb"), 1);
    for (int id = 2; id <= 4; ++id)
        EXPECT_EQ(value_of(database, id, "Loop5"), "$=((function () { while (true) {} })(5))") << id;
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              "The values of 3 records were not computed: an expression took longer than allowed. "
              "Records: 2, 3, 4.");
}

}  // namespace
