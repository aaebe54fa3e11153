#include "LibCore/error/hverrorcodes.h"

#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverror.h"

// Defined in this order on purpose: the order of definition is the order of
// registration. HVErrC_ok is the entry the manager registers at its set-up.
int HVErrC_ok = HVError::instance()->error_code(0).code();

namespace {
int generic_code(const char* name, const char* description) {
    return HVError::instance()->register_code(name, description);
}
}  // namespace

int HVErrC_okEndOfFile = generic_code("HVErrC_okEndOfFile", "Reached the end of the file.");
int HVErrC_okEndOfRecord = generic_code("HVErrC_okEndOfRecord", "Reached the end of the current record.");
int HVErrC_okFileChanged = generic_code("HVErrC_okFileChanged", "The file was changed.");
int HVErrC_okFileNotChanged = generic_code("HVErrC_okFileNotChanged", "The file was not changed.");
int HVErrC_okOK = generic_code("HVErrC_okOK", "The user pressed the OK button.");
int HVErrC_okCancel = generic_code("HVErrC_okCancel", "The used pressed the Cancel button.");
int HVErrC_okCreate = generic_code("HVErrC_okCreate", "The user chose to create a new file.");
int HVErrC_okEdit = generic_code("HVErrC_okEdit", "The used pressed the Edit button.");
int HVErrC_okShutdown = generic_code("HVErrC_okShutdown", "The user pressed the Shutdown button.");
int HVErrC_okRestart = generic_code("HVErrC_okRestart", "The process needs to be restarted.");
int HVErrC_okNext = generic_code("HVErrC_okNext", "The user pressed the Next button.");
int HVErrC_okPrevious = generic_code("HVErrC_okPrevious", "The user pressed the Previous button.");
int HVErrC_okDelete = generic_code("HVErrC_okDelete", "The user pressed the Delete button.");
int HVErrC_okFinished = generic_code("HVErrC_okFinished", "The operation is complete.");
int HVErrC_okNotFinished = generic_code("HVErrC_okNotFinished", "The operation is not complete.");
int HVErrC_okSucceeded = generic_code("HVErrC_okSucceeded", "The operation succeeded.");
int HVErrC_okFailed = generic_code("HVErrC_okFailed", "The operation failed.");
int HVErrC_okHandled = generic_code("HVErrC_okHandled", "The error was handled by one of the error handlers.");
int HVErrC_Error = generic_code("HVErrC_Error", "Error.");
int HVErrC_Assert = generic_code("HVErrC_Assert", "Assertion failure.");
int HVErrC_StringNull = generic_code("HVErrC_StringNull", "The supplied string pointer was null.");
int HVErrC_StringBounds = generic_code("HVErrC_StringBounds", "The position is outside the length of the string.");
int HVErrC_StringFormat = generic_code("HVErrC_StringFormat", "The string contains unknown characters.");
int HVErrC_ArrayBounds = generic_code("HVErrC_ArrayBounds", "The supplied array index is out of bounds.");
int HVErrC_ArrayFull = generic_code("HVErrC_ArrayFull", "The array is already full.");
int HVErrC_ArrayEmpty = generic_code("HVErrC_ArrayEmpty", "The array contains no records.");
int HVErrC_ArrayWrongLength = generic_code("HVErrC_ArrayWrongLength", "The array is the wrong length for the current operation.");
int HVErrC_MapCorrupt = generic_code("HVErrC_MapCorrupt", "The map refers to a record that does not exist.");
int HVErrC_NullPointer = generic_code("HVErrC_NullPointer", "Null pointer supplied.");
int HVErrC_NullSingleton = generic_code("HVErrC_NullSingleton", "The requested singleton has not been set up.");
int HVErrC_DynamicCast = generic_code("HVErrC_DynamicCast", "Dynamic cast failed.");
int HVErrC_CaseMissing = generic_code("HVErrC_CaseMissing", "One of the case options is not handled.");
int HVErrC_UnknownReturnCode = generic_code("HVErrC_UnknownReturnCode", "Not a recognised return code from the function.");
int HVErrC_VirtualOverride = generic_code("HVErrC_VirtualOverride", "This function should be overridden the derived class.");
int HVErrC_InvalidState = generic_code("HVErrC_InvalidState", "This object is currently in an invalid state.");
int HVErrC_InvalidValue = generic_code("HVErrC_InvalidValue", "This object has an invalid value.");
int HVErrC_RecordEdited = generic_code("HVErrC_RecordEdited", "There is already a record being edited.");
int HVErrC_RecordNotEdited = generic_code("HVErrC_RecordNotEdited", "There are no records being edited.");
int HVErrC_FileName = generic_code("HVErrC_FileName", "The supplied file name is invalid.");
int HVErrC_FileOpen = generic_code("HVErrC_FileOpen", "Could not open the requested file.");
int HVErrC_FileCreate = generic_code("HVErrC_FileCreate", "Could not create the requested file.");
int HVErrC_FileRename = generic_code("HVErrC_FileRename", "Could not rename the requested file.");
int HVErrC_FileDelete = generic_code("HVErrC_FileDelete", "Could not delete the requested file.");
int HVErrC_FileExists = generic_code("HVErrC_FileExists", "The file to write already exists.");
int HVErrC_FileNotExist = generic_code("HVErrC_FileNotExist", "The requested files does not exist.");
int HVErrC_FileAlreadyOpen = generic_code("HVErrC_FileAlreadyOpen", "The file to read is already open.");
int HVErrC_FileNotOpen = generic_code("HVErrC_FileNotOpen", "The requested file has not been opened yet.");
int HVErrC_FileRead = generic_code("HVErrC_FileRead", "Could not read from the file.");
int HVErrC_FileWrite = generic_code("HVErrC_FileWrite", "Could not write to the file.");
int HVErrC_FileClose = generic_code("HVErrC_FileClose", "Could not close the file.");
int HVErrC_FileLineInvalid = generic_code("HVErrC_FileLineInvalid", "The current line from the file is invalid.");
int HVErrC_FileLineTooShort = generic_code("HVErrC_FileLineTooShort", "Expected more data on the supplied file line.");
int HVErrC_FileTooShort = generic_code("HVErrC_FileTooShort", "Expected more records in the file.");
int HVErrC_FileInvalid = generic_code("HVErrC_FileInvalid", "The file contained unrecognised information.");
int HVErrC_FileMissingRecord = generic_code("HVErrC_FileMissingRecord", "The requested record is missing from the file.");
int HVErrC_OutOfMemory = generic_code("HVErrC_OutOfMemory", "The system has run out of memory.");
int HVErrC_ProcessStart = generic_code("HVErrC_ProcessStart", "Could not start a new thread or process.");
int HVErrC_EnvVar = generic_code("HVErrC_EnvVar", "An environment variable has not been set.");
