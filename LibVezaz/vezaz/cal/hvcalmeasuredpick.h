#ifndef HVCALMEASUREDPICK_H
#define HVCALMEASUREDPICK_H

#include "LibDate/date/hvdate.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

// A target's value at a date, from its measurements shown one by one: the latest
// at or before the date, else the earliest after it, else 0. Lets a walk over
// the measurements pick the values of several targets at once.
class HVCalMeasuredPick {
public:
    explicit HVCalMeasuredPick(const HVDate& date) : m_date(date) {}

    void see(const HVDMeasurement* measurement) {
        const HVDateSlot& time = measurement->time();
        if (time.m_start <= m_date) {
            if (m_before == nullptr || time > m_before->time()) m_before = measurement;
        } else if (m_after == nullptr || m_after->time() > time) {
            m_after = measurement;
        }
    }

    double value() const {
        if (m_before != nullptr) return m_before->value();
        return m_after != nullptr ? m_after->value() : 0.0;
    }

private:
    HVDate m_date;
    const HVDMeasurement* m_before = nullptr;
    const HVDMeasurement* m_after = nullptr;
};

#endif
