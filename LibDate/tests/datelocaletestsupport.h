#ifndef DATELOCALETESTSUPPORT_H
#define DATELOCALETESTSUPPORT_H

#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvmemorysettingstore.h"

// A fresh locale made from a fixed system source and an empty settings store,
// for the life of one test; the process's own locale comes back afterwards.
class DateTestLocale {
public:
    explicit DateTestLocale(const HVFixedLocaleSource& source = HVFixedLocaleSource()) : m_source(source) {
        HVLocale::set_source(&m_source);
        HVLocale::set_setting_store(&m_store);
        HVLocale::release_instance();
    }

    ~DateTestLocale() {
        HVLocale::release_instance();
        HVLocale::set_source(nullptr);
        HVLocale::set_setting_store(nullptr);
    }

    HVLocale& locale() { return *HVLocale::instance(); }
    HVMemorySettingStore& store() { return m_store; }

    DateTestLocale(const DateTestLocale&) = delete;
    DateTestLocale& operator=(const DateTestLocale&) = delete;

private:
    HVFixedLocaleSource m_source;
    HVMemorySettingStore m_store;
};

#endif
