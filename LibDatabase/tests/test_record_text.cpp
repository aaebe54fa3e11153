// A record's text form: every tag byte for byte, variables, nested records,
// malformed entries, copies.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

namespace {

using recordtest::read_record;
using recordtest::variable;
using recordtest::written;

// Takes record texts through a read and a write and compares the outcome byte for byte, so that
// both what a read accepts and what a write leaves out are held fixed. Entry lines are wrapped
// into a whole record block first; each must bring its own line break, since the closing brace
// follows directly. Many tests go from such a text to a record and back, others build a record in
// memory and only write it, or read one and ask its fields. Reads that must fail are checked by
// the message they throw.
std::string block(const std::string& lines) {
    return "{HVDBObject\n" + lines + "}\n";
}

TEST(RecordText, FreshRecordWritesNoEntryOfItsOwn) {
    HVDBObject record;
    EXPECT_EQ(written(record), block(""));
}

// Every tag of the record, read and written back byte for byte.
TEST(RecordText, EveryTagReadsAndWritesBackByteForByte) {
    const std::string golden = hvtest::read_file(HV_TEST_DATA("record/all_tags.txt"));
    // What is written can depend on the time, as an old modify location is dropped on writing, so
    // the clock stands still before the record is read.
    HVFixedClock clock(recordtest::kNow);
    std::unique_ptr<HVDBObject> record = read_record(golden);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id(), 12);
    EXPECT_EQ(record->state(), 'D');
    EXPECT_EQ(record->parent_id(), 3);
    EXPECT_EQ(record->container_tag(), "PR");
    EXPECT_EQ(record->member_tag(), "Child");
    ASSERT_EQ(record->links().size(), 2u);
    EXPECT_EQ(record->links()[0], HVDBObjectLink(HVId(12, -1, -1), "P"));
    EXPECT_EQ(record->links()[1], HVDBObjectLink(HVId(3, -1, -1), "A"));
    EXPECT_EQ(record->spec_id(), 7);
    EXPECT_EQ(variable(*record, "Name").value(), "Abc");
    EXPECT_TRUE(variable(*record, "Name").is_initialised());
    EXPECT_EQ(variable(*record, "Count").value(), "5");
    EXPECT_FALSE(variable(*record, "Count").is_initialised());
    EXPECT_EQ(variable(*record, "Notes").value(), "line one\nline two");
    EXPECT_EQ(record->create_id(), 4);
    EXPECT_NE(record->create_time(), record->modify_time());
    ASSERT_EQ(record->script_count(), 1);
    EXPECT_EQ(record->script_at(0)->name(), "on_edit");
    // The child is taken out only to be looked at. It must be handed back before the write below,
    // or its nested block would be missing from the text compared with the golden file.
    HVDBObject* child = record->take_pending_child();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->member_tag(), "Item");
    record->add_pending_child(child);
    EXPECT_EQ(written(*record), golden);
}

// Both texts are the lines inside the block, without its braces. An empty writtenBack means that
// the entry is read and then leaves nothing to write.
struct ReadCase {
    const char* name;
    const char* lines;
    const char* writtenBack;
};

