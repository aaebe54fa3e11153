// The chooser's lists: categories, search, target columns, rating colours and the pre-selection.
#include "LibCore/maths/hvunits.h"
#include "LibVezaz/qt/cal/tests/choosertestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <QIcon>

using chooser::row_named;
using chooser::selected_name;
using chooser::tree_lines;

namespace {

// A bare tree filled straight from the calorie world.
class ChooserLists : public ::testing::Test {
protected:
    // The number of days goes to the world, which is built before the tree is filled. The default
    // of 2 is for tests that may have uses on record, and a subclass passes 0 to start without
    // them.
    explicit ChooserLists(int days = 2) : m_settings("calchooserlists"), world(days), tree(nullptr) {
        tree.resize(800, 600);
    }

    // Fills the tree through the chooser's static list function and returns its lines. The tree's
    // own m_selectedIds goes in, so a selection left by one fill is still there at the next; tests
    // of the pre-selection clear it in between. A failed fill is reported, but the lines are still
    // returned.
    std::vector<std::string> fill(const std::string& search, const std::string& filter = std::string(),
                                  bool keep = false, bool food = true) {
        // Both functions must have the same signature to share this pointer. Default arguments are
        // lost through a function pointer, which is why the call below spells out the final
        // nullptr for the uses.
        const auto fill = food ? &HVDInputSelectQt::fill_food_list : &HVDInputSelectQt::fill_exercise_list;
        EXPECT_EQ(fill(&tree, &world.vezaz(), search, filter, tree.m_selectedIds, 31, keep, nullptr), HVErrC_ok);
        return tree_lines(&tree);
    }
    QStringList headers() const {
        QStringList texts;
        for (int c = 0; c < tree.columnCount(); ++c) texts << tree.headerItem()->text(c);
        return texts;
    }
    // Returns the first column whose header starts with the text, or -1 if there is none. A
    // target's header ends in its unit, so "Protein, " finds "Protein, g" without the caller
    // knowing the unit.
    int column_of(const QString& start) const {
        for (int c = 0; c < tree.columnCount(); ++c)
            if (tree.headerItem()->text(c).startsWith(start)) return c;
        return -1;
    }
    void use(const std::string& name, double daysAgo, int times = 1) {
        for (int i = 0; i < times; ++i)
            world.add_record(HVDate::now() - HVDuration::from_seconds(static_cast<long long>(daysAgo * 86400) + 60 + i),
                             world.meal_ids().at(0), world.id_of(name));
    }

