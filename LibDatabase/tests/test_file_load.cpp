// Loading, replacing and unloading a database file: missing and unreadable
// files, sessions replayed or kept aside.
#include <gtest/gtest.h>

#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>

#include <memory>
#include <sstream>

namespace {

using hvtest::thrown_detail;
using hvtest::thrown_message;

// A database's text with the default specs (ids 1 and 2, which loading would
// otherwise add) and the given number of nodes after them.
std::string database_text(int nodes) {
    std::unique_ptr<HVDatabase> database = hvtest::loaded_database();
    EXPECT_TRUE(database) << hvtest::load_failure();
    // EXPECT_TRUE only records a failure and runs on, so this return is what keeps the loop below
    // from using a null pointer.
    if (!database) return std::string();
    // Nodes take the next free ids: after specs 1 and 2 the first node is 3, so database_text(2)
    // ends at id 4 and database_text(1) at id 3.
    for (int i = 0; i < nodes; ++i) hvtest::add_node(*database, nullptr);
    std::ostringstream out;
    EXPECT_EQ(database->file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
    return out.str();
}

// Built during static initialization, before main runs a test, so database_text and the helpers it
// calls must work without a fixture. The tests compare files on disk with these same bytes.
const std::string kSmallFile = database_text(2);
// The table of a loaded small file: the database, two specs, two nodes.
const int kSmallSlots = 5;

// The folder is made first because a companion's path may lie in a folder that does not exist yet.
// If that fails, the write is not tried and the answer is false.
bool make_file(const std::string& path, const std::string& text) {
    return !is_error(make_directory(directory_part(path), true)) && hvtest::write_file(path, text);
}

// A database file in a fresh folder, with the companions' names.
struct DatabaseFile {
    // The default extension is the running application's own, asked for at each construction. A
    // test about foreign files passes another one. The folder comes from the name, so two files
    // used in one test are given different names.
    explicit DatabaseFile(const char* name, const std::string& text = kSmallFile,
                          const std::string& extension = HVApplication::instance()->extension())
        : path(hvtest::fresh_dir(name) + "/prayers" + extension) {
        EXPECT_TRUE(make_file(path, text));
    }
    // For files named after the companion path, such as the session (.bpu) and the index
    // (.hvdbindex). The .new and .old files are named after the main file itself, so tests build
    // those from path directly.
    std::string companion(const char* ending) const { return companion_file_path(path) + ending; }

    std::string path;
};

// Opens for writing without creating: a missing file is refused. A leftover .new file is removed
// only if removeIntermediate is true; by default it makes the open fail.
int open_file(HVDatabase& database, const std::string& path, bool removeIntermediate = false) {
    return database.open(path, false, std::string(), true, true, removeIntermediate);
}

TEST(FileLoad, AFileIsLoadedWithNothingCountedAsChanged) {
    DatabaseFile file("load_plain");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    EXPECT_TRUE(database.is_loaded());
    EXPECT_EQ(database.file_name(), file.path);
    // Slots are counted from id 0, the database itself, so five slots end at id 4, the last node
    // looked up below.
    EXPECT_EQ(database.object_slot_count(), kSmallSlots);
    EXPECT_NE(database.find_object(4), nullptr);
    // Reading records in must not mark them as changed, or a save straight after opening would
    // have something to write.
    EXPECT_FALSE(database.changes()->changed_since_full_write());
}

TEST(FileLoad, LoadingTwiceFailsAndLeavesTheContent) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_twice");
    DatabaseFile other("load_twice_other");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    // This refusal arrives as an exception, so the status of open_file is dropped and the detail
    // is taken from what was thrown.
    const HVErrDetails detail = thrown_detail([&] { open_file(database, other.path); });
    EXPECT_EQ(detail.message(0), "Database file " + file.path + " already loaded.");
    EXPECT_EQ(detail.code(), HVErrC_DatabaseAlreadyLoaded);
    // Both files hold the same text, so the slot count alone could not tell which one is loaded;
    // the name does.
    EXPECT_EQ(database.file_name(), file.path);
    EXPECT_EQ(database.object_slot_count(), kSmallSlots);
}

TEST(FileLoad, AnEmptyNameGivesADatabaseWithoutFiles) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, std::string()), HVErrC_ok);
    EXPECT_TRUE(database.is_loaded());
    EXPECT_EQ(database.file_name(), "");
    EXPECT_EQ(database.session()->session_file_path(std::string()), "");
}

