// One status message of a long operation and the moment it may show.
#include "LibCore/application/hvappstatusentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvduration.h"

// The show time is fixed here, once, as the precise current time plus the delay: 500000 makes the
// entry due half a second after its creation, 0 at once.
HVAppStatusEntry::HVAppStatusEntry(const std::string& status, double percentage, int delayMicroseconds)
    : m_status(status), m_percentage(percentage),
      m_showAfter(HVDate::now_precise() + HVDuration::from_parts(0, 0, delayMicroseconds)) {}

HVAppStatusEntry::~HVAppStatusEntry() = default;

const std::string& HVAppStatusEntry::status() const { return m_status; }
const HVDate& HVAppStatusEntry::show_after() const { return m_showAfter; }

// The show time is left out, so entries that differ only in their delay print alike.
std::ostream& HVAppStatusEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVAppStatusEntry", &out, indent);
    d.add("m_status", m_status);
    d.add("m_percentage", dump_text(m_percentage));
    return out;
}
