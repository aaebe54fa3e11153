#ifndef HVDCALPAGE_H
#define HVDCALPAGE_H

#include "LibDate/date/hvdate.h"

#include <iosfwd>

class HVVezaz;

// The computed picture of one day of the calorie data, rebuilt by every update
// pass for the day it shows; never stored. For now it holds only that day.
class HVDCalPage {
public:
    HVDCalPage();
    HVDCalPage(const HVDCalPage& other) = default;
    HVDCalPage& operator=(const HVDCalPage& other) = default;
    virtual ~HVDCalPage();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The day back to noon of today.
    void reset();
    // Nothing is recomputed until the next build.
    void set_date(const HVDate& date) { m_date = date; }
    const HVDate& date() const { return m_date; }
    int build(HVVezaz* vezaz);

private:
    HVDate m_date;
};

#endif
