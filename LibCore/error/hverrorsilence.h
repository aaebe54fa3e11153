#ifndef HVERRORSILENCE_H
#define HVERRORSILENCE_H

#include <string>

// For code that must tell of its failures itself, or not at all (the error
// log's handler, the named logs), yet uses helpers that report. While one
// lives on a thread, the reports made on that thread reach no detail stack,
// handler or stream and throw nothing; each still gives its status, and
// trace_error, current_error_status and set_user_message answer with the
// status of the latest report it silenced.
class HVErrorSilence {
public:
    HVErrorSilence();
    ~HVErrorSilence();

    // The silence in force on this thread, the innermost; null when none.
    static HVErrorSilence* current();
    // Takes a report made while silenced; returns its status.
    int silence_report(int status, const std::string& message);

    // Of the latest silenced report: 0 and "" when there was none.
    int latest_status() const { return m_latestStatus; }
    const std::string& latest_message() const { return m_latestMessage; }

    HVErrorSilence(const HVErrorSilence&) = delete;
    HVErrorSilence& operator=(const HVErrorSilence&) = delete;

private:
    HVErrorSilence* m_outer;
    int m_latestStatus;
    std::string m_latestMessage;
};

#endif
