#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PrayerDatabase, RegistryCreatesAnEmptyPrayerDatabase) {
    HVObject* made = nullptr;
    ASSERT_EQ(PrayerDB::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> owned(made);
    auto* database = dynamic_cast<PrayerDB*>(owned.get());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->prayer_mgr()->prayer_count(), 0);
    std::unique_ptr<HVDatabase> empty(database->create_empty("HarvoltPrayer"));
    EXPECT_NE(dynamic_cast<PrayerDB*>(empty.get()), nullptr);
}

TEST(PrayerDatabase, CreateFromAPlainVezazIsRefused) {
    HVVezaz plain("HarvoltPrayer");
    HVObject* made = nullptr;
    const std::string message = hvtest::thrown_message([&] { PrayerDB::create(&made, &plain); });
    EXPECT_EQ(message, "Dynamic cast to PrayerDB failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(PrayerDatabase, CopyKeepsThePrayerSettings) {
    PrayerDB source;
    HVPrayerMgr& prayers = *source.prayer_mgr();
    prayers.set_delay(7);
    prayers.set_focus_days(12);
    prayers.set_combine_focus(true);
    prayers.set_show_prayer(true);
    HVObject* made = nullptr;
    ASSERT_EQ(PrayerDB::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> owned(made);
    auto* copy = dynamic_cast<PrayerDB*>(owned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->prayer_mgr()->delay(), 7);
    EXPECT_EQ(copy->prayer_mgr()->focus_days(), 12);
    EXPECT_TRUE(copy->prayer_mgr()->combine_focus());
    EXPECT_TRUE(copy->prayer_mgr()->show_prayer());
}

}  // namespace
