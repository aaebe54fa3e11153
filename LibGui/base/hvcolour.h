#ifndef HVCOLOUR_H
#define HVCOLOUR_H

#include <iosfwd>

// A colour as percentages: red, green, blue and opacity each from 0 to 100;
// (100, 100, 100, 100) is opaque white.
class HVColour {
public:
    HVColour(double red, double green, double blue, double opacity);
    HVColour(const HVColour& other) = default;
    HVColour& operator=(const HVColour& other) = default;
    virtual ~HVColour();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    bool operator==(const HVColour& other) const;

    double m_red;
    double m_green;
    double m_blue;
    double m_opacity;
};

#endif
