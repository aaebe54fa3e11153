// The fields most records leave empty, made on first use and alike once emptied again.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbcontainerbase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <cctype>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace seldomfieldstest {

using recordtest::read_record;
using recordtest::written;

// The fields most records leave empty (links, pending children, scripts,
// containers) are kept apart and made on first use. A record whose part was
// made and emptied again must behave as one that never had it.

std::string block(const std::string& lines) {
    // Called with no lines, this gives the text an empty record writes, which the reset test
    // relies on.
    return "{HVDBObject\n" + lines + "}\n";
}

std::string dumped(const HVDBObject& record) {
    std::ostringstream out;
    record.dump(out, 0);
    return out.str();
}

const char* const kChildLines = "@MC\n{HVDBObject\n!M!Item\n}\n";
const char* const kScriptLines = "@SC\n{HVDBScript\n!name!on_edit\n!script!x = 1;\n!shortcut!\n}\n";

struct SeldomCase {
    const char* name;
    // The record's stored lines; a read gives it what they hold.
    std::string lines;
    // A container is given by the program, never read.
    bool container;
};

// Googletest finds this by argument-dependent look-up, so it must stay in the namespace of
// SeldomCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SeldomCase& c, std::ostream* out) {
    *out << c.name;
}

// The lines of each row must stand in the order and form in which a record writes them, because
// one test compares the written record with them character by character. A container adds no line,
// so the row with only a container has the same text as the first row.
const SeldomCase kCases[] = {
    {"nothing seldom", "!I!5\n", false},
    {"a member tag", "!I!5\n!P!3\n!C!PR\n!M!Child\n", false},
    {"links", "!I!5\n!L!P:12:\n!L!A:3:\n", false},
    {"a pending child", std::string("!I!5\n") + kChildLines, false},
    {"a script", std::string("!I!5\n") + kScriptLines, false},
    {"a container", "!I!5\n", true},
    {"all of them", std::string("!I!5\n!P!3\n!C!PR\n!M!Child\n!L!P:12:\n") + kChildLines + kScriptLines, true},
};

// A record whose seldom part was made, then left empty.
void make_and_empty_the_part(HVDBObject& record) {
    // Adding a child makes the part, and taking it back empties it again. The taken child belongs
    // to the caller, hence the delete.
    record.add_pending_child(new HVDBObject());
    delete record.take_pending_child();
}

// A record holding a little of every seldom field, for the copies to overwrite.
std::unique_ptr<HVDBObject> full_record() {
    std::unique_ptr<HVDBObject> record =
        read_record(block(std::string("!I!9\n!P!2\n!C!QU\n!M!Other\n!L!A:4:\n") + kChildLines + kScriptLines));
    // With this one the record has two scripts, more than any row of the table, so a copy or a
    // read over it must also drop scripts and not just replace them.
    if (record) record->add_script(new HVDBScript("on_delete", "y = 2;", ""));
    return record;
}

// Compares two records by each route a caller has: text, dump, content and single fields. Content
// is compared in both directions, since the record with the part and the one without may take
// different paths. Containers need their own check because the written text does not show them.
void expect_alike(const HVDBObject& a, const HVDBObject& b, const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(written(a), written(b));
    EXPECT_EQ(dumped(a), dumped(b));
    EXPECT_TRUE(a.same_content(b));
    EXPECT_TRUE(b.same_content(a));
    EXPECT_EQ(a.member_tag(), b.member_tag());
    EXPECT_EQ(a.links(), b.links());
    EXPECT_EQ(a.script_count(), b.script_count());
    EXPECT_EQ(a.find_container("QU") != nullptr, b.find_container("QU") != nullptr);
}

// Each test gets the same case in two records that differ only in their past. The order of the
// members matters: the clock is fixed before the records are built, and the container, which both
// records point to, is destroyed after them.
class SeldomFields : public ::testing::TestWithParam<SeldomCase> {
protected:
    // The case read into a record that never made the part, and into one that
    // made it and emptied it.
    void SetUp() override {
        // The part has to be made and emptied before the read, so that the read meets a part that
        // exists but is empty. A failed ASSERT in the loop below also keeps the test body from
        // running.
        make_and_empty_the_part(m_touched);
        for (HVDBObject* record : {&m_fresh, &m_touched}) {
            ASSERT_EQ(record->read_from_text(block(GetParam().lines), 0), HVErrC_ok);
            if (GetParam().container) record->add_container(&m_container);
        }
    }

