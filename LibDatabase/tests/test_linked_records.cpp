// The records of linked copies: their fields, text form and merge records,
// the questions the database asks them, the texts they show, and how the
// database writes them.
#include "LibDatabase/tests/linkedtestsupport.h"

#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDate/date/hvduration.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace linkedtest;

// The result is exact only because the fixtures hold the clock still: two calls with the same
// argument give equal dates, so tests can compare them with EXPECT_EQ. With the clock at 09:00,
// hours_ago(1) is 08:00 the same day. The cast drops any part of a second.
HVDate hours_ago(double hours) { return HVDate::now() - HVDuration::from_seconds(static_cast<long long>(hours * 3600)); }

// Tests on a record alone, with no database around it and no drive to act as the shared place.
// Expected texts below spell out times, so they hold only under the fixed clock.
class LinkedRecord : public ::testing::Test {
protected:
    void SetUp() override { HVError::instance()->set_stream(nullptr, 5); }
    // The error object is shared by the whole process; details left by one test would otherwise
    // still be there when the next one reads a message.
    void TearDown() override { HVError::instance()->clear_details(); }

    static std::string text_of(HVExternalDB& copy) {
        std::string text;
        EXPECT_EQ(copy.write_to_text(text, 0), HVErrC_ok);
        return text;
    }
    // Parses through the general object reader, which picks the class from the text, and narrows
    // the result afterwards. The caller owns what comes back. It is null when the text gave no
    // object or one of another class, so tests assert on it before using it.
    static std::unique_ptr<HVExternalDB> read(const std::string& text) {
        HVObject* made = nullptr;
        EXPECT_EQ(HVObject::read_new_from_text(text, &made, 0), HVErrC_ok);
        return std::unique_ptr<HVExternalDB>(dynamic_cast<HVExternalDB*>(made));
    }
    static const TestCloudPlace* place_of(const HVExternalDB&) = delete;

    // Every stored, shown or compared time in these tests derives from this moment. Changing it
    // breaks the literal stamps and clock times in the expected strings.
    HVFixedClock m_clock{HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)};
};

// With the test drive as the shared place.
class LinkedRecordOnDrive : public LinkedRecord {
protected:
    // Being a fixture member, it is set up anew for each test and gone afterwards. A copy
    // constructed while it exists finds a place and reports itself available.
    TestDriveScope m_drive;
};

TEST_F(LinkedRecordOnDrive, ANewRecordHasNoMergesNoDatesAndTheDefaultDetails) {
    HVExternalDB copy(kCloudDrive, "f");
    EXPECT_EQ(copy.merge_count(), 0);
    EXPECT_FALSE(copy.last_push_time().is_valid());
    EXPECT_FALSE(copy.last_rep_time().is_valid());
    EXPECT_FALSE(copy.db_warning());
    EXPECT_FALSE(copy.is_manual());
    EXPECT_EQ(copy.status_text(), "No complete reload from File: f yet.\nNo write to File: f yet.\nTest drive.\n");
    EXPECT_EQ(copy.details_text(), "File: f\n\nNo new data to merge.");
}

// The reload time is the clock's own 09:00, since mark_replaced takes no date. Merges appear in
// the order they were recorded, not by time of day or host name. The push of 48 hours ago gets a
// weekday in front of its hour, which the times of the same day do not.
TEST_F(LinkedRecordOnDrive, TheStatusTextListsReloadMergesAndLastWrite) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.mark_replaced();
    copy.record_merge(hours_ago(1), "beta");
    copy.record_merge(hours_ago(2), "gamma");
    copy.set_last_push_time(hours_ago(48));
    EXPECT_EQ(copy.status_text(),
              "Complete reload from File: f: 09:00.\n"
              "Last merge from beta: 08:00.\n"
              "Last merge from gamma: 07:00.\n"
              "Last write to File: f: Mon  09:00.\n"
              "Test drive.\n");
    copy.set_details("Merged.\n");
    // Setting empty details leaves the earlier text standing, so the text expected below is still
    // the one from the call before.
    copy.set_details("");
    EXPECT_EQ(copy.details_text(), "File: f\n\nMerged.\n");
}

