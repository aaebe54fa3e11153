// A prayer file as the program writes it reads back to the same records: the
// same text when written again, and the same value of every variable of every
// record (the system values among them).
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class VezazLoaded : public savetest::DatabaseSaveTest {
protected:
    void open_fixture() {
        hvtest::write_file(m_file, hvtest::read_file(HV_TEST_DATA("vezaz/loaded_v15.hvprayer")));
        const HVVezaz maker{std::string()};
        m_database.reset(maker.create_empty(std::string()));
        ASSERT_EQ("", hvtest::thrown_message([&] {
            ASSERT_EQ(0, m_database->open(m_file, false, std::string(), false, false, true));
        }));
    }

    // Every record's variables in table order, the database's own first: tag,
    // whether it is settled, and value.
    std::string variables_text() const {
        std::ostringstream text;
        auto add = [&text](const HVDBObject& record) {
            text << "record " << record.id() << "\n";
            for (int i = 0; i < record.variable_count(false); ++i) {
                const HVVariable* variable = record.variable_at(i, false);
                text << variable->tag() << (variable->is_initialised() ? "#1 " : "#0 ") << variable->value() << "\n";
            }
        };
        add(*m_database);
        for (int i = 0; i < m_database->object_slot_count(); ++i)
            if (const HVDBObject* record = m_database->object_at(i)) add(*record);
        return text.str();
    }
};

TEST_F(VezazLoaded, AFileWritesBackTheSameText) {
    open_fixture();
    std::string text;
    EXPECT_EQ(0, m_database->transfer()->export_database(std::string(), &text, false, std::string()));
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("vezaz/loaded_v15.hvprayer")), text);
}

TEST_F(VezazLoaded, EveryRecordHasTheVariablesOfItsKind) {
    open_fixture();
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("vezaz/loaded_v15_variables.txt")), variables_text());
}

}  // namespace
