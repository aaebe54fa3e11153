#ifndef HVERRHANDLERWORDS_H
#define HVERRHANDLERWORDS_H

#include "LibCore/error/hverrhandler.h"

#include <iosfwd>
#include <string>

// A warning is a refusal the user can meet (a full disk, a locked or
// read-only file): until the operation words it better, its user text is its
// own report, which names the file and the system's reason, so that neither
// the error log nor a dialog calls it an internal program error. Installed
// after the log, so that it is asked first.
class HVErrHandlerWords : public HVErrHandler {
public:
    HVErrHandlerWords();
    ~HVErrHandlerWords() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int handle(HVErrDetails& detail) override;

private:
    std::string m_defaultText;
};

#endif
