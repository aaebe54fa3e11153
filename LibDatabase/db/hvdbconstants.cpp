// Texts the database engine shares: file suffixes, index tags, event names and definition rules.
#include "LibDatabase/db/hvdbconstants.h"

// The header's extern declarations give these constants external linkage; a const defined without
// them would be private to this file. Globals of other source files must not read them while being
// initialised, as the order between source files is not fixed.
const std::string HVDBSuffix_Base = ".hvdbbase";
const std::string HVDBSuffix_Index = ".hvdbindex";
const std::string HVDBSuffix_Session = ".bpu";
const std::string HVDBSuffix_New = ".new";
const std::string HVDBSuffix_Old = ".old";

const std::string HVDBLog_Cloud = "cloud";

const std::string HVDBIndexTag_Index = "I:";
const std::string HVDBIndexTag_Transaction = "T:";

// Joined with an event name it gives the script's name: "on_" and "edit" make "on_edit".
const std::string HVDBEvent_Prefix = "on_";
const std::string HVDBEvent_Create = "create";
const std::string HVDBEvent_Edit = "edit";
const std::string HVDBEvent_Startup = "startup";

const std::string HVDBText_Empty;

const std::string HVDBRef_Open = "$<";
const std::string HVDBRef_Close = ">";
const std::string HVDBRef_AssocSeparator = ":";
const std::string HVDBRef_Modifier = "%";
const std::string HVDBRef_Parent = "^";
const std::string HVDBRef_Expression = "$=(";

const std::string HVDBRaw_Open = ">\"";
const std::string HVDBRaw_Close = "\"<";

// The parentheses matter: with braces, 72 would be taken as a character and the text would be the
// two characters "H#".
const std::string HVDBText_DefinitionRule(72, '#');

const std::string HVDBLabel_Merge = "Merge";
const std::string HVDBLabel_Open = "Open";
const std::string HVDBLabel_Replace = "Replace";
const std::string HVDBLabel_FindIt = "Find It";
const std::string HVDBLabel_CreateNew = "Create New";
const std::string HVDBLabel_Previous = "Previous";
const std::string HVDBLabel_OpenAnyway = "Open Anyway";
const std::string HVDBLabel_TryAgain = "Try Again";
const std::string HVDBLabel_AutoSaved = "Auto-Saved";
const std::string HVDBLabel_Save = "Save";
const std::string HVDBLabel_Discard = "Discard";
// Spelled out in full, not built from HVDBRef_Open and HVDBRef_Close, so a change of those markers
// must be repeated here.
const std::string HVDBLabel_SpecVariable = "$<Spec>=";
const std::string HVDBLabel_AtLeast = ">=";
const std::string HVDBLabel_Query = "Query";
const std::string HVDBLabel_ObjectSpec = "Object Spec";
