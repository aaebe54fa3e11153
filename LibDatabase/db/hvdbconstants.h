#ifndef HVDBCONSTANTS_H
#define HVDBCONSTANTS_H

#include <string>

// Texts that the operations of the database engine share, made before main.

// File-name suffixes: the base copy that undo and redo replay the session from,
// the transaction index, the session file, and the new and the previous main file
// of a full save.
extern const std::string HVDBSuffix_Base;
extern const std::string HVDBSuffix_Index;
extern const std::string HVDBSuffix_Session;
extern const std::string HVDBSuffix_New;
extern const std::string HVDBSuffix_Old;

// The log of the steps of linked copies.
extern const std::string HVDBLog_Cloud;

// Tags of the index entry and of each transaction entry of the transaction index.
extern const std::string HVDBIndexTag_Index;
extern const std::string HVDBIndexTag_Transaction;

// Script events: the script run for an event is named the prefix and the event.
extern const std::string HVDBEvent_Prefix;
extern const std::string HVDBEvent_Create;
extern const std::string HVDBEvent_Edit;
extern const std::string HVDBEvent_Startup;

// What a record answers as its summary text unless its class has its own.
extern const std::string HVDBText_Empty;

// A variable reference "$<" name ">", "name:assoc" in spec definitions, the mode
// markers at the start of the name ('%' and a modifier, '^' per level up), and the
// opening of a computed expression.
extern const std::string HVDBRef_Open;
extern const std::string HVDBRef_Close;
extern const std::string HVDBRef_AssocSeparator;
extern const std::string HVDBRef_Modifier;
extern const std::string HVDBRef_Parent;
extern const std::string HVDBRef_Expression;

// The raw block of the definition languages (script text, no escapes): '>' and a
// double quote open it, a double quote and '<' close it.
extern const std::string HVDBRaw_Open;
extern const std::string HVDBRaw_Close;

// The line of 72 '#' before each spec and query of a definitions file.
extern const std::string HVDBText_DefinitionRule;

// Labels of the database window's dialogs: the kinds of import; the load wizard's
// choices and the auto-saved copy; closing with unsaved changes; the spec
// editor's variable insertion (a bare reference inserts HVDBRef_Open); the kinds
// of schema items in the spec list.
extern const std::string HVDBLabel_Merge;
extern const std::string HVDBLabel_Open;
extern const std::string HVDBLabel_Replace;
extern const std::string HVDBLabel_FindIt;
extern const std::string HVDBLabel_CreateNew;
extern const std::string HVDBLabel_Previous;
extern const std::string HVDBLabel_OpenAnyway;
extern const std::string HVDBLabel_TryAgain;
extern const std::string HVDBLabel_AutoSaved;
extern const std::string HVDBLabel_Save;
extern const std::string HVDBLabel_Discard;
extern const std::string HVDBLabel_SpecVariable;
extern const std::string HVDBLabel_AtLeast;
extern const std::string HVDBLabel_Query;
extern const std::string HVDBLabel_ObjectSpec;

#endif
