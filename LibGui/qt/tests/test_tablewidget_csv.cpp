// The table written as a CSV file.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/tests/tablewidgettestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <sstream>

using hvguitest::make_table;
using hvguitest::table_entry;

namespace {

// Exports a table as CSV into a temporary folder and compares the file's whole text, then checks
// what an empty name, a missing folder and a failed write leave behind. The fixture exports to a
// file, expects no recorded error and reads the file back. Failures are read from the shared error
// object.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CsvTable : hvguitest::TableWindow {
    QTemporaryDir folder;
    hvtest::QuietErrors quiet;
    std::string path(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }
    std::string exported() {
        const std::string file = path("out.csv");
        table->confirm_export_csv(file);
        EXPECT_EQ(current_error_status(), HVErrC_ok);
        return read_all(file);
    }
};

// Each field is followed by a comma, the last one too, and the first line opens with the comma of
// the empty corner. A quote is doubled inside its quotes, so the single character becomes four.
TEST_F(CsvTable, HeadersAndCellsAreQuotedEachFollowedByAComma) {
    table->load_table(make_table({"A", "B"}, {"1", "2"}, {{"x", "y"}, {"z", "\""}}, {1, 2}), HVIdList(), true, true);
    EXPECT_EQ(exported(), ",\"A\",\"B\",\n\"1\",\"x\",\"y\",\n\"2\",\"z\",\"\"\"\",\n");
}

// Row -1 stands for the column headers. The accented letter passes through as its two UTF-8 bytes.
TEST_F(CsvTable, RowsWithoutRowHeadersStartWithABareComma) {
    table->setColumnCount(1);
    table->setRowCount(2);
    table->set_cell(-1, 0, table_entry("Name"), true, true);
    table->set_cell(0, 0, table_entry("caf\xc3\xa9"), true, true);
    table->set_cell(1, 0, table_entry("b"), true, true);
    EXPECT_EQ(exported(), ",\"Name\",\n,\"caf\xc3\xa9\",\n,\"b\",\n");
}

// Column 0 has no header and cell (0, 1) holds a line edit instead of an item, so both leave just
// their comma and "typed" is not exported.
TEST_F(CsvTable, LineEditCellsAndMissingHeadersAreBareCommas) {
    table->setColumnCount(2);
    table->setRowCount(1);
    table->set_cell(-1, 1, table_entry("B"), true, true);
    table->set_cell(0, -1, table_entry("r"), true, true);
    table->set_cell(0, 0, table_entry("x"), true, true);
    table->add_edit_cell(0, 1, HVId(3), "typed", false);
    EXPECT_EQ(exported(), ",,\"B\",\n\"r\",\"x\",,\n");
}

TEST_F(CsvTable, AnEmptyNameWritesNothing) {
    table->confirm_export_csv("");
    EXPECT_EQ(current_error_status(), HVErrC_ok);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// The export does not make the missing folder.
TEST_F(CsvTable, AMissingFolderIsAUserErrorAndLeavesNoFile) {
    table->load_table(make_table({"A"}, {"1"}, {{"x"}}, {1}), HVIdList(), true, true);
    const std::string missing = path("no-such-folder/out.csv");
    table->confirm_export_csv(missing);
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_FileCreate);
    EXPECT_EQ(HVError::instance()->current_severity(), 1);
    EXPECT_EQ(HVError::instance()->current_message(0), "Could not write to " + missing);
    EXPECT_FALSE(QDir(folder.path()).exists("no-such-folder"));
}

TEST_F(CsvTable, AFailedWriteIsReportedAndTheOldFileKept) {
    table->load_table(make_table({"A"}, {"1"}, {{"x"}}, {1}), HVIdList(), true, true);
    const std::string file = path("old.csv");
    std::ofstream(file) << "old";
    {
        // The seam is confined to this block, so the file is read back below without it.
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Write, ENOSPC);
        table->confirm_export_csv(file);
    }
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_FileWrite);
    EXPECT_EQ(HVError::instance()->current_message(0), "Could not write to " + file);
    // The old file must not be emptied or replaced before the new text is written in full.
    EXPECT_EQ(read_all(file), "old");
}

}  // namespace