// What a read makes of single entries, and what the record then writes.
TEST(RecordText, ReadRulesOfSingleEntries) {
    // Entries the record does not consume are carried along and written behind its own: with
    // "!Other+I!8" before "!I!9" the id is 9, and its line comes out first. Order also decides
    // about doubles. Of "!O!7" and "!O!8" both may stay, because 7 is written first and so is
    // found first by the next read.
    const ReadCase cases[] = {
        {"parent equal to the id is top level", "!I!5\n!P!5\n", "!I!5\n"},
        {"unknown state letter is kept", "!S!X\n", "!S!X\n"},
        {"the state is its first non-blank character", "!S! D\n", "!S!D\n"},
        {"the old edit flag is consumed", "!E!1\n", ""},
        {"an id under another prefix is found", "!Other+I!8\n", "!I!8\n"},
        {"the exact id wins over another prefix", "!Other+I!8\n!I!9\n", "!I!9\n!Other+I!8\n"},
        {"no other tag is looked up under another prefix", "!Other+P!4\n", "!Other+P!4\n"},
        {"a record without a modify time takes its create time", "!CT!000012000202024000000\n",
         "!CT!000012000202024000000\n"},
        // A second entry of a field left at its default would be read in its place.
        {"a second parent after the default one is dropped", "!P!-1\n!P!4\n", ""},
        {"a second container after the empty one is dropped", "!C!\n!C!PR\n", ""},
        {"a second old edit flag is dropped", "!E!1\n!E!0\n", ""},
        {"a second modify time after one equal to the create time is dropped",
         "!CT!000012000202024000000\n!MT!000012000202024000000\n!MT!000013000202024000000\n",
         "!CT!000012000202024000000\n"},
        {"a second written value stays after the first", "!O!7\n!O!8\n", "!O!7\n!O!8\n"},
        {"variables under another prefix stay", "!Other+V!Name#1 x\n", "!Other+V!Name#1 x\n"},
        {"a state of blanks alone is normal", "!S!  \n", ""},
        {"container and member tags of a letter", "!C!y\n!M!j\n", "!C!y\n!M!j\n"},
        {"container and member tags of more letters", "!C!PR\n!M!Sub\n", "!C!PR\n!M!Sub\n"},
        {"escaped tags of a character", "!C!\\\\\n!M!\\n\n", "!C!\\\\\n!M!\\n\n"},
    };
    for (const ReadCase& c : cases) {
        std::unique_ptr<HVDBObject> record = read_record(block(c.lines));
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(written(*record), block(c.writtenBack)) << c.name;
    }
}

// The stored letter and the reported state are apart: X is reported as N here, yet the table above
// shows it written back as X. A change to the reading must keep both.
TEST(RecordText, StoredLettersOtherThanDELReadAsNormal) {
    EXPECT_EQ(read_record(block("!S!X\n"))->state(), 'N');
    EXPECT_EQ(read_record(block("!S!E\n"))->state(), 'E');
    EXPECT_EQ(read_record(block("!S!L\n"))->state(), 'L');
}

// Leaving the line out loses nothing, because a read without a modify time fills it from the
// create time. The two rules depend on each other.
TEST(RecordText, ModifyTimeEqualToCreateTimeIsNotWritten) {
    std::unique_ptr<HVDBObject> record = read_record(block("!CT!000012000202024000000\n"));
    EXPECT_EQ(record->modify_time(), record->create_time());
    EXPECT_EQ(written(*record), block("!CT!000012000202024000000\n"));
}

struct VariableCase {
    const char* entry;
    const char* tag;
    const char* value;
    bool initialised;
};

TEST(RecordText, VariableEntriesGiveTagFlagAndValue) {
    // Only the flag 1 settles a variable; 0 and 7 both read as open. The flag may follow "#" or a
    // blank. In the entry for Name:home the text holds two backslashes before the n: undoing the
    // entry's escape leaves one, and undoing the value's turns that and the n into a line break.
    const VariableCase cases[] = {
        {"Name#1 Abc", "Name", "Abc", true},
        {"Name#0 Abc", "Name", "Abc", false},
        {"Name#7 Abc", "Name", "Abc", false},
        {"Name 1 two words", "Name", "two words", true},
        {"Name:home#1 x\\\\ny", "Name:home", "x\ny", true},
        {"Empty#1 ", "Empty", "", true},
    };
    for (const VariableCase& c : cases) {
        std::unique_ptr<HVDBObject> record =
            read_record(block(std::string("!V!") + c.entry + "\n"));
        ASSERT_TRUE(record) << c.entry;
        const HVVariable& read = variable(*record, c.tag);
        EXPECT_EQ(read.value(), c.value) << c.entry;
        EXPECT_EQ(read.is_initialised(), c.initialised) << c.entry;
    }
}

