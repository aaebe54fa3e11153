// Stored scripts: text form, copies, comparison and their last run's error.
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using dbtest::dumped;
using dbtest::written;

// An edit script whose last run failed on its third line.
HVDBScript failed_edit_script() {
    HVDBScript script("on_edit", "var a = 1;\nHVSet(\"x\", a);", "Ctrl+E");
    // The error is set by hand and no engine runs, so 3 and "boom" are simply the values that the
    // copy tests below look for.
    script.set_error(3, "boom");
    return script;
}

TEST(ScriptsText, NameScriptAndShortcutAreWrittenNotTheError) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVDBScript::create(&made, nullptr), HVErrC_ok);
    // create hands back a raw pointer through its first argument, so the unique_ptr takes it over
    // to free it when the test ends.
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(written(*fresh), hvtest::read_file(HV_TEST_DATA("scripts/script_default.txt")));
    EXPECT_EQ(written(failed_edit_script()), hvtest::read_file(HV_TEST_DATA("scripts/script_edit.txt")));
}

TEST(ScriptsText, AScriptReadBackHasNoError) {
    HVObject* read = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text(written(failed_edit_script()), &read, 0), HVErrC_ok);
    std::unique_ptr<HVObject> object(read);
    const HVDBScript* script = dynamic_cast<const HVDBScript*>(read);
    ASSERT_NE(script, nullptr);
    // Equality passes over the error, so this line cannot tell whether one was read back; the
    // checks of line and text below do that.
    EXPECT_TRUE(*script == failed_edit_script());
    EXPECT_EQ(script->script(), "var a = 1;\nHVSet(\"x\", a);");
    EXPECT_EQ(script->error_line(), -1);
    EXPECT_EQ(script->error_text(), "");
}

TEST(ScriptsText, AMissingEntryLeavesItsField) {
    HVDBScript script = failed_edit_script();
    // Reading does not reset the object first: the text holds only a name entry, so the name
    // changes while script and shortcut keep what they had.
    ASSERT_EQ(script.read_from_text("{HVDBScript\n!name!on_create\n}\n", 0), HVErrC_ok);
    EXPECT_EQ(script.name(), "on_create");
    EXPECT_EQ(script.script(), "var a = 1;\nHVSet(\"x\", a);");
    EXPECT_EQ(script.shortcut(), "Ctrl+E");
}

TEST(ScriptsText, DumpShowsTheError) {
    EXPECT_EQ(dumped(failed_edit_script()), hvtest::read_file(HV_TEST_DATA("scripts/script_dump.txt")));
}

TEST(ScriptsCopy, CopiesCarryTheErrorWhichTakesNoPartInComparing) {
    const HVDBScript failed = failed_edit_script();
    const HVDBScript clean("on_edit", "var a = 1;\nHVSet(\"x\", a);", "Ctrl+E");
    EXPECT_TRUE(clean == failed);
    const HVDBScript copy(failed);
    EXPECT_EQ(copy.error_line(), 3);
    EXPECT_EQ(copy.error_text(), "boom");
    HVDBScript assigned;
    // Assignment is checked apart from the copy constructor, since either could lose the error
    // without the other.
    assigned = failed;
    EXPECT_EQ(assigned.error_line(), 3);
    EXPECT_EQ(assigned.error_text(), "boom");
    // Each of the three differs from clean in exactly one field, so a comparison that skipped a
    // field would fail for that one.
    for (const HVDBScript& other : {HVDBScript("on_create", clean.script(), clean.shortcut()),
                                    HVDBScript(clean.name(), "", clean.shortcut()),
                                    HVDBScript(clean.name(), clean.script(), "")})
        EXPECT_FALSE(other == clean) << written(other);
}

TEST(ScriptsState, ResetAndClearError) {
    HVDBScript script = failed_edit_script();
    script.clear_error();
    EXPECT_EQ(script.error_line(), -1);
    EXPECT_EQ(script.error_text(), "");
    EXPECT_EQ(script.name(), "on_edit");

    // Assigned anew because clear_error has just removed the error that reset is to clear here.
    script = failed_edit_script();
    script.reset();
    // Compared by dump and not by ==, since the dump shows the error and == would miss one left
    // behind.
    EXPECT_EQ(dumped(script), dumped(HVDBScript()));
    script.set_name("on_startup");
    script.set_script("1;");
    script.set_shortcut("F5");
    EXPECT_TRUE(script == HVDBScript("on_startup", "1;", "F5"));
}

TEST(ScriptsCreate, ASourceIsCopiedWithItsError) {
    HVObject* made = nullptr;
    const HVDBScript source = failed_edit_script();
    ASSERT_EQ(HVDBScript::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(static_cast<HVDBScript*>(made)->error_line(), 3);
}

}  // namespace
