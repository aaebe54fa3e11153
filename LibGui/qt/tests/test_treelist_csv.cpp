// The tree list written as a CSV file.
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/treelisttestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"
#include "tests/support/pythonreadertestsupport.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

using hvguitest::TreeList;

namespace {

// Exports tree lists to CSV and compares the whole result byte for byte. Each leaf gives one line,
// led by the titles of its parents and padded to the deepest level; every cell is quoted and
// followed by a comma. CsvList calls confirm_export_csv with a path in a temporary folder, while
// ExportedList goes through the save dialog by way of export_csv. Failures are read back from
// HVError, which the QuietErrors member accompanies through each test.
std::string read_all(const std::string& path) {
    // Binary mode keeps line endings as written, so the comparisons see the real bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing or empty file gives an empty string here, which then fails the comparison in the
    // test.
    text << in.rdbuf();
    return text.str();
}

struct CsvList : TreeList {
    QTemporaryDir folder;
    hvtest::QuietErrors quiet;
    std::string path(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }
    // Exports to a new file and reads it back.
    std::string exported() {
        const std::string file = path("out.csv");
        list->confirm_export_csv(file);
        // A test that uses exported() thereby also demands that the export left no error.
        EXPECT_EQ(current_error_status(), HVErrC_ok);
        return read_all(file);
    }
};

TEST_F(CsvList, AFlatListWritesItsHeadersAndRowsInDisplayOrder) {
    list->setColumnCount(2);
    list->setHeaderLabels({"Name", "Note"});
    list->setSortingEnabled(true);
    // Anna is added first but Ben must come out first, so the rows are written as sorted and not
    // as added.
    list->sortItems(0, Qt::DescendingOrder);
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "Anna", "say \"hi\"");
    list->add_item(HVId(2, -1, -1), "Ben", "caf\xc3\xa9");
    list->end_fill();
    // A quote inside a cell is doubled, so say "hi" becomes "say ""hi""", and the two UTF-8 bytes
    // of the accented letter pass through unchanged.
    EXPECT_EQ(exported(),
              "\"Name\",\"Note\",\n"
              "\"Ben\",\"caf\xc3\xa9\",\n"
              "\"Anna\",\"say \"\"hi\"\"\",\n");
}

TEST_F(CsvList, ParentsLeadTheLinesOfTheirLeaves) {
    list->setColumnCount(1);
    list->setHeaderLabels({"Item"});
    list->begin_fill();
    QTreeWidgetItem* parent = list->add_item(HVId(1, -1, -1), "P");
    list->add_child_item(parent, HVId(2, -1, -1), "a");
    list->add_child_item(parent, HVId(3, -1, -1), "b");
    list->end_fill();
    // The tree is two levels deep, so the Item heading appears twice. The parent gets no line of
    // its own; its title is repeated before each leaf.
    EXPECT_EQ(exported(), "\"Item\",\"Item\",\n\"P\",\"a\",\n\"P\",\"b\",\n");
}

// The title of a leaf without a parent stands under the other titles, not
// in its group's column.
TEST_F(CsvList, AShallowLeafIsPaddedBeforeItsTitle) {
    list->setColumnCount(2);
    list->setHeaderLabels({"Item", "Note"});
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "flat", "f");
    QTreeWidgetItem* parent = list->add_item(HVId(2, -1, -1), "P", "parent note");
    list->add_child_item(parent, HVId(3, -1, -1), "leaf", "l");
    list->end_fill();
    // With two levels and one further column a line has 2 + 1 = 3 cells. The flat row gets one
    // empty cell in front, and the text "parent note" is not written, as a parent contributes its
    // title alone.
    EXPECT_EQ(exported(),
              "\"Item\",\"Item\",\"Note\",\n"
              "\"\",\"flat\",\"f\",\n"
              "\"P\",\"leaf\",\"l\",\n");
}

