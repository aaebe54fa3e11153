// The event domain's holder of its two containers.
#include "LibVezaz/vezaz/hveventdata.h"

#include "LibCore/debug/hvdump.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

// Gives each of the two event containers its own tag and keeps no other state, so dump adds no
// fields and serialise answers ok without touching its streams.
HVEventData::HVEventData() : m_events(HVVezazTag_Event), m_allEvents(HVVezazTag_AllEvents) {}

HVEventData::~HVEventData() = default;

std::ostream& HVEventData::dump(std::ostream& out, int indent) const {
    HVDump d("HVEventData", &out, indent);
    return out;
}

int HVEventData::serialise(HVVezaz*, std::istream*, std::ostream*, const std::string&, int) {
    return HVErrC_ok;
}
