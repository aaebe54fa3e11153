// A new prayer file made through the engine's empty-copy step is written to
// disk and reads back the same.
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <gtest/gtest.h>

namespace {

// Takes a prayer file through creation, filling, saving and loading, and checks how entries are
// found by id before and after a deletion. The current database sits in m_database, and resetting
// that pointer deletes the database together with its records. The file is created first, and
// records are then added through the managers. Equality of two databases is judged by their
// exported text, and the bytes on disk are compared separately to show that a load leaves the file
// alone.
class VezazFile : public savetest::DatabaseSaveTest {
protected:
    std::string exported(HVDatabase& database) {
        std::string text;
        // The export goes into text. A failing status is reported but does not stop the test, so
        // the caller may then compare an incomplete text.
        EXPECT_EQ(0, database.transfer()->export_database(std::string(), &text, false, std::string()));
        return text;
    }
};

TEST_F(VezazFile, ANewPrayerFileSavesAndLoadsBackEqual) {
    // Serves only to make empty databases, once for writing and once for reading. The name given
    // to create_empty does not become the app type, which is checked below.
    const HVVezaz maker{std::string()};
    m_database.reset(maker.create_empty("NotUsed"));
    HVVezaz* vezaz = dynamic_cast<HVVezaz*>(m_database.get());
    ASSERT_NE(nullptr, vezaz);
    EXPECT_EQ("HarvoltVezaz", vezaz->app_type());
    ASSERT_EQ("", hvtest::thrown_message([&] { EXPECT_EQ(0, vezaz->create(m_file, false)); }));

    HVDPrayerType* type = nullptr;
    HVDPrayer* prayer = nullptr;
    HVDPerson* person = nullptr;
    HVDGroup* group = nullptr;
    HVDBObject* update = nullptr;
    HVDBObject* event = nullptr;
    // The order matters: the prayer needs the id of the type, and the journal and event are made
    // for the prayer. A failing ASSERT_ leaves only the lambda, so the pointers are checked again
    // after it.
    const std::string thrown = hvtest::thrown_message([&] {
        ASSERT_EQ(0, vezaz->prayer_mgr()->new_prayer_type(type));
        ASSERT_EQ(0, vezaz->person_mgr()->new_person(person, "Ann Lee"));
        ASSERT_EQ(0, vezaz->person_mgr()->new_group(group));
        ASSERT_EQ(0, vezaz->prayer_mgr()->new_prayer(prayer, type->id()));
        ASSERT_EQ(0, vezaz->journal_mgr()->new_journal(prayer, &update));
        ASSERT_EQ(0, vezaz->event_mgr()->new_event(prayer, &event));
        ASSERT_EQ(0, vezaz->update(2));
        ASSERT_EQ(0, vezaz->save(true, false, false));
    });
    ASSERT_EQ("", thrown);
    ASSERT_NE(nullptr, update);
    ASSERT_NE(nullptr, event);
    EXPECT_TRUE(vezaz->has_content());
    const std::string written = exported(*vezaz);
    const std::string onDisk = content();
    // The ids are copied out now because the reset below deletes the records that prayer and type
    // point to.
    const int prayerId = prayer->id();
    const int typeId = type->id();
    m_database.reset();

    m_database.reset(maker.create_empty(std::string()));
    ASSERT_EQ("", hvtest::thrown_message([&] {
        EXPECT_EQ(0, m_database->open(m_file, false, std::string(), false, false, true));
    }));
    HVVezaz& loaded = dynamic_cast<HVVezaz&>(*m_database);
    EXPECT_EQ(15, loaded.stored_file_version());
    EXPECT_EQ(written, exported(loaded));
    EXPECT_EQ(onDisk, content()) << "loading writes nothing";
    ASSERT_NE(nullptr, loaded.find_entry(prayerId));
    // Both lookups must lead to the same object; find_entry differs in that it answers null for a
    // record that is no HVDEntry, such as the prayer type.
    EXPECT_EQ(loaded.find_entry(prayerId), dynamic_cast<HVDEntry*>(loaded.find_object(prayerId)));
    EXPECT_EQ(nullptr, loaded.find_entry(typeId)) << "a prayer type is no entry";
    EXPECT_EQ(nullptr, loaded.find_entry(9999));
}

TEST_F(VezazFile, ADeletedEntryIsFoundNoMore) {
    m_database.reset(new HVVezaz(HVVezaz_AppType));
    HVVezaz& vezaz = static_cast<HVVezaz&>(*m_database);
    HVDPerson* person = nullptr;
    ASSERT_EQ("", hvtest::thrown_message([&] {
        ASSERT_EQ(0, vezaz.create(m_file, false));
        ASSERT_EQ(0, vezaz.person_mgr()->new_person(person, "Ann Lee"));
    }));
    // Kept as a number, since person must not be used once the object is deleted.
    const int id = person->id();
    EXPECT_EQ(person, vezaz.find_entry(id));
    ASSERT_EQ(0, vezaz.delete_object(id, "Delete Person"));
    EXPECT_EQ(nullptr, vezaz.find_entry(id));

    // Ids are never given again: references left to the deleted one stay harmless.
    HVDPerson* next = nullptr;
    ASSERT_EQ("", hvtest::thrown_message([&] { ASSERT_EQ(0, vezaz.person_mgr()->new_person(next, "Bo Lee")); }));
    // The deleted person was the newest one, so a counter that went back to the highest id still
    // in use could hand out the same number again.
    EXPECT_GT(next->id(), id);
}

}  // namespace
