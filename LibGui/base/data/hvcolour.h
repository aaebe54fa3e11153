#ifndef HVCOLOUR_H
#define HVCOLOUR_H

#include <iosfwd>
#include <string>

// A colour as percentages: red, green, blue and opacity each from 0 to 100;
// (100, 100, 100, 100) is opaque white. Nothing clamps the components.
class HVColour {
public:
    HVColour(double red, double green, double blue, double opacity);
    HVColour(const HVColour& other) = default;
    HVColour& operator=(const HVColour& other) = default;
    virtual ~HVColour();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    bool operator==(const HVColour& other) const;

    void set(double red, double green, double blue, double opacity);
    // Opaque black.
    void reset();
    // Black or white text, whichever reads on the background.
    static HVColour contrasting(const HVColour& background);
    // "#RRGGBB" for style sheets; the opacity is left out.
    std::string to_hex() const;

    double m_red;
    double m_green;
    double m_blue;
    double m_opacity;
};

#endif
