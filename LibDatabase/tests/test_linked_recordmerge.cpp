// The record-by-record merge of another copy: matching, the ids it moves out
// of the way, and what it takes in.
#include "LibDatabase/db/sync/hvrecordmerge.h"
#include "LibDatabase/tests/linkedtestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace linkedtest;

class RecordMerge : public TwoHosts {};

// Alpha edits the shared record and adds one; beta adds one of its own, which
// gets the same id as alpha's new one.
TEST_F(RecordMerge, TakesInNewerAndNewRecordsAndMovesOursOffATakenId) {
    share_base();
    edit(kAlpha, m_base, "base edited");
    const int alphaNew = add(kAlpha, "alpha new");
    const int betaNew = add(kBeta, "beta only");
    ASSERT_EQ(alphaNew, betaNew);
    as(kBeta);
    HVRecordMerge merge(db(kBeta), db(kAlpha));
    merge.match();
    EXPECT_FALSE(merge.copy_covers_ours());
    ASSERT_EQ(merge.apply(db(kBeta).stored_file_version()), HVErrC_ok) << message();
    // Alpha's new record found its id taken: a collision, not a plain new one.
    EXPECT_EQ(merge.new_count(), 0);
    EXPECT_EQ(merge.collision_count(), 1);
    EXPECT_EQ(merge.updated_count(), 1);
    EXPECT_EQ(texts(kBeta), (std::vector<std::string>{"alpha new", "base edited", "beta only"}));
    EXPECT_EQ(text(kBeta, alphaNew), "alpha new");
    EXPECT_NE(find(kBeta, "beta only"), alphaNew);
    expect_index_agrees(kBeta);
}

TEST_F(RecordMerge, ACopyHoldingEveryRecordOfOursCoversThem) {
    share_base();
    edit(kAlpha, m_base, "base edited");
    as(kBeta);
    HVRecordMerge merge(db(kBeta), db(kAlpha));
    merge.match();
    EXPECT_TRUE(merge.copy_covers_ours());
    // Ours newer than the copy's: the copy no longer covers it, and it stays.
    edit(kBeta, m_base, "beta's later edit");
    HVRecordMerge later(db(kBeta), db(kAlpha));
    later.match();
    EXPECT_FALSE(later.copy_covers_ours());
    ASSERT_EQ(later.apply(db(kBeta).stored_file_version()), HVErrC_ok) << message();
    EXPECT_EQ(later.updated_count(), 0);
    EXPECT_EQ(text(kBeta, m_base), "beta's later edit");
}

}  // namespace
