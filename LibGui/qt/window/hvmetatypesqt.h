#ifndef HVMETATYPESQT_H
#define HVMETATYPESQT_H

// The value types that travel in QVariants and queued connections, and the
// name "string" that slot and signal signatures use for an 8-bit text, so that
// moc's signatures read as the coded texts do ("1db_loaded( string )").

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibObject/object/hvidlist.h"

#include <QMetaType>
#include <string>

typedef std::string string;

Q_DECLARE_METATYPE(HVId)
Q_DECLARE_METATYPE(HVIdList)
Q_DECLARE_METATYPE(HVDate)
Q_DECLARE_METATYPE(HVDateSlot)
Q_DECLARE_METATYPE(std::string)

// Registers the types above under their names ("string" and "std::string" both
// name std::string); called by the application object, harmless when repeated.
void register_hv_meta_types();

#endif