// Without a place the names in the texts become question marks, and each question gets a harmless
// answer instead of an error. Even push reports success, so a caller looping over copies is not
// stopped by one that has no place.
TEST_F(LinkedRecord, WithoutAPlaceEveryQuestionHasItsNoneAnswer) {
    HVExternalDB copy(kShareFolder, "f");
    EXPECT_EQ(copy.status_text(), "No complete reload from ??? yet.\nNo write to ??? yet.\n???\n");
    EXPECT_EQ(copy.details_text(), "???\n\nNo new data to merge.");
    EXPECT_FALSE(copy.is_available());
    EXPECT_EQ(copy.sync_state(), 1);
    EXPECT_FALSE(copy.changed_elsewhere());
    EXPECT_EQ(copy.take_new_data(), "");
    EXPECT_FALSE(copy.is_ready_to_push());
    EXPECT_EQ(copy.push("text"), HVErrC_ok);
}

// The literal pins the stored format: field names, their order and the stamps. The push time is
// stored as lastSyncTime and the time of the complete reload as repTime, so renaming either in the
// text would lose it from existing files.
TEST_F(LinkedRecordOnDrive, TheTextFormWritesEveryFieldAndReadsItBack) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.set_manual(true);
    copy.mark_replaced();
    copy.record_merge(hours_ago(1), "beta");
    copy.set_last_push_time(hours_ago(48));
    const std::string text = text_of(copy);
    EXPECT_EQ(text,
              "{HVExternalDB\n!dbType!103\n!manual!1\n!fileName!f\n"
              "@merge\n{HVExternalDBMerge\n!host!beta\n!write!000008100202026000000\n}\n"
              "!lastSyncTime!000009080202026000000\n!repTime!000009100202026000000\n}\n");
    // Comparing the second writing with the first covers every stored field at once. The
    // availability check then shows that reading also connects the record to its place, which the
    // text itself does not hold.
    std::unique_ptr<HVExternalDB> back = read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text_of(*back), text);
    EXPECT_TRUE(back->is_available());
}

// The limit is seven days, 168 hours. A merge 8 * 24 = 192 hours old goes, one 6 * 24 = 144 hours
// old stays. An empty host or an unset time drops the entry whatever its age.
TEST_F(LinkedRecordOnDrive, MergeRecordsOlderThanAWeekOrWithoutHostOrTimeAreDropped) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.record_merge(hours_ago(8 * 24), "old");
    copy.record_merge(hours_ago(1), "");
    copy.record_merge(HVDate::s_notSet, "unset");
    copy.record_merge(hours_ago(6 * 24), "kept");
    // The text is made before the count is read, so the count describes the record after a write;
    // the test does not settle whether recording or writing drops the entries.
    const std::string text = text_of(copy);
    EXPECT_EQ(copy.merge_count(), 1);
    EXPECT_EQ(copy.merge_at(0)->host(), "kept");
    // Read back, the same holds for what a file brings.
    const std::string stored =
        "{HVExternalDB\n!dbType!108\n!manual!0\n!fileName!f\n"
        "@merge\n{HVExternalDBMerge\n!host!old\n!write!000008020202026000000\n}\n"
        "@merge\n{HVExternalDBMerge\n!write!000008100202026000000\n}\n"
        "@merge\n{HVExternalDBMerge\n!host!new\n!write!000008100202026000000\n}\n"
        "!lastSyncTime!000000000009998000000\n!repTime!000000000009998000000\n}\n";
    // Of the three stored merges the first is eight days old by the fixed clock and the second has
    // no host, which leaves only "new".
    std::unique_ptr<HVExternalDB> back = read(stored);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->merge_count(), 1);
    EXPECT_EQ(back->merge_at(0)->host(), "new");
}

// A host has at most one entry, so the second call replaces 07:00 with 08:00 instead of adding to
// the list. A host never merged answers with a date that is not valid, which callers must check
// before comparing.
TEST_F(LinkedRecordOnDrive, RecordingAMergeOfAKnownHostChangesItsTime) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.record_merge(hours_ago(2), "beta");
    copy.record_merge(hours_ago(1), "beta");
    EXPECT_EQ(copy.merge_count(), 1);
    EXPECT_EQ(copy.merge_time("beta"), hours_ago(1));
    EXPECT_FALSE(copy.merge_time("gamma").is_valid());
}

