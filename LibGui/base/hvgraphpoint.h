#ifndef HVGRAPHPOINT_H
#define HVGRAPHPOINT_H

#include "LibCore/maths/hvpoint.h"

#include <iosfwd>
#include <string>

// One plotted point: its position in data units and the texts shown with it.
class HVGraphPoint : public HVPoint {
public:
    // An empty tool tip takes the label.
    HVGraphPoint(double x, double y, const std::string& label, const std::string& toolTip,
                 const std::string& xLabel);
    HVGraphPoint(const HVGraphPoint& other) = default;
    HVGraphPoint& operator=(const HVGraphPoint& other) = default;
    ~HVGraphPoint() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    std::string m_label;
    std::string m_toolTip;
    std::string m_xLabel;
};

#endif
