// Two computers keep one prayer file in step through a real share folder:
// what each pull takes in, how edits on both sides meet, and what a damaged
// or hostile share folder cannot do.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/prayerreleasetestsupport.h"
#include "LibVezaz/tests/sharetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sharetest;

// Plays two computers, alpha and beta, that each keep a database file of their own and exchange
// copies through one folder. A save writes the host's copy and the shared index; a pull reads the
// other host's copy and either replaces the local data (step 2) or merges it (step 3). Apart from
// the last test, each one starts from share_base(), makes edits, saves and pulls, and then
// compares texts, ids, logs or files. The order of edits matters, because the later write of a
// record wins, so moving a step can change the expected result.
class ShareFolder : public TwoComputers {};

TEST_F(ShareFolder, EachComputerWritesItsOwnCopyBesideOneIndex) {
    share_base();
    EXPECT_TRUE(contains(hvtest::read_file(copy_path(kAlpha)), "base prayer"));
    EXPECT_TRUE(contains(hvtest::read_file(copy_path(kBeta)), "base prayer"));
    // One index file lists both hosts, so a save by one must keep the other's record. The copies
    // are separate files, named after their hosts.
    const std::string index = hvtest::read_file(index_path());
    EXPECT_TRUE(contains(index, "!h!alpha")) << index;
    EXPECT_TRUE(contains(index, "!h!beta")) << index;
}

// The base is already a test fixture, so WithParamInterface adds just the parameter; TestWithParam
// would bring in a second Test base. The parameter is an index into record_kinds().
class ShareFolderKinds : public ShareFolder, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShareFolderKinds, ARecordAddedOnAlphaAppearsOnBetaAfterItsPull) {
    const RecordKind& kind = record_kinds()[GetParam()];
    share_base();
    const int id = add(kAlpha, kind);
    ASSERT_GT(id, 0);
    edit(kAlpha, id, kind, "made on alpha");
    save(kAlpha);
    // Alpha's save has reached the folder by now, but beta's data changes only when beta pulls.
    EXPECT_EQ(text(kBeta, id, kind), "<none>");
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    // Beta changed nothing since alpha took its last write: its data is replaced.
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 2);
    EXPECT_TRUE(contains(cloud_log(kBeta), "Replacing... They got our most recent write.")) << cloud_log(kBeta);
    EXPECT_EQ(text(kBeta, id, kind), "made on alpha");
    EXPECT_EQ(count_showing(kBeta, kind, "made on alpha"), 1);
    // This compares object pointers, so a manager that still held an object from before the
    // replace would fail here even if the texts matched.
    EXPECT_EQ(kind.managed(db(kBeta), id), db(kBeta).find_live_object(id)) << "its manager finds it";
    EXPECT_TRUE(contains(hvtest::read_file(path(kBeta)), "made on alpha")) << "the replace is saved";
    // Beta's next edit of it goes back to alpha.
    edit(kBeta, id, kind, "edited on beta");
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(text(kAlpha, id, kind), "edited on beta");
    EXPECT_EQ(kind.managed(db(kAlpha), id), db(kAlpha).find_live_object(id));
}

// The end of Range is exclusive, so the indexes run from 0 to size minus one and a new record kind
// is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Kinds, ShareFolderKinds, ::testing::Range<size_t>(0, record_kinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = record_kinds()[info.param].name;
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces in the kind's name have to go.
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(ShareFolder, APullThatMergesWritesItsStepsToTheCloudLog) {
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    edit(kAlpha, m_basePrayer, prayer, "by alpha");
    save(kAlpha);
    // Beta saves a change of its own before it has seen alpha's, so neither side contains the
    // other and the pull has to merge instead of replacing.
    const int betaOwn = add(kBeta, prayer);
    edit(kBeta, betaOwn, prayer, "beta's own");
    save(kBeta);
    const std::string before = cloud_log(kBeta);
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    const std::string after = cloud_log(kBeta);
    ASSERT_GT(after.size(), before.size());
    // New entries go in front, so the old log must be the tail of the new one. If it grew from 100
    // to 160 characters, the tail from 60 on is the old log and the first 60 are what this pull
    // wrote.
    ASSERT_EQ(after.substr(after.size() - before.size()), before) << "the log is read newest first";
    EXPECT_EQ(after.substr(0, after.size() - before.size()), hvtest::read_file(HV_TEST_DATA("share/merge-log.txt")));
    // The text holds an exact time, so it depends on the test clock and on the steps before it. An
    // added edit or save above can shift the time expected here.
    EXPECT_EQ(copy(kBeta)->details(), "Merged my data with data written at 11-Mar-2026 09:09:00.\n");
}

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

