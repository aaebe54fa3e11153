// The swipe gesture's registered type, and its clearing between swipes.
#include "LibGui/qt/window/hvswipegesture.h"

#include "LibCore/debug/hvdump.h"

#include <sstream>

namespace {

// Keeps the state of one swipe between touch events; clear() sets it back at construction and on
// the recognizer's reset, and dump writes out the same fields.
std::string point_text(const QPoint& point) {
    std::ostringstream text;
    text << point.x() << "," << point.y();
    return text.str();
}

}  // namespace

HVSwipeGesture::HVSwipeGesture(QObject* parent) : QGesture(parent) {
    clear();
}

HVSwipeGesture::~HVSwipeGesture() {}

std::ostream& HVSwipeGesture::dump(std::ostream& out, int indent) const {
    HVDump d("HVSwipeGesture", &out, indent);
    d.add("m_horizontal", dump_text(m_horizontal));
    d.add("m_vertical", dump_text(m_vertical));
    d.add("m_lastPoint", point_text(m_lastPoint));
    d.add("m_startPoint", point_text(m_startPoint));
    d.add("m_phase", dump_text(m_phase));
    return out;
}

int HVSwipeGesture::gesture_type() const {
    return Qt::CustomGesture;
}

void HVSwipeGesture::clear() {
    m_horizontal = None;
    m_vertical = None;
    // touch_update takes a null point, (0, 0), as not yet set and fills it from the touch's start,
    // so both points must go back to zero here.
    m_lastPoint = QPoint(0, 0);
    m_startPoint = QPoint(0, 0);
    m_phase = Idle;
}
