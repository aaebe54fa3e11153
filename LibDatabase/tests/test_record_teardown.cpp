// Records that go together (a whole database's) let go of their spec's
// definitions at once. What outlives them, the definitions and every count of
// their sharers, must stand as when each record is deleted on its own: records
// whose variables still wait, that made them, that were fitted before and
// after a definition changed, and that hold the last hold on the fit's plan.
#include <gtest/gtest.h>

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <algorithm>
#include <memory>
#include <optional>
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

// Two system values and two plain definitions.
void add_kind_definitions(HVObjectSpec& spec) {
    recordtest::add_definitions(spec, {{"Title", "", false, false, true, false},
                                       {"Plain", "apple", false, false, false, false},
                                       {"Due", "", false, false, true, false},
                                       {"Note", "", false, false, false, false}});
}

// The spec's definitions and a definition of its own that one of them takes
// over partway, as their dumps stand after the records made by the seed go,
// together or each on its own.
std::string left_after(unsigned seed, bool together) {
    std::mt19937 random(seed);
    HVObjectSpec spec("Kind");
    add_kind_definitions(spec);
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

// Records fitted together (a whole file's) take their shares of their spec's
// definitions once per plan. Every count of the definitions' sharers must
// stand as when each record takes its shares on its own, whenever it is read:
// while records are fitted, after a definition changed, after records made
// their variables or went, some of them together, and after the collector ends.

std::string dumped(const HVObjectSpec& spec, const HVVarSpec& other) {
    std::ostringstream out;
    spec.dump(out, 0);
    other.dump(out, 0);
    return out.str();
}

// The dumps of the spec and of a definition one of its own takes over, taken
// along the way the seed makes and at its end, with the records then: records
// fitted while a collector of takes lives or without one, their variables
// left to be made when asked for or made at once.
std::string counts_along(unsigned seed, bool together, bool later) {
    HVDBObject::set_makes_loaded_variables_later(later);
    std::mt19937 random(seed);
    HVObjectSpec spec("Kind");
    add_kind_definitions(spec);
    const HVVarSpec other("Other", "pear", false, false, true, false, false, 'n', "");
    const HVVarSpec third("Third", "plum", false, false, false, false, false, 'n', "");
    std::vector<std::unique_ptr<HVDBObject>> records;
    std::string along;
    std::optional<HVVarSpec::Records::Takes> takes;
    if (together) takes.emplace();
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
        const unsigned step = static_cast<unsigned>(random() % 9);
        const std::size_t some = records.empty() ? 0 : random() % records.size();
        if (step == 0) {
            // Another record for a definition: the next fits follow another plan.
            spec.var_spec_at(1)->share_definition(random() % 2 == 0 ? other : third);
        } else if (step == 1) {
            // A changed text makes the plans anew.
            spec.var_spec_at(3)->set_spec("changed " + std::to_string(i));
        } else if (step == 2 && !records.empty()) {
            // Made variables take the shares over.
            EXPECT_NE(records[some]->variable_at(0, false), nullptr);
        } else if (step == 3 && !records.empty()) {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(some));
        } else if (step == 4 && !records.empty()) {
            const HVVarSpec::Records::Drops drops;
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(some));
            if (!records.empty()) records.pop_back();
        } else if (step == 5) {
            along += dumped(spec, other);
        }
        records.push_back(read_and_fitted(spec, i + 1));
    }
    along += dumped(spec, other);
    takes.reset();
    along += dumped(spec, other);
    for (const std::unique_ptr<HVDBObject>& record : records) {
        std::ostringstream out;
        record->dump(out, 0);
        along += out.str();
    }
    // Some make their variables after the collector ended, then all go.
    for (std::size_t i = 0; i < records.size(); i += 3) EXPECT_NE(records[i]->variable_at(0, false), nullptr);
    while (!records.empty()) records.pop_back();
    HVDBObject::set_makes_loaded_variables_later(true);
    return along + dumped(spec, other) + dumped(spec, third);
}

TEST(RecordShareTakes, RecordsFittedTogetherLeaveTheCountsAsEachFittedAlone) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const std::string alone = counts_along(seed, false, true);
        ASSERT_NE(alone.find("referenceCount"), std::string::npos) << alone;
        EXPECT_EQ(counts_along(seed, true, true), alone) << "seed " << seed;
    }
}

// A spec's list of definitions found holding a plan's records is not compared
// again until a definition is rebound: the records then wait on the records
// their definitions hold, as records whose variables are made at once share them.
TEST(RecordShareTakes, RecordsWaitingOnAPlanEndAsThoseMadeAtOnce) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const std::string made = counts_along(seed, false, false);
        EXPECT_EQ(counts_along(seed, false, true), made) << "seed " << seed;
        EXPECT_EQ(counts_along(seed, true, true), made) << "seed " << seed;
    }
}

// Shares taken while a collector lives are counted when a count is read, and
// stand so when it ends.
TEST(RecordShareTakes, SharesTakenWhileACollectorLivesStandWhenRead) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Plain", "apple", false, false, false, false}});
    const HVVarSpec other("Other", "pear", false, false, true, false, false, 'n', "");
    std::vector<std::unique_ptr<HVDBObject>> records;
    records.push_back(read_and_fitted(spec, 1));
    records.push_back(read_and_fitted(spec, 2));
    const std::string alone = dumped(spec, other);
    records.clear();
    std::string together;
    {
        const HVVarSpec::Records::Takes takes;
        records.push_back(read_and_fitted(spec, 1));
        records.push_back(read_and_fitted(spec, 2));
        together = dumped(spec, other);
    }
    EXPECT_EQ(together, alone);
    EXPECT_EQ(dumped(spec, other), alone);
}

}  // namespace
