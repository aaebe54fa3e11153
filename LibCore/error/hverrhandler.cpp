// The base error handler, shown each detail and able to claim it.
#include "LibCore/error/hverrhandler.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorcodes.h"

// Stores the occasions on which a handler wants to be asked and whether its deletion is left to
// the manager, and gives derived handlers default answers that do not claim a detail.
HVErrHandler::HVErrHandler(bool immediate, bool intermediate, bool delayed, bool manageDeletion)
    : m_enabled(true),
      m_triggerImmediate(immediate),
      m_triggerIntermediate(intermediate),
      m_triggerDelayed(delayed),
      m_manageDeletion(manageDeletion) {}

HVErrHandler::~HVErrHandler() {}

// Returning the detail's own status leaves it unclaimed, unless that status is itself
// HVErrC_okHandled.
int HVErrHandler::handle(HVErrDetails& detail) {
    return detail.status();
}

// The detail is not looked at; a derived handler that wants to claim has to override this.
int HVErrHandler::handle_and_claim(HVErrDetails&) {
    return HVErrC_ok;
}

std::ostream& HVErrHandler::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrHandler", &out, indent);
    dumper.add("m_enabled", dump_text(m_enabled));
    dumper.add("m_triggerImmediate", dump_text(m_triggerImmediate));
    dumper.add("m_triggerIntermediate", dump_text(m_triggerIntermediate));
    dumper.add("m_triggerDelayed", dump_text(m_triggerDelayed));
    dumper.add("m_manageDeletion", dump_text(m_manageDeletion));
    return out;
}
