// The journal domain's holder of its two containers.
#include "LibVezaz/vezaz/hvjournaldata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

// Gives each of the two journal containers its own tag and keeps no other state, so serialise
// answers ok without touching its streams and dump adds no fields before it flushes.
HVJournalData::HVJournalData()
    : m_journals(HVVezazTag_Journal), m_allJournals(HVVezazTag_AllJournals) {}

HVJournalData::~HVJournalData() = default;

std::ostream& HVJournalData::dump(std::ostream& out, int indent) const {
    HVDump dump("HVJournalData", &out, indent);
    return dump.flush();
}

int HVJournalData::serialise(HVVezaz*, std::istream*, std::ostream*, const std::string&, int) {
    return HVErrC_ok;
}
