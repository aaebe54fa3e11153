// The database layer's start-up table: its classes and error code registered in a fixed order.
#include "LibDatabase/db/hvschemastartup.h"

#include "LibCore/error/hverror.h"

// The layer's start-up table, made in this order (class ids follow the order of
// registration). Its classes stand around the error code, each registered here
// by its HVObjectRegistrar as it lands: "HVDBScript", "HVObjectSpec" and
// "HVObjectSpecChild" before the code; "HVQuery", "HVQueryCond", the six
// condition kinds (Date, Id, Num, Regex, Spec, Text), "HVQueryField",
// "HVQueryId", "HVQueryPrompt", "HVVariable" and "HVVarSpec" after it.

int HVErrC_MissingObjectType =
    HVError::instance()->register_code("HVErrC_MissingObjectType", "Object type missing from the query.");

const std::string HVQueryKey_Start = "Start";
const std::string HVQueryKey_Format = "Format";
const std::string HVQueryKey_End = "End";
const std::string HVQueryValue_ID = "ID";
const std::string HVQueryKey_Exact = "Exact";
const std::string HVQueryValue_ObjectSpec = "ObjectSpec";

const std::string HVQueryStatement_Condition = "Condition";
const std::string HVQueryStatement_Field = "Field";
const std::string HVQueryStatement_Prompt = "Prompt";
const std::string HVQueryTag_Equal = "Equal";
const std::string HVQueryTag_From = "From";
const std::string HVQueryTag_GreaterThan = "GreaterThan";
const std::string HVQueryTag_ID = "ID";
const std::string HVQueryTag_LessThan = "LessThan";
const std::string HVQueryTag_MaxDate = "MaxDate";
const std::string HVQueryTag_MinDate = "MinDate";
const std::string HVQueryTag_NotEqual = "NotEqual";
const std::string HVQueryTag_RangeDiv = "RangeDiv";
const std::string HVQueryTag_RangeEnd = "RangeEnd";
const std::string HVQueryTag_RangeStart = "RangeStart";
const std::string HVQueryTag_RangeType = "RangeType";
const std::string HVQueryTag_Regex = "Regex";
const std::string HVQueryTag_Spec = "Spec";
const std::string HVQueryTag_Text = "Text";
const std::string HVQueryTag_Title = "Title";
const std::string HVQueryTag_Value = "Value";

const std::string HVQueryBlock_Open = "<";
const std::string HVQueryBlock_Close = ">";

const std::string HVSpecKey_BaseOnly = "baseOnly";
const std::string HVSpecKey_ChildCreateArray = "[^]";
const std::string HVSpecKey_ChildArray = "[]";
const std::string HVSpecKey_ChildOptional = "[-]";
const std::string HVSpecKey_ChildClose = "]";
const std::string HVSpecKey_ChildMandatoryArray = "[+]";
const std::string HVSpecKey_ChildOpen = "$[";
const std::string HVSpecKey_Constrain = "constrain";
const std::string HVSpecKey_Defunct = "defunct";
const std::string HVSpecKey_Private = "private";
const std::string HVSpecKey_Shortcut = "@Shortcut";
const std::string HVSpecKey_Script = "@Script";
const std::string HVSpecKey_Assign = "=";
const std::string HVSpecKey_Auto = "auto";
const std::string HVSpecKey_Eval = "eval";
const std::string HVSpecKey_Init = "init";
const std::string HVSpecKey_Prompt = "prompt";
const std::string HVSpecKey_Inherits = "inherits";
const std::string HVSpecKey_SpecOpen = "${";
const std::string HVSpecKey_SpecClose = "}";
const std::string HVSpecBlock_Open = "{";
const std::string HVSpecBlock_Close = "}";

const std::string HVDBSetting_AutoSave = "AutoSave";
const std::string HVDBFolder_Backups = "Backups";
