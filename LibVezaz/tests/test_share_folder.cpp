// Two computers keep one prayer file in step through a real share folder:
// what each pull takes in, how edits on both sides meet, and what a damaged
// or hostile share folder cannot do.
#include "LibVezaz/tests/sharetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

class ShareFolderKinds : public ShareFolder, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShareFolderKinds, ARecordAddedOnAlphaAppearsOnBetaAfterItsPull) {
    const RecordKind& kind = record_kinds()[GetParam()];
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

INSTANTIATE_TEST_SUITE_P(Kinds, ShareFolderKinds, ::testing::Range<size_t>(0, record_kinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = record_kinds()[info.param].name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// Edits on both computers, each saved before the other pulls; after both
// pulls the two hold the same texts.
struct EditCase {
    const char* name;
    // Both edit the base prayer (else beta edits a record of its own).
    bool sameRecord;
    // Beta's edit is the later write.
    bool betaLater;
};

class ShareFolderEdits : public ShareFolder, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ShareFolderEdits, BothComputersEndWithTheSameTexts) {
    const EditCase& edit_case = GetParam();
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    const int betaOwn = add(kBeta, prayer);
    edit(kBeta, betaOwn, prayer, "beta's own");
    save(kBeta);
    ASSERT_FALSE(is_error(pull(kAlpha))) << message();
    const int betaTarget = edit_case.sameRecord ? m_basePrayer : betaOwn;
    for (int host : edit_case.betaLater ? std::vector<int>{kAlpha, kBeta} : std::vector<int>{kBeta, kAlpha}) {
        edit(host, host == kAlpha ? m_basePrayer : betaTarget, prayer, host == kAlpha ? "by alpha" : "by beta");
        save(host);
    }
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(db(kBeta).sync_state(), 3) << cloud_log(kBeta);
    EXPECT_EQ(db(kAlpha).sync_state(), 3) << cloud_log(kAlpha);
    const std::string base = !edit_case.sameRecord || !edit_case.betaLater ? "by alpha" : "by beta";
    const std::string other = edit_case.sameRecord ? "beta's own" : "by beta";
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host == kAlpha ? "alpha" : "beta");
        EXPECT_EQ(text(host, m_basePrayer, prayer), base);
        EXPECT_EQ(text(host, betaOwn, prayer), other);
        EXPECT_EQ(db(host).prayer_mgr()->prayer_count(), 2);
        EXPECT_EQ(db(host).find_object(m_basePrayer)->modify_time(), db(kAlpha).find_object(m_basePrayer)->modify_time());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareFolderEdits,
                         ::testing::Values(EditCase{"DifferentRecordsMerge", false, true},
                                           EditCase{"OneRecordTheLaterWriteOfBetaWins", true, true},
                                           EditCase{"OneRecordTheLaterWriteOfAlphaWins", true, false}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The ids of the updates the window lists below a prayer of the host.
std::vector<int> update_ids(HVVezaz& vezaz, int prayerId) {
    std::vector<int> ids;
    const HVDPrayer* prayer = vezaz.prayer_mgr()->find_prayer(prayerId);
    if (prayer == nullptr) return ids;
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
    for (int i = 0; i < updates->size(); ++i) ids.push_back(updates->at(i)->id());
    return ids;
}

struct DeleteCase {
    const char* name;
    // Alpha deletes after beta's edit (else before it).
    bool deleteLater;
};

class ShareFolderDelete : public ShareFolder, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ShareFolderDelete, TheLaterOfAnEditAndADeleteHoldsOnBoth) {
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    const auto remove = [this] {
        as(kAlpha);
        tick();
        ASSERT_EQ(thrown([this] {
                      ASSERT_EQ(db(kAlpha).prayer_mgr()->delete_prayer(base_prayer(kAlpha)), HVErrC_ok) << message();
                  }),
                  "");
        save(kAlpha);
    };
    if (!GetParam().deleteLater) remove();
    edit(kBeta, m_basePrayer, prayer, "kept by beta");
    save(kBeta);
    if (GetParam().deleteLater) remove();
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    const std::string expected = GetParam().deleteLater ? "<none>" : "kept by beta";
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host == kAlpha ? "alpha" : "beta");
        EXPECT_EQ(text(host, m_basePrayer, prayer), expected);
        EXPECT_EQ(db(host).prayer_mgr()->prayer_count(), GetParam().deleteLater ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareFolderDelete,
                         ::testing::Values(DeleteCase{"DeleteAfterTheEdit", true}, DeleteCase{"EditAfterTheDelete", false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(ShareFolder, AnUpdateMovedOnOneComputerAndEditedOnTheOtherIsFiledOnceBelowOnePrayer) {
    const RecordKind& prayer = record_kinds()[0];
    const RecordKind& journal = record_kinds()[3];
    share_base();
    const int second = add(kAlpha, prayer);
    const int update = add(kAlpha, journal);
    save(kAlpha);
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    save(kBeta);
    ASSERT_EQ(pull(kAlpha), HVErrC_ok) << message();
    ASSERT_EQ(update_ids(db(kBeta), m_basePrayer), std::vector<int>{update});

    as(kAlpha);
    tick();
    ASSERT_EQ(thrown([&] {
                  ASSERT_EQ(db(kAlpha).begin_edit(update, false, 1), HVErrC_ok) << message();
                  HVDBObject* record = db(kAlpha).find_live_object(update);
                  ASSERT_EQ(db(kAlpha).move_object(record, db(kAlpha).find_live_object(second), std::string()),
                            HVErrC_ok)
                      << message();
                  ASSERT_EQ(db(kAlpha).commit_edit(update, "Move"), HVErrC_ok) << message();
              }),
              "");
    ASSERT_EQ(update_ids(db(kAlpha), second), std::vector<int>{update});
    save(kAlpha);
    edit(kBeta, update, journal, "edited on beta");
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    // Beta's edit is the later write: its record, under its old prayer, holds on both.
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host == kAlpha ? "alpha" : "beta");
        EXPECT_EQ(text(host, update, journal), "edited on beta");
        EXPECT_EQ(db(host).find_live_object(update)->parent_id(), m_basePrayer);
        EXPECT_EQ(update_ids(db(host), m_basePrayer), std::vector<int>{update});
        EXPECT_EQ(update_ids(db(host), second), std::vector<int>{});
        EXPECT_EQ(count_showing(host, journal, "edited on beta"), 1);
    }
}

TEST_F(ShareFolder, TheSameMergeAppliedTwiceGivesTheSameResult) {
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    const int alphaNew = add(kAlpha, prayer);
    edit(kAlpha, alphaNew, prayer, "alpha's new");
    edit(kAlpha, m_basePrayer, prayer, "base by alpha");
    save(kAlpha);
    const int betaNew = add(kBeta, prayer);
    edit(kBeta, betaNew, prayer, "beta's new");
    save(kBeta);
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    ASSERT_EQ(db(kBeta).sync_state(), 3);
    const std::string once = exported(kBeta);
    // As if the merge had never been recorded: the same copy is handed over
    // again and merged again.
    HVExternalDB* linked = copy(kBeta);
    const HVDate merged = linked->merge_time("alpha");
    linked->record_merge(merged - HVDuration::from_seconds(1), "alpha");
    HVCloudPlace::reset_read_state_all();
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(db(kBeta).sync_state(), 3);
    EXPECT_EQ(linked->merge_time("alpha"), merged);
    EXPECT_EQ(exported(kBeta), once);
    EXPECT_EQ(count_showing(kBeta, prayer, "alpha's new"), 1);
    EXPECT_EQ(count_showing(kBeta, prayer, "beta's new"), 1);
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base by alpha");
}

TEST_F(ShareFolder, ACopyCutShortIsReportedAndNothingLocalIsLost) {
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    const int betaNew = add(kBeta, prayer);
    edit(kBeta, betaNew, prayer, "beta's new");
    save(kBeta);
    edit(kAlpha, m_basePrayer, prayer, "base by alpha");
    save(kAlpha);
    // Alpha's computer stopped halfway through writing its copy.
    const std::string whole = hvtest::read_file(copy_path(kAlpha));
    ASSERT_TRUE(hvtest::write_file(copy_path(kAlpha), whole.substr(0, whole.size() / 2)));
    const std::string betaFile = hvtest::read_file(path(kBeta));
    const std::string betaCopy = hvtest::read_file(copy_path(kBeta));
    const std::string betaData = exported(kBeta);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_TRUE(contains(copy(kBeta)->details(), "The linked copy could not be read")) << copy(kBeta)->details();
    EXPECT_TRUE(contains(cloud_log(kBeta), std::string(kFile) + " could not be read: ")) << cloud_log(kBeta);
    EXPECT_EQ(exported(kBeta), betaData);
    EXPECT_EQ(hvtest::read_file(path(kBeta)), betaFile);
    EXPECT_EQ(hvtest::read_file(copy_path(kBeta)), betaCopy);
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base prayer");
    EXPECT_EQ(text(kBeta, betaNew, prayer), "beta's new");
    // Once alpha writes again, its copy is read and merged.
    edit(kAlpha, m_basePrayer, prayer, "base by alpha again");
    save(kAlpha);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base by alpha again");
    EXPECT_EQ(text(kBeta, betaNew, prayer), "beta's new");
}

TEST_F(ShareFolder, ACopyWhoseHostLabelLeavesTheShareFolderIsRefused) {
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    edit(kAlpha, m_basePrayer, prayer, "base by alpha");
    save(kAlpha);
    // Someone renamed alpha in the index so that its copy would be read from
    // beside the share folder, and put a prayer file there.
    const std::string outside = m_base + "/outside";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(outside)));
    const std::string planted = outside + "/alpha@" + kFile;
    ASSERT_TRUE(hvtest::write_file(planted, hvtest::read_file(copy_path(kAlpha))));
    ASSERT_TRUE(hvtest::write_file(copy_path(kAlpha), ""));
    std::string index = hvtest::read_file(index_path());
    ASSERT_TRUE(contains(index, "!h!alpha\n"));
    index.replace(index.find("!h!alpha\n"), 9, "!h!../outside/alpha\n");
    ASSERT_TRUE(hvtest::write_file(index_path(), index));
    const std::string outsideBefore = hvtest::read_file(planted);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base prayer");
    EXPECT_TRUE(contains(cloud_log(kBeta), "Refused an index record with the host \"../outside/alpha\""))
        << cloud_log(kBeta);
    save(kBeta);
    EXPECT_FALSE(contains(hvtest::read_file(index_path()), "../")) << "the refused record is not written back";
    EXPECT_EQ(hvtest::read_file(planted), outsideBefore);
    EXPECT_EQ(QDir(QString::fromStdString(outside)).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_FALSE(file_exists(m_base + "/beta@" + kFile));
}

}  // namespace