TEST_F(LinkedRecordOnDrive, NewDataIsAValidWriteOtherThanOurPushAndLaterThanTheLastMerge) {
    HVExternalDB copy(kCloudDrive, "f");
    copy.record_merge(hours_ago(2), "beta");
    struct Case {
        const char* name;
        HVDate theirs;
        HVDate push;
        const char* host;
        bool expected;
    };
    // Our push is compared for equality only: a write five hours old counts as new for "gamma"
    // although our push is just three hours old. The order of dates matters only against the
    // host's last merge, here two hours ago for "beta", and an equal date is not new. The
    // end-of-time value is refused like an unset one.
    const Case cases[] = {
        {"equal to our push, never merged", hours_ago(1), hours_ago(1), "gamma", false},
        {"not valid", HVDate::s_notSet, hours_ago(3), "gamma", false},
        {"end of time", HVDate::s_endOfTime, hours_ago(3), "gamma", false},
        {"host without a record", hours_ago(5), hours_ago(3), "gamma", true},
        {"later than the merge", hours_ago(1), hours_ago(3), "beta", true},
        {"equal to the merge", hours_ago(2), hours_ago(3), "beta", false},
        {"earlier than the merge", hours_ago(4), hours_ago(3), "beta", false},
    };
    for (const Case& c : cases) EXPECT_EQ(copy.has_new_data(c.theirs, c.push, c.host), c.expected) << c.name;
}

TEST_F(LinkedRecordOnDrive, NewerThanSyncsNeedsBothDatesAndALaterDate) {
    HVExternalDB copy(kCloudDrive, "f");
    EXPECT_FALSE(copy.is_newer_than_syncs(HVDate::now()));
    copy.set_last_push_time(hours_ago(2));
    EXPECT_FALSE(copy.is_newer_than_syncs(HVDate::now()));
    copy.mark_replaced();
    // One hour ago is later than the push of two hours ago but earlier than the reload, which
    // mark_replaced put at the present moment. The date has to be later than both, as the next
    // line's date, 60 seconds ahead, is.
    EXPECT_FALSE(copy.is_newer_than_syncs(hours_ago(1)));
    EXPECT_TRUE(copy.is_newer_than_syncs(HVDate::now() + HVDuration::from_seconds(60)));
    EXPECT_FALSE(copy.is_newer_than_syncs(HVDate::s_notSet));
}

// For a share folder the call is ignored without an error, and the name given at construction
// stays. For a cloud kind the new name also shows in the details text.
TEST_F(LinkedRecordOnDrive, OnlyCloudKindsTakeTheDatabasesFileName) {
    HVExternalDB share(kShareFolder, "f");
    share.set_file_name("/somewhere/g.hvprayer");
    EXPECT_EQ(share.file_name(), "f");
    HVExternalDB cloud(kCloudDrive, "f");
    cloud.set_file_name("g.hvprayer");
    EXPECT_EQ(cloud.file_name(), "g.hvprayer");
    EXPECT_EQ(cloud.details_text(), "File: g.hvprayer\n\nNo new data to merge.");
}

TEST_F(LinkedRecordOnDrive, ReadyToPushAsksThePlaceTheWarningAndTheName) {
    struct Case {
        const char* name;
        bool available, receiving, sending, signIn, warning;
        const char* file;
        bool expected;
    };
    // Each row after the first changes one thing from the idle case, so a failure points at a
    // single condition. A pending upload does not block another push, while a pending download
    // does.
    const Case cases[] = {
        {"idle", true, false, false, false, false, "f", true},
        {"upload pending", true, false, true, false, false, "f", true},
        {"unavailable", false, false, false, false, false, "f", false},
        {"download pending", true, true, false, false, false, "f", false},
        {"sign-in needed", true, false, false, true, false, "f", false},
        {"newer release", true, false, false, false, true, "f", false},
        {"no file name", true, false, false, false, false, "", false},
    };
    // All four drive flags are assigned on every pass because the drive is one shared instance; a
    // flag left from the row before would decide the next result.
    for (const Case& c : cases) {
        TestDrive& drive = TestDrive::instance();
        drive.available = c.available;
        drive.receiving = c.receiving;
        drive.sending = c.sending;
        drive.signInNeeded = c.signIn;
        HVExternalDB copy(kCloudDrive, c.file);
        copy.set_db_warning(c.warning);
        EXPECT_EQ(copy.is_ready_to_push(), c.expected) << c.name;
    }
}

