#ifndef HVCOLUMNDETAILS_H
#define HVCOLUMNDETAILS_H

#include <iosfwd>

// The sizing rule of one column of a list or table widget, in pixels. The
// owning spec hands it out so that windows can change it in place.
class HVColumnDetails {
public:
    HVColumnDetails();
    HVColumnDetails(bool resize, bool fill, int minWidth, int maxWidth);
    HVColumnDetails(const HVColumnDetails& other) = default;
    HVColumnDetails& operator=(const HVColumnDetails& other) = default;
    virtual ~HVColumnDetails();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The width to give: 0 when hidden, the contents width within the limits
    // when resizing (the maximum wins over the minimum), else the actual one.
    int width_for(int actual, int contents) const;
    // The width raised to the minimum, then lowered to the maximum.
    int clamp(int width) const;

    int m_min;
    int m_max;
    bool m_resize;
    bool m_fill;
    bool m_hidden;
};

#endif
