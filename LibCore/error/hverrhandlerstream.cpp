// The handler that writes each detail's user text to a stream.
#include "LibCore/error/hverrhandlerstream.h"

#include <ostream>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"

// Writes the user text of each detail it is handed to a stream it does not own, and passes the
// detail's status back.
HVErrHandlerStream::HVErrHandlerStream(std::ostream* stream, bool immediate, bool intermediate, bool delayed,
                                       bool manageDeletion)
    : HVErrHandler(immediate, intermediate, delayed, manageDeletion), m_ostream(stream) {}

HVErrHandlerStream::~HVErrHandlerStream() {}

int HVErrHandlerStream::handle(HVErrDetails& detail) {
    // A null stream turns the output off, while the status is still returned.
    if (m_ostream != nullptr) *m_ostream << detail.message(1) << std::endl;
    return detail.status();
}

std::ostream& HVErrHandlerStream::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrHandlerStream", &out, indent);
    // Written at once rather than buffered, so this line stands before the nested dump.
    dumper.write_line("Base Class");
    HVErrHandler::dump(out, indent + 1);
    return out;
}