// The flags pile up and are never cleared, so each step shows that the newest condition outranks
// those already set. The numbers are not a ranking: an unavailable place gives 1 even though the
// needed sign-in alone gave 0.
TEST_F(LinkedRecordOnDrive, SyncStatesCombineWithTheMostUrgentFirst) {
    TestDrive& drive = TestDrive::instance();
    HVExternalDB copy(kCloudDrive, "f");
    EXPECT_EQ(copy.sync_state(), 4);
    drive.sending = true;
    EXPECT_EQ(copy.sync_state(), 3);
    drive.receiving = true;
    EXPECT_EQ(copy.sync_state(), 2);
    drive.signInNeeded = true;
    EXPECT_EQ(copy.sync_state(), 0);
    drive.available = false;
    EXPECT_EQ(copy.sync_state(), 1);
    EXPECT_EQ(HVExternalDB(kCloudDrive, "").changed_elsewhere(), false);
}

// The copy constructor carries over the fields, the merges and the warning, but not the connection
// to the place: the source's kind and name are there, yet the copy is not available. Writing the
// copy to text and reading it back makes the connection again.
TEST_F(LinkedRecordOnDrive, ACopyKeepsTheFieldsButHasAPlaceOfItsOwnWithoutAFile) {
    HVExternalDB source(kCloudDrive, "f");
    source.set_manual(true);
    source.record_merge(hours_ago(1), "beta");
    source.set_db_warning(true);
    HVExternalDB copy(source);
    EXPECT_EQ(copy.db_type(), kCloudDrive);
    EXPECT_EQ(copy.file_name(), "f");
    EXPECT_TRUE(copy.is_manual());
    EXPECT_EQ(copy.merge_time("beta"), hours_ago(1));
    EXPECT_TRUE(copy.db_warning());
    EXPECT_FALSE(copy.is_available());
    // Read from text, the place is set again.
    std::unique_ptr<HVExternalDB> back = read(text_of(copy));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->is_available());
}

// A missing kind is not a read error. The record still loads, and it behaves like one whose place
// cannot be reached.
TEST_F(LinkedRecordOnDrive, ARecordWithoutAKindReadsAsKindZeroWithoutAPlace) {
    std::unique_ptr<HVExternalDB> back = read("{HVExternalDB\n!fileName!f\n}\n");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->db_type(), 0);
    EXPECT_FALSE(back->is_available());
    EXPECT_EQ(back->sync_state(), 1);
}

TEST_F(LinkedRecord, TheCreateFunctionsRefuseASourceOfAnotherClass) {
    HVExternalDBMerge merge("beta", HVDate::now());
    HVExternalDB copy(kShareFolder, "f");
    HVObject* made = nullptr;
    // Reads the message and clears it in one go, so the second check cannot pass or fail on what
    // the first exception left behind.
    const auto message = [] {
        const std::string text = HVError::instance()->current_message(0);
        HVError::instance()->clear_details();
        return text;
    };
    EXPECT_THROW(HVExternalDB::create(&made, &merge), HVErrDetails);
    EXPECT_EQ(message(), "Dynamic cast to HVExternalDB failed.");
    EXPECT_THROW(HVExternalDBMerge::create(&made, &copy), HVErrDetails);
    EXPECT_EQ(message(), "Dynamic cast to HVExternalDBMerge failed.");
    // A refused creation must leave the output pointer untouched, or a caller that catches the
    // exception would hold an object it does not know about.
    EXPECT_EQ(made, nullptr);
}

// The merge is dumped inside its owner, one level deeper and with its own base class, before the
// owner's remaining members. Both dates of the copy were never set and print the same stamp, and
// "file" has nothing after it because no place exists here.
TEST_F(LinkedRecord, TheDumpShowsEveryMemberInOrder) {
    HVExternalDB copy(kShareFolder, "f");
    copy.record_merge(hours_ago(1), "beta");
    std::ostringstream out;
    copy.dump(out, 0);
    EXPECT_EQ(out.str(),
              "HVExternalDB\n dbType:   108\n manual:   0\n fileName: f\n merge[0]\n"
              "    HVExternalDBMerge\n     host:  beta\n     write: 000008100202026000000\n     Base Class\n"
              "        HVObject\n         Read Entries\n         Connections\n"
              " lastPushTime: 000000000009998000000\n lastRepTime:  000000000009998000000\n file\n"
              " details:   No new data to merge.\n dbWarning: 0\n Base Class\n    HVObject\n     Read Entries\n"
              "     Connections\n");
}

