#ifndef HVPROGRESS_H
#define HVPROGRESS_H

#include "LibDate/date/hvduration.h"

#include <iosfwd>

// Progress of a timed task: its planned length, the part done and the same as
// a percentage. The part done always follows from the other two.
class HVProgress {
public:
    HVProgress();
    HVProgress(const HVProgress& other) = default;
    HVProgress& operator=(const HVProgress& other) = default;
    // No table of virtual operations: records hold many of these.
    void dump(std::ostream& out, int indent = 0) const;

    // The part done is not compared: it follows from the others.
    bool operator==(const HVProgress& other) const;
    bool operator!=(const HVProgress& other) const { return !(*this == other); }

    double completion() const { return m_completion; }
    const HVDuration& duration() const { return m_duration; }
    const HVDuration& completed() const { return m_completed; }
    HVDuration remaining() const;

    // The percentage becomes the one the rounded part done really covers
    // (unchanged for a duration of 0 or less); it is kept within +-2,000,000
    // and a NaN counts as 0.
    void set_completion(double percent);
    // Returns the percentage now covered, 0.0 for a duration of 0 or less.
    double set_duration(const HVDuration& duration);

    // Stored form: the duration's compact text, the percentage with twelve
    // decimals and "@".
    static std::ostream& write_compact(std::ostream& out, const HVProgress& progress);
    static std::istream& read_compact(std::istream& in, HVProgress& progress);

    static const HVProgress s_zero;

private:
    HVDuration m_duration;
    HVDuration m_completed;
    double m_completion;
    int m_addCount;
};

std::ostream& operator<<(std::ostream& out, const HVProgress& progress);
std::istream& operator>>(std::istream& in, HVProgress& progress);

#endif
