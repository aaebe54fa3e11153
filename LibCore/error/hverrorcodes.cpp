// The generic error codes, registered before main in an order of their own.
#include "LibCore/error/hverrorcodes.h"

#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverror.h"

// Each generic code once, its variable and its message, in the order of
// registration. HVErrC_ok is the entry the manager registers at its set-up.
#define HV_GENERIC_CODES(CODE) \
    CODE(HVErrC_okEndOfFile, "Reached the end of the file.") \
    CODE(HVErrC_okEndOfRecord, "Reached the end of the current record.") \
    CODE(HVErrC_okFileChanged, "The file was changed.") \
    CODE(HVErrC_okFileNotChanged, "The file was not changed.") \
    CODE(HVErrC_okOK, "The user pressed the OK button.") \
    CODE(HVErrC_okCancel, "The used pressed the Cancel button.") \
    CODE(HVErrC_okCreate, "The user chose to create a new file.") \
    CODE(HVErrC_okEdit, "The used pressed the Edit button.") \
    CODE(HVErrC_okShutdown, "The user pressed the Shutdown button.") \
    CODE(HVErrC_okRestart, "The process needs to be restarted.") \
    CODE(HVErrC_okNext, "The user pressed the Next button.") \
    CODE(HVErrC_okPrevious, "The user pressed the Previous button.") \
    CODE(HVErrC_okDelete, "The user pressed the Delete button.") \
    CODE(HVErrC_okFinished, "The operation is complete.") \
    CODE(HVErrC_okNotFinished, "The operation is not complete.") \
    CODE(HVErrC_okSucceeded, "The operation succeeded.") \
    CODE(HVErrC_okFailed, "The operation failed.") \
    CODE(HVErrC_okHandled, "The error was handled by one of the error handlers.") \
    CODE(HVErrC_Error, "Error.") \
    CODE(HVErrC_Assert, "Assertion failure.") \
    CODE(HVErrC_StringNull, "The supplied string pointer was null.") \
    CODE(HVErrC_StringBounds, "The position is outside the length of the string.") \
    CODE(HVErrC_StringFormat, "The string contains unknown characters.") \
    CODE(HVErrC_ArrayBounds, "The supplied array index is out of bounds.") \
    CODE(HVErrC_ArrayFull, "The array is already full.") \
    CODE(HVErrC_ArrayEmpty, "The array contains no records.") \
    CODE(HVErrC_ArrayWrongLength, "The array is the wrong length for the current operation.") \
    CODE(HVErrC_MapCorrupt, "The map refers to a record that does not exist.") \
    CODE(HVErrC_NullPointer, "Null pointer supplied.") \
    CODE(HVErrC_NullSingleton, "The requested singleton has not been set up.") \
    CODE(HVErrC_DynamicCast, "Dynamic cast failed.") \
    CODE(HVErrC_CaseMissing, "One of the case options is not handled.") \
    CODE(HVErrC_UnknownReturnCode, "Not a recognised return code from the function.") \
    CODE(HVErrC_VirtualOverride, "This function should be overridden the derived class.") \
    CODE(HVErrC_InvalidState, "This object is currently in an invalid state.") \
    CODE(HVErrC_InvalidValue, "This object has an invalid value.") \
    CODE(HVErrC_RecordEdited, "There is already a record being edited.") \
    CODE(HVErrC_RecordNotEdited, "There are no records being edited.") \
    CODE(HVErrC_FileName, "The supplied file name is invalid.") \
    CODE(HVErrC_FileOpen, "Could not open the requested file.") \
    CODE(HVErrC_FileCreate, "Could not create the requested file.") \
    CODE(HVErrC_FileRename, "Could not rename the requested file.") \
    CODE(HVErrC_FileDelete, "Could not delete the requested file.") \
    CODE(HVErrC_FileExists, "The file to write already exists.") \
    CODE(HVErrC_FileNotExist, "The requested files does not exist.") \
    CODE(HVErrC_FileAlreadyOpen, "The file to read is already open.") \
    CODE(HVErrC_FileNotOpen, "The requested file has not been opened yet.") \
    CODE(HVErrC_FileRead, "Could not read from the file.") \
    CODE(HVErrC_FileWrite, "Could not write to the file.") \
    CODE(HVErrC_FileClose, "Could not close the file.") \
    CODE(HVErrC_FileLineInvalid, "The current line from the file is invalid.") \
    CODE(HVErrC_FileLineTooShort, "Expected more data on the supplied file line.") \
    CODE(HVErrC_FileTooShort, "Expected more records in the file.") \
    CODE(HVErrC_FileInvalid, "The file contained unrecognised information.") \
    CODE(HVErrC_FileMissingRecord, "The requested record is missing from the file.") \
    CODE(HVErrC_OutOfMemory, "The system has run out of memory.") \
    CODE(HVErrC_ProcessStart, "Could not start a new thread or process.") \
    CODE(HVErrC_EnvVar, "An environment variable has not been set.")

// One macro list drives two expansions: the first defines an int for each generic code, the second
// registers the names and messages with the error manager and stores the returned numbers in those
// ints. Registration runs in the constructor of a single static object, before main, so code
// elsewhere can compare statuses with plain variables. Until that constructor has run, the
// variables read 0. The order of the list decides the order of the calls and so the numbers, which
// is why an entry put in the middle moves the codes after it.
int HVErrC_ok;
// The message is ignored in this expansion. The ints have no initialiser on purpose: as globals
// they are zeroed before any constructor runs, so no later initialisation in this file can
// overwrite a registered number.
#define HV_DEFINE_CODE(name, message) int name;
HV_GENERIC_CODES(HV_DEFINE_CODE)
#undef HV_DEFINE_CODE

namespace {

// Takes the number from the manager's registry rather than choosing one, so a code's value depends
// on what was registered before it.
int generic_code(const char* name, const char* description) {
    return HVError::instance()->register_code(name, description);
}

// Registered at a start-up priority of their own: a build that optimises the
// whole library may run the modules' initialisers in another order than their
// files' (GCC's link-time optimiser runs them backwards), and the generic codes
// must still take the numbers right after the thread module's.
struct GenericCodes {
    // The work sits in a constructor because init_priority can be given only to objects of class
    // type, not to plain ints or function calls.
    GenericCodes() {
        // Read back from entry 0 instead of registered, since the manager has already entered it;
        // it is therefore absent from the list.
        HVErrC_ok = HVError::instance()->error_code(0).code();
// #name turns the variable's own identifier into the registered name, so renaming a variable in
// the list also changes the name the registry holds.
#define HV_REGISTER_CODE(name, message) name = generic_code(#name, message);
        // Expands to one assignment per entry, run from top to bottom. With the thread module's
        // code at 1, HVErrC_okEndOfFile gets 2 and HVErrC_okEndOfRecord 3; a severity 3 status for
        // the former is then 3 * 100000 + 2 = 300002.
        HV_GENERIC_CODES(HV_REGISTER_CODE)
#undef HV_REGISTER_CODE
    }
};

// Lower priorities run first, so 102 comes after the thread module's 101 and before initialisers
// that have no priority, which may therefore already use the codes. An initialiser given 101 or
// less would still read zeros.
[[gnu::init_priority(kGenericCodesStart)]] const GenericCodes s_genericCodes;

}  // namespace