// Rows at three depths, one of them with no text past its name: as a
// spreadsheet reads the file, each value stands under its own heading.
TEST_F(CsvList, RowsAtMixedDepthsReadUnderTheirHeadings) {
    // Three levels and two further columns make five headings. The padding goes directly before
    // the leaf's title: "child" has Group, an empty cell, then its own name, so all leaf titles
    // share the third column.
    list->setColumnCount(3);
    list->setHeaderLabels({"Item", "Score", "Note"});
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "flat", "10", "top");
    QTreeWidgetItem* group = list->add_item(HVId(2, -1, -1), "Group");
    list->add_child_item(group, HVId(3, -1, -1), "child", "20", "middle");
    QTreeWidgetItem* sub = list->add_child_item(group, HVId(4, -1, -1), "Sub");
    list->add_child_item(sub, HVId(5, -1, -1), "grandchild", "30", "deep");
    list->end_fill();
    // Built by hand with a single column, so the list has three columns and the item has one. The
    // two absent cells must still be written as empty, or the line would be shorter than the
    // header.
    auto* bare = new QTreeWidgetItem(QStringList{"bare"});
    list->addTopLevelItem(bare);
    ASSERT_EQ(bare->columnCount(), 1);
    const std::string csv = exported();
    EXPECT_EQ(csv, hvtest::read_file(HV_TEST_DATA("treelist/mixed_depths.csv")));

    const std::string python = hvtest::python_with("csv");
    // The skip comes after the comparison with the stored file, so that check counts even where no
    // Python is found.
    if (python.empty()) GTEST_SKIP() << "no python3 to read the file back with its csv module";
    const hvtest::ReaderRun read = hvtest::run_python(python,
                                                      "import csv, sys\n"
                                                      "rows = list(csv.reader(sys.stdin))\n"
                                                      "for row in rows[1:]:\n"
                                                      "    print(len(row) == len(rows[0]),\n"
                                                      "          row[0], row[2], row[3], row[4])\n",
                                                      {}, csv);
    ASSERT_TRUE(read.ok) << read.err;
    // row[1], the middle level, is not printed. Where row[0] is empty, print still puts a
    // separator after it, hence the two spaces before flat and bare. True means the line has as
    // many cells as the header.
    EXPECT_EQ(read.out,
              "True  flat 10 top\n"
              "True Group child 20 middle\n"
              "True Group grandchild 30 deep\n"
              "True  bare  \n");
}

TEST_F(CsvList, IconCellsAndHiddenColumnsAreWritten) {
    list->setColumnCount(2);
    list->setHeaderLabels({"", "Name"});
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), ":/LibGui/images/32/Edit.png", "x");
    list->end_fill();
    list->setColumnHidden(1, true);
    // The image path in the first column is written as an empty cell, and hiding the second column
    // does not keep it out of the file.
    EXPECT_EQ(exported(), "\"\",\"Name\",\n\"\",\"x\",\n");
}

TEST_F(CsvList, AFormulaLikeCellIsWrittenAsText) {
    list->setColumnCount(2);
    list->setHeaderLabels({"Name", "Amount"});
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "=HYPERLINK(\"x\")", "-12.5");
    list->end_fill();
    // A spreadsheet would run a cell that starts with an equals sign as a formula, so an
    // apostrophe is put before it. The leading minus of -12.5 belongs to a number and is left
    // alone.
    EXPECT_EQ(exported(), "\"Name\",\"Amount\",\n\"'=HYPERLINK(\"\"x\"\")\",\"-12.5\",\n");
}

TEST_F(CsvList, AListWithoutColumnsWritesAnEmptyHeaderLine) {
    list->setColumnCount(0);
    EXPECT_EQ(exported(), "\n");
}

TEST_F(CsvList, AnExistingFileIsReplaced) {
    const std::string file = path("out.csv");
    // The temporary stream is closed at the end of the statement, so the old text is on disk
    // before the export. Being longer than the new line, it would leave a tail if the file were
    // overwritten without being cut.
    std::ofstream(file) << "old content that is longer than the new\n";
    list->setColumnCount(1);
    list->setHeaderLabels({"Item"});
    EXPECT_EQ(exported(), "\"Item\",\n");
}

TEST_F(CsvList, NoFileNameWritesNothingAndRecordsNothing) {
    // An empty name stands for a dialog that was cancelled, so it counts as success and not as an
    // error.
    list->confirm_export_csv("");
    EXPECT_EQ(current_error_status(), HVErrC_ok);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(CsvList, AMissingFolderIsAUserErrorAndLeavesNoFile) {
    const std::string file = path("missing/out.csv");
    list->confirm_export_csv(file);
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_FileCreate);
    EXPECT_EQ(HVError::instance()->current_severity(), 1);
    EXPECT_EQ(HVError::instance()->current_message(0), "Could not write to " + file);
    // The export must not create the absent folder to make the write succeed.
    EXPECT_FALSE(QDir(folder.path()).exists("missing"));
}

