// The transaction index: its lines, undo and redo, save marks, cut and foreign
// entries, failed appends.
#include <gtest/gtest.h>

#include "LibDatabase/db/journal/hvdbindex.h"
#include "LibDatabase/db/journal/hvdbtransaction.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <climits>
#include <memory>

namespace {

using hvtest::read_file;
using hvtest::thrown_message;
using hvtest::write_file;

// Builds the exact bytes of one step's entry: a tag line, then an object block with id, status and
// label. The tests use status 0 for an applied step, 1 for an undone one and 2 for one abandoned
// by a later step. The text must match the writer byte for byte, since whole files are compared
// with it.
std::string step_entry(int id, int status, const std::string& label) {
    return "@T:\n{HVDBTransaction\n!id!" + std::to_string(id) + "\n!st!" + std::to_string(status) + "\n!op!" + label +
           "\n}\n";
}

// The number counts the steps the index held at the save, undone ones included, so it is one more
// than the last step's id: after steps 0 to 3 it is 4, and before any step it is 0.
std::string save_entry(int lastSave) { return "@I:\n{HVDBIndex\n!lastSave!" + std::to_string(lastSave) + "\n}\n"; }

// An index on a file of its own in a fresh folder.
struct IndexFile {
    // The path is declared before the index, so it is complete when the body hands it over. Each
    // test passes a folder name of its own so that no file is shared between tests.
    explicit IndexFile(const char* name) : path(hvtest::fresh_dir(name) + "/prayers.hvprayer.hvdbindex") {
        index.set_file_name(path);
    }
    // Adding takes two calls: add_transaction only queues the entry, and write_pending appends it
    // to the file. A failed ASSERT here leaves only this helper, so the calling test records the
    // failure and runs on.
    void add(const std::string& label) {
        std::string name;
        ASSERT_EQ(index.add_transaction(label, name, 0), HVErrC_ok);
        ASSERT_EQ(index.write_pending(), HVErrC_ok);
    }
    // A fresh index that reads the file.
    std::unique_ptr<HVDBIndex> read_back() const {
        // A second object knows only what reached the file, so comparing it with the writing index
        // shows whether memory and disk agree. The check below is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value.
        std::unique_ptr<HVDBIndex> other(new HVDBIndex());
        other->set_file_name(path);
        EXPECT_EQ(other->read(), HVErrC_ok);
        return other;
    }
    std::string path;
    HVDBIndex index;
};

// "<id>:<status>:<label>" of every step, for comparing whole ledgers.
std::string steps_of(const HVDBIndex& index) {
    std::string text;
    // Ids are positions from 0 to size() - 1. The pointer is used without a null check, which
    // relies on the index filling gaps between ids with placeholder steps.
    for (int id = 0; id < index.size(); ++id) {
        const HVDBTransaction* step = index.transaction_at(id);
        text += std::to_string(step->id()) + ":" + std::to_string(step->status()) + ":" + step->operation() + " ";
    }
    return text;
}

TEST(SessionIndex, FirstStepAndSaveWriteTheTenLines) {
    IndexFile file("indexten");
    file.add("Edit Prayer");
    ASSERT_EQ(file.index.mark_saved(), HVErrC_ok);
    // Compared with literal text, not with step_entry and save_entry, so this also pins the format
    // those two helpers build: six lines for the step and four for the mark.
    EXPECT_EQ(read_file(file.path),
              "@T:\n{HVDBTransaction\n!id!0\n!st!0\n!op!Edit Prayer\n}\n@I:\n{HVDBIndex\n!lastSave!1\n}\n");
}

// Before the first step the save's mark changes no replay: it goes out
// without syncs, and the first step's entry syncs the file and its folder.
TEST(SessionIndex, AMarkBeforeAnyStepIsSyncedWithTheFirstStep) {
    IndexFile file("indexmarkfirst");
    // Created after the IndexFile, so that only the calls of the index itself are counted.
    HVTestIosSeam seam;
    ASSERT_EQ(file.index.mark_saved(), HVErrC_ok);
    EXPECT_EQ(read_file(file.path), save_entry(0));
    EXPECT_EQ(seam.count(HVIosSeam::Sync) + seam.count(HVIosSeam::SyncFolder), 0) << seam.sequence();
    seam.clear();
    file.add("Edit Prayer");
    EXPECT_EQ(read_file(file.path), save_entry(0) + step_entry(0, 0, "Edit Prayer"));
    EXPECT_EQ(seam.count(HVIosSeam::Sync), 1) << seam.sequence();
    EXPECT_EQ(seam.count(HVIosSeam::SyncFolder), 1) << seam.sequence();
    // Synced once, the folder is not synced again; a mark with a step is synced.
    seam.clear();
    // The mark and the step after it are two separate writes with one sync each, which gives the
    // count of 2. The mark is taken while only "Edit Prayer" exists, so it reads back as 1,
    // although a second step follows.
    ASSERT_EQ(file.index.mark_saved(), HVErrC_ok);
    file.add("Pray");
    EXPECT_EQ(seam.count(HVIosSeam::Sync), 2) << seam.sequence();
    EXPECT_EQ(seam.count(HVIosSeam::SyncFolder), 0) << seam.sequence();
    EXPECT_EQ(file.read_back()->last_save(), 1);
}

TEST(SessionIndex, NewIndexHasNothingToUndoOrRedo) {
    HVDBIndex index;
    EXPECT_FALSE(index.can_undo());
    EXPECT_FALSE(index.can_redo());
    EXPECT_EQ(index.undo_label(), "");
    EXPECT_EQ(index.redo_label(), "");
    EXPECT_EQ(index.last_save(), -1);
    // Ids below, at and past the end of an empty index all give status 0, the same number an
    // applied step has. Only is_applied tells a missing step from an applied one, hence the check
    // after the loop.
    for (int id : {-1, 0, 5}) EXPECT_EQ(index.status_at(id), 0) << id;
    EXPECT_FALSE(index.is_applied(0));
}

// Undo never edits earlier entries: it appends the step again with its new status, so the file
// grows with each undo and the later entry counts. Here C (id 2) is undone first, then B (id 1),
// and the file shows them in that order.
TEST(SessionIndex, UndoTwiceThenANewStepAbandonsTheUndone) {
    IndexFile file("indexundo");
    for (const char* label : {"A", "B", "C"}) file.add(label);
    ASSERT_EQ(file.index.undo_step(), HVErrC_ok);
    ASSERT_EQ(file.index.undo_step(), HVErrC_ok);
    EXPECT_EQ(file.index.undo_label(), "A");
    EXPECT_EQ(file.index.redo_label(), "B");
    const std::string afterUndo =
        step_entry(0, 0, "A") + step_entry(1, 0, "B") + step_entry(2, 0, "C") + step_entry(2, 1, "C") + step_entry(1, 1, "B");
    EXPECT_EQ(read_file(file.path), afterUndo);

    std::string name;
    // Undone steps keep their ids, so with A, B and C present the new step gets 3. Queueing it
    // already changes the steps in memory, but the file stays as it was until write_pending.
    ASSERT_EQ(file.index.add_transaction("D", name, 0), HVErrC_ok);
    EXPECT_EQ(name, "3:D");
    EXPECT_EQ(read_file(file.path), afterUndo) << "a new step waits for write_pending";
    ASSERT_EQ(file.index.write_pending(), HVErrC_ok);
    EXPECT_FALSE(file.index.can_redo());
    EXPECT_EQ(steps_of(file.index), "0:0:A 1:2:B 2:2:C 3:0:D ");
    // The new step's entry goes out first, then one entry with status 2 for each step it
    // abandoned, in rising id order.
    EXPECT_EQ(read_file(file.path), afterUndo + step_entry(3, 0, "D") + step_entry(1, 2, "B") + step_entry(2, 2, "C"));
    EXPECT_EQ(steps_of(*file.read_back()), steps_of(file.index));
}

TEST(SessionIndex, RedoTakesTheOldestUndoneAndUndoCanNameItsStep) {
    IndexFile file("indexredo");
    for (const char* label : {"A", "B", "C"}) file.add(label);
    // Undoes B by its id while the newer C stays applied. The repeated call succeeds without
    // changing anything, so a caller need not check the status first.
    ASSERT_EQ(file.index.undo_step(1), HVErrC_ok);
    ASSERT_EQ(file.index.undo_step(1), HVErrC_ok) << "an undone step is not undone again";
    EXPECT_EQ(steps_of(file.index), "0:0:A 1:1:B 2:0:C ");
    EXPECT_EQ(file.index.undo_label(), "C");
    ASSERT_EQ(file.index.undo_step(), HVErrC_ok);
    // Both B and C are undone now, and C was undone last, yet redo takes the lowest undone id, B.
    // Undo without an id goes the other way and takes the highest applied id.
    ASSERT_EQ(file.index.redo_step(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0:A 1:0:B 2:1:C ");
    EXPECT_EQ(steps_of(*file.read_back()), steps_of(file.index));
}

TEST(SessionIndex, ReadingMakesPlaceholdersAndTheLastEntryWins) {
    IndexFile file("indexread");
    // Id 3 comes first, so the reader has to make steps 0, 1 and 2 as placeholders with status 0
    // and no label. Two later entries then fill step 1, the second setting it to undone, while 0
    // and 2 stay empty. Of the two marks, the later 4 replaces 2.
    ASSERT_TRUE(write_file(file.path, step_entry(3, 0, "Prayed") + step_entry(1, 0, "Edit Person") +
                                          step_entry(1, 1, "Edit Person") + save_entry(2) + save_entry(4)));
    ASSERT_EQ(file.index.read(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0: 1:1:Edit Person 2:0: 3:0:Prayed ");
    EXPECT_EQ(file.index.last_save(), 4);
}

TEST(SessionIndex, MarkSavedReadsBack) {
    IndexFile file("indexsaved");
    for (const char* label : {"A", "B", "C", "D"}) file.add(label);
    ASSERT_EQ(file.index.mark_saved(), HVErrC_ok);
    EXPECT_EQ(file.read_back()->last_save(), 4);
}

TEST(SessionIndex, EntriesNoStepOfThisProgramCouldHaveAreDropped) {
    IndexFile file("indexodd");
    // Ids -4 and 100000 are dropped without making placeholders. Status 7 is read as 2, so step 1
    // keeps its place but is neither undone nor redone. The stray line and the block under the
    // unknown tag are passed over, so id 9 adds no step.
    ASSERT_TRUE(write_file(file.path, step_entry(-4, 0, "negative") + step_entry(0, 0, "A") + step_entry(100000, 0, "far") +
                                          step_entry(1, 7, "odd status") + step_entry(2, 0, "B") +
                                          "!stray!line\n@X:\n{HVDBTransaction\n!id!9\n}\n"));
    ASSERT_EQ(file.index.read(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0:A 1:2:odd status 2:0:B ");
}

TEST(SessionIndex, ACutLastEntryIsLeftOutAndTheFileRewrittenBeforeTheNextAppend) {
    IndexFile file("indextorn");
    const std::string whole = step_entry(0, 0, "A") + step_entry(1, 0, "B");
    // The cuts fall before the closing brace, inside the class name and inside the tag line. In
    // the first, id 2 is already readable but must still not count as a step.
    for (const std::string& torn : {std::string("@T:\n{HVDBTransaction\n!id!2\n!st!0\n"), std::string("@T:\n{HVDBTr"),
                                    std::string("@T")}) {
        ASSERT_TRUE(write_file(file.path, whole + torn));
        // A fresh index for each cut, because steps read in one round would otherwise still be in
        // memory in the next.
        HVDBIndex index;
        index.set_file_name(file.path);
        ASSERT_EQ(index.read(), HVErrC_ok) << torn;
        EXPECT_EQ(steps_of(index), "0:0:A 1:0:B ") << torn;
        std::string name;
        ASSERT_EQ(index.add_transaction("C", name, 0), HVErrC_ok);
        ASSERT_EQ(index.write_pending(), HVErrC_ok);
        // The cut text is gone, not merely followed by the new entry: an entry appended behind an
        // open block would be read as part of that block. C takes id 2, which the cut entry had
        // carried.
        EXPECT_EQ(read_file(file.path), whole + step_entry(2, 0, "C")) << torn;
    }
}

// Builds the note of a save: an index block under its own tag that pairs the step count with a
// digest. A later take_noted_save with the same digest takes over that count as the last save.
std::string noted_entry(int lastSave, const std::string& digest) {
    return "@N:\n{HVDBIndex\n!lastSave!" + std::to_string(lastSave) + "\n!mainDigest!" + digest + "\n}\n";
}

// The index file holds the text; with rewritten, a cut last entry after it
// makes the next write, of a new step, replace the file whole.
void write_index(const std::string& path, const std::string& text, bool rewritten) {
    ASSERT_TRUE(write_file(path, text + (rewritten ? "@T:\n{HVDBTr" : "")));
    if (!rewritten) return;
    HVDBIndex writer;
    writer.set_file_name(path);
    // The read has to come before the new step: it loads the steps that the rewrite puts out again
    // and finds the cut entry that makes the rewrite necessary. The new step C then gets the next
    // free id, 2 after two whole steps or 1 after one.
    ASSERT_EQ(writer.read(), HVErrC_ok);
    std::string name;
    ASSERT_EQ(writer.add_transaction("C", name, 0), HVErrC_ok);
    ASSERT_EQ(writer.write_pending(), HVErrC_ok);
}

// Saves whose marks never landed (a folder sync that failed, a kill before
// the mark): each is matched until a mark confirms one, and a rewrite of
// the whole file keeps them.
TEST(SessionIndex, EverySaveNotedSinceTheLastMarkIsRecognised) {
    IndexFile file("indexnoted");
    const std::string two_noted =
        step_entry(0, 0, "A") + noted_entry(1, "d1") + step_entry(1, 0, "B") + noted_entry(2, "d2");
    // A lastSave of -1 means the digest must not match. In the "before a mark" row the mark that
    // follows the note settles it, so d1 is no longer recognised, even though the mark carries the
    // same count of 1.
    const struct {
        const char* name;
        std::string text;
        const char* digest;
        int lastSave;
    } cases[] = {
        {"first of two", two_noted, "d1", 1},
        {"second of two", two_noted, "d2", 2},
        {"before a mark", step_entry(0, 0, "A") + noted_entry(1, "d1") + save_entry(1) + step_entry(1, 0, "B"), "d1",
         -1},
        {"unknown", step_entry(0, 0, "A") + noted_entry(1, "d1"), "d9", -1},
    };
    for (const auto& c : cases) {
        // Read as written, and again after a cut last entry made the next write replace the file.
        for (const bool rewritten : {false, true}) {
            // The ASSERTs in write_index end only that function; this wrapper stops the test as
            // well, so that a badly written file is not read as a result.
            ASSERT_NO_FATAL_FAILURE(write_index(file.path, c.text, rewritten));
            std::unique_ptr<HVDBIndex> index = file.read_back();
            EXPECT_EQ(c.lastSave >= 0, index->take_noted_save(c.digest)) << c.name << " " << rewritten;
            if (c.lastSave >= 0) EXPECT_EQ(c.lastSave, index->last_save()) << c.name << " " << rewritten;
        }
    }
}

// A save noted after steps were undone or redone since the last mark wrote
// them so: matched after a kill, its note gives the states the main file
// holds them in, also once the whole file was written again, so that a step
// redone after the note is not taken for one the main file holds.
TEST(SessionIndex, ANotedSaveKeepsTheStatesOfItsStepsThroughARewrite) {
    IndexFile file("indexnotedstates");
    const std::string a = step_entry(0, 0, "A");
    const std::string c = step_entry(2, 0, "C");
    // The expected rewrite keeps a step's state at each mark and note and drops what lies between.
    // In the second row B was taken and undone before the note, so only its undone entry goes
    // ahead of the note, and its present applied state follows it.
    const struct {
        const char* name;
        std::string text;
        bool changedSinceSave;
        std::string rewrite;
    } cases[] = {
        {"undone after the mark, noted, redone",
         a + step_entry(1, 0, "B") + save_entry(2) + step_entry(1, 1, "B") + noted_entry(2, "d1") + step_entry(1, 0, "B"),
         true,
         a + step_entry(1, 0, "B") + save_entry(2) + step_entry(1, 1, "B") + noted_entry(2, "d1") + step_entry(1, 0, "B") +
             c},
        {"taken after the mark, undone, noted, redone",
         a + save_entry(1) + step_entry(1, 0, "B") + step_entry(1, 1, "B") + noted_entry(2, "d1") + step_entry(1, 0, "B"),
         true, a + save_entry(1) + step_entry(1, 1, "B") + noted_entry(2, "d1") + step_entry(1, 0, "B") + c},
        {"noted as the steps stand", a + save_entry(1) + step_entry(1, 0, "B") + noted_entry(2, "d1"), false,
         a + save_entry(1) + step_entry(1, 0, "B") + noted_entry(2, "d1") + c},
    };
    for (const auto& row : cases)
        for (const bool rewritten : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(write_index(file.path, row.text, rewritten));
            if (rewritten) EXPECT_EQ(row.rewrite, read_file(file.path)) << row.name;
            std::unique_ptr<HVDBIndex> index = file.read_back();
            ASSERT_TRUE(index->take_noted_save("d1")) << row.name << " " << rewritten;
            // The count is 2 in each row, also where B was undone when the save was noted, because
            // it counts steps and not applied steps.
            EXPECT_EQ(2, index->last_save()) << row.name << " " << rewritten;
            // True where B was undone at the note and is applied now. In the last row it stays
            // false even after the rewrite added C, so a step taken after the save does not count
            // here; only a changed state of a saved step does.
            EXPECT_EQ(row.changedSinceSave, index->changed_since_save()) << row.name << " " << rewritten;
        }
}

TEST(SessionIndex, EntriesAfterWhereTheReaderStopsAreRewrittenAway) {
    IndexFile file("indexstop");
    // A lone "@" line is a bare value, so this "}" line ends its reading.
    const std::string stops = std::string("@\n{HVDBTransaction\n!id!0\n}\n") + step_entry(0, 0, "never read");
    ASSERT_TRUE(write_file(file.path, step_entry(0, 0, "A") + stops));
    ASSERT_EQ(file.index.read(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0:A ");
    file.add("B");
    EXPECT_EQ(read_file(file.path), step_entry(0, 0, "A") + step_entry(1, 0, "B"));
}

using namespace std::string_literals;

// Index texts whose lines hold NUL bytes, as another program may leave them.
struct NulLineCase {
    const char* name;
    // A std::string and not a C string, since the text holds NUL bytes and a const char* would end
    // at the first one. The literals need the s suffix for the same reason.
    std::string text;
    const char* steps;  // as read
};

// A line reads without its NUL bytes both where the whole entries of the file
// are found and where they are read: a line that reads as "}" ends the reading
// there, and the next write replaces what follows it. Read, written after a new
// step and an undo, and read again, the index reads as it stood.
TEST(SessionIndex, LinesWithNulBytesReadAsTheLinesWithoutThem) {
    // The cases cut this entry by length: its last two bytes are the closing brace and its
    // newline, and the first four bytes of an entry are its tag line with the newline.
    const std::string a = step_entry(0, 0, "A");
    const NulLineCase cases[] = {
        {"a closing brace", a + "\0\0}i:\n"s + step_entry(1, 0, "never read"), "0:0:A "},
        {"a block's closing brace", a.substr(0, a.size() - 2) + "\0}\n"s + step_entry(1, 0, "B"), "0:0:A 1:0:B "},
        {"a block's opening brace", "@T:\n\0{HVDBTransaction\n!id!0\n!st!0\n!op!A\n}\n"s + step_entry(1, 0, "B"),
         "0:0:A 1:0:B "},
        {"a tag line", a + "@\0T:\n"s + step_entry(1, 0, "B").substr(4), "0:0:A 1:0:B "},
        {"a label", a + step_entry(1, 0, "B\0\0C"s), "0:0:A 1:0:BC "},
        {"a line of its own", a + "\0\n"s + step_entry(1, 0, "B"), "0:0:A 1:0:B "},
    };
    for (const NulLineCase& c : cases) {
        IndexFile file("indexnul");
        ASSERT_TRUE(write_file(file.path, c.text));
        ASSERT_EQ(file.index.read(), HVErrC_ok) << c.name;
        EXPECT_EQ(steps_of(file.index), c.steps) << c.name;
        // The new step is the first write after the read, so in the closing brace case it also
        // replaces the unread tail. The undo then appends a second entry, which would be lost to
        // the next reading if that tail were still in front of it.
        file.add("Prayed");
        ASSERT_EQ(file.index.undo_step(), HVErrC_ok) << c.name;
        const std::unique_ptr<HVDBIndex> again = file.read_back();
        EXPECT_EQ(steps_of(*again), steps_of(file.index)) << c.name;
        EXPECT_EQ(again->undo_label(), file.index.undo_label()) << c.name;
        EXPECT_EQ(again->redo_label(), "Prayed") << c.name;
    }
}

// A step's label keeps what its entry keeps: the writer leaves carriage returns
// and NUL bytes out of a value (a session restoring an entry may hand it a label
// with them), so the index reads back as it stands.
TEST(SessionIndex, ALabelIsKeptAsItsEntryReadsBack) {
    // Each pair holds the label given and the label expected back. A label of a single NUL byte
    // becomes empty, while newlines and backslashes must survive the way through the file
    // unchanged.
    const std::pair<std::string, std::string> labels[] = {
        {"Pray\0ed"s, "Prayed"}, {"\0"s, ""}, {"Prayed\r"s, "Prayed"}, {"two\nlines\\"s, "two\nlines\\"}};
    for (const auto& label : labels) {
        IndexFile file("indexlabel");
        std::string name;
        ASSERT_EQ(file.index.add_transaction(label.first, name, 0), HVErrC_ok);
        ASSERT_EQ(file.index.write_pending(), HVErrC_ok);
        // The name and the label in memory are already without the dropped bytes, not only the
        // file, so memory and a later reading cannot differ.
        EXPECT_EQ(name, "0:" + label.second);
        EXPECT_EQ(file.index.undo_label(), label.second);
        EXPECT_EQ(file.read_back()->undo_label(), label.second);
        EXPECT_EQ(read_file(file.path).find('\0'), std::string::npos);
    }
}

TEST(SessionIndex, PendingEntriesAreSyncedAndCanBeTakenBack) {
    IndexFile file("indexpending");
    file.add("A");
    ASSERT_EQ(file.index.undo_step(), HVErrC_ok);
    const std::string before = read_file(file.path);
    std::string name;
    ASSERT_EQ(file.index.add_transaction("B", name, 0), HVErrC_ok);
    EXPECT_TRUE(file.index.has_pending());
    // Queueing B had marked the undone A as abandoned in memory. Cancelling removes B and also
    // sets A back to undone, so that it can be redone; B's id 1 is free again for the next step.
    file.index.cancel_pending();
    EXPECT_EQ(steps_of(file.index), "0:1:A ");
    EXPECT_EQ(file.index.redo_label(), "A");

    ASSERT_EQ(file.index.add_transaction("B", name, 0), HVErrC_ok);
    HVTestIosSeam seam;
    ASSERT_EQ(file.index.write_pending(), HVErrC_ok);
    // Both entries, the new step and the abandoned A, go out in one write with one sync. No folder
    // sync appears because the file's first entry already caused one.
    EXPECT_EQ(seam.sequence(), "open write sync close");
    EXPECT_EQ(read_file(file.path), before + step_entry(1, 0, "B") + step_entry(0, 2, "A"));
}

TEST(SessionIndex, AFailedAppendKeepsTheEntriesForTheNextWrite) {
    hvtest::QuietErrors quiet;
    IndexFile file("indexfault");
    file.add("A");
    std::string name;
    ASSERT_EQ(file.index.add_transaction("B", name, 0), HVErrC_ok);
    {
        HVTestIosSeam seam;
        // The sync comes after the write, so the entry's bytes may already be in the file when the
        // call reports its error. The index must therefore keep the entry pending, and the seam
        // ends with this block so that the next write can succeed.
        seam.fail_kind(HVIosSeam::Sync, EIO);
        EXPECT_TRUE(is_error(file.index.write_pending()));
        EXPECT_TRUE(file.index.has_pending());
    }
    ASSERT_EQ(file.index.add_transaction("C", name, 0), HVErrC_ok);
    ASSERT_EQ(file.index.write_pending(), HVErrC_ok);
    // B appears once although it was written in two attempts, so nothing of the failed append may
    // stay in front of the repeated one. C was queued behind it and goes out in the same write.
    EXPECT_EQ(read_file(file.path), step_entry(0, 0, "A") + step_entry(1, 0, "B") + step_entry(2, 0, "C"));
}

// With no file name set, every call still succeeds and works on the steps in memory. The read
// keeps those steps, and the mark gives 1 although A is undone. The seam's total of 0 shows that
// no file was touched.
TEST(SessionIndex, WithoutAFileOnlyMemoryChanges) {
    HVTestIosSeam seam;
    HVDBIndex index;
    std::string name;
    EXPECT_EQ(index.add_transaction("A", name, 0), HVErrC_ok);
    EXPECT_EQ(index.write_pending(), HVErrC_ok);
    EXPECT_EQ(index.undo_step(), HVErrC_ok);
    EXPECT_EQ(index.mark_saved(), HVErrC_ok);
    EXPECT_EQ(index.read(), HVErrC_ok);
    EXPECT_EQ(steps_of(index), "0:1:A ");
    EXPECT_EQ(index.last_save(), 1);
    EXPECT_EQ(seam.total(), 0);
}

TEST(SessionIndex, AMissingFileReadsAsSuccessAndChangesNothing) {
    IndexFile file("indexmissing");
    std::string name;
    ASSERT_EQ(file.index.add_transaction("A", name, 0), HVErrC_ok);
    // Points the index at a name that does not exist in the fresh folder. The step queued before
    // must outlive the read, so a missing file is not treated as an empty index that clears
    // memory.
    file.index.set_file_name(file.path + ".none");
    ASSERT_EQ(file.index.read(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0:A ");
}

TEST(SessionIndex, BlocksOfTheWrongClassStopTheRead) {
    hvtest::QuietErrors quiet;
    struct Case {
        std::string text;
        const char* message;
    };
    // The first two rows put a block of one class under the tag of the other; substr(4) removes
    // the entry's own tag line so that "@I:" can take its place.
    const Case cases[] = {
        {step_entry(0, 0, "A") + "@T:\n{HVDBIndex\n!lastSave!1\n}\n", "Could not cast to a HVDBTransaction."},
        {"@I:\n" + step_entry(0, 0, "A").substr(4), "Could not cast to a HVDBIndex."},
        // The entry's lines balance, but its object block never closes.
        {"@T:\n}\n{HVDBTransaction\n", "Could not find the end of the class marker."},
    };
    for (const Case& c : cases) {
        IndexFile file("indexcast");
        ASSERT_TRUE(write_file(file.path, c.text));
        // Such a file makes read() throw instead of returning an error status, unlike a cut last
        // entry, which reads as success.
        EXPECT_EQ(thrown_message([&] { file.index.read(); }), c.message);
    }
    HVObject* out = nullptr;
    HVDBTransaction step(0, "A");
    // Each create is handed an object of the other class as its source. It throws before it stores
    // anything, which the null check on out after both calls confirms.
    EXPECT_EQ(thrown_message([&] { HVDBIndex::create(&out, &step); }), "Dynamic cast to HVDBIndex failed.");
    HVDBIndex index;
    EXPECT_EQ(thrown_message([&] { HVDBTransaction::create(&out, &index); }), "Dynamic cast to HVDBTransaction failed.");
    EXPECT_EQ(out, nullptr);
}

TEST(SessionIndex, StepNamesAndTheirIds) {
    HVDBTransaction step(12, "Edit Prayer");
    EXPECT_EQ(step.name(), "12:Edit Prayer");
    // The id is the leading number, with or without a colon after it. A name without a number
    // gives 0, which is also the id of the first step, so the result alone does not tell the two
    // apart. 99999999999 does not fit an int and gives -1.
    const std::pair<const char*, int> cases[] = {
        {"12:Edit Prayer", 12}, {"Edit Prayer", 0}, {"", 0}, {"7", 7}, {"99999999999:Prayed", -1}};
    for (const auto& c : cases) EXPECT_EQ(HVDBTransaction::id_from_name(c.first), c.second) << c.first;
}

TEST(SessionIndex, CopiesAreDeepAndKeepTheirOwnFileVersion) {
    IndexFile file("indexcopy");
    file.add("A");
    // The steps are separate, but the copy keeps the same file name, so its undo goes to the file
    // the original also writes. The original still shows A as applied in memory.
    HVDBIndex copy(file.index);
    ASSERT_EQ(copy.undo_step(), HVErrC_ok);
    EXPECT_EQ(steps_of(file.index), "0:0:A ");
    EXPECT_EQ(steps_of(copy), "0:1:A ");
    EXPECT_EQ(copy.file_name(), file.path);
    // This reset drops the file name together with the steps, so the copy is no longer tied to the
    // original's file.
    copy.reset(true);
    EXPECT_EQ(copy.size(), 0);
    EXPECT_EQ(copy.file_name(), "");
}

TEST(SessionIndex, DumpShowsTheStepsAndTheFileNamePart) {
    IndexFile file("indexdump");
    file.add("Prayed");
    std::ostringstream out;
    file.index.dump(out, 0);
    // Only the last part of the path is printed, so the expected text does not depend on the test
    // folder. lastSave is -1 because the index was never marked as saved.
    EXPECT_EQ(out.str(),
              "HVDBIndex\n"
              " fileName:       prayers.hvprayer.hvdbindex\n"
              " transaction[0]: HVDBTransaction\n"
              "                  id:        0\n"
              "                  status:    0\n"
              "                  operation: Prayed\n"
              "                  Base Class\n"
              "                     HVObject\n"
              "                      Read Entries\n"
              "                      Connections\n"
              " lastSave:       -1\n"
              " Base Class\n"
              "    HVObject\n"
              "     Read Entries\n"
              "     Connections\n");
}

}  // namespace