// The load ended in a refusal at severity 1, which is not thrown: the
// current detail's technical text, nothing loaded and no file names.
std::string refusal_of_load(const HVDatabase& database, int code) {
    // The code, severity and message are read from the one shared HVError instance, so this has to
    // be called straight after the failed open, before another database call can set a different
    // error.
    EXPECT_EQ(HVError::instance()->current_code(), code);
    EXPECT_EQ(HVError::instance()->current_severity(), 1);
    EXPECT_FALSE(database.is_loaded());
    // The one slot left is that of the database object itself; a refused load leaves no spec or
    // node behind.
    EXPECT_EQ(database.object_slot_count(), 1);
    EXPECT_EQ(database.file_name(), "");
    // Without a detail the empty text makes the caller's comparison fail, where asking for message
    // 0 would rely on a detail that is not there.
    return HVError::instance()->has_detail() ? HVError::instance()->current_message(0) : std::string();
}

TEST(FileLoad, AMissingFileIsRefusedUnlessCreated) {
    hvtest::QuietErrors quiet;
    const std::string path = hvtest::fresh_dir("load_missing") + "/none.hvprayer";
    HVDatabase database("HarvoltTest");
    // Unlike a second load, a missing file is answered by the returned status and not by an
    // exception, so no thrown_detail is needed here.
    EXPECT_TRUE(is_error(open_file(database, path)));
    EXPECT_EQ(refusal_of_load(database, HVErrC_FileOpen), "The file " + path + " does not exist.");
}

TEST(FileLoad, AMissingFileIsCreatedEmptyOrFromATemplate) {
    hvtest::QuietErrors quiet;
    const std::string dir = hvtest::fresh_dir("load_create");
    const std::string& extension = HVApplication::instance()->extension();
    HVDatabase empty("HarvoltTest");
    ASSERT_EQ(empty.open(dir + "/new" + extension, true, std::string(), false, false, false), HVErrC_ok);
    EXPECT_TRUE(empty.is_loaded());
    // The new file is on disk as soon as open returns; no save has been asked for.
    EXPECT_TRUE(file_exists(dir + "/new" + extension));
    DatabaseFile templateFile("load_template");
    // The type differs from the HarvoltTest of the template on purpose: only then does the header
    // of the copy show whether it was written anew or merely copied byte by byte.
    HVDatabase copied("HarvoltNotes");
    ASSERT_EQ(copied.open(dir + "/copy" + extension, true, templateFile.path, false, false, false), HVErrC_ok);
    EXPECT_EQ(copied.object_slot_count(), kSmallSlots);
    // Saved once: the copy carries this program's header.
    EXPECT_NE(hvtest::read_file(dir + "/copy" + extension).find("!AppType!HarvoltNotes\n"), std::string::npos);
    EXPECT_EQ(hvtest::read_file(templateFile.path), kSmallFile);
    // Only once: with nothing changed since, a save writes nothing.
    HVTestIosSeam seam;
    // The seam is set up after the open, so it counts only what this save does and not the renames
    // of creating the copy.
    ASSERT_EQ(copied.save(true, false, false), HVErrC_ok);
    EXPECT_EQ(seam.count(HVIosSeam::Rename), 0) << seam.sequence();
}

TEST(FileLoad, AFileThatCannotBeOpenedIsRefusedWithTheReason) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_unopened");
    HVDatabase database("HarvoltTest");
    HVTestIosSeam seam;
    // The seam is installed after DatabaseFile has written the file, so the failure hits the load
    // alone. The file does exist, which sets this apart from the missing file refused with the
    // same code.
    seam.fail_kind(HVIosSeam::Open, EACCES);
    EXPECT_TRUE(is_error(open_file(database, file.path)));
    const std::string message = refusal_of_load(database, HVErrC_FileOpen);
    // rfind with position 0 can match only at the start, so this is a prefix test. The reason
    // given by the system follows the line break and is checked separately.
    EXPECT_EQ(message.rfind("Could not open the file " + file.path + "\n", 0), 0u) << message;
    // The first letter is left out so that both "Permission" and "permission" match.
    EXPECT_NE(message.find("ermission"), std::string::npos) << message;
}

