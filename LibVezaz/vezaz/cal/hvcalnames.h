#ifndef HVCALNAMES_H
#define HVCALNAMES_H

#include <string>

// Names the calorie domain shares, made before main.
// The built-in daily meal and input, and the category by which targets count them.
extern const std::string HVCalName_Daily;     // "Daily"
// The built-in day-so-far meal and input, and their category.
extern const std::string HVCalName_DaySoFar;  // "Day so far"
// The category of exercises made from a calculated session.
extern const std::string HVCalName_Calculated;  // "Calculated"

#endif