    HVFixedClock m_clock{recordtest::kNow};
    hvtest::QuietErrors m_quiet;
    HVDBContainerBase m_container{"QU"};
    HVDBObject m_fresh;
    HVDBObject m_touched;
};

TEST_P(SeldomFields, ReadRecordsAreAlikeAndWriteTheirLines) {
    expect_alike(m_fresh, m_touched, "read");
    // The read and the write must be exact opposites here: the written text equals the very lines
    // that were read.
    EXPECT_EQ(written(m_fresh), block(GetParam().lines));
    EXPECT_EQ(m_fresh.find_container("QU") != nullptr, GetParam().container);
}

TEST_P(SeldomFields, CopiesHoldWhatTheSourceHolds) {
    for (const HVDBObject* source : {&m_fresh, &m_touched}) {
        HVDBObject copy(*source);
        EXPECT_EQ(written(copy), written(*source));
        EXPECT_TRUE(copy.same_content(*source));
        EXPECT_EQ(copy.script_count(), source->script_count());
        // Containers belong to the record that made them: a copy has none.
        EXPECT_EQ(copy.find_container("QU"), nullptr);

        // Unlike the copy above, this target already has its own tag, links, child and scripts.
        // All of them must give way, even where the source has nothing to put in their place.
        std::unique_ptr<HVDBObject> full = full_record();
        ASSERT_TRUE(full);
        full->copy_from(*source);
        EXPECT_EQ(written(*full), written(*source));
        EXPECT_TRUE(full->same_content(*source));
        EXPECT_EQ(full->member_tag(), source->member_tag());
        EXPECT_EQ(full->links(), source->links());
    }
    // The copies are compared with each other too, so a part that was made and emptied in the
    // source leaves no trace in its copy.
    HVDBObject fromFresh(m_fresh);
    HVDBObject fromTouched(m_touched);
    expect_alike(fromFresh, fromTouched, "copied");
}

TEST_P(SeldomFields, ReadingOverAFullRecordLeavesOnlyTheReadFields) {
    std::unique_ptr<HVDBObject> full = full_record();
    ASSERT_TRUE(full);
    // For the first row the id goes from 9 to 5, and the parent, tag, link, child and both scripts
    // must vanish although the text read does not mention them.
    ASSERT_EQ(full->read_from_text(block(GetParam().lines), 0), HVErrC_ok);
    EXPECT_EQ(written(*full), written(m_fresh));
    EXPECT_TRUE(full->same_content(m_fresh));
    EXPECT_EQ(full->script_count(), m_fresh.script_count());
}

TEST_P(SeldomFields, ResetRecordsAreAlikeAndEmpty) {
    m_fresh.reset();
    m_touched.reset();
    expect_alike(m_fresh, m_touched, "reset");
    // The id goes as well: a record read with "!I!5" writes no id line after the reset.
    EXPECT_EQ(written(m_fresh), block(""));
    EXPECT_EQ(m_fresh.member_tag(), "");
    EXPECT_TRUE(m_fresh.links().empty());
    EXPECT_EQ(m_fresh.script_count(), 0);
    EXPECT_EQ(m_fresh.take_pending_child(), nullptr);
    // A reset keeps the containers the record made.
    EXPECT_EQ(m_fresh.find_container("QU") != nullptr, GetParam().container);
}

TEST_P(SeldomFields, WrittenTextReadsBackAlike) {
    for (const HVDBObject* record : {&m_fresh, &m_touched}) {
        std::unique_ptr<HVDBObject> back = read_record(written(*record));
        ASSERT_TRUE(back);
        EXPECT_EQ(written(*back), written(*record));
        EXPECT_TRUE(back->same_content(*record));
    }
}

