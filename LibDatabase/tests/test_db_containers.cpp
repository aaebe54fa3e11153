// Record containers: filing by class, member-tag queries, refusals, and records
// outliving their container.
#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using recordtest::QueryRecord;
using recordtest::SpecRecord;

// Files records made by the tests in typed containers and checks what the member-tag queries, the
// refusals, clearing and the dump answer. The fixture holds three records tagged a, b, a, which a
// test files when it needs them. Query results are reduced to their ids here, so one comparison
// covers both the content and the order. Containers keep bare pointers and delete nothing, which
// is why records on the stack can be filed. Refusals are thrown, and the caught detail is then
// compared by text, code or severity.
std::vector<int> ids_of(const std::vector<HVDBObject*>& records) {
    std::vector<int> ids;
    for (const HVDBObject* record : records) ids.push_back(record->id());
    return ids;
}

// The records are members of the fixture, so they outlive every container that a test body
// declares.
class ContainerTest : public ::testing::Test {
protected:
    // Three records with the member tags a, b, a, filed in that order.
    void file_three(HVDBContainerBase& container) {
        // ASSERT_EQ leaves only this helper: a failed add marks the test as failed, but the test
        // body still goes on.
        for (SpecRecord* record : {&m_first, &m_second, &m_third}) ASSERT_EQ(container.add(record), HVErrC_ok);
    }

    // Declared before the records, so it is built before them and destroyed after them.
    hvtest::QuietErrors m_quiet;
    SpecRecord m_first{11, "a"};
    SpecRecord m_second{12, "b"};
    SpecRecord m_third{13, "a"};
};

TEST_F(ContainerTest, EmptyContainerAndTheBaseAnswerNothing) {
    HVDBContainer<SpecRecord> empty("OS");
    HVDBContainerBase base("QU");
    SpecRecord record(1, "a");
    // The plain base answers ok but keeps nothing its queries could find; only the typed container
    // files records.
    EXPECT_EQ(base.add(&record), HVErrC_ok);
    for (HVDBContainerBase* container : {static_cast<HVDBContainerBase*>(&empty), &base}) {
        // The list starts with record 1, so a query that emptied or replaced it without a match
        // would be noticed.
        std::vector<HVDBObject*> out{&record};
        EXPECT_EQ(container->find_by_member_tag("a"), nullptr);
        EXPECT_EQ(container->count_by_member_tag("a"), 0);
        container->collect_by_member_tag("a", out);
        EXPECT_EQ(ids_of(out), std::vector<int>{1});
        EXPECT_EQ(container->clear(), HVErrC_ok);
    }
    EXPECT_EQ(empty.tag(), "OS");
    EXPECT_EQ(base.tag(), "QU");
}

TEST_F(ContainerTest, MemberTagQueriesFollowFilingOrder) {
    HVDBContainer<SpecRecord> container("OS");
    file_three(container);
    // Calls through the const base must reach the typed container's own queries, so this also
    // checks that they are virtual.
    const HVDBContainerBase& base = container;
    EXPECT_EQ(base.find_by_member_tag("a"), &m_first);
    EXPECT_EQ(container.find_by_member_tag("b"), &m_second);
    EXPECT_EQ(base.count_by_member_tag("a"), 2);
    // Collecting appends: 5 stays in front, then 11 and 13 follow in filing order, and 12 is left
    // out for its tag b.
    SpecRecord earlier(5, "a");
    std::vector<HVDBObject*> out{&earlier};
    base.collect_by_member_tag("a", out);
    EXPECT_EQ(ids_of(out), (std::vector<int>{5, 11, 13}));
}

TEST_F(ContainerTest, TagsCompareByteForByte) {
    HVDBContainer<SpecRecord> container("OS");
    SpecRecord untagged(1, "");
    SpecRecord upper(2, "A");
    container.add(&untagged);
    container.add(&upper);
    struct Case {
        const char* tag;
        int count;
        HVDBObject* found;
    };
    // An empty tag is no wildcard: with "" and "A" filed, asking for "" counts 1 and not 2.
    // Neither case nor a trailing blank is ignored.
    for (const Case& c : {Case{"", 1, &untagged}, Case{"A", 1, &upper}, Case{"a", 0, nullptr}, Case{"A ", 0, nullptr}}) {
        EXPECT_EQ(container.count_by_member_tag(c.tag), c.count) << '"' << c.tag << '"';
        EXPECT_EQ(container.find_by_member_tag(c.tag), c.found) << '"' << c.tag << '"';
    }
}

