#ifndef HVAPPSTATUSENTRY_H
#define HVAPPSTATUSENTRY_H

#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>

// One status message of a long operation, displayable from its creation time
// plus its delay on.
class HVAppStatusEntry {
public:
    HVAppStatusEntry(const std::string& status, double percentage, int delayMicroseconds);
    virtual ~HVAppStatusEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    const std::string& status() const;
    const HVDate& show_after() const;

private:
    std::string m_status;
    double m_percentage;
    HVDate m_showAfter;
};

#endif
