// The value catalogue of the calorie settings and its look-ups through the manager.
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace {

// Flattens a choice list to its ids in list order, so that one vector comparison covers both which
// choices are offered and their order. The names are dropped here; tests that care about them call
// name_at.
std::vector<int> choice_ids(const HVIdString& choices) {
    std::vector<int> ids;
    for (int i = 0; i < choices.size(); ++i) ids.push_back(choices.id_at(i).m_id);
    return ids;
}

TEST(CalCatalogue, HoldsFortySixValuesInOrderWithUniqueIds) {
    const HVCalData data;
    // The size is asserted first because the checks below read positions 0 and 45, the two ends of
    // a 46-entry catalogue.
    ASSERT_EQ(data.m_value.size(), 46);
    EXPECT_EQ(data.m_value.at(0)->name(), "Energy");
    EXPECT_EQ(data.m_value.at(0)->default_unit(), 1);
    EXPECT_EQ(data.m_value.at(45)->name(), "Count");
    // A set drops duplicates, so 46 distinct ids from 46 entries means that no two values share
    // one.
    std::set<int> ids;
    for (int i = 0; i < data.m_value.size(); ++i) ids.insert(data.m_value.at(i)->id());
    EXPECT_EQ(ids.size(), 46u);
    EXPECT_EQ(ids.count(106), 0u);
    EXPECT_EQ(ids.count(109), 0u);
}

TEST(CalCatalogue, EntriesCarryTheirGroupAndDefaultUnit) {
    HVVezaz vezaz(HVVezaz_AppType);
    const HVCalMgr& manager = *vezaz.cal_mgr();
    // unit is the group and defaultUnit the id of one unit in it. In these rows the group is the
    // default unit's id divided by 100: Height has 301 and group 3, Energy (Food) has 1 and group
    // 0.
    const struct {
        int id;
        const char* name;
        int unit;
        int defaultUnit;
    } cases[] = {{145, "Energy (Food)", 0, 1}, {4, "Cholesterol", 1, 101}, {18, "Folate", 1, 102},
                 {100, "Weight", 1, 103},      {101, "Height", 3, 301},    {110, "Distance", 3, 303},
                 {120, "Speed", 5, 501},       {102, "Body Fat %", 7, 700}, {104, "Blood Pressure Dia", 8, 802},
                 {105, "VO2 Max", 2, 202},     {160, "Sleep", 4, 404},     {130, "Time", 4, 400},
                 {180, "Steps", 6, 600}};
    for (const auto& c : cases) {
        const HVDCalValue* value = manager.find_value(c.id);
        ASSERT_NE(value, nullptr) << c.id;
        EXPECT_EQ(value->name(), c.name);
        EXPECT_EQ(value->unit(), c.unit) << c.name;
        EXPECT_EQ(value->default_unit(), c.defaultUnit) << c.name;
    }
    // An id outside the catalogue gives null, and so does -1, the id of the no-choice entry; a
    // caller has to test the result before using it.
    EXPECT_EQ(manager.find_value(106), nullptr);
    EXPECT_EQ(manager.find_value(-1), nullptr);
}

TEST(CalCatalogue, TheValueListStartsWithNoChoice) {
    HVVezaz vezaz(HVVezaz_AppType);
    const HVIdString choices = vezaz.cal_mgr()->value_list();
    // 46 values plus the no-choice entry. Catalogue position n is therefore choice n + 1: Count
    // moves from 45 to 46.
    ASSERT_EQ(choices.size(), 47);
    EXPECT_EQ(choices.id_at(0).m_id, -1);
    EXPECT_EQ(choices.name_at(0), "---");
    EXPECT_EQ(choices.id_at(1).m_id, 0);
    EXPECT_EQ(choices.name_at(1), "Energy");
    EXPECT_EQ(choices.name_at(46), "Count");

    // Emptying the catalogue behind the manager shows that value_list reads its present content,
    // and that the no-choice entry does not depend on there being any values.
    vezaz.cal_mgr()->cal_data()->m_value.clear();
    const HVIdString empty = vezaz.cal_mgr()->value_list();
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.name_at(0), "---");
}

TEST(CalCatalogue, UnitChoicesFollowTheValuesGroup) {
    HVVezaz vezaz(HVVezaz_AppType);
    const HVCalMgr& manager = *vezaz.cal_mgr();
    // A known value gets the units of its own group without a leading -1. Sleep is in group 4, so
    // its list runs from 400 to 404.
    EXPECT_EQ(choice_ids(manager.unit_list(160)), (std::vector<int>{400, 401, 402, 403, 404}));
    EXPECT_EQ(choice_ids(manager.unit_list(180)), (std::vector<int>{600, 601}));
    EXPECT_EQ(choice_ids(manager.unit_list(102)), (std::vector<int>{700}));
    // An id with no catalogue entry has no group to filter by, so the list is the long one: 35
    // units and the -1 entry make 36.
    const std::vector<int> unknown = choice_ids(manager.unit_list(106));
    ASSERT_FALSE(unknown.empty());
    EXPECT_EQ(unknown.front(), -1) << "every group after the no-choice entry";
    EXPECT_EQ(unknown.size(), 36u);
}

TEST(CalCatalogue, TheImperialSystemLeavesTheDefaultUnits) {
    HVCalData data;
    // The flag is changed after construction, and the entries at 29 and 30 still hold 103 and 301,
    // the defaults expected above for Weight and Height.
    data.m_metric = false;
    EXPECT_EQ(data.m_value.at(29)->default_unit(), 103);
    EXPECT_EQ(data.m_value.at(30)->default_unit(), 301);
}

TEST(CalCatalogue, AnEntryDumpsItsFields) {
    const HVDCalValue value(101, "Height", 3, 301);
    std::ostringstream out;
    value.dump(out, 0);
    const std::string text = out.str();
    // The heading is compared exactly, up to the first line break; the labels and values are
    // merely searched for, so their order and spacing stay free.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Value");
    for (const char* part : {"id:", "101", "name:", "Height", "unit:", "defaultUnit:", "301"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    const HVDCalValue copy(value);
    EXPECT_EQ(copy.name(), "Height");
    EXPECT_EQ(copy.default_unit(), 301);
}

}  // namespace
