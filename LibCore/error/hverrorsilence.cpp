// Silencing the reports of helpers on one thread, for code that tells of its failures itself.
#include "LibCore/error/hverrorsilence.h"

namespace {
thread_local HVErrorSilence* t_current = nullptr;
}  // namespace

HVErrorSilence::HVErrorSilence() : m_outer(t_current), m_latestStatus(0) { t_current = this; }

HVErrorSilence::~HVErrorSilence() { t_current = m_outer; }

HVErrorSilence* HVErrorSilence::current() { return t_current; }

int HVErrorSilence::silence_report(int status, const std::string& message) {
    m_latestStatus = status;
    m_latestMessage = message;
    return status;
}
