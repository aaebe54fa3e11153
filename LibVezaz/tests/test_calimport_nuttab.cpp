// The food-composition table: its file readers and its loader thread.
#include "LibCore/error/hverror.h"
#include "LibVezaz/tests/calimporttestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using caltest::add_value_target;
using caltest::kGram;
using caltest::kProtein;
using caltest::take_error_text;

namespace {

// These numbers identify the value a target measures. They are not target ids, which each vezaz
// gives out itself and which target_id_for_value finds from the value.
const int kFat = 1;
const int kSaturatedFat = 2;

// The line is a std::string and not a character pointer because one case holds a NUL, at which a
// pointer's text would end.
struct SplitCase {
    std::string line;
    std::vector<std::string> fields;
};

TEST(CalNuttabFields, OnlyTextBetweenPairedQuotesIsAField) {
    // An unquoted 3 leaves no gap, so the fields after it move up: three fields come out, not
    // four. A quote that is never closed gives nothing, while an empty pair gives an empty field.
    // The last line is 8 bytes long, counting its NUL.
    const SplitCase cases[] = {
        {"\"a\",\"b\",3,\"c\"", {"a", "b", "c"}},
        {"\"a\"\"b\"", {"a", "b"}},
        {"\"a\",\"b", {"a"}},
        {"", {}},
        {"no quotes, at all", {}},
        {std::string("\"x\0y\",\"\"", 8), {std::string("x\0y", 3), ""}},
    };
    // One list split into again and again, as the table reader does, holds
    // each line's fields alone.
    std::vector<std::string> reused{"left", "over", "fields"};
    for (const SplitCase& c : cases) {
        // Starts with an entry in the list, to show that a split replaces what was there and does
        // not add to it.
        std::vector<std::string> fields{"left over"};
        HVNuttab::split_quoted_fields(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line;
        HVNuttab::split_quoted_fields(c.line, reused);
        EXPECT_EQ(reused, c.fields) << c.line;
    }
}

HVDInput* food_with_ext_id(HVCalMgr& manager, const std::string& extId) {
    return manager.find_input_by_ext_id(extId);
}

// A loaded table with Fat, Saturated Fat and Protein targets, read on the
// test's own thread from the files of a folder.
class CalNuttabRead : public ::testing::Test {
protected:
    CalNuttabRead() {
        // The load with empty names gives the table a vezaz of its own, which must exist before
        // targets can be added to it. EXPECT is used because ASSERT returns from the function,
        // which a constructor does not allow.
        EXPECT_EQ(m_table.load(std::string(), false, false, std::string(), false, false, false, false), 0);
        m_fat = add_value_target(manager(), kFat, kGram)->id();
        m_saturated = add_value_target(manager(), kSaturatedFat, kGram)->id();
        m_protein = add_value_target(manager(), kProtein, kGram)->id();
        // Only the folder is set; the readers open fixed file names inside it.
        m_table.set_table_folder(std::string(HV_TEST_DATA_DIR) + "/calimport");
    }
    ~CalNuttabRead() override { HVError::instance()->clear_details(); }
    HVCalMgr& manager() { return *m_table.cal_mgr(); }

    HVNuttab m_table;
    int m_fat = -1;
    int m_saturated = -1;
    int m_protein = -1;
};

TEST_F(CalNuttabRead, FoodLinesOfFifteenFieldsBecomeFoodsOfHundredGrams) {
    // Foods are counted against the number held beforehand, so the check does not depend on the
    // table starting empty.
    const int before = manager().cal_data()->m_inputs.size();
    ASSERT_EQ(m_table.read_foods(), 0);
    EXPECT_EQ(manager().cal_data()->m_inputs.size(), before + 3);
    EXPECT_EQ(food_with_ext_id(manager(), "F4"), nullptr);
    EXPECT_EQ(food_with_ext_id(manager(), "F5"), nullptr);

    const HVDInput* cheese = food_with_ext_id(manager(), "F1");
    ASSERT_NE(cheese, nullptr);
    EXPECT_TRUE(cheese->is_food());
    EXPECT_EQ(cheese->name(), "Cheese");
    EXPECT_EQ(cheese->category(), "Dairy");
    EXPECT_EQ(cheese->serving_size(), 100);
    EXPECT_EQ(cheese->serving_units(), "g");
    EXPECT_EQ(cheese->specific_weight(), 1.05);
    // The amounts are in the values file, which read_foods does not read, so Protein is still 0
    // here.
    EXPECT_EQ(cheese->target_amount(m_protein), 0);
    // A weight of 0 or no number keeps the default.
    EXPECT_EQ(food_with_ext_id(manager(), "F2")->specific_weight(), 1.0);
    EXPECT_EQ(food_with_ext_id(manager(), "F3")->specific_weight(), 1.0);
}

TEST_F(CalNuttabRead, AHeaderOnlyFoodFileGivesNoFoods) {
    caltest::ScratchFile files;
    // The reader opens NUTTABFood.txt by name, so the fixture's bytes are copied unchanged into a
    // scratch folder under that name.
    std::ifstream header(caltest::import_fixture("header_only_food.txt"), std::ios::binary);
    files.write("NUTTABFood.txt", std::string(std::istreambuf_iterator<char>(header), {}));
    m_table.set_table_folder(files.folder());
    const int before = manager().cal_data()->m_inputs.size();
    EXPECT_EQ(m_table.read_foods(), 0);
    EXPECT_EQ(manager().cal_data()->m_inputs.size(), before);
}

TEST_F(CalNuttabRead, ValuesGoToTheirFoodsAndSaturatedFatIsAShareOfTheFoodsFat) {
    // The foods must be read first: read_values fills foods that already exist and skips lines
    // whose id it does not find.
    ASSERT_EQ(m_table.read_foods(), 0);
    ASSERT_EQ(m_table.read_values(), 0);
    const HVDInput* cheese = food_with_ext_id(manager(), "F1");
    const HVDInput* milk = food_with_ext_id(manager(), "F2");
    const HVDInput* butter = food_with_ext_id(manager(), "F3");
    EXPECT_EQ(cheese->target_amount(m_fat), 10);
    // The file gives saturated fat as a percentage of the fat: 4 g of Cheese's 10 g is 40 per
    // cent.
    EXPECT_DOUBLE_EQ(cheese->target_amount(m_saturated), 4);
    EXPECT_DOUBLE_EQ(cheese->target_amount(m_protein), 0.5);  // mg to g
    // Saturated fat before the food's own fat line waits for it.
    EXPECT_EQ(milk->target_amount(m_fat), 20);
    EXPECT_DOUBLE_EQ(milk->target_amount(m_saturated), 8);
    // No fat line: no share of another food's fat. An unquoted amount, an
    // unknown food and a code in the wrong case are skipped.
    EXPECT_EQ(butter->target_amount(m_saturated), 0);
    EXPECT_EQ(butter->target_amount(m_protein), 0);
}

// As the real files come: the foods' lines interleaved. Each food's own lines
// keep their order (the last amount stands, a fat line after the saturated one
// settles it), and an id that two foods hold fills the first of them.
TEST_F(CalNuttabRead, InterleavedLinesFillEachFoodInItsOwnLinesOrder) {
    caltest::ScratchFile files;
    // Completes a food line from the closing quote of its name. With the id and the name it makes
    // the fifteen fields a food needs: the weight 1 is the ninth, the category the thirteenth. The
    // line break inside the literal ends the line.
    const std::string foodLine = R"(","","","","","","","1","","","","Dairy","",""
)";
    files.write("NUTTABFood.txt", "\"header\"\n\"F1\",\"Cheese" + foodLine + "\"F2\",\"Milk" + foodLine +
                                      "\"F1\",\"Copy" + foodLine);
    // Milk's 40 per cent comes before any fat line and waits. Its first fat line, 20, settles it
    // at 8; the later 30 replaces the fat but leaves the share at 8, not 12. Cheese has its fat of
    // 10 already, so 50 per cent gives 5 at once. Its two Protein lines leave the last amount, 2.
    files.write("NUTTABVals.txt", "\"header\"\n"
                                  "\"F2\",\"TOTAL_SATURAT-04\",\"Sat\",\"g\",\"40\",\"\",\"\"\n"
                                  "\"F1\",\"FAT\",\"Fat\",\"g\",\"10\",\"\",\"\"\n"
                                  "\"F2\",\"PROT\",\"Protein\",\"g\",\"3\",\"\",\"\"\n"
                                  "\"F1\",\"TOTAL_SATURAT-04\",\"Sat\",\"g\",\"50\",\"\",\"\"\n"
                                  "\"F2\",\"FAT\",\"Fat\",\"g\",\"20\",\"\",\"\"\n"
                                  "\"F1\",\"PROT\",\"Protein\",\"g\",\"1\",\"\",\"\"\n"
                                  "\"F1\",\"PROT\",\"Protein\",\"g\",\"2\",\"\",\"\"\n"
                                  "\"F2\",\"FAT\",\"Fat\",\"g\",\"30\",\"\",\"\"\n");
    m_table.set_table_folder(files.folder());
    ASSERT_EQ(m_table.read_foods(), 0);
    ASSERT_EQ(m_table.read_values(), 0);
    const HVDInput* cheese = food_with_ext_id(manager(), "F1");
    const HVDInput* milk = food_with_ext_id(manager(), "F2");
    ASSERT_EQ(cheese->name(), "Cheese");
    EXPECT_EQ(cheese->target_amount(m_fat), 10);
    EXPECT_DOUBLE_EQ(cheese->target_amount(m_saturated), 5);
    EXPECT_EQ(cheese->target_amount(m_protein), 2);
    EXPECT_EQ(milk->target_amount(m_fat), 30);
    EXPECT_DOUBLE_EQ(milk->target_amount(m_saturated), 8);
    EXPECT_EQ(milk->target_amount(m_protein), 3);
    // The search by id stops at Cheese, which has the same id F1, so the second food has to be
    // found by its name.
    const HVDInput* copy = nullptr;
    each_live(manager().cal_data()->m_inputs, [&copy](HVDInput* input) {
        if (input->name() == "Copy") copy = input;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->target_amount(m_fat), 0);
    EXPECT_EQ(copy->target_amount(m_protein), 0);
}

TEST_F(CalNuttabRead, AHeaderOnlyValuesFileLeavesTheFoodsAsRead) {
    // The foods come from the fixture folder set by the constructor; the folder is changed only
    // afterwards, for the values file.
    ASSERT_EQ(m_table.read_foods(), 0);
    caltest::ScratchFile files;
    files.write("NUTTABVals.txt", "\"Food ID\",\"Code\",\"Name\",\"Unit\",\"Value\",\"x\",\"y\"\n");
    m_table.set_table_folder(files.folder());
    EXPECT_EQ(m_table.read_values(), 0);
    EXPECT_EQ(food_with_ext_id(manager(), "F1")->target_amount(m_fat), 0);
}

TEST_F(CalNuttabRead, AMissingFileIsNamedWithItsFullPath) {
    caltest::ScratchFile files;
    m_table.set_table_folder(files.folder());
    EXPECT_EQ(m_table.read_foods() % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open " + files.folder() + "/NUTTABFood.txt");
    // No food has been read at this point, yet the missing values file is still reported under its
    // own name.
    EXPECT_EQ(m_table.read_values() % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open " + files.folder() + "/NUTTABVals.txt");
}

// The loader on its thread, filled for a user's vezaz with Fat and Protein targets.
class CalNuttabLoad : public ::testing::Test {
protected:
    // The targets go into the user's vezaz, not the table's, since a load takes them over from
    // there. Saturated Fat is left out on purpose, so a test can see that the table gets no target
    // for it.
    CalNuttabLoad() {
        m_fat = add_value_target(m_user.manager(), kFat, kGram)->id();
        add_value_target(m_user.manager(), kProtein, kGram);
        HVError::instance()->clear_details();
    }
    ~CalNuttabLoad() override { HVError::instance()->clear_details(); }

    // Polls until the answer is other than not finished, within a time limit.
    int poll_status() {
        // At the time limit the answer is still not finished, so a stuck loader fails the caller's
        // check instead of hanging the test. A failure is handed over by one call of load_status
        // alone, so callers must keep the status returned here.
        QElapsedTimer timer;
        timer.start();
        int status = m_table.load_status();
        while (status == HVErrC_okNotFinished && timer.elapsed() < 20000) {
            QThread::msleep(5);
            status = m_table.load_status();
        }
        return status;
    }
    HVCalMgr& table() { return *m_table.cal_mgr(); }
    int target_count() {
        int count = 0;
        // A position may hold no target, so only those that are not null are counted.
        for (int i = 0; i < table().target_count(); ++i) count += table().target_at(i) != nullptr;
        return count;
    }

    // Members are destroyed in reverse order, so the table goes before the scratch folder it reads
    // from and the user's vezaz.
    caltest::CalVezaz m_user;
    caltest::ScratchFile m_files;
    HVNuttab m_table;
    int m_fat = -1;
};

TEST_F(CalNuttabLoad, LoadsTheTablesWithTheUsersTargets) {
    // Before any start the answer is not finished rather than ok, so a caller can't take a table
    // that was never loaded for a loaded one.
    EXPECT_EQ(m_table.load_status(), HVErrC_okNotFinished);
    m_table.set_table_folder(std::string(HV_TEST_DATA_DIR) + "/calimport");
    ASSERT_EQ(m_table.start_load(m_user.vezaz(), std::string()), 0);
    ASSERT_EQ(poll_status(), HVErrC_ok);
    EXPECT_EQ(target_count(), 2);
    const HVDInput* cheese = table().find_input_by_ext_id("F1");
    ASSERT_NE(cheese, nullptr);
    // The target is looked up by its value in the table's own manager; m_fat is an id of the
    // user's vezaz.
    EXPECT_EQ(cheese->target_amount(table().target_id_for_value(kFat)), 10);
    EXPECT_EQ(table().target_id_for_value(kSaturatedFat), -1);
    EXPECT_FALSE(HVError::instance()->has_detail());

    // A reload starts from the user's targets again.
    ASSERT_EQ(m_table.start_load(m_user.vezaz(), std::string()), 0);
    ASSERT_EQ(poll_status(), HVErrC_ok);
    // Targets added on top of those from the first load would raise this count above 2.
    EXPECT_EQ(target_count(), 2);
}

TEST_F(CalNuttabLoad, AFailedLoadIsToldOnceThenTheTableCountsAsLoaded) {
    // The loader waits on the food file, a pipe, while the GUI thread reports
    // an error of its own; the values file is missing.
    m_table.set_table_folder(m_files.folder());
    const std::string pipe = m_files.folder() + "/NUTTABFood.txt";
    // Opening a pipe for reading blocks until something opens it for writing, which holds the
    // loader at the food file for as long as the test needs.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A start returns 0 even though this load is going to fail; the failure comes out later
    // through load_status.
    EXPECT_EQ(m_table.start_load(m_user.vezaz(), std::string()), 0);
    report_user_error(HVErrC_InvalidValue, "gui.cpp:1", "%s", "The GUI's own");
    {
        // Opening the pipe waits in turn for the loader to open its end. The inner block closes
        // the writer, which gives the loader its end of file; left open, the loader would go on
        // waiting for more.
        std::ofstream writer(pipe, std::ios::binary);
        writer << "header\n\"F1\",\"Cheese\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"D\",\"\",\"\"\n";
    }
    // Waits on loader_running and not on load_status, because load_status would hand over the
    // loader's error. The checks below need to see the GUI's own detail first, untouched by a
    // loader that has already failed.
    QElapsedTimer timer;
    timer.start();
    while (m_table.loader_running() && timer.elapsed() < 20000) QThread::msleep(5);
    ASSERT_TRUE(HVError::instance()->has_detail());
    EXPECT_EQ(HVError::instance()->current_detail()->location(), "gui.cpp:1");
    EXPECT_EQ(take_error_text(), "The GUI's own");

    // The first status after the thread has ended brings the loader's code and message to this
    // thread; the next one is ok and adds no detail.
    const int status = poll_status();
    EXPECT_EQ(status % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open " + m_files.folder() + "/NUTTABVals.txt");
    EXPECT_EQ(m_table.load_status(), HVErrC_ok);
    EXPECT_FALSE(HVError::instance()->has_detail());
    // The food read before the values file failed stays in the table.
    EXPECT_NE(table().find_input_by_ext_id("F1"), nullptr);
}

TEST_F(CalNuttabLoad, WithoutTheTableFilesTheLoadFailsOnTheFoodFile) {
    m_table.set_table_folder(m_files.folder());
    ASSERT_EQ(m_table.start_load(m_user.vezaz(), std::string()), 0);
    // The food file is opened first, so with both missing it is the one named and the values file
    // is not reported.
    EXPECT_EQ(poll_status() % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open " + m_files.folder() + "/NUTTABFood.txt");
}

TEST_F(CalNuttabLoad, TheExternalFileIsImportedInsteadOfTheTables) {
    // The table folder has no files: opening them would fail the load.
    m_table.set_table_folder(m_files.folder());
    // The column has no unit and takes the target's grams, so 6 is stored as it is.
    const std::string csv = m_files.write("ext.csv", "C,N,SN,SS,SU,Total Fat\nA,Egg,one,1,g,6\n");
    ASSERT_EQ(m_table.start_load(m_user.vezaz(), csv), 0);
    ASSERT_EQ(poll_status(), HVErrC_ok);
    const HVDInput* egg = caltest::find_input_named(table(), "Egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->target_amount(table().target_id_for_value(kFat)), 6);
}

TEST_F(CalNuttabLoad, StartingWhileTheLoaderRunsChangesNothing) {
    // The loader waits on a pipe until the test writes the food file into it.
    const std::string pipe = m_files.folder() + "/pipe.csv";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // With a pipe as the external file the loader can't finish before the test writes, so the
    // second start is certain to meet a running one.
    EXPECT_EQ(m_table.start_load(m_user.vezaz(), pipe), 0);
    EXPECT_EQ(m_table.load_status(), HVErrC_okNotFinished);
    // The second start also returns 0, so the return value does not tell that it was ignored; the
    // external file still being the pipe does. No file other.csv was written, so a load of it
    // would fail.
    EXPECT_EQ(m_table.start_load(m_user.vezaz(), m_files.folder() + "/other.csv"), 0);
    EXPECT_EQ(table().external_file(), pipe);
    {
        // Closing the writer at the end of the block ends the file for the loader, and the first
        // load can complete.
        std::ofstream writer(pipe, std::ios::binary);
        writer << "C,N,SN,SS,SU,Total Fat\nA,Egg,one,1,g,6\n";
    }
    ASSERT_EQ(poll_status(), HVErrC_ok);
    EXPECT_NE(caltest::find_input_named(table(), "Egg"), nullptr);
}

}  // namespace
