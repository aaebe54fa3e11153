#ifndef CALHOMETESTSUPPORT_H
#define CALHOMETESTSUPPORT_H

#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <string>

namespace calhome {

inline HVDate days_from_today(int days) {
    return HVDate::now().start_of_day() + HVDuration::from_seconds(86400LL * days);
}

// The home page over the calorie world of three past days, its meals all due.
class HomePageTest : public ::testing::Test {
protected:
    HomePageTest() : world(3), page(&world.vezaz(), nullptr) { page.resize(1000, 700); }

    HVCalMgr& manager() { return world.manager(); }
    HVTreeWidgetQt* rows() { return page.findChild<HVTreeWidgetQt*>("rowsList"); }
    HVTreeWidgetQt* table() { return page.findChild<HVTreeWidgetQt*>("targetTable"); }
    HVDMeal* meal(int index) { return manager().find_meal(world.meal_ids()[index]); }
    HVDMeal* meal_named(const std::string& name) {
        const HVPtrArray<HVDMeal> meals = manager().meals(true, true, true, true);
        for (int i = 0; i < meals.size(); ++i)
            if (meals.at(i)->name() == name) return meals.at(i);
        return nullptr;
    }

    // The update pass, then the rows.
    void refill() {
        ASSERT_EQ(world.vezaz().update(0), 0);
        ASSERT_EQ(page.fill_rows(), 0);
    }

    // The first row (top level or child) whose text column starts with the text.
    QTreeWidgetItem* row_starting(const std::string& start) {
        for (QTreeWidgetItem* row : rows()->all_items())
            if (row->text(3).toStdString().rfind(start, 0) == 0) return row;
        return nullptr;
    }
    std::string text_of(QTreeWidgetItem* row) { return row ? row->text(3).toStdString() : std::string("(none)"); }
    QPushButton* button(QTreeWidgetItem* row, int column) {
        return row ? qobject_cast<QPushButton*>(rows()->itemWidget(row, column)) : nullptr;
    }
    HVLineEditQt* field(QTreeWidgetItem* row) {
        return row ? qobject_cast<HVLineEditQt*>(rows()->itemWidget(row, 1)) : nullptr;
    }

    // A record of one serve today at the meal's time.
    HVDRecord* record_today(HVDMeal* meal, const std::string& input) {
        const HVDate time = HVDate::now().start_of_day() + meal->time();
        HVDBObject* made = nullptr;
        EXPECT_EQ(manager().add_record(time, meal->id(), world.id_of(input), false, nullptr, made), 0);
        return dynamic_cast<HVDRecord*>(made);
    }

    HVDCalTarget* target(int valueId) { return manager().target_for_value(valueId); }
    HVDCalTarget* energy_target(double minimum, double maximum) {
        if (!target(HVCalValue_Energy)) {
            EXPECT_EQ(manager().add_default_target("Energy", true, HVCalValue_Energy, 0, std::string(), false), 0);
        }
        HVDCalTarget* energy = target(HVCalValue_Energy);
        energy->set_calculated(false);
        energy->set_minimum(minimum);
        energy->set_maximum(maximum);
        return energy;
    }

    calworld::CalWorld world;
    HVDCalHomePageQt page;
};

// Clicks a button as a user does.
inline void click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

// Types into a quantity field after selecting its text, as a user does.
inline void type_into(HVLineEditQt* field, const char* text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Numbers written with a comma as decimal point while it lives.
class CommaLocale {
public:
    CommaLocale()
        : m_point(HVLocale::instance()->decimal_point()), m_group(HVLocale::instance()->group_separator()) {
        HVLocale::instance()->set_group_separator(".");
        HVLocale::instance()->set_decimal_point(",");
    }
    ~CommaLocale() {
        HVLocale::instance()->set_decimal_point(m_point);
        HVLocale::instance()->set_group_separator(m_group);
    }

private:
    std::string m_point;
    std::string m_group;
};

}  // namespace calhome

#endif
