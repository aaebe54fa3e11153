// The toolkit-free part of a window: its help page and the heading of its quick tour.
#include "LibGui/qt/window/hvwindow.h"

#include "LibCore/debug/hvdump.h"

HVWindow::HVWindow() = default;

HVWindow::~HVWindow() = default;

std::ostream& HVWindow::dump(std::ostream& out, int indent) const {
    HVDump d("HVWindow", &out, indent);
    d.add("m_manual", m_manual);
    return d.flush();
}

void HVWindow::set_help(const std::string& manual, const std::string& helpText) {
    m_manual = manual;
    // The tour heading may be handed back as it is.
    if (&helpText != &m_helpText) m_helpText = helpText;
}
