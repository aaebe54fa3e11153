// The import part of the calorie manager, driven on its own.
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/tests/calimporttestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/food/hvcalimport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using caltest::add_value_target;
using caltest::find_input_named;
using caltest::kGram;
using caltest::kProtein;
using caltest::take_error_text;

namespace {

// A vezaz with a Protein target and an import part of its own, reading numbers
// with a decimal comma that the process's locale does not use.
class CalPartImport : public ::testing::Test {
protected:
    // HVError is shared by the whole process, so its details are emptied here and again in the
    // destructor. Text left by another test could otherwise turn up in take_error_text.
    CalPartImport() : m_import(m_world.manager()) {
        m_locale.set_decimal_point(",");
        m_locale.set_group_separator(".");
        m_protein = add_value_target(m_world.manager(), kProtein, kGram)->id();
        HVError::instance()->clear_details();
    }
    ~CalPartImport() override { HVError::instance()->clear_details(); }

    // Goes through a real file, since import_csv takes a path, and builds the number format from
    // m_locale at each call. The status is handed back unchecked so that tests can also expect
    // failures.
    int import_text(const std::string& bytes, bool food = true) {
        return m_import.import_csv(m_files.write("import.csv", bytes), food, HVNumberFormat(m_locale));
    }
    int input_count() { return m_world.manager().cal_data()->m_inputs.size(); }
    HVDInput* input(const std::string& name) { return find_input_named(m_world.manager(), name); }

    // m_world comes before m_import because the import part is built on its manager.
    caltest::CalVezaz m_world;
    caltest::ScratchFile m_files;
    HVLocale m_locale;
    HVCalImport m_import;
    int m_protein = -1;
};

TEST_F(CalPartImport, ReadsTheNumbersInTheFormatItIsGiven) {
    // The fields with a decimal comma are quoted because the comma also parts the columns: "1,5"
    // is read as 1.5 and "2,25" as 2.25. The header "Protein, g" still finds the target named
    // Protein.
    ASSERT_EQ(import_text("C,N,SN,SS,SU,\"Protein, g\"\nFruit,Fig,one,\"1,5\",g,\"2,25\"\n"), 0);
    const HVDInput* fig = input("Fig");
    ASSERT_NE(fig, nullptr);
    EXPECT_TRUE(fig->is_food());
    EXPECT_EQ(fig->category(), "Fruit");
    EXPECT_EQ(fig->serving_name(), "one");
    EXPECT_EQ(fig->serving_size(), 1.5);
    EXPECT_EQ(fig->target_amount(m_protein), 2.25);
}

TEST_F(CalPartImport, AnInputAlreadyThereIsPassedOverAndExercisesStayExercises) {
    const std::string text = "C,N,SN,SS,SU,Protein\nSport,Row,hour,1,session,0\n";
    ASSERT_EQ(import_text(text, false), 0);
    // The same row a second time is not an error: the status is 0 again and the count stays at 1.
    ASSERT_EQ(import_text(text, false), 0);
    EXPECT_EQ(input_count(), 1);
    ASSERT_NE(input("Row"), nullptr);
    EXPECT_FALSE(input("Row")->is_food());
}

TEST_F(CalPartImport, AnUnknownValueStopsBeforeAnyRow) {
    const int status = import_text("C,N,SN,SS,SU,Protein,Vitamin Q\nA,Egg,one,1,g,6,1\n");
    // The remainder by 100000 is the HVErrC code; the part of the status above it is not compared.
    EXPECT_EQ(status % 100000, HVErrC_InvalidValue);
    EXPECT_EQ(take_error_text(), "Unknown target value \"Vitamin Q\"");
    // The header is judged before the rows, so even Egg, whose row has a field for each column, is
    // not added.
    EXPECT_EQ(input_count(), 0);
}

TEST_F(CalPartImport, ALongRowStopsTheImportAfterTheRowsBefore) {
    // Five fixed columns and one target make six. Egg has six fields and goes in; Ham has seven
    // and stops the import.
    const int status = import_text("C,N,SN,SS,SU,Protein\nA,Egg,one,1,g,6\nA,Ham,one,1,g,6,9\n");
    EXPECT_EQ(status % 100000, HVErrC_InvalidValue);
    EXPECT_EQ(take_error_text(), "The CSV file has 7 columns - Should have 6 (Category, Name, Serve Name, Serve "
                                 "Size, Serve Units + 1 targets)\n");
    // Nothing is rolled back: a failed import keeps the rows it had already taken.
    EXPECT_NE(input("Egg"), nullptr);
    EXPECT_EQ(input("Ham"), nullptr);
}

TEST_F(CalPartImport, AFileThatCannotBeOpenedIsNamed) {
    // Only the path is formed and no file is written there, so the opening fails.
    const std::string missing = m_files.folder() + "/none.csv";
    EXPECT_EQ(m_import.import_csv(missing, true, HVNumberFormat(m_locale)) % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open the file " + missing);
}

TEST_F(CalPartImport, TheDumpNamesThePart) {
    std::ostringstream out;
    m_import.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalImport\n");
}

}  // namespace
