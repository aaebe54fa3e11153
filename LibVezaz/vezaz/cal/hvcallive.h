#ifndef HVCALLIVE_H
#define HVCALLIVE_H

#include "LibDatabase/db/hvdbobject.h"

// Deleted calorie records stay in memory and in their containers until the file
// is read again; walks and look-ups pass them over.
inline bool cal_is_live(const HVDBObject* object) { return object != nullptr && object->state() != 'D'; }

#endif
