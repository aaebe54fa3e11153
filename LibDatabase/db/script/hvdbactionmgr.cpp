// The base of what a window gives a database so that its scripts can ask for GUI actions.
#include "LibDatabase/db/script/hvdbactionmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

HVDBActionMgr::~HVDBActionMgr() = default;

std::ostream& HVDBActionMgr::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDBActionMgr", &out, indent);
    return out;
}

int HVDBActionMgr::gui_call(const std::string&, const HVId&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) {
    return HVErrC_ok;
}
