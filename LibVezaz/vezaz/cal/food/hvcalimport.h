#ifndef HVCALIMPORT_H
#define HVCALIMPORT_H

#include "LibCore/maths/hvunits.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVCalData;
class HVCalMgr;
class HVNumberFormat;

// The calorie manager's import of foods or exercises from a CSV file: a header
// of category, name, serving name, serving size and serving units and one
// column per target value ("Protein, g"), then one input per row. A row of the
// very same name, category and serving as an input already there is passed
// over; the rows before an error stay added.
class HVCalImport {
public:
    explicit HVCalImport(HVCalMgr& manager);

    int import_csv(const std::string& fileName, bool food, const HVNumberFormat& format);
    std::ostream& dump(std::ostream& out, int indent) const;

private:
    // The target of one amount column (-1 for none) and its unit's conversion.
    struct TargetColumn {
        int targetId;
        HVUnits::Conversion toBase;
    };
    int read_target_column(const std::string& heading, std::vector<TargetColumn>& targets) const;

    HVCalMgr& m_manager;
    HVCalData& m_data;
};

#endif
