// The vezaz's header block in the database file: holder fields without a prefix,
// the engine's fields under "D" from version 12, older files upgraded once on a
// read-write open, newer ones refused.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/vezaztestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Loads stored headers of versions 9, 11, 15 and 16 and checks which fields, versions and side
// files come out of it. A test first copies a stored file to m_file and then opens it, which puts
// a new database into m_database. An upgrade on a writing open keeps the old file next to the new
// one, under its name with the old version added. The host name is replaced by a fixed one for the
// length of each test, so that results do not depend on the machine. Tests with recording managers
// read the order of the calls from m_log.
std::string test_host() { return "testhost"; }

class VezazHeader : public savetest::DatabaseSaveTest {
protected:
    void SetUp() override {
        DatabaseSaveTest::SetUp();
        // The setter returns the source that was in place, which TearDown puts back; without that
        // the fixed name would stay on for later tests in the same process.
        m_formerHost = HVApplication::set_host_name_source(&test_host);
    }
    void TearDown() override {
        HVApplication::set_host_name_source(m_formerHost);
        DatabaseSaveTest::TearDown();
    }

    // The fixture copied to the test's file.
    std::string use_fixture(const std::string& name) {
        const std::string text = hvtest::read_file(HV_TEST_DATA("vezaz/" + name));
        // Reports an empty fixture under its name here, before it shows up as a confusing load
        // failure.
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_TRUE(hvtest::write_file(m_file, text));
        return text;
    }
    // Opens the test's file into the database; the thrown message, "" when none,
    // and the status of the open, when given.
    std::string open(HVDatabase* database, bool readOnly, int* status = nullptr) {
        // Takes ownership of the database and deletes the one from an earlier open in the same
        // test.
        m_database.reset(database);
        // Stays -1 when the open throws before it returns a status.
        int result = -1;
        const std::string thrown = hvtest::thrown_message([&] {
            result = readOnly ? database->open_read_only(m_file, false, false)
                              : database->open(m_file, false, std::string(), false, false, true);
        });
        // A caller that passes status expects a failure and judges it itself; for all others a
        // status other than 0 fails the test here.
        if (status != nullptr)
            *status = result;
        else
            EXPECT_EQ(0, result) << thrown;
        return thrown;
    }
    std::string exported() {
        std::string text;
        EXPECT_EQ(0, m_database->transfer()->export_database(std::string(), &text, false, std::string()));
        return text;
    }
    // For version 9 this is the test file's name followed by ".Ver9".
    std::string version_copy(int version) const { return m_file + ".Ver" + std::to_string(version); }

    HVApplication::HostNameSource m_formerHost = nullptr;
    // Outlives the recording managers: the database goes in TearDown.
    vztest::HookLog m_log;
};

TEST_F(VezazHeader, ACurrentFileIsWrittenBackAsItWas) {
    const std::string original = use_fixture("header_v15.hvprayer");
    ASSERT_EQ("", open(new HVVezaz(HVVezaz_AppType), false));
    // Version 15 is the current one, so nothing is upgraded and no copy is left.
    EXPECT_FALSE(file_exists(version_copy(15)));
    EXPECT_EQ(15, m_database->stored_file_version());
    EXPECT_EQ(original, exported());
}

TEST_F(VezazHeader, AFileBeforeVersion12GetsThePrefixedFieldsAtItsNextSave) {
    const std::string original = use_fixture("header_v11.hvprayer");
    ASSERT_EQ("", open(new HVVezaz(HVVezaz_AppType), false));
    // The copy must hold the old file unchanged, since the file itself is rewritten at the save
    // below.
    EXPECT_EQ(original, hvtest::read_file(version_copy(11)));
    edit();
    ASSERT_EQ(0, m_database->save(true, false, false));
    const std::string saved = content();
    // Each text begins with a line break so that it matches only at the start of a line. That
    // keeps "!I!0" apart from "!D+I!0", and the last three show that holder fields are stored
    // without the prefix.
    for (const char* field : {"\n!D+UnID!", "\n!D+AFV!15\n", "\n!D+AppType!HarvoltVezaz\n", "\n!D+I!0\n",
                              "\n!contactURL!mailto:$<Email>\n", "\n!delay!5\n", "\n!focusDays!3\n"})
        EXPECT_NE(std::string::npos, saved.find(field)) << field;
    // The engine's old names must be gone, not stored twice, and contactURL must not have gained a
    // prefix.
    for (const char* field : {"\n!UnID!", "\n!AFV!", "\n!I!0\n", "\n!D+contactURL!"})
        EXPECT_EQ(std::string::npos, saved.find(field)) << field;
}

TEST_F(VezazHeader, AVersion9FileIsUpgradedOnlyWhenOpenedForWriting) {
    const std::string original = use_fixture("header_v9.hvprayer");
    // Reading only must change nothing: no copy, the stored version still 9, and no manager asked
    // to upgrade.
    ASSERT_EQ("", open(new vztest::RecordingVezaz(&m_log, "HarvoltVezaz"), true));
    EXPECT_FALSE(file_exists(version_copy(9)));
    EXPECT_EQ(9, m_database->stored_file_version());
    EXPECT_TRUE(m_log.of("upgrade at 9").empty());

    // Opens the same file again, now for writing. The copy compared below also shows that the
    // first open left the file as it was.
    ASSERT_EQ("", open(new vztest::RecordingVezaz(&m_log, "HarvoltVezaz"), false));
    EXPECT_EQ(original, hvtest::read_file(version_copy(9)));
    EXPECT_EQ(15, m_database->stored_file_version());
    // The log text includes the version each manager saw. It is 9 although the database reports 15
    // once the open is done, so the version is raised only after the managers have run.
    EXPECT_EQ((std::vector<std::string>{"person", "journal", "event", "prayer", "finance", "calorie"}),
              m_log.of("upgrade at 9"))
        << "the managers see the file's own version";
}

