/*
 * Keeps one date, which construction sets through reset so that a new page and a reset one start
 * from the same expression.
 */
#include "LibVezaz/vezaz/cal/hvdcalpage.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <ostream>

HVDCalPage::HVDCalPage() { reset(); }

HVDCalPage::~HVDCalPage() = default;

void HVDCalPage::reset() { m_date = HVDate::parse_expression("12PM"); }

int HVDCalPage::build(HVVezaz*) { return HVErrC_ok; }

std::ostream& HVDCalPage::dump(std::ostream& out, int indent) const {
    HVDump d("VezazPage", &out, indent);
    d.add("m_date", dump_text(m_date));
    return d.flush();
}