TEST(FileLoad, ANewFileBesideTheDatabaseIsRefusedUnlessRemovedAndIgnoredReadOnly) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_new");
    ASSERT_TRUE(make_file(file.path + ".new", "x"));
    HVDatabase database("HarvoltTest");
    // The leftover file is reported by an exception with a code of its own, not by a returned
    // status as for a missing file.
    const HVErrDetails detail = thrown_detail([&] { open_file(database, file.path); });
    EXPECT_EQ(detail.message(0), "File " + file.path + ".new exists with main database.");
    EXPECT_EQ(detail.code(), HVErrC_Intermediate);
    EXPECT_FALSE(database.is_loaded());
    EXPECT_EQ(database.file_name(), "");
    HVDatabase reader("HarvoltTest");
    // A reader opens the main file in spite of the .new file and must leave it where it is, since
    // a read-only database deletes nothing.
    ASSERT_EQ(reader.open_read_only(file.path, true, true), HVErrC_ok);
    EXPECT_TRUE(file_exists(file.path + ".new"));
    // The same object that was refused above is opened again, which also shows that the refusal
    // left it fit for another load.
    ASSERT_EQ(open_file(database, file.path, true), HVErrC_ok);
    EXPECT_FALSE(file_exists(file.path + ".new"));
}

// The text is the whole content of the file. The message is the innermost one, message(0), which
// gives the cause; the path comes in message(1), the same for each case.
struct BadFileCase {
    const char* text;
    const char* message;
};

class FileLoadBad : public ::testing::TestWithParam<BadFileCase> {};