    // Members are built in this order and destroyed in reverse: the settings are in place before
    // the world is made, and the tree goes before the world that filled it.
    hvguitest::WindowSettings m_settings;
    calworld::CalWorld world;
    HVTreeWidgetQt tree;
};

// Starts the world with zero days, so that the pre-selection depends on the list order or on what
// a test adds itself.
class ChooserListsNoRecords : public ChooserLists {
protected:
    ChooserListsNoRecords() : ChooserLists(0) {}
};

TEST_F(ChooserLists, ACategoryFilterListsItsCategoriesInItsOrderEachOnlyWithAMatch) {
    world.add_food("Leek", "Veg", 100, "g", 100, 1);
    // The blank after the comma is not part of the category name.
    EXPECT_EQ(fill("", "Fruit, Veg").front(), "Fruit");
    // The order is that of the filter, not of the alphabet. Names are compared whole: "Veg" does
    // not bring in the category "Vegetables".
    EXPECT_EQ(fill("", "Veg,Fruit"), (std::vector<std::string>{"Veg", "  Leek", "Fruit", "  Apple", "  Banana",
                                                              "  Grapes", "  Kiwi Fruit", "  Mango", "  Orange",
                                                              "  Pear", "  Strawberries"}));
    // "ang" is in Mango and Orange but not in Leek, so Veg gets no heading either.
    EXPECT_EQ(fill("ang", "Fruit, Veg"), (std::vector<std::string>{"Fruit", "  Mango", "  Orange"}));
    // Tabs, blanks and line ends around a name are dropped as well.
    EXPECT_EQ(fill("eek", "Fruit,\tVeg \n"), (std::vector<std::string>{"Veg", "  Leek"}));
}

TEST_F(ChooserLists, EachCategoryOfTheFilterMatchesTheSearchOnItsOwnAndOneNamedTwiceIsListedTwice) {
    world.add_food("Eclair", "Bakery", 60, "g", 1100, 4);
    world.add_food("Bagel", "Bakery", 90, "g", 1000, 9);
    const std::vector<std::string> dairy{"Dairy",   "  Butter", "  Cheese",  "  Cream",
                                         "  Ice Cream", "  Milk", "  Yoghurt"};
    std::vector<std::string> expected = dairy;
    expected.insert(expected.end(), {"Bakery", "  Eclair"});
    expected.insert(expected.end(), dairy.begin(), dairy.end());
    // "air" is part of "Dairy", so that category comes with its full list, both times it is named.
    // "Bakery" does not contain it, so only Eclair matches there and Bagel is left out. Fruit
    // matches neither way and has no heading.
    EXPECT_EQ(fill("air", "Dairy,Bakery,Fruit,Dairy"), expected);
}

TEST_F(ChooserLists, WithoutAFilterEveryCategoryIsListedAsAFilterNamingThemAllListsIt) {
    // The blank at the end of this category name matters: names in a filter are trimmed, and the
    // two ways of listing must still agree on it.
    world.add_food("Leek", "Veg ", 100, "g", 100, 1);
    std::string all;
    // The joined text ends in a comma, which leaves an empty last entry in the filter; that entry
    // must add nothing to the list.
    for (const std::string& category : world.manager().input_categories(true)) all += category + ",";
    // The searches cover an empty one, part of a name, parts of category names, a character
    // special in patterns, and one without a match.
    for (const char* search : {"", "an", "veg", "fruit", "(", "zzz"}) {
        SCOPED_TRACE(search);
        EXPECT_EQ(fill(search), fill(search, all));
    }
}

TEST_F(ChooserLists, ASearchMatchesNamesAnywhereInAnyCaseAndCategories) {
    EXPECT_EQ(fill("ANA"), (std::vector<std::string>{"Fruit", "  Banana"}));
    // The match is on the category "Dairy", so its foods are listed although their own names lack
    // "air".
    EXPECT_EQ(fill("air"), (std::vector<std::string>{"Dairy", "  Butter", "  Cheese", "  Cream", "  Ice Cream",
                                                    "  Milk", "  Yoghurt"}));
    // A question mark is a wildcard for one character, unlike the signs in the next test.
    EXPECT_EQ(fill("c?rn"), (std::vector<std::string>{"Vegetables", "  Corn"}));
    EXPECT_EQ(fill("zzz"), std::vector<std::string>());
}

TEST_F(ChooserLists, TypedBracketsAndSignsStandForThemselves) {
    world.add_food("Tea (black)", "Drinks", 250, "ml", 5, 0);
    world.add_food("Nuts [salted]", "Snacks", 30, "g", 700, 6);
    world.add_food("C++ bar", "Snacks", 40, "g", 800, 4);
    // An unescaped bracket would be an invalid regular expression; here it has to match as plain
    // text.
    EXPECT_EQ(fill("("), (std::vector<std::string>{"Drinks", "  Tea (black)"}));
    EXPECT_EQ(fill("["), (std::vector<std::string>{"Snacks", "  Nuts [salted]"}));
    EXPECT_EQ(fill("+"), (std::vector<std::string>{"Snacks", "  C++ bar"}));
    EXPECT_EQ(fill("d]"), (std::vector<std::string>{"Snacks", "  Nuts [salted]"}));
    // The name "Tea (black)" has a blank before its bracket, so "a(b" is not part of it. The
    // unbalanced bracket must give an empty list and no error.
    EXPECT_EQ(fill("a(b"), std::vector<std::string>());
    // Read as a pattern this would match "Tea (black)"; as plain text it matches nothing.
    EXPECT_EQ(fill("^t.*"), std::vector<std::string>());
}

TEST_F(ChooserLists, HeadersNameEachTargetWithAValueAndItsUnit) {
    ASSERT_EQ(world.manager().add_default_target("Energy", true, 0, HVUnits::unit_from_name("kJ"), std::string(),
                                                 false),
              HVErrC_ok);
    const HVDCalTarget* energy = world.manager().target_for_value(0);
    ASSERT_NE(energy, nullptr);
    // Makes sure the target does apply, so that its missing column below cannot be put down to
    // that.
    ASSERT_TRUE(energy->applies_to(true, false, std::string()));
    fill("");
    const QStringList food = headers();
    ASSERT_GE(food.size(), 4);
    EXPECT_EQ(food.mid(0, 4), QStringList({"Food", "Serve", "Size", "Units"}));
    EXPECT_TRUE(food.contains("Protein, g")) << food.join(" | ").toStdString();
    EXPECT_TRUE(food.contains("Total Fat, g")) << food.join(" | ").toStdString();
    // Compares with the target's actual name and the comma that precedes a unit, so a column for
    // it would be caught in any unit.
    for (const QString& header : food)
        EXPECT_FALSE(header.startsWith(QString::fromStdString(energy->name() + ", "))) << header.toStdString();
    EXPECT_FALSE(food.contains("Weight, kg"));
    // Fills the same tree with exercises, which must replace the food headers.
    fill("", "", false, false);
    EXPECT_EQ(headers().mid(0, 4), QStringList({"Exercise", "Session", "Size", "Units"}));
}

TEST_F(ChooserLists, RowsShowTheServeTheTotalsAndTheRatingColours) {
    const int protein = world.target_id(calworld::CalWorld::kProtein);
    struct Rated {
        const char* name;
        double need;
        double allowance;
        double portion;
        int rating;
        QColor colour;
    };
    // The extreme needs and allowances steer each food to one rating. A need of 1e9 gives 1, pale
    // green, and one of 1e-6 gives 3, strong green. An allowance of 1e9 gives 2, pale red, and one
    // of 0 with a portion of 1e9 gives 4, strong red.
    const Rated rated[] = {{"Apple", 1e9, -1, 0, 1, QColor(200, 255, 200)},
                           {"Banana", -1, 1e9, 0, 2, QColor(255, 200, 200)},
                           {"Orange", 1e-6, -1, 0, 3, QColor(100, 255, 100)},
                           {"Pear", -1, 0, 1e9, 4, QColor(255, 100, 100)}};
    for (const Rated& r : rated) {
        world.input(r.name)->rate_target(protein, r.need, 0, r.allowance, r.portion, 0);
        // Checked before the list is filled, so that a wrong colour later points to the painting
        // and not to the rating.
        ASSERT_EQ(world.input(r.name)->target_rating(protein), r.rating) << r.name;
    }
    world.input("Apple")->set_favourite(true);
    fill("", "Fruit");
    const int column = column_of("Protein, ");
    // The first four columns are fixed, so a target's column must come after index 3; this also
    // rules out the -1 of a missing header.
    ASSERT_GT(column, 3);
    for (const Rated& r : rated) {
        SCOPED_TRACE(r.name);
        QTreeWidgetItem* row = row_named(&tree, r.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->background(column).color(), r.colour);
        // A brush that paints nothing still carries a colour, so the style is checked too.
        EXPECT_EQ(row->background(column).style(), Qt::SolidPattern);
        EXPECT_EQ(row->background(0).color(), r.colour);
        EXPECT_EQ(row->text(column).toStdString(), world.input(r.name)->total_text(protein, world.manager().target_units(protein)));
    }
    QTreeWidgetItem* apple = row_named(&tree, "Apple");
    EXPECT_EQ(apple->text(2), "150.0");
    EXPECT_EQ(apple->text(3), "g");
    // The icon marks the favourite: Apple was made one above, Mango was not.
    EXPECT_FALSE(apple->icon(0).isNull());
    EXPECT_TRUE(row_named(&tree, "Mango")->icon(0).isNull());
    // Other ratings paint nothing.
    world.input("Mango")->rate_target(protein, -1, 0, -1, 0, 0);
    // Rates each of Mango's entries and not just protein, because the name column is checked too
    // and must have no rating left to show.
    for (int i = 0; i < world.input("Mango")->target_entry_count(); ++i)
        if (HVDInputTarget* entry = world.input("Mango")->target_entry_at(i)) entry->rate(-1, 0, -1, 0, 0);
    ASSERT_EQ(world.input("Mango")->target_rating(-1), 0);
    fill("", "Fruit");
    EXPECT_EQ(row_named(&tree, "Mango")->background(0).style(), Qt::NoBrush);
    EXPECT_EQ(row_named(&tree, "Mango")->background(column).style(), Qt::NoBrush);
}

TEST_F(ChooserListsNoRecords, WithoutRecordsTheFirstFoodOfTheFirstCategoryIsPreSelected) {
    fill("", "Dairy,Fruit");
    EXPECT_EQ(selected_name(&tree), "Butter");
    // The pre-selection has to reach the list of ids as well as the highlighted row.
    EXPECT_EQ(tree.m_selectedIds.size(), 1);
    EXPECT_EQ(tree.m_selectedIds.first_id(), world.id_of("Butter"));
    // Without this the choice of the first fill would still be in m_selectedIds and could decide
    // the second.
    tree.clear_selection();
    fill("");
    ASSERT_GT(tree.topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(selected_name(&tree), tree.topLevelItem(0)->child(0)->text(0).toStdString());
}

TEST_F(ChooserListsNoRecords, KeepingAnEmptySelectionSelectsNothing) {
    fill("");
    tree.clear_selection();
    // With keep set, an empty selection counts as the user's choice, so the usual fallback to the
    // first food must not happen.
    fill("an", "", true);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(tree.m_selectedIds.size(), 0);
    // A kept choice stays.
    tree.m_selectedIds.add_unique_id(world.id_of("Mango"), -1, -1);
    fill("", "", true);
    EXPECT_EQ(selected_name(&tree), "Mango");
}

TEST_F(ChooserListsNoRecords, RecentAndFrequentUseRanksFirst) {
    struct Case {
        const char* what;
        int pears;
        double pearDays;
        double appleDays;
        const char* expected;
    };
    // Scores with a long range: about 100 today, 25.75 a day ago, 2.55 a week ago.
    const Case cases[] = {{"two today beat one today", 2, 0, 0, "Pear"},
                          {"four a day ago beat one today", 4, 1, 0, "Pear"},
                          {"three a day ago lose to one today", 3, 1, 0, "Apple"},
                          {"ten a week ago lose to one a day ago", 10, 7, 1, "Apple"},
                          {"eleven a week ago beat one a day ago", 11, 7, 1, "Pear"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the uses of one case from adding to the next.
        calworld::CalWorld fresh(0);
        // A use long ago makes the range long.
        fresh.add_record(HVDate::now() - HVDuration::from_seconds(86400LL * 3000), fresh.meal_ids().at(0),
                         fresh.id_of("Corn"));
        // Each use lies a minute and i seconds further back than the given days, so none is in the
        // future and no two pears share a time.
        for (int i = 0; i < c.pears; ++i)
            fresh.add_record(HVDate::now() - HVDuration::from_seconds(static_cast<long long>(c.pearDays * 86400) + 60 + i),
                             fresh.meal_ids().at(0), fresh.id_of("Pear"));
        fresh.add_record(HVDate::now() - HVDuration::from_seconds(static_cast<long long>(c.appleDays * 86400) + 60),
                         fresh.meal_ids().at(0), fresh.id_of("Apple"));
        HVTreeWidgetQt list(nullptr);
        ASSERT_EQ(HVDInputSelectQt::fill_food_list(&list, &fresh.vezaz(), "", "", list.m_selectedIds, 31, false),
                  HVErrC_ok);
        EXPECT_EQ(selected_name(&list), c.expected);
    }
}

TEST_F(ChooserLists, TheUsesGivenRankInsteadOfTheRecords) {
    // The records of the world are still there, so Kiwi Fruit is chosen with its single use
    // because the given uses take their place.
    const HVDInputSelectQt::Uses uses{{world.id_of("Kiwi Fruit"), HVDate::now()}};
    ASSERT_EQ(HVDInputSelectQt::fill_food_list(&tree, &world.vezaz(), "", "", tree.m_selectedIds, 31, false, &uses),
              HVErrC_ok);
    EXPECT_EQ(selected_name(&tree), "Kiwi Fruit");
    // Without a list from the caller, uses are collected from the records, one for each.
    EXPECT_EQ(HVDInputSelectQt::collect_uses(&world.vezaz()).size(), world.manager().records_in(HVDateSlot(), -1).size());
}

TEST_F(ChooserLists, OnlyListedFoodsWithUsesRankAndEqualScoresKeepTheListOrder) {
    struct Case {
        const char* what;
        const char* search;
        std::vector<std::pair<const char*, int>> uses;  // name, days ago
        const char* expected;
    };
    // The search "an" lists Banana, Mango and Orange. Pear's two uses today then count for
    // nothing, and Orange wins with one use a day ago; with Pear alone used, the choice falls back
    // to Banana, the first listed.
    const Case cases[] = {{"no uses: the first listed", "", {}, "Apple"},
                          {"equal uses: the one listed first", "", {{"Pear", 0}, {"Banana", 0}}, "Banana"},
                          {"more uses win over the list order", "", {{"Pear", 0}, {"Banana", 0}, {"Pear", 0}}, "Pear"},
                          {"a food not listed is passed over", "an", {{"Pear", 0}, {"Pear", 0}, {"Orange", 1}}, "Orange"},
                          {"only unlisted foods used: the first listed", "an", {{"Pear", 0}}, "Banana"}};
    // One moment shared by the uses makes those of the same day score exactly the same; separate
    // calls could differ slightly and break the ties under test.
    const HVDate now = HVDate::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HVDInputSelectQt::Uses uses;
        for (const auto& use : c.uses)
            uses.emplace_back(world.id_of(use.first), now - HVDuration::from_seconds(86400LL * use.second));
        // The tree is shared by the cases, so the choice of the previous one must be dropped
        // first.
        tree.m_selectedIds.clear();
        ASSERT_EQ(HVDInputSelectQt::fill_food_list(&tree, &world.vezaz(), c.search, "Fruit", tree.m_selectedIds, 31,
                                                   false, &uses),
                  HVErrC_ok);
        EXPECT_EQ(selected_name(&tree), c.expected);
        EXPECT_EQ(tree.m_selectedIds.size(), 1);
    }
}

}  // namespace
