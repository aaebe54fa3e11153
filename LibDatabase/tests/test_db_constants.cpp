// The engine's shared texts and schema keywords, byte for byte.
#include <gtest/gtest.h>

#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvschemastartup.h"

#include <string>

namespace {

// Pairs the engine's shared string objects with literals and compares them, so one changed byte in
// a suffix, label or keyword fails a test. The two table tests each build a local list of pairs
// and walk it in one loop, while the last test looks up a single entry of the error code registry.
// The string member is a reference, so what is compared is the engine's own object and not a copy
// of it.
struct Constant {
    const std::string& value;
    const char* text;
};

// Each shared text of the engine, byte for byte.
TEST(DBConstants, EngineTextsAreExact) {
    const Constant constants[] = {
        {HVDBSuffix_Base, ".hvdbbase"}, {HVDBSuffix_Index, ".hvdbindex"}, {HVDBSuffix_Session, ".bpu"},
        {HVDBSuffix_New, ".new"}, {HVDBSuffix_Old, ".old"}, {HVDBLog_Cloud, "cloud"},
        {HVDBIndexTag_Index, "I:"}, {HVDBIndexTag_Transaction, "T:"}, {HVDBEvent_Prefix, "on_"},
        {HVDBEvent_Create, "create"}, {HVDBEvent_Edit, "edit"}, {HVDBEvent_Startup, "startup"},
        {HVDBText_Empty, ""}, {HVDBRef_Open, "$<"}, {HVDBRef_Close, ">"}, {HVDBRef_AssocSeparator, ":"},
        {HVDBRef_Modifier, "%"}, {HVDBRef_Parent, "^"}, {HVDBRef_Expression, "$=("}, {HVDBRaw_Open, ">\""},
        {HVDBRaw_Close, "\"<"},
        {HVDBText_DefinitionRule, "########################################################################"},
        {HVDBLabel_Merge, "Merge"}, {HVDBLabel_Open, "Open"}, {HVDBLabel_Replace, "Replace"},
        {HVDBLabel_FindIt, "Find It"}, {HVDBLabel_CreateNew, "Create New"}, {HVDBLabel_Previous, "Previous"},
        {HVDBLabel_OpenAnyway, "Open Anyway"}, {HVDBLabel_TryAgain, "Try Again"},
        {HVDBLabel_AutoSaved, "Auto-Saved"}, {HVDBLabel_Save, "Save"}, {HVDBLabel_Discard, "Discard"},
        {HVDBLabel_SpecVariable, "$<Spec>="}, {HVDBLabel_AtLeast, ">="}, {HVDBLabel_Query, "Query"},
        {HVDBLabel_ObjectSpec, "Object Spec"}};
    // A failure prints the two texts but not the name of the constant, so the row has to be found
    // by its literal.
    for (const Constant& c : constants) EXPECT_EQ(c.value, c.text);
    // A long run of # cannot be counted by eye, so the length of 72 is pinned apart from the
    // literal.
    EXPECT_EQ(HVDBText_DefinitionRule.size(), 72u);
}

// The keyword texts of the schema and query layer, case included.
TEST(DBConstants, SchemaKeywordsAreExact) {
    // Some texts stand under two constants: "ID" is both a query value and a query tag, and "}"
    // closes both a spec and a block. A text alone therefore does not tell which constant it came
    // from, and changing one of such a pair leaves the other as it was.
    const Constant constants[] = {
        {HVQueryKey_Start, "Start"}, {HVQueryKey_Format, "Format"}, {HVQueryKey_End, "End"},
        {HVQueryValue_ID, "ID"}, {HVQueryKey_Exact, "Exact"}, {HVQueryValue_ObjectSpec, "ObjectSpec"},
        {HVQueryStatement_Condition, "Condition"}, {HVQueryStatement_Field, "Field"},
        {HVQueryStatement_Prompt, "Prompt"}, {HVQueryTag_Equal, "Equal"}, {HVQueryTag_From, "From"},
        {HVQueryTag_GreaterThan, "GreaterThan"}, {HVQueryTag_ID, "ID"}, {HVQueryTag_LessThan, "LessThan"},
        {HVQueryTag_MaxDate, "MaxDate"}, {HVQueryTag_MinDate, "MinDate"}, {HVQueryTag_NotEqual, "NotEqual"},
        {HVQueryTag_RangeDiv, "RangeDiv"}, {HVQueryTag_RangeEnd, "RangeEnd"},
        {HVQueryTag_RangeStart, "RangeStart"}, {HVQueryTag_RangeType, "RangeType"},
        {HVQueryTag_Regex, "Regex"}, {HVQueryTag_Spec, "Spec"}, {HVQueryTag_Text, "Text"},
        {HVQueryTag_Title, "Title"}, {HVQueryTag_Value, "Value"}, {HVQueryBlock_Open, "<"},
        {HVQueryBlock_Close, ">"}, {HVSpecKey_BaseOnly, "baseOnly"}, {HVSpecKey_ChildCreateArray, "[^]"},
        {HVSpecKey_ChildArray, "[]"}, {HVSpecKey_ChildOptional, "[-]"}, {HVSpecKey_ChildClose, "]"},
        {HVSpecKey_ChildMandatoryArray, "[+]"}, {HVSpecKey_ChildOpen, "$["},
        {HVSpecKey_Constrain, "constrain"}, {HVSpecKey_Defunct, "defunct"}, {HVSpecKey_Private, "private"},
        {HVSpecKey_Shortcut, "@Shortcut"}, {HVSpecKey_Script, "@Script"}, {HVSpecKey_Assign, "="},
        {HVSpecKey_Auto, "auto"}, {HVSpecKey_Eval, "eval"}, {HVSpecKey_Init, "init"},
        {HVSpecKey_Prompt, "prompt"}, {HVSpecKey_Inherits, "inherits"}, {HVSpecKey_SpecOpen, "${"},
        {HVSpecKey_SpecClose, "}"}, {HVSpecBlock_Open, "{"}, {HVSpecBlock_Close, "}"},
        {HVDBSetting_AutoSave, "AutoSave"}, {HVDBFolder_Backups, "Backups"}};
    for (const Constant& c : constants) EXPECT_EQ(c.value, c.text);
}

// The test registers nothing itself, so the entry must already stand when the body runs. The
// lookup goes by the code's number, and the matching name proves that the entry sits at its own
// number.
TEST(DBConstants, MissingObjectTypeIsRegisteredBeforeMain) {
    const HVErrCode& code = HVError::instance()->error_code(HVErrC_MissingObjectType);
    EXPECT_EQ(code.name(), "HVErrC_MissingObjectType");
    EXPECT_EQ(code.description(), "Object type missing from the query.");
}

}  // namespace
