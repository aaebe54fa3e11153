// Row heights after a refill: rows measured once for all must stand as tall as
// each would measure on its own.
#include "LibGui/qt/tests/treelisttestsupport.h"

#include <QStyle>
#include <QTreeWidget>

using hvguitest::TreeList;

namespace {

// One row's cells; an icon is the style's warning icon in the first cell.
struct RowSpec {
    std::string tick;
    std::string name;
    bool icon;
};

struct HeightCase {
    const char* name;
    std::vector<RowSpec> rows;
};

class RowHeights : public TreeList, public ::testing::WithParamInterface<HeightCase> {
protected:
    // The same rows in a plain list, which measures every row by itself.
    QTreeWidget reference{&window};

    void fill_both(const std::vector<RowSpec>& rows) {
        const QIcon warning = list->style()->standardIcon(QStyle::SP_MessageBoxWarning);
        reference.setGeometry(0, 0, 600, 500);
        reference.setColumnCount(3);
        reference.show();
        list->begin_fill();
        int id = 0;
        for (const RowSpec& spec : rows) {
            QTreeWidgetItem* row = list->add_item(HVId(++id, -1, -1), spec.tick, spec.name, "n");
            auto* plain = new QTreeWidgetItem(&reference);
            plain->setText(0, QString::fromStdString(spec.tick));
            plain->setText(1, QString::fromStdString(spec.name));
            plain->setText(2, "n");
            if (spec.icon) {
                row->setIcon(0, warning);
                plain->setIcon(0, warning);
            }
        }
        list->end_fill();
    }
    void expect_heights_as_measured_alone() {
        ASSERT_EQ(list->topLevelItemCount(), reference.topLevelItemCount());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_EQ(list->visualItemRect(list->topLevelItem(i)).height(),
                      reference.visualItemRect(reference.topLevelItem(i)).height())
                << "row " << i << " of " << GetParam().name;
    }
};

TEST_P(RowHeights, EveryRowAsTallAsMeasuredAlone) {
    fill_both(GetParam().rows);
    expect_heights_as_measured_alone();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowHeights,
    ::testing::Values(HeightCase{"PlainText", {{"", "one", false}, {"", "two", false}, {"", "three", false}}},
                      HeightCase{"SomeWithIcons", {{"", "one", true}, {"", "two", false}, {"", "three", true}}},
                      HeightCase{"TwoLines", {{"", "one", false}, {"", "two\nlines", false}, {"", "three", false}}},
                      HeightCase{"EmptyCells", {{"x", "one", false}, {"", "", false}, {"", "three", false}}},
                      HeightCase{"OtherScripts",
                                 {{"", "one", false}, {"", "\xE4\xB8\xAD\xE6\x96\x87", false},
                                  {"", "\xF0\x9F\x99\x8F", false}}}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(TreeList, PlainRowsAreMeasuredOnceAndTwoLinesApart) {
    fill(50);
    EXPECT_TRUE(list->uniformRowHeights());
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "", "one");
    list->add_item(HVId(2, -1, -1), "", "two\nlines");
    list->end_fill();
    EXPECT_FALSE(list->uniformRowHeights());
}

// A row changed after the refill may differ from the others: from then on
// each row is measured again.
TEST_F(TreeList, RowChangedAfterTheRefillIsMeasuredAgain) {
    fill(5);
    ASSERT_TRUE(list->uniformRowHeights());
    const int single = list->visualItemRect(row(2)).height();
    row(2)->setText(1, "two\nlines");
    EXPECT_FALSE(list->uniformRowHeights());
    EXPECT_GT(list->visualItemRect(row(2)).height(), single);
    EXPECT_EQ(list->visualItemRect(row(3)).height(), single);
    list->add_item(HVId(9, -1, -1), "", "more\nlines");
    EXPECT_GT(list->visualItemRect(row(5)).height(), single);
}

}  // namespace