TEST_F(ContainerTest, RecordOfAnotherClassIsRefusedAndNothingFiled) {
    HVDBContainer<SpecRecord> container("OS");
    file_three(container);
    QueryRecord query(42, "a");
    const HVErrDetails refused = hvtest::thrown_detail([&] { container.add(&query); });
    EXPECT_EQ(refused.message(0), "Could not cast object ID 42 to HVDBObject.");
    EXPECT_EQ(refused.code(), HVErrC_DynamicCast);
    EXPECT_EQ(refused.severity(), 3);
    // The refused record carries the tag a as well, so a count still at 2 shows that it was not
    // filed before the cast failed.
    EXPECT_EQ(container.size(), 3);
    EXPECT_EQ(container.count_by_member_tag("a"), 2);
}

// A container of a class takes records of that class and of the classes
// derived from it, and refuses those of its base.
TEST_F(ContainerTest, RecordsOfTheClassAndOfItsDerivedClassesAreFiled) {
    HVDBContainer<recordtest::TaggedRecord> tagged("TR");
    recordtest::TaggedRecord own(1, "a");
    QueryRecord query(2, "a");
    for (HVDBObject* record : {static_cast<HVDBObject*>(&own), static_cast<HVDBObject*>(&query),
                               static_cast<HVDBObject*>(&m_first)})
        ASSERT_EQ(tagged.add(record), HVErrC_ok);
    EXPECT_EQ(tagged.at(0), &own);
    EXPECT_EQ(tagged.at(1), &query);
    EXPECT_EQ(tagged.at(2), &m_first);
    // The other direction: the record that its own class's container took above is no SpecRecord,
    // so the cast fails.
    HVDBContainer<SpecRecord> specs("OS");
    const HVErrDetails refused = hvtest::thrown_detail([&] { specs.add(&own); });
    EXPECT_EQ(refused.code(), HVErrC_DynamicCast);
    EXPECT_EQ(specs.size(), 0);
}

TEST_F(ContainerTest, NullRecordIsRefused) {
    HVDBContainer<SpecRecord> container("OS");
    // Null is stopped by the assertion ahead of the cast, hence HVErrC_Assert and not
    // HVErrC_DynamicCast.
    const HVErrDetails refused = hvtest::thrown_detail([&] { container.add(nullptr); });
    EXPECT_EQ(refused.message(0), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(refused.code(), HVErrC_Assert);
    EXPECT_EQ(container.size(), 0);
}

TEST_F(ContainerTest, SameIdFiledTwiceStandsTwice) {
    HVDBContainer<SpecRecord> container("OS");
    SpecRecord older(7, "a");
    SpecRecord newer(7, "a");
    container.add(&older);
    container.add(&newer);
    EXPECT_EQ(container.size(), 2);
    EXPECT_EQ(container.at(0), &older);
    EXPECT_EQ(container.at(1), &newer);
    // A position past the end answers null and does not throw.
    EXPECT_EQ(container.at(2), nullptr);
    EXPECT_EQ(container.count_by_member_tag("a"), 2);
}

// Neither clearing nor destroying a container touches its records: the records
// outlive it, and deleting them after a clear leaves nothing behind in it.
TEST_F(ContainerTest, ClearAndDestructionLeaveTheRecords) {
    auto kept = std::make_unique<SpecRecord>(1, "a");
    {
        HVDBContainer<SpecRecord> container("OS");
        container.add(kept.get());
    }
    EXPECT_EQ(kept->member_tag(), "a");
    HVDBContainer<SpecRecord> container("OS");
    container.add(kept.get());
    EXPECT_EQ(container.clear(), HVErrC_ok);
    // The record may be deleted only because the container was cleared first; otherwise the next
    // tag query would read through a dangling pointer.
    kept.reset();
    EXPECT_EQ(container.size(), 0);
    EXPECT_EQ(container.find_by_member_tag("a"), nullptr);
    SpecRecord again(2, "a");
    container.add(&again);
    EXPECT_EQ(container.find_by_member_tag("a"), &again);
}

TEST_F(ContainerTest, DumpListsRecordsThenTheBase) {
    HVDBContainer<SpecRecord> container("OS");
    SpecRecord record(12, "a");
    container.add(&record);
    std::ostringstream out;
    container.dump(out, 0);
    EXPECT_EQ(out.str(),
              "HVDBContainer\n"
              " object[0]: 12=HVDBObject\n"
              "             memberTag: a\n"
              " Base Class\n"
              "    HVDBContainerBase\n"
              "     tag: OS\n");
}

TEST_F(ContainerTest, AssignmentCopiesTheTag) {
    HVDBContainerBase target("OS");
    target = HVDBContainerBase("NO");
    EXPECT_EQ(target.tag(), "NO");
    // The reference stands for the same object, so the next line is a self-assignment, which must
    // keep the tag.
    const HVDBContainerBase& self = target;
    target = self;
    EXPECT_EQ(target.tag(), "NO");
}

}  // namespace
