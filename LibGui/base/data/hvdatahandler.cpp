// The hook of a table row or column that leaves every cell as it is.
#include "LibGui/base/data/hvdatahandler.h"

#include "LibCore/debug/hvdump.h"

HVDataHandler::HVDataHandler() = default;

HVDataHandler::~HVDataHandler() = default;

std::ostream& HVDataHandler::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDataHandler", &out, indent);
    return out;
}

void HVDataHandler::handle_entry(HVTableEntry&) {}
