#ifndef HVSCHEMASTARTUP_H
#define HVSCHEMASTARTUP_H

#include <string>

// What the schema, query and script layer makes before main: its error code and
// the keyword texts of its two definition languages and of the stored query.

extern int HVErrC_MissingObjectType;

// Qualifier keys that the query run reads from a field or condition.
extern const std::string HVQueryKey_Start;
extern const std::string HVQueryKey_Format;
extern const std::string HVQueryKey_End;
// Qualifier key of spec conditions, also the search field of the schema editors.
extern const std::string HVQueryKey_Exact;
// Value names of id and spec conditions and of the stored query's field values.
extern const std::string HVQueryValue_ID;
extern const std::string HVQueryValue_ObjectSpec;

// Statement keywords and tags of the query language.
extern const std::string HVQueryStatement_Condition;
extern const std::string HVQueryStatement_Field;
extern const std::string HVQueryStatement_Prompt;
extern const std::string HVQueryTag_Equal;
extern const std::string HVQueryTag_From;
extern const std::string HVQueryTag_GreaterThan;
extern const std::string HVQueryTag_ID;
extern const std::string HVQueryTag_LessThan;
extern const std::string HVQueryTag_MaxDate;
extern const std::string HVQueryTag_MinDate;
extern const std::string HVQueryTag_NotEqual;
extern const std::string HVQueryTag_RangeDiv;
extern const std::string HVQueryTag_RangeEnd;
extern const std::string HVQueryTag_RangeStart;
extern const std::string HVQueryTag_RangeType;
extern const std::string HVQueryTag_Regex;
extern const std::string HVQueryTag_Spec;
extern const std::string HVQueryTag_Text;
extern const std::string HVQueryTag_Title;
extern const std::string HVQueryTag_Value;

// A line of a definitions file that opens a stored query (its name follows) and
// the line that closes it.
extern const std::string HVQueryBlock_Open;
extern const std::string HVQueryBlock_Close;

// Words and marks of the spec definition language. The child kind markers: an
// array, a mandatory array, an array whose first child is made with the record,
// and an optional single child.
extern const std::string HVSpecKey_BaseOnly;
extern const std::string HVSpecKey_ChildCreateArray;
extern const std::string HVSpecKey_ChildArray;
extern const std::string HVSpecKey_ChildOptional;
extern const std::string HVSpecKey_ChildClose;
extern const std::string HVSpecKey_ChildMandatoryArray;
extern const std::string HVSpecKey_ChildOpen;
extern const std::string HVSpecKey_Constrain;
extern const std::string HVSpecKey_Defunct;
extern const std::string HVSpecKey_Private;
extern const std::string HVSpecKey_Shortcut;
extern const std::string HVSpecKey_Script;
extern const std::string HVSpecKey_Assign;
extern const std::string HVSpecKey_Auto;
extern const std::string HVSpecKey_Eval;
extern const std::string HVSpecKey_Init;
extern const std::string HVSpecKey_Prompt;
extern const std::string HVSpecKey_Inherits;
// A spec name in the language and in definitions files: "${" name "}".
extern const std::string HVSpecKey_SpecOpen;
extern const std::string HVSpecKey_SpecClose;
// A line of a definitions file that opens an object spec (its name follows) and
// the line that closes it.
extern const std::string HVSpecBlock_Open;
extern const std::string HVSpecBlock_Close;

// The database's setting key for automatic saving, and its backup folder's name.
extern const std::string HVDBSetting_AutoSave;
extern const std::string HVDBFolder_Backups;

#endif