// Beta's own prayer is shared first, so both computers know both records before the edits that
// compete. Neither pulls between those two edits.
TEST_P(ShareFolderEdits, BothComputersEndWithTheSameTexts) {
    const EditCase& edit_case = GetParam();
    const RecordKind& prayer = record_kinds()[0];
    share_base();
    const int betaOwn = add(kBeta, prayer);
    edit(kBeta, betaOwn, prayer, "beta's own");
    save(kBeta);
    ASSERT_FALSE(is_error(pull(kAlpha))) << message();
    const int betaTarget = edit_case.sameRecord ? m_basePrayer : betaOwn;
    // The order of this list decides who writes last: the host named second has the later write.
    // Alpha edits the base prayer in each case, and beta edits either that one or its own.
    for (int host : edit_case.betaLater ? std::vector<int>{kAlpha, kBeta} : std::vector<int>{kBeta, kAlpha}) {
        edit(host, host == kAlpha ? m_basePrayer : betaTarget, prayer, host == kAlpha ? "by alpha" : "by beta");
        save(host);
    }
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 3) << cloud_log(kBeta);
    EXPECT_EQ(db(kAlpha).linked()->pull_step(), 3) << cloud_log(kAlpha);
    // With different records both edits survive: the base shows "by alpha" and the other "by
    // beta". With one record the later writer takes the base, and beta's own prayer keeps "beta's
    // own" because nobody edited it again.
    const std::string base = !edit_case.sameRecord || !edit_case.betaLater ? "by alpha" : "by beta";
    const std::string other = edit_case.sameRecord ? "beta's own" : "by beta";
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host == kAlpha ? "alpha" : "beta");
        EXPECT_EQ(text(host, m_basePrayer, prayer), base);
        EXPECT_EQ(text(host, betaOwn, prayer), other);
        // Two are the base prayer and beta's own; a merge that added a record instead of updating
        // it would give more.
        EXPECT_EQ(db(host).prayer_mgr()->prayer_count(), 2);
        // The winning write's time has to travel with its text. If a merge stamped a time of its
        // own, the host that merged would look like a later writer.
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
    // A prayer that is not found gives an empty list, the same as a prayer without updates, so
    // callers that need to tell them apart must check the prayer itself.
    std::vector<int> ids;
    const HVDPrayer* prayer = vezaz.prayer_mgr()->find_prayer(prayerId);
    if (prayer == nullptr) return ids;
    // The caller owns the list that update_list() returns, so it is freed here.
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
    // Held in a lambda so that the same delete can run before or after beta's edit. It saves at
    // the end, which puts the delete into the folder before either host pulls.
    const auto remove = [this] {
        as(kAlpha);
        tick();
        // An ASSERT that fails inside a lambda leaves just that lambda, so the steps after it
        // still run. The comparison with an empty string checks that nothing was thrown.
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
    // A delete counts as a write with a time. If it is later, the prayer is gone on both and the
    // count is 0; if beta's edit is later, the prayer comes back on alpha and the count is 1.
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

struct MoveCase {
    const char* name;
    // Alpha's move is the later write (else beta's edit is).
    bool moveLater;
};

class ShareFolderMove : public ShareFolder, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ShareFolderMove, AnUpdateMovedOnOneAndEditedOnTheOtherIsFiledOnceBelowOnePrayer) {
    const RecordKind& prayer = record_kinds()[0];
    const RecordKind& journal = record_kinds()[3];
    share_base();
    // The second prayer is where the update will be moved to. The update itself starts below the
    // base prayer, as the check before the move confirms.
    const int second = add(kAlpha, prayer);
    const int update = add(kAlpha, journal);
    edit(kAlpha, update, journal, "as made");
    save(kAlpha);
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    // Beta saves and alpha pulls, so both start from the same state and what differs later comes
    // from the move and the edit alone.
    save(kBeta);
    ASSERT_EQ(pull(kAlpha), HVErrC_ok) << message();
    ASSERT_EQ(update_ids(db(kBeta), m_basePrayer), std::vector<int>{update});

