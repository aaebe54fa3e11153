#ifndef HVOBJECTREGISTRAR_H
#define HVOBJECTREGISTRAR_H

#include "LibObject/object/hvobject.h"

#include <string>

// A static object per registered name: its construction, before main, registers
// the name and the create function with the class registry.
class HVObjectRegistrar {
public:
    HVObjectRegistrar(const std::string& className, HVCreateFunction create);
};

#endif
