// The calorie main window's day table as the user sees it: every cell and
// heading on a white background, so that the black text reads.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include <QColor>
#include <QTableWidgetItem>

namespace {

using calmain::CalMainTest;

class CalMainCells : public CalMainTest {};

// The cells (headings first) whose background is not white, as "row,column".
std::vector<std::string> coloured_cells(const QTableWidget* table) {
    std::vector<std::string> coloured;
    const auto look = [&coloured](const QTableWidgetItem* item, int row, int column) {
        if (item != nullptr && item->background().color() != QColor(Qt::white))
            coloured.push_back(std::to_string(row) + "," + std::to_string(column));
    };
    for (int column = 0; column < table->columnCount(); ++column) look(table->horizontalHeaderItem(column), -1, column);
    for (int row = 0; row < table->rowCount(); ++row) {
        look(table->verticalHeaderItem(row), row, -1);
        for (int column = 0; column < table->columnCount(); ++column) look(table->item(row, column), row, column);
    }
    return coloured;
}

TEST_F(CalMainCells, TheDayTableIsWhite) {
    open_file();
    window->show();
    window->tabWidget->setCurrentWidget(window->dayTab);
    ASSERT_EQ(window->update_display(), 0);
    ASSERT_GT(window->dayTable->rowCount(), 0);
    EXPECT_EQ(coloured_cells(window->dayTable), std::vector<std::string>());
}

}  // namespace
