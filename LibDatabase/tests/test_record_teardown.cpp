// Records that go together (a whole database's) let go of their spec's
// definitions at once. What outlives them, the definitions and every count of
// their sharers, must stand as when each record is deleted on its own: records
// whose variables still wait, that made them, that were fitted before and
// after a definition changed, and that hold the last hold on the fit's plan.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A record that keeps no variable values and says so, so that a read one
// waits to make its variables.
class QuietRecord : public HVDBObject {
protected:
    bool has_variable_hooks() const override { return false; }
};

std::unique_ptr<HVDBObject> read_and_fitted(HVObjectSpec& spec, int id) {
    auto record = std::make_unique<QuietRecord>();
    const std::string text = "{HVDBObject\n!I!" + std::to_string(id) + "\n}\n";
    EXPECT_FALSE(is_error(record->read_from_text(text, 0)));
    EXPECT_FALSE(is_error(record->check_spec(&spec)));
    return record;
}

// The spec's definitions and a definition of its own that one of them takes
// over partway, as their dumps stand after the records made by the seed go,
// together or each on its own.
std::string left_after(unsigned seed, bool together) {
    std::mt19937 random(seed);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Title", "", false, false, true, false},
                                       {"Plain", "apple", false, false, false, false},
                                       {"Due", "", false, false, true, false},
                                       {"Note", "", false, false, false, false}});
    const HVVarSpec other("Other", "pear", false, false, true, false, false, 'n', "");
    std::vector<std::unique_ptr<HVDBObject>> records;
    const int count = static_cast<int>(random() % 40);
    const int changeAt = static_cast<int>(random() % 41);
    for (int i = 0; i < count; ++i) {
        // A definition's change makes the next fits follow another plan.
        if (i == changeAt) spec.var_spec_at(1)->share_definition(other);
        records.push_back(read_and_fitted(spec, i + 1));
        // Some make their variables, so their definitions' shares pass to them.
        if (random() % 3 == 0) {
            EXPECT_NE(records.back()->variable_at(0, false), nullptr);
        }
    }
    // A changed definition makes the spec's next fit take a plan of its own,
    // so that the records fitted before hold the last hold on theirs.
    if (seed % 2 == 0) {
        spec.var_spec_at(3)->set_spec("changed");
        records.push_back(read_and_fitted(spec, count + 1));
    }
    std::shuffle(records.begin(), records.end(), random);
    if (together) {
        const HVVarSpec::Records::Drops drops;
        records.clear();
    } else {
        while (!records.empty()) records.pop_back();
    }
    std::ostringstream out;
    spec.dump(out, 0);
    other.dump(out, 0);
    return out.str();
}

TEST(RecordTeardown, RecordsGoingTogetherLeaveTheDefinitionsAsEachGoingAlone) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::string alone = left_after(seed, false);
        ASSERT_NE(alone.find("referenceCount"), std::string::npos) << alone;
        EXPECT_EQ(left_after(seed, true), alone) << "seed " << seed;
    }
}

// Shares let go while a collector lives stand until it ends, then as before.
TEST(RecordTeardown, SharesLetGoWhileACollectorLivesGoAtItsEnd) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Plain", "apple", false, false, false, false}});
    const auto dumped = [&spec] {
        std::ostringstream out;
        spec.dump(out, 0);
        return out.str();
    };
    // The first fit makes the spec's plan, which stays.
    read_and_fitted(spec, 1);
    const std::string settled = dumped();
    {
        const HVVarSpec::Records::Drops drops;
        std::unique_ptr<HVDBObject> record = read_and_fitted(spec, 2);
        const std::string waiting = dumped();
        EXPECT_NE(waiting, settled);
        record.reset();
        EXPECT_EQ(dumped(), waiting);
    }
    EXPECT_EQ(dumped(), settled);
}

}  // namespace
