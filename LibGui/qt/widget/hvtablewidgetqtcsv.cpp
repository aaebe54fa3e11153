// The table written to a CSV file: a corner cell and the column headers,
// then every row led by its row header.
#include "LibGui/qt/widget/hvtablewidgetqt.h"

#include "LibGui/base/data/csventry.h"
#include "LibGui/qt/widget/hvcsvfile.h"

#include <QTableWidgetItem>

namespace {

// An absent item (a line-edit cell among them) is a bare comma.
void write_item(std::string& line, const QTableWidgetItem* item) {
    if (item)
        write_csv_entry(line, item->text().toUtf8().toStdString());
    else
        line += ',';
}

}  // namespace

std::string HVTableWidgetQt::csv_text() const {
    std::string text = ",";
    for (int column = 0; column < columnCount(); ++column) write_item(text, horizontalHeaderItem(column));
    text += '\n';
    for (int row = 0; row < rowCount(); ++row) {
        write_item(text, verticalHeaderItem(row));
        for (int column = 0; column < columnCount(); ++column) write_item(text, item(row, column));
        text += '\n';
    }
    return text;
}

void HVTableWidgetQt::confirm_export_csv(string fileName) {
    if (fileName.empty()) return;
    save_csv_file(fileName, csv_text());
}
