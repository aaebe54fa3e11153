// Two computers keep one prayer file in step through a real share folder:
// what each pull takes in, how edits on both sides meet, and what a damaged
// or hostile share folder cannot do.
#include "LibVezaz/tests/sharetestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace sharetest;

::testing::Environment* const g_release = ::testing::AddGlobalTestEnvironment(new linkedtest::PrayerRelease);

class ShareFolder : public TwoComputers {};

TEST_F(ShareFolder, EachComputerWritesItsOwnCopyBesideOneIndex) {
    share_base();
    EXPECT_TRUE(contains(hvtest::read_file(copy_path(kAlpha)), "base prayer"));
    EXPECT_TRUE(contains(hvtest::read_file(copy_path(kBeta)), "base prayer"));
    const std::string index = hvtest::read_file(index_path());
    EXPECT_TRUE(contains(index, "!h!alpha")) << index;
    EXPECT_TRUE(contains(index, "!h!beta")) << index;
}

TEST_F(ShareFolder, ARecordAddedOnAlphaAppearsOnBetaAfterItsPull) {
    for (const RecordKind& kind : record_kinds()) {
        SCOPED_TRACE(kind.name);
        TearDown();
        SetUp();
        share_base();
        const int id = add(kAlpha, kind);
        ASSERT_GT(id, 0);
        edit(kAlpha, id, kind, "made on alpha");
        save(kAlpha);
        EXPECT_EQ(text(kBeta, id, kind), "<none>");
        EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
        // Beta changed nothing since alpha took its last write: its data is replaced.
        EXPECT_EQ(db(kBeta).sync_state(), 2);
        EXPECT_TRUE(contains(cloud_log(kBeta), "Replacing... They got our most recent write.")) << cloud_log(kBeta);
        EXPECT_EQ(text(kBeta, id, kind), "made on alpha");
        EXPECT_EQ(count_showing(kBeta, kind, "made on alpha"), 1);
        EXPECT_TRUE(contains(hvtest::read_file(path(kBeta)), "made on alpha")) << "the replace is saved";
    }
}

}  // namespace