TEST_F(CsvList, AFailedWriteIsReportedNotSuccess) {
    list->setColumnCount(1);
    list->setHeaderLabels({"Item"});
    const std::string file = path("out.csv");
    {
        // The write fault holds inside this block, so the checks below run on normal file access.
        HVTestIosSeam seam;
        // ENOSPC is the error of a full disk. It hits the write and not the creation of the file,
        // so the export has to remove the file it has already begun.
        seam.fail_kind(HVIosSeam::Write, ENOSPC);
        list->confirm_export_csv(file);
    }
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_FileWrite);
    EXPECT_EQ(HVError::instance()->current_severity(), 1);
    EXPECT_EQ(HVError::instance()->current_message(0), "Could not write to " + file);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    // Only the one message is left for the user.
    HVError::instance()->pop_detail();
    EXPECT_EQ(current_error_status(), HVErrC_ok);
}

// The export asks through Qt's own save dialog: what it shows, and what it does
// with the name typed into it.
struct ExportedList : CsvList {
    std::string title;
    QString shownName;
    QString shownFolder;
    ExportedList() {
        // The folder must exist before the dialog opens, as the dialog is expected to start in it.
        QDir().mkpath(QString::fromStdString(HVApplication::documents_dir()));
        list->setColumnCount(1);
        list->setHeaderLabels({"Item"});
        list->begin_fill();
        list->add_item(HVId(1, -1, -1), "Alpha");
        list->end_fill();
    }
    int run(std::function<void(QFileDialog*)> answer) {
        // A value set before the call, so that a status of HVErrC_ok can have come from
        // export_csv() alone.
        int status = -1;
        hvguitest::ModalAnswerer answerer;
        answerer.then([this, answer](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The title, name and folder are copied before the answer runs, because the answer may
            // change the name field and closes the dialog.
            title = dialog->windowTitle().toStdString();
            shownName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            shownFolder = dialog->directory().absolutePath();
            answer(dialog);
        });
        EXPECT_EQ(answerer.run([&] { status = list->export_csv(); }), 1);
        return status;
    }
};

TEST_F(ExportedList, TheTypedNameIsWritten) {
    const std::string file = path("list.csv");
    const int status = run([&file](QFileDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        field->setFocus();
        // The typed path must replace the suggested name and not be added to it. It is absolute,
        // so the folder the dialog shows does not matter.
        field->selectAll();
        QTest::keyClicks(field, QString::fromStdString(file));
        QTest::keyClick(field, Qt::Key_Return);
        // If Return did not accept the name, the dialog is dismissed here, so that the test fails
        // on its checks and does not hang in the dialog.
        if (dialog->isVisible()) dialog->reject();
    });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(title, "Export CSV File");
    EXPECT_EQ(shownName, "untitled.csv");
    EXPECT_EQ(shownFolder.toStdString(), HVApplication::documents_dir());
    EXPECT_EQ(read_all(file), "\"Item\",\n\"Alpha\",\n");
}

TEST_F(ExportedList, NoFileChosenWritesNothingAndRecordsNothing) {
    EXPECT_EQ(run([](QFileDialog* dialog) { dialog->reject(); }), HVErrC_ok);
    EXPECT_EQ(current_error_status(), HVErrC_ok);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The suggested untitled.csv would land in the documents folder, so that is checked as well as
    // the temporary one.
    EXPECT_TRUE(QDir(QString::fromStdString(HVApplication::documents_dir())).entryList(QDir::Files).isEmpty());
}

TEST_F(CsvList, DepthCountsTheDeepestBranch) {
    list->begin_fill();
    QTreeWidgetItem* top = list->add_item(HVId(1, -1, -1), "top");
    QTreeWidgetItem* middle = list->add_child_item(top, HVId(2, -1, -1), "middle");
    list->add_child_item(middle, HVId(3, -1, -1), "leaf");
    list->add_child_item(top, HVId(4, -1, -1), "short leaf");
    list->end_fill();
    // The item itself counts as one level: top, middle and leaf make 3, although the branch
    // through "short leaf" gives 2. Started from middle, the same count gives 2.
    EXPECT_EQ(list->csv_depth(top), 3);
    EXPECT_EQ(list->csv_depth(middle), 2);
}

}  // namespace
