// A failed import leaves the database as it was: every step that can fail
// is made to fail in turn, and the database is compared with one built the
// same way that imported nothing.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/importtestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using importtest::add_named;
using importtest::failure_of;
using importtest::add_spec;
using importtest::state_of;
using importtest::text_of;

// Fails the first relink after it is armed, as a relink that meets damage.
class RelinkFailingDatabase : public HVDatabase {
public:
    RelinkFailingDatabase() : HVDatabase("HarvoltTest") {}
    int after_resolve() override {
        if (!armed) return HVErrC_ok;
        armed = false;
        return report_user_error(HVErrC_CorruptDatabase, HV_LOCATION, "The relink failed.");
    }
    bool armed = false;
};

// Ours, the same each time it is built: the default specs, Person, a
// record below another, and the first free id where the case puts it.
std::unique_ptr<RelinkFailingDatabase> our_failing_database(bool nearLastId) {
    std::unique_ptr<RelinkFailingDatabase> database(new RelinkFailingDatabase());
    if (is_error(database->create(std::string(), false))) return nullptr;
    add_spec(*database, "Person", "# ours\n");
    HVDBObject* top = add_named(*database, "ours-top");
    add_named(*database, "ours-low", top);
    if (nearLastId) {
        hvtest::TestNode high;
        high.set_id(HVDatabase_maxRecordId - 1, HVDate::now(), true);
        EXPECT_EQ(database->transfer()->insert_copy(high, -1), HVErrC_ok);
    }
    return database;
}

// Theirs with the specs given and three records that refer to each other.
std::string their_text_of(const std::vector<std::pair<const char*, const char*>>& specs) {
    HVDatabase theirs("HarvoltTest");
    for (const auto& spec : specs) add_spec(theirs, spec.first, spec.second);
    HVDBObject* one = add_named(theirs, "one");
    add_named(theirs, "two", one, theirs.specs()->find_spec_by_name("Person")->id());
    add_named(theirs, "three", nullptr, -1, "!L!P:1:\n");
    return text_of(theirs);
}

std::string file_with(const char* name, const std::string& text, const std::string& extension) {
    const std::string path = hvtest::fresh_dir(name) + "/theirs" + extension;
    EXPECT_TRUE(hvtest::write_file(path, text));
    return path;
}

std::string other_program_text() {
    HVDatabase other("HarvoltOther");
    add_named(other, "one");
    return text_of(other);
}

struct FailureCase {
    const char* name;
    std::function<std::string()> file;
    std::function<std::string()> text;
    bool nearLastId;
    bool failRelink;
    std::string message;
};

std::string none() { return std::string(); }

TEST(ImportFailures, AFailedImportLeavesTheDatabaseAsItWas) {
    const std::string missing = hvtest::fresh_dir("import_missing") + "/nothing.hvprayer";
    const std::string otherType = file_with("import_other_type", other_program_text(), ".otherkind");
    const FailureCase cases[] = {
        {"not a database", none, [] { return std::string("not a database\n"); }, false, false,
         "The file you are opening is not a database file."},
        {"no such file", [&] { return missing; }, none, false, false, "The file " + missing + " does not exist."},
        {"another program's file", [&] { return otherType; }, none, false, false,
         otherType + " is not a HarvoltTest data file (it is a HarvoltOther data file)."},
        {"a spec that does not resolve", none,
         [] { return their_text_of({{"Person", "# theirs\n"}, {"Broken", "inherits Missing;\n"}}); }, false, false,
         "Spec Inheritance Error: Broken Could not find inherited spec name Missing."},
        {"no ids left for the records", none, [] { return their_text_of({{"Person", "# ours\n"}}); }, true, false,
         "No record ids are left (the last is " + std::to_string(HVDatabase_maxRecordId) + ")."},
        {"the relink fails after the move", none,
         [] { return their_text_of({{"TopLevel", "$[Object] = ${Person}[];\n"}, {"Person", "# theirs\n"}}); }, false,
         true, "The relink failed."},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        hvtest::QuietErrors quiet;
        std::unique_ptr<RelinkFailingDatabase> untouched = our_failing_database(c.nearLastId);
        std::unique_ptr<RelinkFailingDatabase> ours = our_failing_database(c.nearLastId);
        ASSERT_TRUE(untouched && ours);
        const std::string file = c.file();
        const std::string text = c.text();
        ours->armed = c.failRelink;
        EXPECT_EQ(failure_of([&] { return ours->transfer()->import_database(file, file.empty() ? &text : nullptr); }),
                  c.message);
        EXPECT_EQ(state_of(*ours), state_of(*untouched));
        // No id was used up.
        EXPECT_EQ(add_named(*ours, "next")->id(), add_named(*untouched, "next")->id());
    }
}

}  // namespace
