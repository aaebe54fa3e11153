#ifndef HVERRHANDLERSTREAM_H
#define HVERRHANDLERSTREAM_H

#include "LibCore/error/hverrhandler.h"

// Writes each detail's user text to a stream (the standard error stream in
// the application); never claims.
class HVErrHandlerStream : public HVErrHandler {
public:
    HVErrHandlerStream(std::ostream* stream, bool immediate, bool intermediate, bool delayed,
                       bool manageDeletion);
    ~HVErrHandlerStream() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int handle(HVErrDetails& detail) override;

private:
    std::ostream* m_ostream;
};

#endif
