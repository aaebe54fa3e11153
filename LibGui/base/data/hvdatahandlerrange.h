#ifndef HVDATAHANDLERRANGE_H
#define HVDATAHANDLERRANGE_H

#include "LibGui/base/data/hvdatahandler.h"

// Colours numeric cells by a target range (light blue below, light green
// within, light red above) and records the smallest and largest value seen.
// A limit of kNoLimit is absent.
class HVDataHandlerRange : public HVDataHandler {
public:
    static constexpr double kNoLimit = -999999;

    HVDataHandlerRange(double minimum, double maximum);
    ~HVDataHandlerRange() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // Texts that do not start with a digit or "-" are left alone.
    void handle_entry(HVTableEntry& entry) override;

    // Read by the graph view once the table is filled.
    double m_minimum;
    double m_maximum;
    double m_recordedMin;
    double m_recordedMax;
};

#endif