// A file that cannot be read is refused whole: nothing of it stays loaded and
// its names are forgotten, so a later unload deletes none of its companions.
TEST_P(FileLoadBad, AnUnreadableFileIsRefusedWholeAndItsCompanionsKept) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_bad", GetParam().text);
    // A session file is put beside the bad file as bait: if the refused load still remembered the
    // path, the unload below would delete it along with the other companions.
    ASSERT_TRUE(make_file(file.companion(".bpu"), "HVDatabase:7685\n"));
    HVDatabase database("HarvoltTest");
    const HVErrDetails detail = thrown_detail([&] { open_file(database, file.path); });
    EXPECT_EQ(detail.message(0), GetParam().message);
    EXPECT_EQ(detail.message(1), file.path + " contains invalid data.");
    EXPECT_FALSE(database.is_loaded());
    // The last two cases hold good records before the bad one, so a count of 1 shows that records
    // already read were dropped again.
    EXPECT_EQ(database.object_slot_count(), 1);
    EXPECT_EQ(database.file_name(), "");
    // Unloading a database that holds nothing is not an error.
    EXPECT_EQ(database.unload(), HVErrC_ok);
    EXPECT_TRUE(file_exists(file.companion(".bpu")));
    EXPECT_TRUE(file_exists(file.path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLoadBad,
    ::testing::Values(BadFileCase{"HVDatabase:7684\n", "The file you are opening is not a database file."},
                      BadFileCase{"", "The file you are opening is not a database file."},
                      BadFileCase{"HVDatabase:7685\n!Version!0\n@O:\n{HVTestNode\n!I!1\n}\n",
                                  "Could not locate database information in DB file."},
                      BadFileCase{"HVDatabase:7685\n!Version!0\n@O:\n{HVDatabase\n!I!0\n}\n@O:\n{HVTestNode\n!I!1\n}\n"
                                  "@O:\n{HVTestNode\n!I!2\n",
                                  "Could not find the end of the class marker.\nAt line 11 of the database text."},
                      BadFileCase{"HVDatabase:7685\n!Version!0\n@O:\n{HVDatabase\n!I!0\n}\n@O:\n{HVTestNode\n!I!1\n}\n"
                                  "@O:\n{HVVariable\n}\n",
                                  "Could not cast to a HVDBObject."}));

TEST(FileLoad, AFileOfAnotherProgramWithAnotherExtensionIsRefused) {
    hvtest::QuietErrors quiet;
    // Both the type and the extension differ from the opener's here. A differing type alone is
    // accepted, as the next test shows.
    DatabaseFile file("load_other_type", kSmallFile, ".otherkind");
    HVDatabase database("HarvoltNotes");
    EXPECT_TRUE(is_error(open_file(database, file.path)));
    EXPECT_EQ(refusal_of_load(database, HVErrC_WrongAppType),
              file.path + " is not a HarvoltNotes data file (it is a HarvoltTest data file).");
}

TEST(FileLoad, AFileOfAnotherProgramWithTheSameExtensionTakesThisProgramsType) {
    DatabaseFile file("load_same_extension");
    HVDatabase database("HarvoltNotes");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    // The opener's type wins over the one written in the file, which is HarvoltTest.
    EXPECT_EQ(database.app_type(), "HarvoltNotes");
    HVDatabase anyType("");
    ASSERT_EQ(anyType.open_read_only(file.path, false, false), HVErrC_ok);
    EXPECT_EQ(anyType.app_type(), "HarvoltTest");
}

// A committed change lives in the session until a full save: opening the
// file again replays it, unless the caller declines the replay.
TEST(FileLoad, TheSessionOfAnUnsavedChangeIsReplayedOnOpening) {
    DatabaseFile file("load_replay");
    {
        // The inner scope destroys this database without calling unload. That matters: unload
        // removes the companions of a writable database, and the session must still be on disk for
        // the next open.
        HVDatabase database("HarvoltTest");
        ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
        // Ids 0 to 4 are taken by the small file, so the new node must be 5; the lookups below
        // rely on it.
        ASSERT_EQ(hvtest::add_node(database, nullptr), 5);
        ASSERT_EQ(database.save_changes("Prayed"), HVErrC_ok);
        ASSERT_TRUE(database.session()->has_session_file(std::string()));
    }
    HVDatabase replayed("HarvoltTest");
    ASSERT_EQ(open_file(replayed, file.path), HVErrC_ok);
    EXPECT_NE(replayed.find_object(5), nullptr);
    // The label coming back shows that the step itself was restored and can be undone, not just
    // the node it added.
    EXPECT_EQ(replayed.undo_label(), "Prayed");
    HVDatabase declined("HarvoltTest");
    // The last argument declines the replay. Node 5 is then missing because it was never written
    // to the main file, only to the session.
    ASSERT_EQ(declined.open_read_only(file.path, true, false), HVErrC_ok);
    EXPECT_EQ(declined.find_object(5), nullptr);
}

// A session that cannot be replayed is kept aside, nothing deleted, and the
// main file's content is loaded with a warning that says where it went.
TEST(FileLoad, ASessionThatCannotBeReplayedIsKeptAside) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_bad_session");
    // The first record is good and only the second has an unknown class, so the replay fails after
    // node 5 could have been taken in. The lookup of id 5 below checks that no such half-replayed
    // state remains.
    const std::string session = "HVDatabase:7685\n!Version!0\n@O:\n{HVTestNode\n!I!5\n}\n@O:\n{HVNoSuchClass\n}\n";
    ASSERT_TRUE(make_file(file.companion(".bpu"), session));
    // The plain .bad name is already in use, which forces the numbered name .bad1 and shows that
    // an earlier kept session is not overwritten.
    ASSERT_TRUE(make_file(file.companion(".bpu.bad"), "an earlier one"));
    HVDatabase database("HarvoltTest");
    const int status = open_file(database, file.path);
    // Severity 2 is a warning: the database is loaded. A refused load has severity 1 and leaves
    // nothing loaded.
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(HVError::instance()->current_detail()->message(0),
              "The session of " + file.path + " could not be replayed; it was kept as " + file.companion(".bpu.bad1") +
                  ".");
    EXPECT_TRUE(database.is_loaded());
    EXPECT_EQ(database.object_slot_count(), kSmallSlots);
    EXPECT_EQ(database.find_object(5), nullptr);
    EXPECT_FALSE(file_exists(file.companion(".bpu")));
    EXPECT_EQ(hvtest::read_file(file.companion(".bpu.bad1")), session);
    EXPECT_EQ(hvtest::read_file(file.companion(".bpu.bad")), "an earlier one");
}

