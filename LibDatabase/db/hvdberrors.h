#ifndef HVDBERRORS_H
#define HVDBERRORS_H

// Error codes of the database engine. Their numbers follow the order of all
// registrations in the program and are never stored.
extern int HVErrC_CorruptDatabase;
extern int HVErrC_CorruptPartial;
extern int HVErrC_DatabaseAlreadyLoaded;
extern int HVErrC_DatabaseNotLoaded;
extern int HVErrC_DatabaseReadOnly;
extern int HVErrC_ExtraVariables;
extern int HVErrC_Intermediate;
extern int HVErrC_InvalidChild;
extern int HVErrC_InvalidDatabaseVersion;
extern int HVErrC_InvalidObjectSpec;
extern int HVErrC_NewerAppVersion;
extern int HVErrC_NotADatabase;
extern int HVErrC_ObjectIdNotFound;
extern int HVErrC_UnfilledVariables;
extern int HVErrC_WrongAppType;
extern int HVErrC_ObjectLocked;
extern int HVErrC_ObjectNotLocked;
extern int HVErrC_ValuesNotComputed;

#endif