// The database's side: its header keeps the links, and saves write them.
class LinkedDatabase : public TwoHosts {};

TEST_F(LinkedDatabase, TheHeaderKeepsTheLinkedCopiesAcrossASaveAndALoad) {
    open(kAlpha);
    link(kAlpha);
    link(kAlpha, kCloudDrive);
    copy(kAlpha, 1)->set_manual(true);
    save(kAlpha);
    // Dropping the database in memory first means that the kinds, names, flags and push times
    // checked below can only come from the file opened next.
    m_db[kAlpha].reset();
    open(kAlpha, false);
    ASSERT_EQ(db(kAlpha).linked()->copies().size(), 2);
    EXPECT_EQ(copy(kAlpha, 0)->db_type(), kShareFolder);
    EXPECT_TRUE(copy(kAlpha, 0)->last_push_time().is_valid());
    EXPECT_EQ(copy(kAlpha, 1)->file_name(), kFile);
    EXPECT_TRUE(copy(kAlpha, 1)->is_manual());
    // A manual copy is not written by an automatic save.
    EXPECT_FALSE(copy(kAlpha, 1)->last_push_time().is_valid());
}

TEST_F(LinkedDatabase, AStampingSaveWritesTheCopiesItStampedAndAPlainSaveNone) {
    open(kAlpha);
    link(kAlpha);
    // Counts are taken relative to this value, since setting up the link may already have pushed.
    const int pushes = drive().pushes("alpha");
    add(kAlpha, "one");
    as(kAlpha);
    // This save reaches the main file only; the push count stays as it was. The later stamping
    // save is the one that adds a push.
    ASSERT_FALSE(is_error(db(kAlpha).save(false, false, false)));
    EXPECT_EQ(drive().pushes("alpha"), pushes);
    add(kAlpha, "two");
    save(kAlpha);
    EXPECT_EQ(drive().pushes("alpha"), pushes + 1);
    EXPECT_EQ(copy(kAlpha)->last_push_time(), HVDate::now());
    // Looks at what arrived on the drive, not at the database in memory: the copy has to name the
    // writing host and contain the record added last.
    const std::string written = drive().copy("alpha", kFile);
    EXPECT_TRUE(contains(written, "!WriteHost!alpha\n"));
    EXPECT_TRUE(contains(written, "!t#1 two"));
}

TEST_F(LinkedDatabase, AFailedWriteOfOneCopyStillWritesTheOthersAndIsReturned) {
    open(kAlpha);
    link(kAlpha);
    link(kAlpha, kCloudDrive);
    drive().fail_pushes(HVErrC_FileWrite);
    as(kAlpha);
    const int status = db(kAlpha).linked()->write_all(true, true);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(message(), "Could not write prayers.hvprayer.");
    // The message has been checked; clearing it and switching the failure off lets the last call
    // show that an earlier failure does not stick to the copies.
    HVError::instance()->clear_details();
    drive().fail_pushes(0);
    EXPECT_EQ(db(kAlpha).linked()->write_all(false, true), HVErrC_ok);
}

// The drive starts unavailable, and neither of the first two calls pushes or reports an error.
// Only the last call, with both arguments true and the drive back, raises the count by one and
// leaves a line in the log.
TEST_F(LinkedDatabase, ForcedWritesIncludeManualCopiesOnlyWhenAsked) {
    open(kAlpha);
    link(kAlpha);
    copy(kAlpha)->set_manual(true);
    drive().available = false;
    const int pushes = drive().pushes("alpha");
    as(kAlpha);
    EXPECT_EQ(db(kAlpha).linked()->write_all(false, true), HVErrC_ok);
    EXPECT_EQ(drive().pushes("alpha"), pushes);
    EXPECT_EQ(db(kAlpha).linked()->write_all(true, false), HVErrC_ok);
    EXPECT_EQ(drive().pushes("alpha"), pushes);
    drive().available = true;
    EXPECT_EQ(db(kAlpha).linked()->write_all(true, true), HVErrC_ok);
    EXPECT_EQ(drive().pushes("alpha"), pushes + 1);
    EXPECT_TRUE(contains(cloud_log(kAlpha), "Writing Linked DB: prayers.hvprayer"));
}

}  // namespace
