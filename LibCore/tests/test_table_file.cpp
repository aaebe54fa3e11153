// The table file: exact lines, fields that a spreadsheet would run as
// formulas, and failures that must leave an earlier file whole.
#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/base/data/csventry.h"
#include "LibGui/base/data/hvtable.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

// A text entry that carries an id, a colour and a unit as well.
HVTableEntry text_entry_with_id(const std::string& text) {
    // The id, colour and unit must not reach the file: the tests below compare whole files and
    // fields that hold nothing but text.
    return HVTableEntry(text, HVId(4, 5, 6), HVColour(1, 2, 3, 4), 2);
}

// Two columns and one row; the arguments are the column, then the row. The quotes in the second
// cell need doubling in the file.
HVTable name_and_quantity() {
    HVTable table;
    table.set_column_header(text_entry_with_id("Name"), 0);
    table.set_column_header(text_entry_with_id("Qty"), 1);
    table.set_row_header(text_entry_with_id("R1"), 0);
    table.set_cell(text_entry_with_id("apple"), 0, 0);
    table.set_cell(text_entry_with_id("say \"hi\""), 1, 0);
    return table;
}

// A folder that can't be opened gives an empty list. The names come in the order the system
// returns them, which does not matter to callers that expect exactly one.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (dirent* item = readdir(folder)) {
            const std::string name = item->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
    }
    return names;
}

class TableFileLines : public ::testing::Test {
protected:
    void SetUp() override { m_dir = hvtest::fresh_dir("tablelines"); }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    std::string m_dir;
};

TEST_F(TableFileLines, HeadersAndCellsAreQuotedFieldsEachFollowedByAComma) {
    ASSERT_EQ(name_and_quantity().write_csv(path("t.csv")), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path("t.csv")), hvtest::read_file(HV_TEST_DATA("table/two_by_one.csv")));
}

TEST_F(TableFileLines, AnExistingFileIsReplacedWhole) {
    // Far longer than the new table, so writing over it without cutting it off would leave a tail
    // of z.
    ASSERT_TRUE(hvtest::write_file(path("t.csv"), std::string(5000, 'z')));
    ASSERT_EQ(name_and_quantity().write_csv(path("t.csv")), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path("t.csv")), hvtest::read_file(HV_TEST_DATA("table/two_by_one.csv")));
    // The table file must be alone in the folder: a temporary file left behind would show up here.
    EXPECT_EQ(names_in(m_dir), std::vector<std::string>{"t.csv"});
}

struct FieldCase {
    const char* text;
    const char* field;
};

// A leading =, +, -, @, tab or carriage return gets an apostrophe unless the whole text is a
// number: "-5", "+3.2" and "-1.5e3" stay as they are, "-2+3" and a lone "-" do not. A sign further
// in, as in "a=1", or after a space changes nothing. Quotes are doubled as well, so ="a" becomes
// "'=""a""".
TEST(TableFileField, TextsThatWouldRunAsFormulasGetAnApostrophe) {
    const FieldCase cases[] = {
        {"=1+1", "\"'=1+1\","},      {"+A1", "\"'+A1\","},         {"-2+3", "\"'-2+3\","},
        {"@SUM(A1)", "\"'@SUM(A1)\","}, {"\tx", "\"'\tx\","},       {"\r=1", "\"'\r=1\","},
        {"-", "\"'-\","},            {"=\"a\"", "\"'=\"\"a\"\"\","}, {"-5", "\"-5\","},
        {"+3.2", "\"+3.2\","},       {"1,234.50", "\"1,234.50\","}, {"-1.5e3", "\"-1.5e3\","},
        {"-.5", "\"-.5\","},         {"a=1", "\"a=1\","},          {"", "\"\","},
        {" =1", "\" =1\","},
    };
    for (const FieldCase& c : cases) {
        // Starts with earlier text to show that the field is appended to the line and does not
        // replace it.
        std::string line = "x,";
        EXPECT_EQ(write_csv_entry(line, c.text), std::string("x,") + c.field) << '"' << c.text << '"';
    }
}

TEST_F(TableFileLines, AFormulaInACellIsWrittenAsText) {
    HVTable table;
    // Without row headers a line starts with its first cell; the column header is still written.
    table.set_use_row_headers(false);
    table.set_column_header(text_entry_with_id("Sum"), 0);
    table.set_cell(text_entry_with_id("=1+1"), 0, 0);
    ASSERT_EQ(table.write_csv(path("t.csv")), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path("t.csv")), "\"Sum\",\n\"'=1+1\",\n");
}

// The call that is made to fail, the errno it fails with, and the error code and message expected
// for it. The message ends in a space because the test appends the path.
struct FaultCase {
    const char* name;
    HVIosSeam::Call call;
    int error;
    int code;
    const char* message;
};

class TableFileFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { m_dir = hvtest::fresh_dir("tablefault"); }
    std::string m_dir;
};

TEST_P(TableFileFault, IsReportedAndLeavesTheEarlierFileWhole) {
    const FaultCase& c = GetParam();
    const std::string target = m_dir + "/t.csv";
    const std::string earlier = "\"earlier\",\n";
    ASSERT_TRUE(hvtest::write_file(target, earlier));
    hvtest::QuietErrors quiet;
    int status = HVErrC_ok;
    {
        // The seam lives just for the write. It must be gone before the checks below read the file
        // and the folder, so that they use the real calls.
        HVTestIosSeam seam;
        seam.fail_kind(c.call, c.error);
        status = name_and_quantity().write_csv(target);
    }
    EXPECT_EQ(status_severity(status), 1);
    // The status carries the severity with the code: severity 1 adds 100000 to it.
    EXPECT_EQ(status, 100000 + c.code);
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->message(0), std::string(c.message) + target);
    EXPECT_EQ(detail->message(1), std::string(c.message) + target);
    // Holds if the new lines go to a temporary file that takes the target's name as the last step;
    // a failure before that leaves the target untouched. The temporary file has to be removed too,
    // as the next line checks.
    EXPECT_EQ(hvtest::read_file(target), earlier);
    EXPECT_EQ(names_in(m_dir), std::vector<std::string>{"t.csv"});
}

// Failing to make the temporary file is reported as a create error. From then on a failure in
// writing, syncing, closing or renaming is reported as a write error, and the message names the
// target, not the temporary file.
INSTANTIATE_TEST_SUITE_P(
    Table, TableFileFault,
    ::testing::Values(FaultCase{"Create", HVIosSeam::MakeTemporary, EACCES, HVErrC_FileCreate, "Could not create the file "},
                      FaultCase{"Write", HVIosSeam::Write, ENOSPC, HVErrC_FileWrite, "Could not write the file "},
                      FaultCase{"Sync", HVIosSeam::Sync, EIO, HVErrC_FileWrite, "Could not write the file "},
                      FaultCase{"Close", HVIosSeam::Close, EIO, HVErrC_FileWrite, "Could not write the file "},
                      FaultCase{"Rename", HVIosSeam::Rename, EACCES, HVErrC_FileWrite, "Could not write the file "}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
