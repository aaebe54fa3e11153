#ifndef HVOBJECTSELDOM_H
#define HVOBJECTSELDOM_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvconnectiondata.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvserialisationentry.h"

// The read entries of an object that kept any, and its connections.
struct HVObject::Seldom {
    Seldom() : m_entries(true) {}
    ~Seldom() { delete m_connections; }
    Seldom(const Seldom&) = delete;
    Seldom& operator=(const Seldom&) = delete;

    HVPtrArray<HVSerialisationEntry> m_entries;
    // Keyed reading leaves taken entries as null places, counted here.
    int m_takenEntries = 0;
    int m_frontTaken = 0;
    // Every place before this one is null: searches start here.
    int m_searchFrom = 0;
    HVConnectionData* m_connections = nullptr;
};

#endif
