#ifndef CALRECORDSTESTSUPPORT_H
#define CALRECORDSTESTSUPPORT_H

#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <gtest/gtest.h>

#include <string>

namespace caltest {

// A new vezaz in memory whose calorie records are added under their tags.
class CalVezaz {
public:
    CalVezaz() : m_vezaz(HVVezaz_AppType) { EXPECT_EQ(m_vezaz.create(std::string(), false), 0); }

    // Adds the record (the vezaz owns it then) and answers it.
    template <class T>
    T* add(T* record, const std::string& tag) {
        EXPECT_EQ(m_vezaz.add_object(record, &m_vezaz, tag, tag, -1, std::string(), -1), 0);
        return record;
    }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }
    HVVezaz& vezaz() { return m_vezaz; }

private:
    HVVezaz m_vezaz;
};

}  // namespace caltest

#endif
