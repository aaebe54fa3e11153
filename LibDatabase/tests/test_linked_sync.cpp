// Two computers keep one database in step through linked copies: what a
// pull takes in, when it replaces and when it merges, and what it says in
// the "cloud" log.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/linkedtestsupport.h"
#include "LibDatabase/tests/prayerreleasetestsupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace linkedtest;

// Each test plays out a short story between two databases, kAlpha and kBeta, whose saves leave one
// copy per host on a shared test drive, where the other host's pull finds it. A test usually
// starts from share_base, changes and saves records on one or both hosts, pulls, and then compares
// records, return codes, pull_step and the text of the log. Order matters throughout: what a host
// has saved or pulled before a pull decides whether that pull replaces, merges or does nothing.
// The parameterised tests at the end of the fixture chain run one exchange with different pairs of
// conflicting changes, and the last tests call merge_object directly, without a pull.
class LinkedSync : public TwoHosts {};

TEST_F(LinkedSync, ACopyWithNoNewDataTakesNothingAndLogsNothing) {
    open(kAlpha);
    link(kAlpha);
    save(kAlpha);
    const std::string before = cloud_log(kAlpha);
    std::string details;
    EXPECT_EQ(db(kAlpha).linked()->pull(copy(kAlpha), true, details), HVErrC_okFileNotChanged);
    EXPECT_EQ(details, "");
    EXPECT_EQ(cloud_log(kAlpha), before);
    EXPECT_EQ(copy(kAlpha)->details(), "No new data to merge.");
}

// The merge is recorded under alpha although the drive holds the file as beta's, so the host comes
// from the label inside the data and not from where the file lies.
TEST_F(LinkedSync, TheirWriteTimeEqualToOurLastPushOnlyRecordsTheMerge) {
    open(kAlpha);
    link(kAlpha);
    add(kAlpha, "one");
    save(kAlpha);
    // Our own last write comes back under another host's name.
    drive().write("beta", kFile, drive().copy("alpha", kFile));
    // Counting slots would also reveal records taken in twice, which a comparison of texts for one
    // record could miss.
    const int recordCount = db(kAlpha).object_slot_count();
    std::string details;
    as(kAlpha);
    EXPECT_EQ(db(kAlpha).linked()->pull(copy(kAlpha), true, details), HVErrC_okFileNotChanged);
    EXPECT_EQ(copy(kAlpha)->merge_time("alpha"), copy(kAlpha)->last_push_time());
    EXPECT_EQ(db(kAlpha).object_slot_count(), recordCount);
    EXPECT_FALSE(contains(cloud_log(kAlpha), "Merging..."));
}

TEST_F(LinkedSync, AHostThatHasNotWrittenYetIsReplacedAndKeepsItsOldDataAsSnapshot) {
    share_base();
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    // Read before the pull, because the pull rewrites the main file; these bytes are what the
    // backup must hold afterwards.
    const std::string before = hvtest::read_file(path(kBeta));
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    const std::string log = cloud_log(kBeta);
    EXPECT_TRUE(contains(log, "Replacing... We have not written yet.")) << log;
    // A pull that replaced the data ends on step 2, while one that merged ends on step 3, as the
    // next test shows.
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 2);
    EXPECT_EQ(text(kBeta, m_base), "base edited");
    // The data before the replace is the newest backup.
    EXPECT_EQ(hvtest::read_file(companion_file_path(path(kBeta)) + ".bk0"), before);
    // The main file holds the new data.
    EXPECT_TRUE(contains(hvtest::read_file(path(kBeta)), "base edited"));
    // Both stamps: replaced now, and in step with the copy.
    HVExternalDB* linked = copy(kBeta);
    // The link must still be listed after the data was replaced; the assertion stops the test
    // before a null pointer is used.
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->last_rep_time().is_valid());
    EXPECT_TRUE(linked->last_push_time().is_valid());
    EXPECT_TRUE(contains(linked->details(), "Loaded new data file written at ")) << linked->details();
    // The next pass sees nothing new.
    std::string details;
    EXPECT_EQ(db(kBeta).linked()->pull(linked, true, details), HVErrC_okFileNotChanged);
}