TEST_F(VezazHeader, AnUpgradedVersion9FileFilesItsPeopleAndGroupsUnderTheNewTags) {
    use_fixture("header_v9.hvprayer");
    ASSERT_EQ("", open(new HVVezaz(HVVezaz_AppType), false));
    const HVDBObject* person = m_database->find_object(3);
    const HVDBObject* group = m_database->find_object(4);
    ASSERT_NE(nullptr, dynamic_cast<const HVDPerson*>(person));
    ASSERT_NE(nullptr, dynamic_cast<const HVDGroup*>(group));
    EXPECT_EQ("p", person->container_tag());
    EXPECT_EQ("g", group->container_tag());
    EXPECT_TRUE(m_database->has_content());

    // The default specs come with the upgrade, and the old records take their place.
    const HVDBObject* prayer = m_database->find_object(5);
    ASSERT_NE(nullptr, prayer);
    struct Expect {
        const HVDBObject* record;
        const char* memberTag;
        const char* spec;
    };
    // Each row checks that the record hangs directly under the database, has the right member tag,
    // and carries a spec id that leads to the default spec of its kind.
    for (const Expect& e : {Expect{prayer, "y", "DefaultPrayer"}, Expect{person, "p", "DefaultPerson"},
                            Expect{group, "g", "DefaultGroup"}}) {
        SCOPED_TRACE(e.spec);
        EXPECT_EQ(m_database.get(), e.record->parent());
        EXPECT_EQ(e.memberTag, e.record->member_tag());
        const HVObjectSpec* spec = m_database->find_object_spec(e.record->spec_id());
        ASSERT_NE(nullptr, spec);
        EXPECT_EQ(e.spec, spec->name());
    }
}

TEST_F(VezazHeader, AFileOfANewerVersionIsRefused) {
    use_fixture("header_v16.hvprayer");
    hvtest::QuietErrors quiet;
    int status = 0;
    // Passing status keeps open from failing the test over a refusal that is wanted here.
    const std::string thrown = open(new HVVezaz(HVVezaz_AppType), false, &status);
    EXPECT_EQ("This file was written by a newer version of " + HVApplication::instance()->application_name() +
                  " - Cannot load.",
              thrown);
    EXPECT_FALSE(m_database->is_loaded());
}

// A damaged header found under id 0 in one format that names another id in the
// format it gives is refused: the database's id is never data.
TEST_F(VezazHeader, AHeaderNamingAnotherIdInItsOwnFormatIsRefused) {
    hvtest::QuietErrors quiet;
    HVVezaz vezaz(HVVezaz_AppType);
    std::istringstream in("HVDatabase:7685\n!Version!0\n@O:\n{HVVezaz\n!X+I!0\n!D+AFV!15\n!D+I!3\n}\n");
    EXPECT_EQ(hvtest::thrown_message([&] { vezaz.file_format()->read_file(in, false, false); }),
              "The database header at line 3 of the database text gives the id 3.");
    // The 3 from the text must not have reached the database before the refusal.
    EXPECT_EQ(vezaz.id(), 0);
}

TEST_F(VezazHeader, AFailingManagerUpgradeStopsTheLoadBeforeTheCopy) {
    use_fixture("header_v9.hvprayer");
    // Names the manager and the hook that is to fail. Prayer is fourth in the order, so finance
    // and calorie are never reached.
    m_log.failing = "prayer upgrade";
    hvtest::QuietErrors quiet;
    int status = 0;
    open(new vztest::RecordingVezaz(&m_log, "HarvoltVezaz"), false, &status);
    EXPECT_TRUE(is_error(status));
    EXPECT_FALSE(m_database->is_loaded());
    EXPECT_EQ((std::vector<std::string>{"person", "journal", "event", "prayer"}), m_log.of("upgrade at 9"));
    // The copy is made only after the managers have succeeded, so a failed upgrade leaves no extra
    // file behind.
    EXPECT_FALSE(file_exists(version_copy(9)));
}

TEST_F(VezazHeader, TheEndOfASyncReachesEveryManagerAfterTheEnginesSave) {
    m_database.reset(new vztest::RecordingVezaz(&m_log, "HarvoltVezaz"));
    ASSERT_EQ("", hvtest::thrown_message([&] { EXPECT_EQ(0, m_database->create(m_file, false)); }));
    // Drops what create logged, so that only calls from closing the session are compared.
    m_log.calls.clear();
    EXPECT_EQ(0, m_database->close_session());
    EXPECT_EQ((std::vector<std::string>{"person", "journal", "event", "prayer", "finance", "calorie"}),
              m_log.of("after_sync"));
}

}  // namespace
