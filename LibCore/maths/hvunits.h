#ifndef HVUNITS_H
#define HVUNITS_H

#include <string>

class HVIdString;

// Units of measure. A unit is an int code; the codes are grouped by hundreds
// into quantities (0 energy, 1 mass, 2 volume, 3 length, 4 time, 5 speed,
// 6 count, 7 percent, 8 pressure; -1 no group). Values are kept in the base
// unit of their group and converted only to be shown or read. The codes are
// stored in records, so their numbers never change.
class HVUnits {
public:
    virtual ~HVUnits();

    using Conversion = double (*)(double);

    static double to_base_unit(double value, int unit);
    // What to_base_unit does for the unit, for many values of one unit.
    static Conversion to_base_conversion(int unit);
    static double from_base_unit(double baseValue, int unit);
    static int unit_group(int unit);
    static std::string unit_name(int unit);
    // -1 when the name is not recognised.
    static int unit_from_name(const std::string& name);
    // The units of one group, or of all groups after a "---" entry when the
    // group is negative.
    static HVIdString unit_choices(int group);
    static double round_in_unit(double baseValue, int unit, int digits, bool allowNegative);
    static std::string format_unit_value(double baseValue, int unit, int digits, bool blankIfNegative,
                                         bool withUnit);
    // A typed value with an optional unit name, read with the user's number
    // format; -1 for an empty text when failWhenEmpty is set.
    static double parse_unit_value(const std::string& text, int defaultUnit, bool failWhenEmpty);
    // As parse_unit_value, with the number read in the plain form of stored
    // texts ('.' as the decimal point, no grouping), whatever the user's format.
    static double parse_plain_unit_value(const std::string& text, int defaultUnit, bool failWhenEmpty);
};

#endif
