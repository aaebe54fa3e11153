// The id-carrying combo box: filling from texts and tables, choosing by id,
// and which changes are signalled.
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every test gets an empty combo box in a shown window, with a spy that has listened from the
// start.
struct ComboBox : ::testing::Test {
    ComboBox() {
        register_hv_meta_types();
        window.resize(300, 100);
        combo.move(10, 10);
        window.show();
    }
    // An entry keeps its id as a QLine under Qt::UserRole, and the id is rebuilt from that.
    HVId id_at(int index) const { return HVId(combo.itemData(index, Qt::UserRole).toLine()); }
    // The index picks the emission, and the id is its first argument.
    HVId signalled(int index) const { return spy.at(index).at(0).value<HVId>(); }

    // The order matters: the combo box is a member as well as a child of the window, so it must be
    // destroyed first, or the window would try to delete it.
    QWidget window;
    HVComboBoxQt combo{&window};
    QSignalSpy spy{&combo, &HVComboBoxQt::idSelected};
};

HVIdString table(const std::vector<std::pair<HVId, std::string>>& rows) {
    HVIdString names;
    for (const auto& row : rows) names.add(row.first, row.second);
    return names;
}

TEST_F(ComboBox, FillStringsNumbersTheEntriesSilently) {
    EXPECT_EQ(combo.fill_strings({"Daily", "Weekly"}, "Weekly"), 0);
    ASSERT_EQ(combo.count(), 2);
    // Plain texts have no ids of their own, so the position becomes the first number and the other
    // two are -1.
    EXPECT_EQ(id_at(0), HVId(0, -1, -1));
    EXPECT_EQ(id_at(1), HVId(1, -1, -1));
    EXPECT_EQ(combo.current_text(), "Weekly");
    EXPECT_EQ(combo.current_id(), HVId(1, -1, -1));
    EXPECT_EQ(spy.count(), 0);
    // Filling is silent, but the box must be able to signal again afterwards.
    EXPECT_FALSE(combo.signalsBlocked());
}

TEST_F(ComboBox, FillStringsCurrentFallsBackToTheFirstAndTakesTheLastOfEqualTexts) {
    combo.fill_strings({"Daily", "Weekly"}, "Weekly");
    // "Yearly" is not in the list, so the first entry becomes current.
    combo.fill_strings({"Daily", "Weekly", "Monthly"}, "Yearly");
    EXPECT_EQ(combo.currentIndex(), 0);
    // The text occurs at 0 and 2, and the later one wins.
    combo.fill_strings({"Same", "Other", "Same"}, "Same");
    EXPECT_EQ(combo.currentIndex(), 2);
    // With no entries there is no first one to fall back on, so the index is -1.
    combo.fill_strings({}, "Same");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ComboBox, FillChoicesMatchesTheWholeId) {
    const HVIdString names = table({{HVId(4, 0, 2), "Church"}, {HVId(9, 0, 2), "Family"}, {HVId(9, 0, 3), "Friends"}});
    // Two entries differ only in the third number, so matching on the first number alone would
    // pick "Family".
    EXPECT_EQ(combo.fill_choices(names, HVId(9, 0, 3)), 0);
    EXPECT_EQ(combo.current_text(), "Friends");
    EXPECT_EQ(id_at(1), HVId(9, 0, 2));
    // Differs from the second entry only in its group: no entry is it.
    combo.fill_choices(names, HVId(9, 0, 7));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(combo.signalsBlocked());
}

TEST_F(ComboBox, SelectIdIsSilentAndIgnoresUnknownIds) {
    combo.fill_choices(table({{HVId(4, 0, 2), "Church"}, {HVId(9, 0, 2), "Family"}}), HVId(4, 0, 2));
    combo.select_id(HVId(9, 0, 2));
    EXPECT_EQ(combo.current_id(), HVId(9, 0, 2));
    // Both ids share just their first number with "Church". They select nothing, and -1 does not
    // act as a wildcard; the current entry stays.
    combo.select_id(HVId(4, 0, 5));
    combo.select_id(HVId(4, -1, -1));
    EXPECT_EQ(combo.current_id(), HVId(9, 0, 2));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(combo.signalsBlocked());
}

TEST_F(ComboBox, FirstAddedEntryIsSignalledAndTextsAreUtf8) {
    // An empty combo box makes its first entry current, and that change is signalled. The second
    // entry leaves the current one alone, so the count stays at 1.
    combo.add_item(HVId(3, 1, 2), "Gebet f\xC3\xBCr alle");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(signalled(0), HVId(3, 1, 2));
    combo.add_item(HVId(5, 1, 2), "Zweite");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.current_text(), "Gebet f\xC3\xBCr alle");
    EXPECT_EQ(combo.itemText(0), QString::fromUtf8("Gebet f\xC3\xBCr alle"));
    EXPECT_TRUE(combo.itemIcon(0).isNull());
}

TEST_F(ComboBox, NoCurrentEntryGivesTheEmptyId) {
    // Calls the slot as if no entry were current. The id sent is all zeros, not the -1 used for
    // numbered texts.
    combo.item_selected(-1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(signalled(0), HVId(0, 0, 0));
}

// The list opens by mouse; the choice in it is made with the keys, since
// clicks into an open list do not reach it on the offscreen platform.
TEST_F(ComboBox, ChoiceInTheOpenListSignalsOnce) {
    combo.fill_strings({"Daily", "Weekly", "Monthly"}, "Daily");
    QTest::mouseClick(&combo, Qt::LeftButton);
    QAbstractItemView* list = combo.view();
    // Keys sent before the list window is up could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Two steps down from "Daily" reach "Monthly" at index 2. Moving through the open list is not
    // yet a choice, so nothing is signalled until Return.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(signalled(0), HVId(2, -1, -1));
    EXPECT_EQ(combo.current_text(), "Monthly");
}

TEST_F(ComboBox, DumpsItsHeading) {
    std::ostringstream out;
    combo.dump(out, 0);
    // The heading is all there is: this class adds no fields to its dump.
    EXPECT_EQ(out.str(), "HVComboBoxQt\n");
}

}  // namespace
