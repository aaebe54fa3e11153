/*
 * Builds calorie data in a database file inside a temporary folder. Targets, foods and meals are
 * created by the manager and then filled in here, while records are constructed directly and
 * handed over through add(). A record takes the ids of its meal and input, so those are made
 * first.
 */
#ifndef CALMERGETESTSUPPORT_H
#define CALMERGETESTSUPPORT_H

#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/tests/peopletestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace caltest {

// A vezaz in a file of its own, so that every labelled change is a step the
// user can undo; no default calorie data.
class FileCalVezaz {
public:
    FileCalVezaz() : m_vezaz(false) {
        EXPECT_TRUE(m_folder.isValid());
        const std::string file = m_folder.filePath("calorie.hvdb").toStdString();
        EXPECT_EQ(m_vezaz.create(file, false), 0) << hvtest::current_message();
    }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }
    HVCalData& data() { return *manager().cal_data(); }
    HVVezaz& vezaz() { return m_vezaz; }

    template <class T>
    T* add(T* record, const std::string& tag) {
        // A failed add is reported but does not stop the test, and the pointer is still returned.
        EXPECT_EQ(m_vezaz.add_object(record, &m_vezaz, tag, tag, -1, std::string(), -1), 0);
        return record;
    }
    HVDCalTarget* target(int valueId, int units) {
        HVDCalTarget* target = nullptr;
        EXPECT_EQ(manager().new_target(target), 0);
        target->set_value_id(valueId);
        target->set_units(units);
        return target;
    }
    HVDInput* food(const std::string& name) {
        HVDInput* input = nullptr;
        EXPECT_EQ(manager().new_input(input, true), 0);
        input->set_name(name);
        return input;
    }
    HVDMeal* meal(const std::string& name, int kind) {
        HVDMeal* meal = nullptr;
        EXPECT_EQ(manager().new_meal(meal), 0);
        meal->set_name(name);
        meal->set_measurement(kind);
        return meal;
    }
    HVDRecord* record(const HVDMeal* meal, int inputId) {
        // The time is fixed at 08:00 UTC on 11 March 2026, so records added here differ by meal
        // and input, not by time.
        return add(new HVDRecord(utc(2026, 3, 11, 8), meal->id(), inputId, 1, nullptr, false), "x");
    }

private:
    // Declared before the vezaz because members are destroyed in reverse order: the vezaz goes
    // first, while the folder holding its file still exists.
    QTemporaryDir m_folder;
    HandshakeVezaz m_vezaz;
};

}  // namespace caltest

#endif
