// The registration of the types that travel in QVariants and queued connections.
#include "LibGui/qt/window/hvmetatypesqt.h"

void register_hv_meta_types() {
    qRegisterMetaType<HVId>("HVId");
    qRegisterMetaType<HVIdList>("HVIdList");
    qRegisterMetaType<HVDate>("HVDate");
    qRegisterMetaType<HVDateSlot>("HVDateSlot");
    qRegisterMetaType<std::string>("string");
    qRegisterMetaType<std::string>("std::string");
}