TEST_F(LinkedSync, LocalChangesSinceTheLastSaveAlwaysMerge) {
    share_base();
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    // Deliberately not saved: the new record exists as a local change since the last save, so
    // replacing the data with alpha's copy would lose it.
    add(kBeta, "beta only");
    as(kBeta);
    EXPECT_EQ(db(kBeta).linked()->pull_all(true), HVErrC_ok) << message();
    const std::string log = cloud_log(kBeta);
    EXPECT_TRUE(contains(log, "Another DB was written more recently at ")) << log;
    EXPECT_TRUE(contains(log, "Merging...")) << log;
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 3);
    EXPECT_EQ(texts(kBeta), (std::vector<std::string>{"base edited", "beta only"}));
    EXPECT_TRUE(contains(copy(kBeta)->details(), "Merged my data with data written at "));
}

TEST_F(LinkedSync, AReplaceThatWouldDropLocalRecordsMergesInstead) {
    share_base();
    add(kBeta, "beta only");
    // Saves the record without beta counting as having written to the copy, which the log line "We
    // have not written yet." confirms. The pull therefore first chooses to replace, and only the
    // check for records missing from the copy turns it into a merge. With the plain save helper
    // the first choice would rest on another reason.
    ASSERT_FALSE(is_error(db(kBeta).save(false, false, false)));
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    const std::string log = cloud_log(kBeta);
    EXPECT_TRUE(contains(log, "Replacing... We have not written yet.")) << log;
    EXPECT_TRUE(contains(log, "Our data holds records the copy lacks, so merging.")) << log;
    EXPECT_EQ(texts(kBeta), (std::vector<std::string>{"base edited", "beta only"}));
}

TEST_F(LinkedSync, ARecordMadeOnBothSidesUnderOneIdIsACollisionAndBothSurvive) {
    share_base();
    save(kBeta);
    const int ours = add(kAlpha, "alpha new");
    save(kAlpha);
    const int theirs = add(kBeta, "beta new");
    save(kBeta);
    // The collision depends on this: both hosts start from the same base and add one record each,
    // so both hand out the same next id. If the ids differed, the pull would simply see a new
    // record.
    ASSERT_EQ(ours, theirs);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    const std::string log = cloud_log(kAlpha);
    EXPECT_TRUE(contains(log, "Collisions: 1\n")) << log;
    // Theirs keeps the id; ours moved to a fresh one.
    EXPECT_EQ(text(kAlpha, theirs), "beta new");
    // The moved record gets an id above the contested one, so it is looked up by its text, the id
    // returned by add now belonging to beta's record.
    EXPECT_GT(find(kAlpha, "alpha new"), theirs);
    expect_index_agrees(kAlpha);
    // Alpha took in beta's last write, so beta may take alpha's data whole.
    save(kAlpha);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_TRUE(contains(cloud_log(kBeta), "Replacing... They got our most recent write."));
    EXPECT_EQ(texts(kAlpha), texts(kBeta));
    // Equal ids, and not just equal texts, show that beta took over alpha's renumbering and did
    // not make a collision of its own.
    EXPECT_EQ(find(kAlpha, "alpha new"), find(kBeta, "alpha new"));
    expect_index_agrees(kBeta);
}

