// The tree list written to a CSV file: one line per row without children,
// led by the texts of its ancestors, every line as many fields as the heading.
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibGui/base/data/csventry.h"
#include "LibGui/qt/widget/hvcsvfile.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <sstream>

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

// The chooser calls confirm_export_csv with the chosen name before it returns.
int HVTreeWidgetQt::export_csv() { return export_csv(this); }

int HVTreeWidgetQt::export_csv(QWidget* list) {
    const std::string startPath = HVApplication::documents_dir() + "/untitled.csv";
    // The slot is named by a string, with the leading 1 that Qt's SLOT macro puts before a
    // signature, so a list of either kind can be passed as a plain QWidget. The compiler doesn't
    // check the name: a renamed slot or changed parameter must be changed here too.
    const int status = HVFileSelectQt::select_file_to_save("Export CSV File", startPath, "*.csv", false,
                                                           HVSlotQt(list, "1confirm_export_csv( string )"),
                                                           list->window());
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Counts levels, the row itself included: a leaf gives 1, a row whose deepest descendant is a
// grandchild gives 3.
int HVTreeWidgetQt::csv_depth(QTreeWidgetItem* row) const {
    int deepest = 0;
    for (int i = 0; i < row->childCount(); ++i) deepest = std::max(deepest, csv_depth(row->child(i)));
    return deepest + 1;
}

// Starts at 1, so that an empty list still gets a heading with its first column in it.
int HVTreeWidgetQt::csv_list_depth() const {
    int depth = 1;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = topLevelItem(i)) depth = std::max(depth, csv_depth(row));
    return depth;
}

std::string HVTreeWidgetQt::csv_header_line(int depth) const {
    std::string line;
    const QTreeWidgetItem* head = headerItem();
    for (int column = 0; column < columnCount(); ++column) {
        const std::string text = head ? utf8(head->text(column)) : std::string();
        // Column 0 is repeated once per level: with depth 3 and the columns Name and Size, the
        // heading is Name, Name, Name, Size.
        for (int repeat = column == 0 ? depth : 1; repeat > 0; --repeat) write_csv_entry(line, text);
    }
    return line + "\n";
}

// Recurses down to the leaves; a row with children writes no line, and only its column 0 text
// reaches the file, through path. Each call leaves path as it found it, on failure too, since
// siblings share it.
int HVTreeWidgetQt::write_csv_rows(QTreeWidgetItem* row, std::ostream& out, std::vector<std::string>& path,
                                   int depth) const {
    if (row->childCount() > 0) {
        path.push_back(utf8(row->text(0)));
        for (int i = 0; i < row->childCount(); ++i) {
            const int status = write_csv_rows(row->child(i), out, path, depth);
            if (is_error(status)) {
                path.pop_back();
                return trace_error(HV_LOCATION);
            }
        }
        path.pop_back();
        return HVErrC_ok;
    }
    std::string line;
    if (columnCount() > 0) {
        // A shallow leaf's title stays in the deepest column, under the titles of the others.
        for (const std::string& text : path) write_csv_entry(line, text);
        // With depth 3, a leaf under one ancestor gets one empty field here, a top-level leaf two.
        for (int level = static_cast<int>(path.size()) + 1; level < depth; ++level) write_csv_entry(line, "");
        write_csv_entry(line, utf8(row->text(0)));
    }
    for (int column = 1; column < columnCount(); ++column) write_csv_entry(line, utf8(row->text(column)));
    out << line << "\n";
    return HVErrC_ok;
}

void HVTreeWidgetQt::confirm_export_csv(string fileName) {
    if (fileName.empty()) return;
    // Taken over the whole list before anything is written, because the heading and all rows must
    // use the same depth to line up.
    const int depth = csv_list_depth();
    std::ostringstream out;
    out << csv_header_line(depth);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (!row) continue;
        std::vector<std::string> path;
        if (display_error_status(write_csv_rows(row, out, path, depth), 2) >= 2) break;
    }
    save_csv_file(fileName, out.str());
}
