// The static object whose construction registers a class before main.
#include "LibObject/object/hvobjectregistrar.h"

#include "LibObject/object/hvobjectindex.h"

HVObjectRegistrar::HVObjectRegistrar(const std::string& className, HVCreateFunction create) {
    HVObjectIndex::instance()->register_class(className, create);
}
