#ifndef HVERRHANDLERLOGFILE_H
#define HVERRHANDLERLOGFILE_H

#include <string>

#include "LibCore/error/hverrhandler.h"

// Appends each detail to the error log (user errors excepted). The log is
// cut to its last 100 lines at the first call of a run, and a separator line
// precedes the run's first entry. It never reports errors of its own.
class HVErrHandlerLogfile : public HVErrHandler {
public:
    HVErrHandlerLogfile(const std::string& logName, bool immediate, bool intermediate, bool delayed,
                        bool manageDeletion);
    ~HVErrHandlerLogfile() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int handle(HVErrDetails& detail) override;
    int handle_and_claim(HVErrDetails& detail) override;

    static const int kKeptLines = 100;

private:
    void trim_log() const;
    bool append_entry(const HVErrDetails& detail) const;

    std::string m_logName;
    bool m_firstCall;
};

// The error log of a program (its short name): the user's cache folder, "/",
// the name and "_error.log".
std::string error_log_path(const std::string& program);

#endif
