// The database engine's error codes.
#include "LibDatabase/db/hvdberrors.h"

#include "LibCore/error/hverror.h"

namespace {
// Runs while the program's static objects are initialised, before main uses the codes. The error
// registry is reached through instance() rather than as a global object, since the order in which
// globals of different source files are made isn't fixed.
int code(const char* name, const char* description) {
    return HVError::instance()->register_code(name, description);
}
}

// These are set at run time, in the order written here. Until its line has run a code is 0, so a
// static initialiser in another source file must not rely on one. Being plain variables, they
// can't be case labels of a switch; compare them with if.
int HVErrC_CorruptDatabase = code("HVErrC_CorruptDatabase", "Corrupt database file.");
int HVErrC_CorruptPartial = code("HVErrC_CorruptPartial", "Corrupt database session file.");
int HVErrC_DatabaseAlreadyLoaded = code("HVErrC_DatabaseAlreadyLoaded", "Database file already loaded.");
int HVErrC_DatabaseNotLoaded = code("HVErrC_DatabaseNotLoaded", "No database file loaded.");
int HVErrC_DatabaseReadOnly = code("HVErrC_DatabaseReadOnly", "Database opened read-only.");
int HVErrC_ExtraVariables = code("HVErrC_ExtraVariables", "This object has extra un-needed variables.");
int HVErrC_Intermediate = code("HVErrC_Intermediate", "Some files still remain from last session.");
int HVErrC_InvalidChild = code("HVErrC_InvalidChild", "This object type cannot have a child of that type.");
int HVErrC_InvalidDatabaseVersion =
    code("HVErrC_InvalidDatabaseVersion", "The database file version is not recognised.");
int HVErrC_InvalidObjectSpec =
    code("HVErrC_InvalidObjectSpec", "Cannot use that object spec with this type of object.");
int HVErrC_NewerAppVersion =
    code("HVErrC_NewerAppVersion", "The database file was written with a newer version of the app.");
int HVErrC_NotADatabase = code("HVErrC_NotADatabase", "The specified file is not a HVDatabase file.");
// The name given as text repeats the variable's name; nothing checks that the two agree, so rename
// both together.
int HVErrC_ObjectIdNotFound =
    code("HVErrC_ObjectIdNotFound", "Could not find the specified object ID in the database.");
int HVErrC_UnfilledVariables = code("HVErrC_UnfilledVariables", "Not all variables have been filled in.");
int HVErrC_WrongAppType = code("HVErrC_WrongAppType", "Database file for different application type.");
int HVErrC_ObjectLocked = code("HVErrC_ObjectLocked", "The specified record is locked elsewhere.");
int HVErrC_ObjectNotLocked = code("HVErrC_ObjectNotLocked", "Attempting to edit a record that is not locked.");
// A new code needs its definition here and its extern line in the header; placed between others,
// it shifts the numbers registered after it.
int HVErrC_ValuesNotComputed = code("HVErrC_ValuesNotComputed", "Some values were not computed.");
