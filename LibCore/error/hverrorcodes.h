#ifndef HVERRORCODES_H
#define HVERRORCODES_H

// The generic codes of the core runtime, set before main by registration.
// Statuses are compared with these variables only, never with numbers.

// The start-up priorities of the first registrations, which run before every
// initialiser without one: the thread module's code takes 1, then the generic
// codes follow, whatever order the build gives the modules' start-up.
constexpr int kThreadCodeStart = 101;
constexpr int kGenericCodesStart = 102;

extern int HVErrC_ok;
extern int HVErrC_okEndOfFile;
extern int HVErrC_okEndOfRecord;
extern int HVErrC_okFileChanged;
extern int HVErrC_okFileNotChanged;
extern int HVErrC_okOK;
extern int HVErrC_okCancel;
extern int HVErrC_okCreate;
extern int HVErrC_okEdit;
extern int HVErrC_okShutdown;
extern int HVErrC_okRestart;
extern int HVErrC_okNext;
extern int HVErrC_okPrevious;
extern int HVErrC_okDelete;
extern int HVErrC_okFinished;
extern int HVErrC_okNotFinished;
extern int HVErrC_okSucceeded;
extern int HVErrC_okFailed;
extern int HVErrC_okHandled;
extern int HVErrC_Error;
extern int HVErrC_Assert;
extern int HVErrC_StringNull;
extern int HVErrC_StringBounds;
extern int HVErrC_StringFormat;
extern int HVErrC_ArrayBounds;
extern int HVErrC_ArrayFull;
extern int HVErrC_ArrayEmpty;
extern int HVErrC_ArrayWrongLength;
extern int HVErrC_MapCorrupt;
extern int HVErrC_NullPointer;
extern int HVErrC_NullSingleton;
extern int HVErrC_DynamicCast;
extern int HVErrC_CaseMissing;
extern int HVErrC_UnknownReturnCode;
extern int HVErrC_VirtualOverride;
extern int HVErrC_InvalidState;
extern int HVErrC_InvalidValue;
extern int HVErrC_RecordEdited;
extern int HVErrC_RecordNotEdited;
extern int HVErrC_FileName;
extern int HVErrC_FileOpen;
extern int HVErrC_FileCreate;
extern int HVErrC_FileRename;
extern int HVErrC_FileDelete;
extern int HVErrC_FileExists;
extern int HVErrC_FileNotExist;
extern int HVErrC_FileAlreadyOpen;
extern int HVErrC_FileNotOpen;
extern int HVErrC_FileRead;
extern int HVErrC_FileWrite;
extern int HVErrC_FileClose;
extern int HVErrC_FileLineInvalid;
extern int HVErrC_FileLineTooShort;
extern int HVErrC_FileTooShort;
extern int HVErrC_FileInvalid;
extern int HVErrC_FileMissingRecord;
extern int HVErrC_OutOfMemory;
extern int HVErrC_ProcessStart;
extern int HVErrC_EnvVar;

#endif