// A text of some megabytes: nodes from id 3 on, each with a note of its own.
const int kLargeNodes = 2000;
// The id in front makes each note unique, and the letter changes from one id to the next: id 3
// gives "3" and 4000 times 'd', id 4 gives "4" and 4000 times 'e'. Text taken from a neighbouring
// record would therefore show.
std::string large_note(int id) { return std::to_string(id) + std::string(4000, char('a' + id % 26)); }
std::string large_database_text() {
    std::unique_ptr<HVDatabase> database = hvtest::loaded_database();
    EXPECT_TRUE(database) << hvtest::load_failure();
    if (!database) return std::string();
    for (int i = 0; i < kLargeNodes; ++i) {
        const int id = hvtest::add_node(*database, nullptr);
        database->find_object(id)->set_variable("Note", large_note(id), false);
    }
    std::ostringstream out;
    EXPECT_EQ(database->file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
    return out.str();
}

// The text's pages go as its records are read, so a session that cannot be
// replayed has the file read again, whole, from the disk.
TEST(FileLoad, ALargeFileIsReadWholeWithOrWithoutASessionThatCannotBeReplayed) {
    hvtest::QuietErrors quiet;
    const std::string text = large_database_text();
    // 2000 notes of at least 4001 characters come to more than 8,000,000 bytes, well over the
    // 6,291,456 asked for here. The check keeps the test from quietly becoming one of a small
    // file.
    ASSERT_GT(text.size(), std::size_t{6} << 20);
    for (const bool badSession : {false, true}) {
        DatabaseFile file(badSession ? "load_large_bad_session" : "load_large", text);
        const std::string session = "HVDatabase:7685\n!Version!0\n@O:\n{HVNoSuchClass\n}\n";
        if (badSession) {
            ASSERT_TRUE(make_file(file.companion(".bpu"), session));
        }
        HVDatabase database("HarvoltTest");
        const int status = open_file(database, file.path);
        EXPECT_EQ(status_severity(status), badSession ? 2 : 0) << badSession;
        ASSERT_TRUE(database.is_loaded());
        // Three slots come before the notes: the database and two specs. The nodes therefore have
        // ids 3 to 2002.
        EXPECT_EQ(database.object_slot_count(), kLargeNodes + 3);
        for (int id = 3; id < kLargeNodes + 3; ++id) {
            HVDBObject* node = database.find_object(id);
            ASSERT_NE(node, nullptr) << id;
            // ASSERT stops at the first wrong note; EXPECT could print thousands of texts of 4000
            // characters.
            ASSERT_EQ(node->variable_text("Note", false, false), large_note(id)) << id;
        }
    }
}

TEST(FileLoad, ASessionThatCannotBeReplayedStaysInPlaceWhenReadOnly) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_bad_session_read_only");
    const std::string session = "HVDatabase:7685\n!Version!0\n@O:\n{HVNoSuchClass\n}\n";
    ASSERT_TRUE(make_file(file.companion(".bpu"), session));
    HVDatabase database("HarvoltTest");
    // Replay is asked for and fails, so the warning is the same as for a writable open; only the
    // handling of the session file differs.
    EXPECT_EQ(status_severity(database.open_read_only(file.path, true, true)), 2);
    // Nothing may be renamed in a read-only open, so the place the message names is the session's
    // own path.
    EXPECT_EQ(HVError::instance()->current_detail()->message(0),
              "The session of " + file.path + " could not be replayed; it was kept as " + file.companion(".bpu") + ".");
    EXPECT_EQ(database.object_slot_count(), kSmallSlots);
    EXPECT_EQ(hvtest::read_file(file.companion(".bpu")), session);
    EXPECT_FALSE(file_exists(file.companion(".bpu.bad")));
}

TEST(FileLoad, AReadOnlyDatabaseRefusesWritesAndChecks) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("load_read_only");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(database.open_read_only(file.path, false, false), HVErrC_ok);
    std::ostringstream out;
    EXPECT_EQ(thrown_message([&] { database.file_format()->write_file(out, 0, false, std::string()); }),
              "This database was opened read-only.");
    // The refusal must come before the first byte is written, so that the stream is not left with
    // part of a database.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(thrown_message([&] { database.check_intermediate_files(false, false); }),
              "This database was opened read-only.");
}

