// The database-level upkeep: linked copies removed by type, the note URL,
// spec texts defined or extended, the synchronisation state and the
// background signal.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Links a copy of each type. Writing a new copy is the linked-copies code's
// business; whatever it answers, the copy is listed.
void link_copies(HVDatabase& database, const std::vector<int>& types) {
    hvtest::QuietErrors quiet;
    for (int type : types) {
        try {
            database.linked()->link_external(type, "copy" + std::to_string(type), 0, nullptr);
        } catch (const HVErrDetails&) {
        }
    }
}

std::vector<int> copy_types(const HVDatabase& database) {
    std::vector<int> types;
    for (int i = 0; i < database.linked()->copies().size(); ++i) types.push_back(database.linked()->at(i)->db_type());
    return types;
}

TEST(MaintenanceDatabase, LinkedCopiesAreRemovedByTypeOrAll) {
    const struct {
        int type;
        std::vector<int> left;
    } cases[] = {{'a', {'b'}}, {'z', {'a', 'b', 'a'}}, {-1, {}}};
    for (const auto& c : cases) {
        HV_LOADED_DATABASE(database);
        link_copies(*database, {'a', 'b', 'a'});
        ASSERT_EQ(copy_types(*database), (std::vector<int>{'a', 'b', 'a'}));
        const int mark = database->changes()->max_change_count();
        ASSERT_EQ(database->linked()->remove_external_dbs(c.type), HVErrC_ok);
        EXPECT_EQ(copy_types(*database), c.left) << c.type;
        // Marked changed even when no copy had the type.
        EXPECT_TRUE(database->updated_since(mark)) << c.type;
    }
}

TEST(MaintenanceDatabase, TheNoteUrlMarksTheDatabaseOnlyWhenItChanges) {
    HV_LOADED_DATABASE(database);
    const struct {
        const char* url;
        bool changes;
    } steps[] = {{"https://example.org/$<ID>", true}, {"https://example.org/$<ID>", false}, {"", true}};
    for (const auto& step : steps) {
        const int mark = database->changes()->max_change_count();
        database->queries_and_notes()->set_note_url(step.url);
        EXPECT_EQ(database->queries_and_notes()->note_url(), step.url);
        EXPECT_EQ(database->updated_since(mark), step.changes) << step.url;
    }
}

// Extending compares with the whole text: an addition made twice is there twice.
TEST(MaintenanceDatabase, ASpecTextIsAddedReplacedOrExtended) {
    HV_LOADED_DATABASE(database);
    const struct {
        const char* text;
        bool replace;
        const char* expected;
    } steps[] = {
        {"# one\n", false, "# one\n"},
        {"# one\n", false, "# one\n"},
        {"# two\n", false, "# one\n\n# two\n"},
        {"# two\n", false, "# one\n\n# two\n\n# two\n"},
        {"# three\n", true, "# three\n"},
    };
    const int specs = database->specs()->object_spec_count();
    for (const auto& step : steps) {
        ASSERT_EQ(database->define_spec_text("Extra", step.text, step.replace), HVErrC_ok);
        ASSERT_NE(database->specs()->find_spec_by_name("Extra"), nullptr);
        EXPECT_EQ(database->specs()->find_spec_by_name("Extra")->text(), step.expected);
    }
    EXPECT_EQ(database->specs()->object_spec_count(), specs + 1);
}

TEST(MaintenanceDatabase, NoSynchronisationAndNoBackgroundSignalAtFirst) {
    HV_LOADED_DATABASE(database);
    EXPECT_EQ(database->linked()->pull_step(), 0);
    EXPECT_FALSE(database->take_background_signal());
    EXPECT_FALSE(database->take_background_signal());
}

}  // namespace
