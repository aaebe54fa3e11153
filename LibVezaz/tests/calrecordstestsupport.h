#ifndef CALRECORDSTESTSUPPORT_H
#define CALRECORDSTESTSUPPORT_H

#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <gtest/gtest.h>

#include <string>

namespace caltest {

// A vezaz that answers the version handshake with the stored count alone, so a
// new one starts without the default calorie data; or, asked to, as the program does.
class HandshakeVezaz : public HVVezaz {
public:
    explicit HandshakeVezaz(bool defaultData) : HVVezaz(HVVezaz_AppType), m_defaultData(defaultData) {}
    int update_feature_count(int featureCount) override {
        return m_defaultData ? HVVezaz::update_feature_count(featureCount) : featureCount;
    }

private:
    bool m_defaultData;
};

// A new vezaz in memory whose calorie records are added under their tags;
// empty of calorie records unless the default data is asked for.
class CalVezaz {
public:
    explicit CalVezaz(bool defaultData = false) : m_vezaz(defaultData) {
        EXPECT_EQ(m_vezaz.create(std::string(), false), 0);
    }

    // Adds the record (the vezaz owns it then) and answers it.
    template <class T>
    T* add(T* record, const std::string& tag) {
        EXPECT_EQ(m_vezaz.add_object(record, &m_vezaz, tag, tag, -1, std::string(), -1), 0);
        return record;
    }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }
    HVVezaz& vezaz() { return m_vezaz; }

private:
    HandshakeVezaz m_vezaz;
};

}  // namespace caltest

#endif