TEST(FileUnload, UnloadingAWritableDatabaseRemovesItsCompanions) {
    DatabaseFile file("unload_writable");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    // A committed step that a full save took in: the main file holds the journal.
    std::unique_ptr<hvtest::TestNode> node(new hvtest::TestNode());
    // The unique_ptr keeps the node until the add has succeeded: if this assertion fails, the test
    // returns and the node is freed. Released any earlier, it would leak; not released at all, it
    // would be deleted while the database still holds it.
    ASSERT_EQ(database.add_object(node.get(), nullptr, std::string(), std::string(), -1, "Add", -1), HVErrC_ok);
    node.release();
    ASSERT_EQ(database.save(true, false, false), HVErrC_ok);
    ASSERT_TRUE(make_file(file.path + ".old", "x"));
    // The companions are checked before the unload as well, since their absence afterwards proves
    // nothing unless they were there.
    for (const std::string& path : {file.companion(".bpu"), file.companion(".hvdbindex")})
        ASSERT_TRUE(file_exists(path)) << path;
    ASSERT_EQ(database.unload(), HVErrC_ok);
    EXPECT_FALSE(database.is_loaded());
    EXPECT_EQ(database.file_name(), "");
    EXPECT_EQ(database.object_slot_count(), 1);
    for (const std::string& path : {file.companion(".bpu"), file.companion(".hvdbindex"), file.path + ".old"})
        EXPECT_FALSE(file_exists(path)) << path;
    EXPECT_TRUE(file_exists(file.path));
    // Unloaded, it loads again.
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    // The sixth slot is the node added above. It can only come from the main file, as the session
    // was deleted by the unload.
    EXPECT_EQ(database.object_slot_count(), kSmallSlots + 1);
}

TEST(FileUnload, UnloadingAReadOnlyDatabaseDeletesNoFile) {
    DatabaseFile file("unload_read_only");
    ASSERT_TRUE(make_file(file.companion(".bpu"), "x"));
    HVDatabase database("HarvoltTest");
    // The replay is declined, so the "x" in the session file, which is no valid session, gives no
    // warning and the open answers ok.
    ASSERT_EQ(database.open_read_only(file.path, true, false), HVErrC_ok);
    ASSERT_EQ(database.unload(), HVErrC_ok);
    EXPECT_TRUE(file_exists(file.companion(".bpu")));
    EXPECT_EQ(database.object_slot_count(), 1);
}

TEST(FileReplace, AReadableTextReplacesTheContentAndKeepsTheFile) {
    DatabaseFile file("replace_good");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    // The new text has one node instead of two: ids 0 to 3, four slots, and id 4 is gone.
    ASSERT_EQ(database.file_format()->replace_from_text(database_text(1)), HVErrC_ok);
    EXPECT_TRUE(database.is_loaded());
    EXPECT_EQ(database.file_name(), file.path);
    EXPECT_EQ(database.object_slot_count(), kSmallSlots - 1);
    EXPECT_EQ(database.find_object(4), nullptr);
    // The replacement happens in memory only; the file keeps its old text although the database
    // still carries its name.
    EXPECT_EQ(hvtest::read_file(file.path), kSmallFile);
}

TEST(FileReplace, AnUnreadableTextLeavesTheFileLoaded) {
    hvtest::QuietErrors quiet;
    DatabaseFile file("replace_bad");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(open_file(database, file.path), HVErrC_ok);
    EXPECT_EQ(database.file_format()->replace_from_text("not a database"), HVErrC_DatabaseNotLoaded);
    // This status does not count as an error, so a caller that tests only is_error takes the
    // refusal for a success. Compare with HVErrC_ok to notice it.
    EXPECT_FALSE(is_error(HVErrC_DatabaseNotLoaded));
    // Despite the name of the returned code, the earlier content is still loaded, with its file
    // name and all five slots.
    EXPECT_TRUE(database.is_loaded());
    EXPECT_EQ(database.file_name(), file.path);
    EXPECT_EQ(database.object_slot_count(), kSmallSlots);
}

}  // namespace
