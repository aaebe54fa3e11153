#ifndef HVCALSUGGESTIONS_H
#define HVCALSUGGESTIONS_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>

class HVCalData;
class HVDCalTarget;
class HVDInput;

// The foods or exercises the calorie manager proposes for a target, from the
// ratings and recency that the update pass keeps: the inputs rated best for the
// target by their recency, favourites first, then those used again lately, then
// the rest by their amount of the target; as many as the settings ask for.
class HVCalSuggestions {
public:
    explicit HVCalSuggestions(const HVCalData& data);

    // Best first; the list does not own them. Empty without a target.
    HVPtrArray<HVDInput> suggested_inputs(const HVDCalTarget* target) const;
    std::ostream& dump(std::ostream& out, int indent) const;

private:
    const HVCalData& m_data;
};

#endif
