// The windowed program's words for a warning that no operation has worded yet.
#include "LibGui/qt/window/hverrhandlerwords.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"

namespace {
// Gives a warning the first line of its own report as user text, as long as that text is still the
// default one. The default is taken once, at construction, by having HVError fill a blank detail,
// and handle() compares each warning with it, so words set by an operation stay.
const int kWarningSeverity = 2;
const int kUserAspect = 1;

// The user text every detail starts with.
std::string default_user_text() {
    HVErrDetails blank;
    HVError::instance()->fill_detail(blank, 0, kWarningSeverity, std::string(), 0, HVDate(), std::string());
    return blank.message(kUserAspect);
}
}  // namespace

HVErrHandlerWords::HVErrHandlerWords() : HVErrHandler(true, true, true, true), m_defaultText(default_user_text()) {}

HVErrHandlerWords::~HVErrHandlerWords() = default;

int HVErrHandlerWords::handle(HVErrDetails& detail) {
    if (detail.severity() == kWarningSeverity && detail.message(kUserAspect) == m_defaultText) {
        const std::string& report = detail.message(0);
        // Without a line break find() gives npos, and substr() then keeps the whole report.
        detail.set_message(report.substr(0, report.find('\n')), kUserAspect);
    }
    return detail.status();
}

std::ostream& HVErrHandlerWords::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrHandlerWords", &out, indent);
    dumper.write_line("Base Class");
    HVErrHandler::dump(out, indent + 1);
    return out;
}
