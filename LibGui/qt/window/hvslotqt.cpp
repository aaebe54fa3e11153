// A receiver and one of its slots or signals, to be told a result later.
#include "LibGui/qt/window/hvslotqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"

#include <QObject>

HVSlotQt::HVSlotQt() : m_object(nullptr) {}

HVSlotQt::HVSlotQt(QObject* receiver, const std::string& slot) : m_object(receiver), m_slot(slot) {}

HVSlotQt::HVSlotQt(const HVSlotQt& other) : m_object(other.m_object), m_slot(other.m_slot) {}

HVSlotQt& HVSlotQt::operator=(const HVSlotQt& other) {
    m_object = other.m_object;
    m_slot = other.m_slot;
    return *this;
}

HVSlotQt::~HVSlotQt() {}

std::ostream& HVSlotQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSlotQt", &out, indent);
    d.add("m_slot", m_slot);
    return out;
}

int HVSlotQt::connect(QObject* sender, const std::string& signal, Qt::ConnectionType type) const {
    if (m_object == nullptr || m_slot.empty()) return HVErrC_ok;
    QMetaObject::Connection made;
    // Qt refuses a null sender with a warning of its own; ours is the one that counts.
    if (sender != nullptr)
        made = QObject::connect(sender, signal.c_str(), m_object, m_slot.c_str(), type);
    if (!made)
        return report_warning(HVErrC_ObjectUnknown, HV_LOCATION, "Could not connect %s to %s", signal.c_str(),
                              m_slot.c_str());
    return HVErrC_ok;
}
