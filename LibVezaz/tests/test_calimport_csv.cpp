// Importing foods and exercises from a CSV file into a vezaz.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/tests/calimporttestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include <gtest/gtest.h>

#include <string>

using caltest::add_value_target;
using caltest::find_input_named;
using caltest::kEnergy;
using caltest::kFibre;
using caltest::kGram;
using caltest::kKilocalorie;
using caltest::kProtein;
using caltest::take_error_text;

namespace {

// A vezaz with Energy (in kcal), Protein and Fibre targets, numbers read with
// '.' as the decimal point.
class CalImport : public ::testing::Test {
protected:
    // The initialiser list reads the two separators before the body replaces them. They belong to
    // the one shared HVLocale instance, so a change made here would reach later tests too. Fixed
    // separators make "0.5" and "1.0" in the test data read the same under any locale.
    CalImport()
        : m_decimal(HVLocale::instance()->decimal_point()), m_group(HVLocale::instance()->group_separator()) {
        HVLocale::instance()->set_decimal_point(".");
        HVLocale::instance()->set_group_separator(",");
        // Amounts are looked up by target id, so the ids are kept for the tests. Energy is
        // deliberately in kilocalories: a column in kilojoules and a column with no unit then give
        // different stored amounts.
        m_energy = add_value_target(manager(), kEnergy, kKilocalorie)->id();
        m_protein = add_value_target(manager(), kProtein, kGram)->id();
        m_fibre = add_value_target(manager(), kFibre, kGram)->id();
        // Starts with no error details, so a message read later comes from the import under test.
        HVError::instance()->clear_details();
    }
    // Puts back the separators saved by the constructor and drops error details a failing test may
    // have left.
    ~CalImport() override {
        HVLocale::instance()->set_decimal_point(m_decimal);
        HVLocale::instance()->set_group_separator(m_group);
        HVError::instance()->clear_details();
    }

    HVCalMgr& manager() { return m_world.manager(); }
    int input_count() { return manager().cal_data()->m_inputs.size(); }
    // Every call uses the same file name, so when a test imports twice, what carries over is the
    // content of the vezaz and not the file.
    int import_text(const std::string& bytes, bool food = true) {
        return manager().import_csv(m_files.write("import.csv", bytes), food);
    }

