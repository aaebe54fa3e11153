// The handler that shows a rejected argument list with the usage while the parameters are parsed.
#include "LibCore/param/hvparamerrhandler.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamerrors.h"

#include <ostream>

namespace {
// Adds the usage text to the message of a rejected argument and prints it, leaving other errors to
// the base handler.
const int kUserErrorSeverity = 1;
}  // namespace

HVParamErrHandler::HVParamErrHandler(const std::string& usage, std::ostream* stream, bool immediate,
                                     bool intermediate, bool delayed, bool manageDeletion)
    : HVErrHandler(immediate, intermediate, delayed, manageDeletion), m_stream(stream), m_usage(usage) {}

HVParamErrHandler::~HVParamErrHandler() = default;

int HVParamErrHandler::handle(HVErrDetails& detail) {
    // Both the severity and the code must match; an invalid parameter reported at another severity
    // goes to the base class unchanged.
    if (detail.severity() != kUserErrorSeverity || detail.code() != HVErrC_ParamInvalid) {
        return HVErrHandler::handle(detail);
    }
    const std::string combined = current_user_message() + "\n\n" + m_usage;
    set_user_message("%s", combined.c_str());
    // The stream may be null, in which case the extended message is still set but nothing is
    // printed.
    if (m_stream) *m_stream << "Error: " << combined << std::flush;
    return HVErrC_okHandled;
}

std::ostream& HVParamErrHandler::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamErrHandler", &out, indent);
    d.add("m_usage", m_usage);
    d.write_line("Base Class");
    HVErrHandler::dump(out, indent + 1);
    return out;
}
