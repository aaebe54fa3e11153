// The stored form of imported foods: what a save writes of them, compared with
// a golden text, and what reading the file back gives.
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/tests/calimporttestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using caltest::add_value_target;
using caltest::kEnergy;
using caltest::kFibre;
using caltest::kGram;
using caltest::kKilocalorie;
using caltest::kProtein;

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The object texts of every input, in the order the vezaz holds them.
std::string written_inputs(HVCalMgr& manager) {
    std::string all;
    const HVDBContainer<HVDInput>& inputs = manager.cal_data()->m_inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        std::string text;
        EXPECT_EQ(inputs.at(i)->write_to_text(text, manager.vezaz()->file_version()), 0);
        all += text;
    }
    return all;
}

// Each variable of the record: its tag, value and flags, and whether it shares
// its spec's definition, one a line.
std::string variables_of(const HVDBObject& record, const HVObjectSpec& spec) {
    std::string text;
    for (int i = 0; i < record.variable_count(false); ++i) {
        const HVVariable* variable = record.variable_at(i, false);
        const HVVarSpec* definition = spec.find_var_spec(variable->tag());
        text += variable->tag() + " [" + variable->value() + "]" + (variable->is_initialised() ? " settled" : "") +
                (variable->is_cached() ? " cached" : "") +
                (definition != nullptr && &definition->spec() == &variable->spec() ? " shared" : "") + "\n";
    }
    return text;
}

// Energy in kilocalories, Protein and Fibre (no column of its own) in grams;
// numbers read with '.' as the decimal point.
class CalImportWritten : public savetest::DatabaseSaveTest {
protected:
    void SetUp() override {
        DatabaseSaveTest::SetUp();
        m_decimal = HVLocale::instance()->decimal_point();
        m_group = HVLocale::instance()->group_separator();
        HVLocale::instance()->set_decimal_point(".");
        HVLocale::instance()->set_group_separator(",");
    }
    void TearDown() override {
        HVLocale::instance()->set_decimal_point(m_decimal);
        HVLocale::instance()->set_group_separator(m_group);
        DatabaseSaveTest::TearDown();
    }

    HVCalMgr& open_vezaz(bool create) {
        m_database.reset(new HVVezaz(HVVezaz_AppType));
        EXPECT_EQ("", hvtest::thrown_message([&] {
            EXPECT_EQ(0, create ? m_database->create(m_file, false)
                                : m_database->open(m_file, false, std::string(), true, true, true));
        }));
        return *static_cast<HVVezaz&>(*m_database).cal_mgr();
    }

    std::string m_decimal;
    std::string m_group;
};

// Quoted cells, a duplicate row, an empty and a non-number cell, kilojoules
// read into a kilocalorie target, a column without a target and an empty
// header cell.
TEST_F(CalImportWritten, ImportedFoodsAreWrittenAsTheGoldenTextAndReadBackTheSame) {
    HVCalMgr& manager = open_vezaz(true);
    add_value_target(manager, kEnergy, kKilocalorie);
    add_value_target(manager, kProtein, kGram);
    add_value_target(manager, kFibre, kGram);
    ASSERT_EQ(m_database->save_changes("Targets"), 0);
    const std::string before = written_inputs(manager);
    const int mark = HVUpdateCounter::main_counter(false);

    ASSERT_EQ(manager.import_csv(caltest::import_fixture("foods.csv"), true), 0);
    const std::string golden = file_text(caltest::import_fixture("foods_written.txt"));
    EXPECT_EQ(written_inputs(manager), before + golden);
    const HVDBContainer<HVDInput>& inputs = manager.cal_data()->m_inputs;
    const HVObjectSpec* spec = m_database->find_object_spec(inputs.at(inputs.size() - 1)->spec_id());
    ASSERT_NE(spec, nullptr);
    const std::string variables = file_text(caltest::import_fixture("foods_variables.txt"));
    for (int i = inputs.size() - 2; i < inputs.size(); ++i) EXPECT_EQ(variables_of(*inputs.at(i), *spec), variables);
    // Every new input is stamped as changed after the mark: the save writes it.
    for (int i = inputs.size() - 2; i < inputs.size(); ++i) EXPECT_TRUE(inputs.at(i)->updated_since(mark)) << i;
    ASSERT_EQ(m_database->save_changes("Import"), 0);

    EXPECT_EQ(written_inputs(open_vezaz(false)), before + golden);
}

}  // namespace
