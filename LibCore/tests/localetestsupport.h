/*
 * Support for tests whose expected texts depend on the locale: a fixture that saves fields of the
 * shared HVLocale object, sets fixed values, and restores the saved ones after the test. A derived
 * fixture with its own SetUp or TearDown must call these as well.
 */
#ifndef LOCALETESTSUPPORT_H
#define LOCALETESTSUPPORT_H

#include "LibDate/date/hvlocale.h"

#include <gtest/gtest.h>
#include <string>

// Pins the locale fields that number, unit and position texts read, and puts
// the user's values back afterwards.
class PinnedLocale : public ::testing::Test {
protected:
    void SetUp() override {
        HVLocale* locale = HVLocale::instance();
        m_decimal = locale->decimal_point();
        m_group = locale->group_separator();
        m_currency = locale->currency();
        m_latLon = locale->lat_lon_format();
        m_altUnits = locale->alt_units();
        // The old values must have been read by now, since the setters overwrite the one shared
        // object.
        set_numbers(".", ",");
        locale->set_currency("$");
        locale->set_lat_lon_format(4);
        locale->set_alt_units(300);
    }

    void TearDown() override {
        HVLocale* locale = HVLocale::instance();
        set_numbers(m_decimal, m_group);
        locale->set_currency(m_currency);
        locale->set_lat_lon_format(m_latLon);
        locale->set_alt_units(m_altUnits);
    }

    // A test may call this midway too: TearDown restores from the saved copies, not from the
    // pinned values.
    static void set_numbers(const std::string& decimal, const std::string& group) {
        HVLocale::instance()->set_decimal_point(decimal);
        HVLocale::instance()->set_group_separator(group);
    }

private:
    std::string m_decimal;
    std::string m_group;
    std::string m_currency;
    int m_latLon = 0;
    int m_altUnits = 0;
};

#endif