TEST_F(LinkedSync, ACopyOfANewerReleaseIsNeitherMergedNorOverwrittenAndThePullGoesOn) {
    share_base();
    save(kBeta);
    // A second link beside the one from share_base. It stays writable, so the forced write below
    // can show that one blocked copy does not stop the others.
    link(kAlpha, kCloudDrive);
    // Beta's copy says release 3.0; the running program is 2.8.
    std::string newer = drive().copy("beta", kFile);
    const std::string release = "!AppRelease!2.8.00";
    ASSERT_NE(newer.find(release), std::string::npos);
    newer.replace(newer.find(release), release.size(), "!AppRelease!3.0");
    const int recordCount = db(kAlpha).object_slot_count();
    drive().write("beta", kFile, newer);
    as(kAlpha);
    std::string details;
    // The result is okNext and not an error, which lets a pull over several copies carry on with
    // the next one.
    EXPECT_EQ(db(kAlpha).linked()->pull(copy(kAlpha), true, details), HVErrC_okNext);
    EXPECT_TRUE(copy(kAlpha)->db_warning());
    EXPECT_EQ(db(kAlpha).object_slot_count(), recordCount);
    EXPECT_TRUE(contains(cloud_log(kAlpha), "prayers.hvprayer was written by release 3.0: left alone."));
    // Never written again, not even by a forced write; the cloud-drive copy is.
    const int pushes = drive().pushes("alpha");
    as(kAlpha);
    EXPECT_EQ(db(kAlpha).linked()->write_all(true, true), HVErrC_ok);
    // Alpha has two links, yet the count rises by one: the copy with the warning is skipped even
    // though the write is forced.
    EXPECT_EQ(drive().pushes("alpha"), pushes + 1);
    EXPECT_FALSE(copy(kAlpha)->is_ready_to_push());
}

TEST_F(LinkedSync, APullGoesOnPastAnUnavailableOrUnreadableCopy) {
    open(kAlpha);
    // This link becomes copy 0 and is the one reported as not available; the next link is copy 1,
    // which is why the details are read from index 1 further down.
    link(kAlpha, 'i');
    link(kAlpha);
    save(kAlpha);
    open(kBeta);
    link(kBeta);
    add(kBeta, "two");
    save(kBeta);
    // Cut short in the middle of a block.
    const std::string whole = drive().copy("beta", kFile);
    drive().write("beta", kFile, whole.substr(0, whole.size() - 10));
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    // The read failure goes to the log and the copy's details, and must not linger in the shared
    // error object, where later code would take it for its own.
    EXPECT_FALSE(HVError::instance()->has_detail());
    std::string log = cloud_log(kAlpha);
    EXPECT_TRUE(contains(log, "prayers.hvprayer is not available: passed over.")) << log;
    EXPECT_TRUE(contains(log, "prayers.hvprayer could not be read: ")) << log;
    EXPECT_EQ(drive().resets(), 0);
    EXPECT_TRUE(contains(copy(kAlpha, 1)->details(), "could not be read"));
    // Handed over again, the same damaged copy is not said again.
    drive().reset_read_state();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok);
    // The whole log is compared, so neither the damaged copy nor the unavailable one may be
    // mentioned a second time.
    EXPECT_EQ(cloud_log(kAlpha), log);
    // Written whole again, it is merged.
    drive().write("beta", kFile, whole);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    // find answers -1 when no record has the text, so this shows that the earlier failure did not
    // mark the copy as already taken.
    EXPECT_NE(find(kAlpha, "two"), -1);
}

TEST_F(LinkedSync, AnUnavailableCopyIsSaidOnceUntilItIsAvailableAgain) {
    open(kAlpha);
    link(kAlpha);
    save(kAlpha);
    // Counts how often the message occurs in the whole log so far. Two pulls while unavailable
    // give 1; one pull while available re-arms the message, so the next unavailable pull brings
    // the count to 2.
    const auto said = [&] {
        const std::string log = cloud_log(kAlpha);
        int count = 0;
        for (size_t at = log.find("is not available"); at != std::string::npos; at = log.find("is not available", at + 1))
            ++count;
        return count;
    };
    drive().available = false;
    EXPECT_EQ(pull(kAlpha), HVErrC_ok);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok);
    EXPECT_EQ(said(), 1);
    drive().available = true;
    EXPECT_EQ(pull(kAlpha), HVErrC_ok);
    drive().available = false;
    EXPECT_EQ(pull(kAlpha), HVErrC_ok);
    EXPECT_EQ(said(), 2);
}

