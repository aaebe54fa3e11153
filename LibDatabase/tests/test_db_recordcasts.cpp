// The casts by class answer as the language's casts, in any order of classes.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvrecordcasts.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "LibObject/object/hvobjectindex.h"
#include "LibDate/calendar/hvcalendar.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A class of the program's own below the record and the database.
class LaterDatabase : public HVDatabase {
public:
    LaterDatabase() : HVDatabase("HarvoltTest") {}
};

std::unique_ptr<HVObject> made_of(const std::string& name) {
    HVObject* made = nullptr;
    const HVObjectIndexEntry* entry = HVObjectIndex::instance()->entry_by_name(name);
    if (entry != nullptr) entry->create_function()(&made, nullptr);
    return std::unique_ptr<HVObject>(made);
}

// Objects of every kind a file's block can make: records of several classes,
// databases, and objects that are no record.
std::vector<std::unique_ptr<HVObject>> objects_of_every_kind() {
    std::vector<std::unique_ptr<HVObject>> objects;
    for (const char* name : {"HVDBObject", "HVDBNote", "HVObjectSpec", "HVVarSpec", "HVVariable", "HVDBScript",
                             "HVTestNode", "HVDatabase", "HVCalendar"}) {
        objects.push_back(made_of(name));
        EXPECT_TRUE(objects.back()) << name;
    }
    objects.emplace_back(new LaterDatabase);
    objects.emplace_back(new HVCalendar);
    objects.emplace_back(new hvtest::TestNode);
    return objects;
}

// The casts by class answer as the language's casts, whatever the order in
// which the classes come, the first of each class and every later one.
TEST(RecordCasts, AnswerAsTheCastsInAnyOrderOfClasses) {
    const std::vector<std::unique_ptr<HVObject>> objects = objects_of_every_kind();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
        HVRecordCasts casts;
        for (int draw = 0; draw < 200; ++draw) {
            HVObject* object = objects[pick(random)].get();
            HVDBObject* expected = dynamic_cast<HVDBObject*>(object);
            HVDBObject* record = casts.record(object);
            ASSERT_EQ(record, expected) << "seed " << seed << ", draw " << draw;
            if (record == nullptr) continue;
            ASSERT_EQ(casts.database(*record), dynamic_cast<const HVDatabase*>(record))
                << "seed " << seed << ", draw " << draw;
        }
    }
}

TEST(RecordCasts, NoObjectIsNoRecord) {
    HVRecordCasts casts;
    EXPECT_EQ(casts.record(nullptr), nullptr);
}

}  // namespace