    caltest::CalVezaz m_world;
    caltest::ScratchFile m_files;
    std::string m_decimal;
    std::string m_group;
    int m_energy = -1;
    int m_protein = -1;
    int m_fibre = -1;
};

// The fixture also holds a duplicate row, so a count of 2 shows that the duplicate was dropped as
// well as the row after the blank line, Plum.
TEST_F(CalImport, ReadsNamesQuotedCellsUnitsAndStopsAtABlankLine) {
    ASSERT_EQ(manager().import_csv(caltest::import_fixture("foods.csv"), true), 0);
    EXPECT_EQ(input_count(), 2);
    EXPECT_EQ(find_input_named(manager(), "Plum"), nullptr);

    const HVDInput* apple = find_input_named(manager(), "Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_TRUE(apple->is_food());
    EXPECT_EQ(apple->category(), "Fruit");
    EXPECT_EQ(apple->serving_name(), "medium");
    EXPECT_EQ(apple->serving_size(), 150);
    EXPECT_EQ(apple->serving_units(), "g");
    EXPECT_EQ(apple->target_amount(m_protein), 0.5);
    // Amounts are held in the base unit. Reading 300 as the target's kilocalories would have
    // stored about 1255 instead.
    EXPECT_EQ(apple->target_amount(m_energy), 300);  // the column's own unit, kJ

    // The name holds a comma, quotes and a line break, so finding it whole shows that a quoted
    // cell may run on over the end of a line.
    const HVDInput* pear = find_input_named(manager(), "Pear, \"green\"\nripe");
    ASSERT_NE(pear, nullptr);
    EXPECT_EQ(pear->target_amount(m_protein), 0);  // empty
    EXPECT_EQ(pear->target_amount(m_energy), 0);   // not a number
    // The target without a column still gets its entry once the rows are in.
    EXPECT_NE(pear->find_target_entry(m_fibre), nullptr);
}

TEST_F(CalImport, AColumnWithoutAUnitTakesTheTargetsUnit) {
    ASSERT_EQ(import_text("C,N,SN,SS,SU,Energy\nDrinks,Tea,cup,1,serve,100\n"), 0);
    const HVDInput* tea = find_input_named(manager(), "Tea");
    ASSERT_NE(tea, nullptr);
    // The header names no unit, so 100 counts as kilocalories and is converted to the base unit.
    // The comparison allows for rounding in that conversion.
    EXPECT_DOUBLE_EQ(tea->target_amount(m_energy), HVUnits::to_base_unit(100, kKilocalorie));
}

TEST_F(CalImport, ExercisesAreImportedAsExercises) {
    ASSERT_EQ(import_text("C,N,SN,SS,SU,Energy\nSport,Run,hour,1,session,600\n", false), 0);
    const HVDInput* run = find_input_named(manager(), "Run");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->is_food());
    // The food-only Energy target does not count an exercise: its entry goes.
    EXPECT_EQ(run->find_target_entry(m_energy), nullptr);
}

// The second import meets its rows as foods already in the vezaz, so duplicates are looked for
// there and not just among the rows of one file.
TEST_F(CalImport, TheSameFileTwiceAddsNothing) {
    const std::string path = caltest::import_fixture("foods.csv");
    ASSERT_EQ(manager().import_csv(path, true), 0);
    ASSERT_EQ(manager().import_csv(path, true), 0);
    EXPECT_EQ(input_count(), 2);
}

TEST_F(CalImport, ARowDifferingInAnyServingFieldIsNew) {
    const std::string header = "C,N,SN,SS,SU,Protein\n";
    ASSERT_EQ(import_text(header + "A,Egg,one,1,g,6\n"), 0);
    // Of the six rows, four are new: another category, serving name, size and unit. The row with 9
    // differs only in its Protein amount, which is no part of the key, and 1.0 equals 1 as a
    // number. With the first Egg that makes 5.
    ASSERT_EQ(import_text(header + "A,Egg,one,1,g,9\nB,Egg,one,1,g,6\nA,Egg,two,1,g,6\nA,Egg,one,2,g,6\n"
                                   "A,Egg,one,1,kg,6\nA,Egg,one,1.0,g,6\n"),
              0);
    EXPECT_EQ(input_count(), 5);
}

// One refused file: a label shown when a check fails, the bytes to import and the whole message
// expected.
struct FailingImport {
    const char* name;
    std::string bytes;
    std::string message;
};

TEST_F(CalImport, RefusedFilesGiveTheirExactMessages) {
    const std::string at_least = " columns - Should have at least 5 (Category, Food Name, Serve Name, Serve Size, "
                                 "Serve Units, and one or more Targets)\n";
    // The cases with percent signs show that text from the file reaches the message as it stands
    // and is not taken as a format.
    const FailingImport cases[] = {
        {"five header fields", "C,N,SN,SS,SU\n", "The CSV file has 5" + at_least},
        {"four header fields", "C,N,SN,SS\nx\n", "The CSV file has 4" + at_least},
        {"unknown value", "C,N,SN,SS,SU,Protein,Vitamin Q\n", "Unknown target value \"Vitamin Q\""},
        {"format-like value", "C,N,SN,SS,SU,%n%s%s\n", "Unknown target value \"%n%s%s\""},
        {"unknown unit", "C,N,SN,SS,SU,\"Protein, FURLONG\"\n", "Unknown unit value FURLONG"},
        {"format-like unit", "C,N,SN,SS,SU,\"Protein,%s%n\"\n", "Unknown unit value %s%n"},
    };
    for (const FailingImport& c : cases) {
        const int status = import_text(c.bytes);
        // The remainder leaves the error code alone; the digits above it carry more, and the
        // severity is checked separately.
        EXPECT_EQ(status % 100000, HVErrC_InvalidValue) << c.name;
        EXPECT_EQ(status_severity(status), 1) << c.name;
        EXPECT_EQ(take_error_text(), c.message) << c.name;
    }
    // The second case has a line after its header, and even that leaves no input behind.
    EXPECT_EQ(input_count(), 0);
}

// The two failures have different codes: a file that can't be opened, and one that opens but has
// no header line to read.
TEST_F(CalImport, AMissingOrEmptyFileIsRefused) {
    const std::string missing = m_files.folder() + "/none.csv";
    EXPECT_EQ(manager().import_csv(missing, true) % 100000, HVErrC_FileOpen);
    EXPECT_EQ(take_error_text(), "Could not open the file " + missing);
    const std::string empty = m_files.write("empty.csv", "");
    EXPECT_EQ(manager().import_csv(empty, true) % 100000, HVErrC_InvalidValue);
    EXPECT_EQ(take_error_text(), "The first line of " + empty + " should contain the target names.");
}

TEST_F(CalImport, AShortRowStopsTheImportAndKeepsTheRowsBefore) {
    // The header sets the width at 7 columns. Ham has 6 and ends the import, so Jam is not read
    // although its row is complete.
    const int status = import_text("C,N,SN,SS,SU,Protein,Energy\nA,Egg,one,1,g,6,300\nA,Ham,one,1,g,6\n"
                                   "A,Jam,one,1,g,6,300\n");
    EXPECT_EQ(status % 100000, HVErrC_InvalidValue);
    EXPECT_EQ(take_error_text(), "The CSV file has 6 columns - Should have 7 (Category, Name, Serve Name, Serve "
                                 "Size, Serve Units + 2 targets)\n");
    const HVDInput* egg = find_input_named(manager(), "Egg");
    ASSERT_NE(egg, nullptr);
    // Egg came before the error and is not taken back, so a failed import can leave foods in the
    // vezaz.
    EXPECT_EQ(input_count(), 1);
    // Aligning the targets does not run after an error: the row's amounts only.
    EXPECT_EQ(egg->find_target_entry(m_fibre), nullptr);
}

TEST_F(CalImport, AValueWithoutATargetAndAnEmptyHeaderCellAreIgnored) {
    // Sodium is a known value with no target here, so it is skipped and not refused like an
    // unknown name. Skipped columns still count for position: 5 and 7 are dropped and 6 reaches
    // Protein. Were the cells to shift, Protein would get 5 or 7.
    ASSERT_EQ(import_text("C,N,SN,SS,SU,Sodium,,Protein\nA,Egg,one,1,g,5,7,6\n"), 0);
    const HVDInput* egg = find_input_named(manager(), "Egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->target_amount(m_protein), 6);
}

TEST_F(CalImport, ALineOfMegabytesAndNulBytesAreOrdinaryText) {
    const std::string longName(2 * 1024 * 1024, 'x');
    // The length is given because a string built from the literal alone would end at the NUL, as
    // "Eg".
    const std::string nulName("Eg\0g", 4);
    // The rows carry different amounts, 6 and 7, so the last check also shows that the right row
    // was found.
    ASSERT_EQ(import_text("C,N,SN,SS,SU,Protein\nA," + longName + ",one,1,g,6\nA," + nulName + ",one,1,g,7\n"), 0);
    ASSERT_NE(find_input_named(manager(), longName), nullptr);
    ASSERT_NE(find_input_named(manager(), nulName), nullptr);
    EXPECT_EQ(find_input_named(manager(), nulName)->target_amount(m_protein), 7);
}

}  // namespace