TEST_F(LinkedSync, AHostLabelWithAFolderPartIsRefused) {
    share_base();
    add(kBeta, "beta new");
    save(kBeta);
    std::string renamed = drive().copy("beta", kFile);
    const std::string host = "!WriteHost!beta";
    ASSERT_NE(renamed.find(host), std::string::npos);
    // Only the label inside the data changes; the drive still files the copy under beta, so the
    // refusal must come from reading the label.
    renamed.replace(renamed.find(host), host.size(), "!WriteHost!../beta");
    drive().write("beta", kFile, renamed);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_TRUE(contains(cloud_log(kAlpha), "names a host or file with a folder in it: passed over."));
    // Passing over the copy must also leave no merge entry under the refused name.
    for (int i = 0; i < copy(kAlpha)->merge_count(); ++i) EXPECT_NE(copy(kAlpha)->merge_at(i)->host(), "../beta");
}

// Both sides change the base record; the later change wins on both.
struct ChangeCase {
    // Used as the last part of the test's name, so it must be unique among the cases and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    bool alphaDeletes;
    bool betaDeletes;
    // Looked at only when alphaDeletes is false; beta has no counterpart, so a move is always
    // alpha's.
    bool alphaMoves;
    // Sets the order of the two changes and thereby the expected winner.
    bool alphaLast;
};