    const auto move = [&] {
        as(kAlpha);
        tick();
        ASSERT_EQ(thrown([&] {
                      // The move happens between begin_edit and commit_edit on the same update, so
                      // it is stored as one edit of that record and can be weighed against beta's
                      // edit.
                      ASSERT_EQ(db(kAlpha).begin_edit(update, false, 1), HVErrC_ok) << message();
                      HVDBObject* record = db(kAlpha).find_live_object(update);
                      ASSERT_EQ(db(kAlpha).tree()->move_object(record, db(kAlpha).find_live_object(second), std::string()),
                                HVErrC_ok)
                          << message();
                      ASSERT_EQ(db(kAlpha).commit_edit(update, "Move"), HVErrC_ok) << message();
                  }),
                  "");
        // Checks the move on alpha before it is shared, so a failure here points to the move and
        // not to the merge.
        ASSERT_EQ(update_ids(db(kAlpha), second), std::vector<int>{update});
        save(kAlpha);
    };
    if (!GetParam().moveLater) move();
    edit(kBeta, update, journal, "edited on beta");
    save(kBeta);
    if (GetParam().moveLater) move();
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    // The later write holds on both, with the prayer it names.
    const int parent = GetParam().moveLater ? second : m_basePrayer;
    const int other = GetParam().moveLater ? m_basePrayer : second;
    // The record wins as a whole, its text together with its parent. If the move is later, beta's
    // text is lost and "as made" stands below the second prayer; if the edit is later, the move is
    // undone and "edited on beta" stands below the base prayer.
    const std::string shown = GetParam().moveLater ? "as made" : "edited on beta";
    for (int host : {kAlpha, kBeta}) {
        SCOPED_TRACE(host == kAlpha ? "alpha" : "beta");
        EXPECT_EQ(text(host, update, journal), shown);
        EXPECT_EQ(db(host).find_live_object(update)->parent_id(), parent);
        EXPECT_EQ(update_ids(db(host), parent), std::vector<int>{update});
        // The parent id and the prayers' lists are checked apart, because a merge could set the id
        // and still leave the update listed below its former prayer.
        EXPECT_EQ(update_ids(db(host), other), std::vector<int>{});
        EXPECT_EQ(count_showing(host, journal, shown), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareFolderMove,
                         ::testing::Values(MoveCase{"EditAfterTheMove", false}, MoveCase{"MoveAfterTheEdit", true}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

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
    // A replace would make the rest of the test pointless, so the first pull must have been a
    // merge.
    ASSERT_EQ(db(kBeta).linked()->pull_step(), 3);
    const std::string once = exported(kBeta);
    // As if the merge had never been recorded: the same copy is handed over
    // again and merged again.
    HVExternalDB* linked = copy(kBeta);
    const HVDate merged = linked->merge_time("alpha");
    // Setting the recorded time one second back makes alpha's copy count as newer than the last
    // merge.
    linked->record_merge(merged - HVDuration::from_seconds(1), "alpha");
    // Forgets what has been read already, so that the unchanged copy is read again on the next
    // pull.
    HVCloudPlace::reset_read_state_all();
    ASSERT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 3);
    // The second merge has to bring the recorded time back to the value it had before it was set
    // back, which also shows that the merge did run.
    EXPECT_EQ(linked->merge_time("alpha"), merged);
    EXPECT_EQ(exported(kBeta), once);
    // New records are where a repeated merge could show, by adding them a second time; each must
    // still be there once.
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
    // Three things are kept for comparison: beta's own file, its copy in the folder and its data
    // in memory. A pull that cannot read the other copy must leave all three as they were.
    const std::string betaFile = hvtest::read_file(path(kBeta));
    const std::string betaCopy = hvtest::read_file(copy_path(kBeta));
    const std::string betaData = exported(kBeta);
    // An unreadable copy does not make the pull itself fail: the result is still ok, and the
    // problem shows in the copy's details and in the cloud log.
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
    // The failed read must not mark alpha's copy as dealt with, or this pull would pass over the
    // new one. Beta's own prayer has to survive this merge too.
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
    // Copies are named host@file inside the share folder, so the label "../outside/alpha" would
    // lead to exactly this path.
    const std::string planted = outside + "/alpha@" + kFile;
    ASSERT_TRUE(hvtest::write_file(planted, hvtest::read_file(copy_path(kAlpha))));
    // With the copy in its usual place emptied, the text "base by alpha" could reach beta only
    // from the planted file.
    ASSERT_TRUE(hvtest::write_file(copy_path(kAlpha), ""));
    std::string index = hvtest::read_file(index_path());
    ASSERT_TRUE(contains(index, "!h!alpha\n"));
    // The 9 is the length of the text replaced: three characters of key, five of name and the line
    // break. The check above makes sure that find() has a match.
    index.replace(index.find("!h!alpha\n"), 9, "!h!../outside/alpha\n");
    ASSERT_TRUE(hvtest::write_file(index_path(), index));
    const std::string outsideBefore = hvtest::read_file(planted);
    // The refused record does not fail the pull; it is skipped, noted in the log and dropped from
    // the index at beta's next save.
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base prayer");
    EXPECT_TRUE(contains(cloud_log(kBeta), "Refused an index record with the host \"../outside/alpha\""))
        << cloud_log(kBeta);
    save(kBeta);
    EXPECT_FALSE(contains(hvtest::read_file(index_path()), "../")) << "the refused record is not written back";
    EXPECT_EQ(hvtest::read_file(planted), outsideBefore);
    // Covers writing as well as reading: no further file may appear in the outside folder, nor a
    // copy of beta's beside the share folder.
    EXPECT_EQ(QDir(QString::fromStdString(outside)).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_FALSE(file_exists(m_base + "/beta@" + kFile));
}

// Made on one computer before it saw the other's: a person, a prayer for
// that person and an update below the prayer, under the same ids on both.
struct MadeTogether {
    // The value -1 means not made or not found; expect_linked() takes only ids above 0.
    int person = -1;
    int prayer = -1;
    int update = -1;
};

class ShareFolderBoth : public ShareFolder {
protected:
    // Makes the three records in the order their links need: the prayer takes the person's id, and
    // the update is made below the prayer. Each id is noted after its record exists, so if a step
    // fails the later ids stay at -1.
    MadeTogether make(int host, const std::string& label) {
        MadeTogether made;
        as(host);
        tick();
        EXPECT_EQ(thrown([&] {
                      HVDPerson* person = nullptr;
                      ASSERT_EQ(db(host).person_mgr()->new_person(person, "Ann Lee"), HVErrC_ok) << message();
                      person->set_first_name(label);
                      made.person = person->id();
                      HVDPrayer* prayer = nullptr;
                      ASSERT_EQ(db(host).prayer_mgr()->new_prayer(prayer, base_prayer(host)->type_id()), HVErrC_ok)
                          << message();
                      prayer->set_summary(label);
                      prayer->set_person_id(made.person);
                      made.prayer = prayer->id();
                      HVDBObject* update = nullptr;
                      ASSERT_EQ(db(host).journal_mgr()->new_journal(prayer, &update), HVErrC_ok) << message();
                      set_entry_summary(*update, label);
                      made.update = update->id();
                  }),
                  "");
        return made;
    }
    // The records the host holds for the label, found by their texts.
    MadeTogether found(int host, const std::string& label) {
        // Searches by text because a merge may give a record a new id, so the ids that make()
        // returned may not hold on both hosts. Empty slots and records in state 'D' are passed
        // over. If several records match, the last one found is returned.
        MadeTogether out;
        for (int i = 0; i < db(host).object_slot_count(); ++i) {
            const HVDBObject* record = db(host).object_at(i);
            if (record == nullptr || record->state() == 'D') continue;
            if (const HVDPerson* person = dynamic_cast<const HVDPerson*>(record)) {
                if (person->first_name() == label) out.person = person->id();
            } else if (const HVDPrayer* prayer = dynamic_cast<const HVDPrayer*>(record)) {
                if (prayer->summary() == label) out.prayer = prayer->id();
            } else if (entry_summary(*record) == label) {
                out.update = record->id();
            }
        }
        return out;
    }
    void expect_linked(int host, const std::string& label) {
        SCOPED_TRACE(std::string(host == kAlpha ? "alpha: " : "beta: ") + label);
        // The links are checked against the ids found on this host, not those from make(): a
        // record that got a new id must have its references changed with it, or the prayer would
        // point to the other host's person.
        const MadeTogether made = found(host, label);
        ASSERT_GT(made.person, 0);
        ASSERT_GT(made.prayer, 0);
        ASSERT_GT(made.update, 0);
        const HVDPrayer* prayer = db(host).prayer_mgr()->find_prayer(made.prayer);
        ASSERT_NE(prayer, nullptr) << "the prayer manager finds it";
        EXPECT_EQ(prayer->person_id(), made.person);
        EXPECT_NE(db(host).person_mgr()->find_person(made.person), nullptr);
        EXPECT_NE(db(host).journal_mgr()->find_journal(made.update), nullptr);
        EXPECT_EQ(db(host).find_live_object(made.update)->parent_id(), made.prayer);
        EXPECT_EQ(update_ids(db(host), made.prayer), std::vector<int>{made.update});
        EXPECT_EQ(count_showing(host, record_kinds()[2], label), 1) << "one person";
    }
};

TEST_F(ShareFolderBoth, RecordsMadeOnBothUnderTheSameIdsAllSurviveWithTheirLinks) {
    share_base();
    const MadeTogether alpha = make(kAlpha, "from alpha");
    save(kAlpha);
    const MadeTogether beta = make(kBeta, "from beta");
    // The test depends on this: without equal ids nothing would collide and the merge would have
    // no records to renumber.
    ASSERT_EQ(beta.prayer, alpha.prayer) << "both computers hand out the same ids";
    save(kBeta);
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    // Three collisions are the person, the prayer and the update.
    EXPECT_TRUE(contains(cloud_log(kBeta), "Collisions: 3")) << cloud_log(kBeta);
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    for (int host : {kAlpha, kBeta}) {
        expect_linked(host, "from alpha");
        expect_linked(host, "from beta");
        EXPECT_EQ(found(host, "from alpha").prayer, alpha.prayer) << "alpha's were in the copy first: they keep the ids";
        // Three are the base prayer and one from each computer; a lower count would mean that one
        // had overwritten another.
        EXPECT_EQ(db(host).prayer_mgr()->prayer_count(), 3);
        expect_index_agrees(host);
    }
    // What the merge took in is in the file: it loads back with its links.
    save(kAlpha);
    open(kAlpha, false);
    expect_linked(kAlpha, "from alpha");
    expect_linked(kAlpha, "from beta");
}

TEST_F(ShareFolder, AnExplicitPushWritesAManualCopyAlsoWhenNothingChangedSinceTheLastSave) {
    open(kAlpha, true);
    make_base_prayer(kAlpha);
    link(kAlpha);
    copy(kAlpha)->set_manual(true);
    save(kAlpha);
    edit(kAlpha, m_basePrayer, record_kinds()[0], "changed");
    // This save puts the edit into alpha's own file, so nothing is left unsaved when the explicit
    // push below runs. The push must therefore write the copy without relying on pending changes.
    save(kAlpha);
    EXPECT_FALSE(contains(hvtest::read_file(copy_path(kAlpha)), "changed")) << "automatic saves pass a manual copy by";
    as(kAlpha);
    tick();
    ASSERT_EQ(thrown([&] { EXPECT_EQ(db(kAlpha).save(true, true, false), HVErrC_ok) << message(); }), "");
    EXPECT_TRUE(contains(hvtest::read_file(copy_path(kAlpha)), "changed"));
    // The exact comparison works because the test clock stands still between the push and this
    // line.
    EXPECT_EQ(copy(kAlpha)->last_push_time(), HVDate::now());
}

}  // namespace
