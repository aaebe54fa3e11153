#ifndef CALDATATESTSUPPORT_H
#define CALDATATESTSUPPORT_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"

#include <string>

namespace caltest {

// An object whose entry holds the calorie settings under a prefix, as the vezaz's
// own entry does.
class CalHolder : public HVObject {
public:
    explicit CalHolder(const std::string& prefix = "D") : m_prefix(prefix) { register_class(); }
    CalHolder(const CalHolder& other) : HVObject(other), m_prefix(other.m_prefix) { register_class(); }
    void register_class() override { HVObject::register_class("CalHolder", &CalHolder::create); }
    using HVObject::register_class;
    int serialise(std::istream* in, std::ostream* out, const std::string&, int version) override {
        return m_data.serialise(this, in, out, m_prefix, version);
    }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<CalHolder>(out, source, "CalHolder");
    }

    HVCalData m_data;
    std::string m_prefix;
};

// "Now" fixed by the test, weeks from Sunday, UTC as the default zone.
class CalClock {
public:
    explicit CalClock(const HVDate& now) : m_clock(now) {
        HVLocale* locale = HVLocale::instance();
        m_firstDay = locale->first_day();
        locale->set_first_day(0);
        locale->set_default_zone(0);
    }
    ~CalClock() {
        HVLocale::instance()->set_first_day(m_firstDay);
        HVLocale::instance()->set_default_zone(HVZoneSystemLocal);
    }
    void set(const HVDate& now) { m_clock.set_date(now); }
    CalClock(const CalClock&) = delete;
    CalClock& operator=(const CalClock&) = delete;

private:
    HVFixedClock m_clock;
    int m_firstDay;
};

// A UTC date of the tests; month and day from 1.
inline HVDate utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, second, 0, 0);
}

// Whether the record is marked as changed: a change notes where it was made.
inline bool is_marked(const HVDBObject& record) { return !record.modify_location().empty(); }

}  // namespace caltest

#endif