// Each record of a nest keeps the variables of its own block, whether the
// records around it store any or not.
TEST(RecordText, NestedRecordsKeepTheirOwnVariables) {
    // Record 2 stores no variable but holds 3, which does; record 4 stores one and holds 5, which
    // does not. Variables that slipped to a neighbour or an outer block would be written at
    // another place and change the text.
    const std::string text = block(
        "!V!A#1 a\n!V!B#0 b\n"
        "@MC\n{HVDBObject\n!I!2\n@MC\n{HVDBObject\n!I!3\n!V!C#1 c\n}\n}\n"
        "@MC\n{HVDBObject\n!I!4\n!V!D#1 d\n@MC\n{HVDBObject\n!I!5\n}\n}\n");
    std::unique_ptr<HVDBObject> record = read_record(text);
    ASSERT_TRUE(record);
    EXPECT_EQ(written(*record), text);
    EXPECT_EQ(variable(*record, "B").value(), "b");
    EXPECT_FALSE(variable(*record, "B").is_initialised());
}

TEST(RecordText, MalformedVariableEntriesFail) {
    hvtest::QuietErrors quiet;
    // In turn: a flag that is no digit, no flag at all, no blank after the flag, and another
    // character where that blank belongs, in both forms. The blank is required even before an
    // empty value: "Name#1" fails where "Empty#1 " above is read.
    const char* const entries[] = {"Name#x Abc", "NameOnly", "Name#1", "Name#1x", "Name 1x"};
    for (const char* entry : entries) {
        // Starts as null so that the delete below is harmless when the failed read has set
        // nothing.
        HVObject* made = nullptr;
        const std::string text = block(std::string("!V!") + entry + "\n");
        EXPECT_EQ(hvtest::thrown_message([&] { HVObject::read_new_from_text(text, &made, 0); }),
                  std::string("Invalid embedded variable ") + entry)
            << entry;
        delete made;
    }
}

TEST(RecordText, ValueWithLineBreakRoundTrips) {
    HVDBObject record;
    record.add_variable(new HVVariable("Text", "one\ntwo\\three", true));
    const std::string text = written(record);
    // Seen as plain characters, the value's own escape gives one\ntwo\\three, and the entry's
    // escape doubles each backslash to one\\ntwo\\\\three. The literal doubles them once more for
    // the compiler.
    EXPECT_EQ(text, block("!V!Text#1 one\\\\ntwo\\\\\\\\three\n"));
    EXPECT_EQ(variable(*read_record(text), "Text").value(), "one\ntwo\\three");
}

// The tag stands escaped once in its entry, the value twice; carriage returns
// and NUL bytes are dropped from both.
TEST(RecordText, VariableTagsAreEscapedOnceAndValuesTwice) {
    HVDBObject record;
    // The length of 5 is given because the NUL would otherwise end the value after two characters.
    record.add_variable(new HVVariable("A\\b\r", std::string("x\r\0y\n", 5), false));
    EXPECT_EQ(written(record), block("!V!A\\\\b#0 xy\\\\n\n"));
}

// Derived values, values the record keeps itself or has settled, and settled
// empty values come back from the spec and the record: they are not written.
TEST(RecordText, OnlyValuesWorthKeepingAreWritten) {
    recordtest::ProvidingRecord record("Due");
    auto add = [&](const char* tag, const char* value, bool initialised) {
        return record.add_variable(new HVVariable(tag, value, initialised));
    };
    // Three of the seven are written. SysOpen and EmptyOpen stay because they are still open,
    // Typed because it is settled with a text. Due carries the same flags as SysOpen and is left
    // out only because this record provides it.
    add("Derived", "x", false)->set_derived(true);
    add("Due", "d", false)->set_sys_value(true);
    add("SysSettled", "s", true)->set_sys_value(true);
    add("SysOpen", "o", false)->set_sys_value(true);
    add("EmptySettled", "", true);
    add("EmptyOpen", "", false);
    add("Typed", "t", true);
    EXPECT_EQ(written(record), block("!V!SysOpen#0 o\n!V!EmptyOpen#0 \n!V!Typed#1 t\n"));
}

