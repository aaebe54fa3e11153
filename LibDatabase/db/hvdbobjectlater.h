#ifndef HVDBOBJECTLATER_H
#define HVDBOBJECTLATER_H

#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/hvvarspec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The variables of a record read from a file, as its fit worked them out, kept
// until the record is first asked for them: most records of a file are read
// for their fields only. At each place of the spec's definitions: a share of
// the definition's record, for a variable that is settled, its value the text
// of values between the end before and its own; or none, for a derived
// variable, made and worked out at the fit and kept as it is.
struct HVDBObjectLater {
    std::vector<HVVarSpec::Reference> definitions;
    std::vector<std::unique_ptr<HVVariable>> derived;
    std::string values;
    std::vector<std::uint32_t> ends;
};

#endif
