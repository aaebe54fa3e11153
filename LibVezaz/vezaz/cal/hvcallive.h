#ifndef HVCALLIVE_H
#define HVCALLIVE_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbobject.h"

// Deleted calorie records stay in memory and in their containers until the file
// is read again; every walk over a container passes them over.
inline bool cal_is_live(const HVDBObject* object) { return object != nullptr && object->state() != 'D'; }

// Hands each live record of the container to visit, in container order.
template <class T, class Visit>
void each_live(const HVDBContainer<T>& container, Visit visit) {
    for (int i = 0; i < container.size(); ++i) {
        T* record = container.at(i);
        if (cal_is_live(record)) visit(record);
    }
}

#endif
