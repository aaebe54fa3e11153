// A database that is not loaded refuses to file new records; what it made for
// itself on the way (a spec, a default spec) is freed once, never while the
// table or the evaluation list still holds it.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(UnloadedDatabase, ASpecDefinedOnANeverCreatedDatabaseIsRefusedAndFreedOnce) {
    hvtest::QuietErrors quiet;
    {
        HVDatabase database("HarvoltTest");
        EXPECT_EQ("Database file  not loaded.",
                  hvtest::thrown_message([&] { database.define_spec_text("DefaultJournal", "", false); }));
    }  // the table frees what it took, and nothing else does
    HVDatabase created("HarvoltTest");
    ASSERT_FALSE(is_error(created.create(std::string(), false)));
    ASSERT_FALSE(is_error(created.define_spec_text("DefaultJournal", "", false)));
    EXPECT_NE(nullptr, created.specs()->find_spec_by_name("DefaultJournal"));
}

// A damaged text (found by fuzzing): the database's own record takes the id
// that the id counter hands out next, and its "TopLevel" spec block is lost, so
// the start-up steps make one.
const char* const kHeaderHoldsTheNextId =
    "HVDatabase:7685\n"
    "!Version!0\n"
    "@O:\n"
    "{HVDatabase\n"
    "!contactURL!mailto:$<Email>\n"
    "!delay!5\n"
    "!UnID!6\n"
    "!AppType!HarvoltVezaz\n"
    "!I!0\n"
    "!O!2\n"
    "}\n"
    "@O:\n"
    "{HVObjectSpec\n"
    "!name!Default\n"
    "!baseOnly!0\n"
    "!defunct!0\n"
    "!text!# Default objects can also have default objects as children\\n$[Object] = ${Default}[];\\n\n"
    "!DB+I!1\n"
    "!DB+P!0\n"
    "!DB+C!OS\n"
    "!DB+CT!000009100202026000000\n"
    "}\n"
    "@O:\n"
    "{HVObjectSpec\n"
    "!name!TopLevel\n"
    "!baseOnly!0\n"
    "!defunct!0\n"
    "!text!# Allow Default!0\n"
    "!text!# Allow Default objects at the top level oflso have default objects as children\\n$[Object] = ${Default}[];\\n\n"
    "Lee\n"
    "!HVDBObject+I!2\n"
    "!HVDBObject+P!0\n"
    "n\\n$[Object] = ${Default}[];\\n\n"
    "!DB+I!0\n"
    "!DB+P!0\n"
    "!DB+C!OS\n"
    "!DB+CT!00000910020ject+C!G\n"
    "}\n"
    "";

TEST(UnloadedDatabase, ADefaultSpecMadeAfterAReadIsNotFreedWhileTheTableHoldsIt) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    std::istringstream in(kHeaderHoldsTheNextId);
    hvtest::thrown_message([&] { database.file_format()->read_file(in, false, false); });
    // Read but not loaded (as a replace from text is, until it settles): the
    // missing "TopLevel" spec is made, without a step that the unloaded
    // database would refuse.
    EXPECT_EQ("", hvtest::thrown_message([&] { database.after_load(true); }));
    EXPECT_NE(nullptr, database.specs()->find_spec_by_name("TopLevel"));
    // Evaluating every record reads only records the table holds (the
    // sanitizer build sees a freed one).
    hvtest::thrown_message([&] { database.update(2); });
}

}  // namespace