TEST(RecordText, ReadingMarksPromptAnswersSettled) {
    HVDBObject record;
    // The block read below names no variable, so this one stays in the record and the pointer to
    // it is still good after the read; only its flag changes.
    HVVariable* prompt = record.add_variable(new HVVariable("Ask", "", false));
    prompt->set_prompt(true);
    HVObject* made = nullptr;
    ASSERT_FALSE(is_error(record.read_from_text(block(""), 0)));
    delete made;
    EXPECT_TRUE(prompt->is_initialised());
}

TEST(RecordText, OldModifyLocationIsDroppedWhenWritten) {
    HVFixedClock clock(recordtest::kNow);
    HVDBObject record;
    record.mark_modified("here.cpp:1", true);
    written(record);
    EXPECT_EQ(record.modify_location(), "here.cpp:1");
    // One second more than a day. The write itself clears the location on the record, not just in
    // the text, while the write before the step leaves it alone.
    clock.advance_seconds(86401);
    written(record);
    EXPECT_EQ(record.modify_location(), "");
}

TEST(RecordText, NestedBlocksOfTheWrongClassFail) {
    hvtest::QuietErrors quiet;
    // Both inner classes exist and are well formed, but each stands under the other's tag, so it
    // is the check of the class that must fail.
    const std::string script = "@SC\n{HVDBObject\n}\n";
    const std::string child = "@MC\n{HVDBScript\n!name!x\n}\n";
    for (const std::string& lines : {script, child}) {
        HVObject* made = nullptr;
        EXPECT_EQ(hvtest::thrown_message(
                      [&] { HVObject::read_new_from_text(block(lines), &made, 0); }),
                  "Object read failed.");
        delete made;
    }
}

TEST(RecordText, CreateRefusesAnotherClass) {
    hvtest::QuietErrors quiet;
    HVDBScript script;
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDBObject::create(&made, &script); }),
              "Dynamic cast to HVDBObject failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(RecordText, CopyOntoItselfStillCountsAsAChange) {
    std::unique_ptr<HVDBObject> record = read_record(block("!I!3\n!M!Kept\n"));
    // Taken after the read, so that the copy alone accounts for the one step expected. The member
    // tag shows that the fields survive when source and target are the same object.
    const int before = HVUpdateCounter::main_counter(false);
    record->copy_from(*record);
    EXPECT_EQ(record->member_tag(), "Kept");
    EXPECT_EQ(record->last_update(), before + 1);
}

TEST(RecordText, CopiesAreDeepAndCompareEqual) {
    const std::string golden = hvtest::read_file(HV_TEST_DATA("record/all_tags.txt"));
    std::unique_ptr<HVDBObject> record = read_record(golden);
    HVDBObject copy(*record);
    EXPECT_TRUE(copy.same_content(*record));
    // Changing the copy must not reach the source. The clone is made after this change, so its
    // text matching the golden file also shows the source whole.
    variable(copy, "Name").set_value("Other", true);
    EXPECT_FALSE(copy.same_content(*record));
    EXPECT_EQ(variable(*record, "Name").value(), "Abc");
    std::unique_ptr<HVObject> clone(record->clone());
    EXPECT_EQ(written(*clone), golden);
}

TEST(RecordText, DumpListsTheRecordFields) {
    std::unique_ptr<HVDBObject> record = read_record(block("!I!4\n!L!P:12:\n!O!2\n"));
    std::ostringstream out;
    record->dump(out, 0);
    // The dump is compared as a whole, so a change to the order or wording of its lines needs the
    // stored file changed with it.
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("record/dump.txt")));
}

}  // namespace
