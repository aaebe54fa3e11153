#ifndef HVPARAMERRHANDLER_H
#define HVPARAMERRHANDLER_H

#include "LibCore/error/hverrhandler.h"

#include <string>

// While the parameters are parsed: a rejected argument list or configuration
// line is shown as "Error: ", the message, an empty line and the usage, and
// then claimed.
class HVParamErrHandler : public HVErrHandler {
public:
    HVParamErrHandler(const std::string& usage, std::ostream* stream, bool immediate, bool intermediate,
                      bool delayed, bool manageDeletion);
    ~HVParamErrHandler() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int handle(HVErrDetails& detail) override;

private:
    std::ostream* m_stream;
    std::string m_usage;
};

#endif
