// One registered error code: number, name and message.
#include "LibCore/error/hverrcode.h"

namespace {
// Stores an error code's number, name and description and prints them to a C stream, indented by
// at most this many levels.
const int kMaxDumpLevels = 100;
}

HVErrCode::HVErrCode(int code, const std::string& name, const std::string& description)
    : m_code(code), m_name(name), m_description(description) {}

HVErrCode::~HVErrCode() {}

void HVErrCode::dump(FILE* out, int indent) const {
    // Clamped before the cast below, where a negative indent would become a huge length; the pad
    // is at most 400 spaces.
    const int levels = indent <= 0 ? 0 : (indent > kMaxDumpLevels ? kMaxDumpLevels : indent);
    const std::string pad(static_cast<size_t>(levels) * 4, ' ');
    std::fprintf(out, "%sHVErrCode Object:\n", pad.c_str());
    std::fprintf(out, "%s code = %d\n", pad.c_str(), m_code);
    std::fprintf(out, "%s name = %s\n", pad.c_str(), m_name.c_str());
    std::fprintf(out, "%s description = %s\n", pad.c_str(), m_description.c_str());
}
