#ifndef HVPOINT_H
#define HVPOINT_H

#include <iosfwd>

// A two-dimensional point of doubles; base of the graph points.
class HVPoint {
public:
    HVPoint(double x, double y);
    virtual ~HVPoint();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    double x() const { return m_x; }
    double y() const { return m_y; }

private:
    double m_x;
    double m_y;
    bool m_valid;
};

#endif
