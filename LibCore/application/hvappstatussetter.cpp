// A status message pushed for the length of a scope and removed however it ends.
#include "LibCore/application/hvappstatussetter.h"

#include "LibCore/application/hvapplication.h"

HVAppStatusSetter::HVAppStatusSetter(const std::string& text, bool foreground, int delayMicroseconds)
    : m_text(text), m_foreground(foreground) {
    HVApplication::instance()->set_status(m_text, 0.0, m_foreground, delayMicroseconds);
}

HVAppStatusSetter::~HVAppStatusSetter() { HVApplication::instance()->clear_status(m_text, m_foreground); }
