#ifndef HVDCALFIELDQT_H
#define HVDCALFIELDQT_H

#include <string>

// What the calorie pages read from their typed fields, in the user's number
// format: each reader says whether the text is one it can take, so a page can
// refuse the others instead of storing 0.
class HVDCalFieldQt {
public:
    // Serves: a number of 0 or more; an empty text is 0.
    static bool read_serves(const std::string& text, double& serves);
    // A measured value with an optional unit name after it ("70", "70 lb"),
    // in base units; an empty text is none.
    static bool read_measure(const std::string& text, int defaultUnit, double& base);
    // A whole text that is one number.
    static bool read_number(const std::string& text, double& value);
};

#endif