TEST_P(SeldomFields, IdChangesReachTheLinksAlike) {
    // This must be a copy, as the links of the record itself are changed below.
    const std::vector<HVDBObjectLink> before = m_fresh.links();
    for (HVDBObject* record : {&m_fresh, &m_touched}) {
        // The call succeeds in rows without such an id too. The new ids, 20 and 30, are not among
        // the old ones, so the second replacement cannot catch a result of the first.
        ASSERT_EQ(record->replace_id(12, 20), HVErrC_ok);
        ASSERT_EQ(record->replace_id(3, 30), HVErrC_ok);
    }
    expect_alike(m_fresh, m_touched, "ids replaced");
    ASSERT_EQ(m_fresh.links().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const int old = before[i].m_id.m_id;
        // In the row with two links, 12 becomes 20 and 3 becomes 30. Their number and order stay
        // the same, which lets old and new be compared by index.
        EXPECT_EQ(m_fresh.links()[i].m_id.m_id, old == 12 ? 20 : old == 3 ? 30 : old);
    }
}

TEST_P(SeldomFields, EmptiedFieldsCompareAsNeverSet) {
    HVDBObject never;
    HVDBObject emptied;
    make_and_empty_the_part(emptied);
    emptied.add_script(new HVDBScript("on_edit", "x = 1;", ""));
    emptied.clear_scripts();
    expect_alike(never, emptied, "emptied");
    // Whether an empty record equals the case depends on the row, so only the agreement of the two
    // answers is checked, in both directions.
    EXPECT_EQ(never.same_content(m_fresh), emptied.same_content(m_fresh));
    EXPECT_EQ(m_fresh.same_content(never), m_fresh.same_content(emptied));
}

TEST(SeldomFieldsPlain, ChildrenAndScriptsKeepTheirOrder) {
    HVDBObject record;
    HVDBObject* first = new HVDBObject();
    HVDBObject* second = new HVDBObject();
    record.add_pending_child(first);
    record.add_pending_child(second);
    record.add_script(new HVDBScript("a", "1;", ""));
    record.add_script(new HVDBScript("b", "2;", ""));
    ASSERT_EQ(record.remove_script_at(0), HVErrC_ok);
    ASSERT_EQ(record.script_count(), 1);
    EXPECT_EQ(record.script_at(0)->name(), "b");
    EXPECT_EQ(record.script_at(1), nullptr);
    // Pending children come out last in, first out: the second one added is taken first. Scripts
    // keep the order in which they were added. Each taken child is owned by the caller, and null
    // says that none are left.
    std::unique_ptr<HVDBObject> taken(record.take_pending_child());
    EXPECT_EQ(taken.get(), second);
    taken.reset(record.take_pending_child());
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(record.take_pending_child(), nullptr);
    // This record never made the part, so each call has to cope with its absence: look-ups give
    // null or zero, and removing, clearing and replacing succeed without doing anything.
    HVDBObject never;
    EXPECT_EQ(never.script_at(0), nullptr);
    EXPECT_EQ(never.remove_script_at(0), HVErrC_ok);
    EXPECT_EQ(never.clear_scripts(), HVErrC_ok);
    EXPECT_EQ(never.find_container("QU"), nullptr);
    EXPECT_EQ(never.clear_containers(), HVErrC_ok);
    EXPECT_EQ(never.find_child_by_member_tag("a"), nullptr);
    EXPECT_EQ(never.count_children_by_member_tag("a"), 0);
    EXPECT_EQ(never.replace_id(3, 4), HVErrC_ok);
    // The calls above must also leave no mark on the record, which still equals a new one.
    expect_alike(never, HVDBObject(), "untouched");
}

// Googletest allows no spaces in a test name, so only letters and digits are kept: "a member tag"
// becomes "amembertag". Names must also be unique, so two rows may not differ in spaces or
// punctuation alone.
std::string case_name(const ::testing::TestParamInfo<SeldomCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, SeldomFields, ::testing::ValuesIn(kCases), case_name);

}  // namespace seldomfieldstest
