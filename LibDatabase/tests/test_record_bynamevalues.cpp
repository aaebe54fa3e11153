// A record read from a file whose class has no variable hooks gives each
// system value as the base class answers it by name: whatever way its fit
// takes the texts, its variables, once made, and the written record are those
// of a class that asks the base for every value by name.
#include <gtest/gtest.h>

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Hooks of its own that answer as the base does, so the fit asks for each.
class ByNameAskingRecord : public HVDBObject {
public:
    std::string system_value(const std::string& name, const std::string& assoc) const override {
        return HVDBObject::system_value(name, assoc);
    }
};

class HooklessRecord : public HVDBObject {
protected:
    bool has_variable_hooks() const override { return false; }
};

std::string loaded_by_name(HVDBObject& record, HVObjectSpec& spec) {
    EXPECT_FALSE(is_error(record.read_from_text("{HVDBObject\n!I!7\n}\n", 0)));
    EXPECT_FALSE(is_error(record.check_spec(&spec)));
    return recordtest::described(record);
}

// Tags with and without an association, texts empty or not, some derived.
std::vector<std::string> random_value_tags(std::mt19937& random) {
    const char* const names[] = {"Title", "Due", "A", "LongerNameOfAValue", "Kind"};
    const char* const assocs[] = {"", ":x", ":Person", ":", ":a:b"};
    std::vector<std::string> tags;
    const std::size_t count = random() % 9;
    for (std::size_t i = 0; i < count; ++i)
        tags.push_back(std::string(names[random() % 5]) + std::to_string(i) + assocs[random() % 5]);
    return tags;
}

TEST(RecordByNameValues, AClassWithoutHooksGivesTheBasesAnswers) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        HVObjectSpec spec("Kind");
        for (const std::string& tag : random_value_tags(random)) {
            const bool derived = random() % 4 == 0;
            const bool sysValue = random() % 4 != 0;
            const char* text = random() % 3 == 0 ? "given" : "";
            spec.add_var_spec(new HVVarSpec(tag, text, derived, false, sysValue, false, false, 'n', ""));
        }
        std::string expected;
        {
            ByNameAskingRecord asking;
            expected = loaded_by_name(asking, spec);
        }
        // Several records of the plan one after another, as a file's defaults
        // are (each alone, for the definitions' counts of shares).
        for (int copy = 0; copy < 3; ++copy) {
            HooklessRecord record;
            EXPECT_EQ(loaded_by_name(record, spec), expected) << "seed " << seed << " copy " << copy;
        }
    }
}

}  // namespace