class LinkedChanges : public LinkedSync, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LinkedChanges, TheLaterChangeWinsOnBothSides) {
    const ChangeCase& c = GetParam();
    share_base();
    // The target for the move cases. It is added in every case, and the exchange that follows
    // gives both hosts the same records and leaves each having taken in the other's write before
    // the conflict begins.
    const int folder = add(kAlpha, "folder");
    save(kAlpha);
    save(kBeta);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    // Makes one host's change and saves it, so that the other can pull it. The clock is moved on
    // before a delete or move, since the later change is to win and equal times would leave no
    // winner.
    auto change = [&](int host) {
        as(host);
        if (host == kAlpha ? c.alphaDeletes : c.betaDeletes) {
            tick();
            ASSERT_EQ(db(host).delete_object(m_base, "Delete"), HVErrC_ok) << message();
        } else if (host == kAlpha && c.alphaMoves) {
            tick();
            ASSERT_EQ(db(host).tree()->move_object(db(host).find_object(m_base), db(host).find_object(folder), ""), HVErrC_ok);
        } else {
            edit(host, m_base, host == kAlpha ? "alpha's" : "beta's");
        }
        save(host);
    };
    // For EditThenDelete alphaLast is false: alpha edits and saves first, then beta deletes and
    // saves, so both hosts must end with the record in state 'D'.
    change(c.alphaLast ? kBeta : kAlpha);
    change(c.alphaLast ? kAlpha : kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    // Beta pulls from what alpha last saved, so without this save it would not see the merged
    // result.
    save(kAlpha);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    const int winner = c.alphaLast ? kAlpha : kBeta;
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host);
        const HVDBObject* record = db(host).find_object(m_base);
        // Holds for deleted records too: they stay in the database with state 'D' and can still be
        // found by id.
        ASSERT_NE(record, nullptr);
        const bool deleted = winner == kAlpha ? c.alphaDeletes : c.betaDeletes;
        EXPECT_EQ(record->state() == 'D', deleted);
        // The text is checked when an edit won. After a winning move, only the parent and the
        // agreement between the two hosts are checked.
        if (!deleted && !(winner == kAlpha && c.alphaMoves)) {
            EXPECT_EQ(text(host, m_base), winner == kAlpha ? "alpha's" : "beta's");
        }
        // Works in both directions: in MoveThenEdit beta's later edit wins, and the record must
        // not be under the folder, so the earlier move is undone along with the rest.
        EXPECT_EQ(record->parent_id() == folder, winner == kAlpha && c.alphaMoves);
        expect_index_agrees(host);
    }
    EXPECT_EQ(texts(kAlpha), texts(kBeta));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedChanges,
                         ::testing::Values(ChangeCase{"EditEditAlphaLast", false, false, false, true},
                                           ChangeCase{"EditEditBetaLast", false, false, false, false},
                                           ChangeCase{"EditThenDelete", false, true, false, false},
                                           ChangeCase{"DeleteThenEdit", true, false, false, false},
                                           ChangeCase{"EditThenMove", false, false, true, true},
                                           ChangeCase{"MoveThenEdit", false, false, true, false}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(LinkedSync, AMergeAppliedTwiceGivesTheSameResult) {
    share_base();
    save(kBeta);
    add(kAlpha, "alpha new");
    save(kAlpha);
    edit(kBeta, m_base, "beta's");
    add(kBeta, "beta new");
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    std::ostringstream once;
    ASSERT_EQ(db(kAlpha).file_format()->write_file(once, 0, false, std::string()), HVErrC_ok);
    // The same copy again, as if its merge had been forgotten.
    copy(kAlpha)->record_merge(HVDate::s_notSet, "beta");
    // Forgetting the merge is not enough by itself; the drive must also hand over a file it has
    // already given out.
    drive().reset_read_state();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    const std::string log = cloud_log(kAlpha);
    EXPECT_TRUE(contains(log, "New Entries: 0\n")) << log;
    EXPECT_TRUE(contains(log, "Collisions: 0\n")) << log;
    std::ostringstream twice;
    ASSERT_EQ(db(kAlpha).file_format()->write_file(twice, 0, false, std::string()), HVErrC_ok);
    // Records alike; only the header (its stamps) may differ.
    const auto records = [](const std::string& text) { return text.substr(text.find("\n@O:\n{", 30)); };
    // The comparison starts at the first object block found from position 30 on. If no such block
    // exists, substr throws, so two texts without records cannot pass as equal.
    EXPECT_EQ(records(twice.str()), records(once.str()));
    EXPECT_EQ(texts(kAlpha), (std::vector<std::string>{"alpha new", "beta new", "beta's"}));
}

TEST_F(LinkedSync, MergingAnObjectWithAMissingIdChangesNothing) {
    open(kAlpha);
    const int id = add(kAlpha, "one");
    const int recordCount = db(kAlpha).object_slot_count();
    const int status = db(kAlpha).merge_object(999, id);
    // The status holds more than the error code: its remainder by 100000 is the HVErrC value,
    // while is_error takes the status whole.
    EXPECT_EQ(status % 100000, HVErrC_ObjectIdNotFound);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(message(), "Assertion Failed: to != nullptr");
    // Clears the first message so that the next one read belongs to the second call alone.
    HVError::instance()->clear_details();
    EXPECT_EQ(db(kAlpha).merge_object(id, 999) % 100000, HVErrC_ObjectIdNotFound);
    EXPECT_EQ(message(), "Assertion Failed: from != nullptr");
    HVError::instance()->clear_details();
    EXPECT_EQ(db(kAlpha).object_slot_count(), recordCount);
    // Still 'N' and not 'D', the state that a successful merge gives the record it merges from.
    EXPECT_EQ(db(kAlpha).find_object(id)->state(), 'N');
}

TEST_F(LinkedSync, MergingAnObjectTakesItsMissingVariablesAndItsReferences) {
    open(kAlpha);
    // The empty text lets the merge fill it in from the other record.
    const int to = add(kAlpha, "");
    const int from = add(kAlpha, "from's");
    db(kAlpha).find_object(from)->add_variable(new HVVariable("u", "only in from", true));
    as(kAlpha);
    // Owns the node until add_object has succeeded, so a failed assertion frees it; release then
    // ends the test's ownership.
    std::unique_ptr<hvtest::TestNode> child(new hvtest::TestNode());
    ASSERT_EQ(db(kAlpha).add_object(child.get(), db(kAlpha).find_object(from), "CH", "", -1, "Add", -1), HVErrC_ok);
    const int childId = child.release()->id();
    EXPECT_EQ(db(kAlpha).merge_object(to, from), HVErrC_ok) << message();
    EXPECT_EQ(text(kAlpha, to), "from's");
    EXPECT_EQ(db(kAlpha).find_object(to)->find_variable("u", false)->value(), "only in from");
    // The child was added below the record that is merged away, so its parent must now be the
    // surviving one.
    EXPECT_EQ(db(kAlpha).find_object(childId)->parent_id(), to);
    EXPECT_EQ(db(kAlpha).find_object(from)->state(), 'D');
    EXPECT_EQ(db(kAlpha).undo_label(), "Merged object");
}

}  // namespace
