#ifndef PRAYERTESTSUPPORT_H
#define PRAYERTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/errorcapturetestsupport.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace prayertest {

// Friday 1 March 2024, 12:00 UTC: "now" of the prayer tests (they run in UTC).
const long long kNow = 1709294400;
const long long kHour = 3600;
const long long kDay = 86400;

// The fixed clock of a test, set to kNow; at(offset) moves it and answers the
// time it shows.
class Clock {
public:
    Clock() : m_clock(kNow) {}
    HVDate at(long long offsetSeconds) {
        m_clock.set_unix_seconds(kNow + offsetSeconds);
        return HVDate::now();
    }
    void reset() { m_clock.set_unix_seconds(kNow); }

private:
    HVFixedClock m_clock;
};

// A prayer of the urgency, last prayed (when lastPrayed is set) offsetSeconds
// from kNow; the clock is back at kNow afterwards.
inline std::unique_ptr<HVDPrayer> prayer_with(Clock& clock, double urgency, bool lastPrayed = false,
                                              long long offsetSeconds = 0) {
    std::unique_ptr<HVDPrayer> prayer(new HVDPrayer());
    prayer->edit_schedule().set_urgency(urgency);
    if (lastPrayed) {
        clock.at(offsetSeconds);
        prayer->mark_prayed(0);
        prayer->edit_schedule().set_urgency(urgency);
    }
    clock.reset();
    return prayer;
}

inline std::string fixture_path(const std::string& name) {
    return std::string(HV_TEST_DATA_DIR) + "/prayer/" + name;
}

inline std::string read_fixture(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The object a block of the text names, read at the format version (null when
// the block is not a prayer).
inline std::unique_ptr<HVDPrayer> read_prayer(const std::string& text, int version) {
    HVObject* made = nullptr;
    try {
        HVObject::read_new_from_text(text, &made, version);
    } catch (...) {
        delete made;  // made before its entries failed: the reader's to free
        throw;
    }
    HVDPrayer* prayer = dynamic_cast<HVDPrayer*>(made);
    if (prayer == nullptr) delete made;
    return std::unique_ptr<HVDPrayer>(prayer);
}

// A dump without the source places of the last changes, which move as the
// code around them does.
inline std::string without_change_places(const std::string& dump) {
    std::string kept;
    for (const std::string& line : hvtest::lines_of(dump))
        if (line.find(" modifyLoc: ") == std::string::npos) kept += line + "\n";
    return kept;
}

inline std::string written(const HVObject& object, int version) {
    std::string text;
    object.write_to_text(text, version);
    return text;
}

}  // namespace prayertest

#endif
