// Walking a configuration file's lines, with the caps on long and invalid lines.
#include "LibCore/param/hvparamfilelines.h"

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/secretkeys.h"
#include "LibCore/textstr/whitespace.h"

#include <cctype>

namespace {
// The line as an error text may show it: secrets masked, then cut (never
// inside a UTF-8 character).
std::string shown_line(const std::string& line) {
    std::string shown = masked_text(line);
    if (shown.size() <= HVParamFileLines::kShownLineBytes) return shown;
    // shown[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
    // moves back to the start of that character: with a two-byte character at 79 and 80, cut goes
    // from 80 to 79 and the whole character is left out.
    size_t cut = HVParamFileLines::kShownLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    return shown.substr(0, cut) + "...";
}
}  // namespace

// Text and file name are held by reference, so the caller's strings must outlive this object and
// stay unchanged during the walk.
HVParamFileLines::HVParamFileLines(const std::string& text, const std::string& fileName)
    : m_text(text), m_fileName(fileName), m_position(0), m_number(0), m_invalid(false), m_invalidCount(0),
      m_firstInvalidNumber(0), m_stopped(false), m_status(HVErrC_ok) {}

// A last line without "\n" still counts, while a final "\n" adds no empty line: "a\n" gives one
// line, after which m_position is 2, the size of the text.
bool HVParamFileLines::next() {
    if (m_stopped || m_position >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_position);
    if (end == std::string::npos) end = m_text.size();
    const size_t length = end - m_position;
    const bool crlf = length > 0 && m_text[end - 1] == '\r';
    ++m_number;
    // The "\r" of a CRLF ending does not count towards the cap, yet it stays in m_raw, so a line
    // copied from raw() keeps its ending.
    if (length - (crlf ? 1 : 0) > kMostLineBytes) {
        return stop(report_user_error(HVErrC_ParamInvalid, HV_LOCATION,
                                      "Line %d of %s is longer than %zu bytes; the file is left as it is.",
                                      m_number, m_fileName.c_str(), kMostLineBytes));
    }
    m_raw.assign(m_text, m_position, length);
    m_position = end + 1;
    m_tidied = m_raw;
    tidy_whitespace(m_tidied, true, true, true, true);
    m_invalid = setting_line() && m_tidied.find('=') == std::string::npos;
    if (m_invalid) note_invalid_line();
    // The invalid line that exceeds the cap has already set m_stopped, so it is not handed out.
    return !m_stopped;
}

bool HVParamFileLines::setting_line() const {
    // The cast matters: std::isalpha is undefined for negative values, which a plain char can give
    // for bytes above 127.
    return !m_tidied.empty() && std::isalpha(static_cast<unsigned char>(m_tidied[0]));
}

void HVParamFileLines::note_invalid_line() {
    if (++m_invalidCount == 1) {
        m_firstInvalid = shown_line(m_tidied);
        m_firstInvalidNumber = m_number;
    }
    // The 100th invalid line is still accepted; the 101st ends the walk.
    if (m_invalidCount > kMostInvalidLines) {
        stop(report_user_error(HVErrC_ParamInvalid, HV_LOCATION,
                               "More than %d invalid lines in %s; the file is left as it is.", kMostInvalidLines,
                               m_fileName.c_str()));
    }
}

bool HVParamFileLines::stop(int status) {
    // Stopping is recorded apart from the status, because a report that a handler claimed may come
    // back without a failing status.
    m_stopped = true;
    m_status = status;
    return false;
}

// Covers only the lines walked so far, so it belongs after the loop over next().
int HVParamFileLines::report_invalid_lines() const {
    if (m_invalidCount == 0) return HVErrC_ok;
    if (m_invalidCount == 1) {
        return report_user_error(HVErrC_ParamInvalid, HV_LOCATION, "Invalid line %s in %s:%d",
                                 m_firstInvalid.c_str(), m_fileName.c_str(), m_firstInvalidNumber);
    }
    return report_user_error(HVErrC_ParamInvalid, HV_LOCATION, "Invalid line %s in %s:%d (%d invalid lines in all)",
                             m_firstInvalid.c_str(), m_fileName.c_str(), m_firstInvalidNumber, m_invalidCount);
}
