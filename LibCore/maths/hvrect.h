#ifndef HVRECT_H
#define HVRECT_H

#include <iosfwd>

class HVPoint;

// An axis-aligned rectangle of doubles. Until it is valid its limits are
// placeholders, which the first point or rectangle included replaces.
class HVRect {
public:
    HVRect();
    HVRect(const HVRect& other);
    HVRect& operator=(const HVRect& other);
    virtual ~HVRect();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    void set(double xMin, double xMax, double yMin, double yMax);
    void include(const HVPoint& point);
    void include(double x, double y);
    void unite(const HVRect& other);

    double x_min() const { return m_xMin; }
    double x_max() const { return m_xMax; }
    double y_min() const { return m_yMin; }
    double y_max() const { return m_yMax; }
    double width() const { return m_xMax - m_xMin; }
    double height() const { return m_yMax - m_yMin; }

    // Carries a coordinate linearly from the source's range onto this range.
    // A source range of zero extent gives this range's minimum.
    double map_x(const HVRect& source, double x) const;
    double map_y(const HVRect& source, double y) const;

private:
    double m_xMin;
    double m_xMax;
    double m_yMin;
    double m_yMax;
    bool m_valid;
};

#endif
