#ifndef HVTIMEGRAPHPOINT_H
#define HVTIMEGRAPHPOINT_H

#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>

// A dated value waiting to become a point of a time graph source.
class HVTimeGraphPoint {
public:
    // An empty tool tip takes the label.
    HVTimeGraphPoint(const HVDate& date, double value, const std::string& label, const std::string& toolTip,
                     const std::string& xLabel);
    HVTimeGraphPoint(const HVTimeGraphPoint& other) = default;
    HVTimeGraphPoint& operator=(const HVTimeGraphPoint& other) = default;
    virtual ~HVTimeGraphPoint();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Sort order, earliest first: true when a's date is later than b's.
    static int is_later(const HVTimeGraphPoint* a, const HVTimeGraphPoint* b);

    HVDate m_date;
    double m_value;
    std::string m_label;
    std::string m_toolTip;
    std::string m_xLabel;
    // Folded into the next value of the same date; not drawn.
    bool m_ignore;
};

#endif
