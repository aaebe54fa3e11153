// Quick notes: fresh, changed, read back, copied and cancelled.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

using recordtest::written;

// The id goes in through stored text: the reader takes it from the base-class line, so an id of 4
// gives "!HVDBObject+I!4" after an empty text line. The caller owns the result, which is null when
// the text did not yield a note.
std::unique_ptr<HVDBNote> note_with_id(int id) {
    HVObject* made = nullptr;
    HVObject::read_new_from_text("{HVDBNote\n!t!\n!HVDBObject+I!" + std::to_string(id) + "\n}\n",
                                 &made, 0);
    return std::unique_ptr<HVDBNote>(dynamic_cast<HVDBNote*>(made));
}

TEST(RecordNotes, NewNoteIsClosedAndForAnyKind) {
    HVDBNote note;
    EXPECT_EQ(note.active(), 2);
    EXPECT_EQ(note.type(), -1);
    EXPECT_EQ(note.text(), "");
    EXPECT_EQ(written(note), "{HVDBNote\n!t!\n}\n");
}

TEST(RecordNotes, OnlyRealChangesMarkTheNote) {
    HVFixedClock clock(recordtest::kNow);
    std::unique_ptr<HVDBNote> note = note_with_id(4);
    note->set_text("Pray for rain");
    const int stamp = note->last_update();
    const HVDate modified = note->modify_time();
    // With the clock fixed, a modify time stamped again would equal the old one, so it must move
    // before the calls that are expected to stamp nothing.
    clock.advance_seconds(5);
    note->set_text("Pray for rain");
    // Active goes from 2 to 0 here and takes effect, yet neither the stamp nor the modify time
    // moves. The text and the type are set to the values they already have.
    note->set_active(0);
    note->set_type(-1);
    EXPECT_EQ(note->last_update(), stamp);
    EXPECT_EQ(note->modify_time(), modified);
    EXPECT_EQ(note->active(), 0);
    note->set_type('Y');
    EXPECT_EQ(note->type(), 'Y');
    EXPECT_GT(note->last_update(), stamp);
    EXPECT_NE(note->modify_time(), modified);
    // A second baseline, so that the text change has to raise the stamp by itself and cannot pass
    // on the rise the type caused.
    const int typed = note->last_update();
    note->set_text("Pray for sun");
    EXPECT_GT(note->last_update(), typed);
}

TEST(RecordNotes, ReadBackClosedAndForAnyKind) {
    std::unique_ptr<HVDBNote> note = note_with_id(6);
    note->set_text("line\nbreak");
    note->set_active(1);
    note->set_type('J');
    const std::string text = written(*note);
    // The line break is written as a backslash and an n, which keeps the value on one line. The 26
    // characters end with the mark that opens the next field.
    EXPECT_EQ(text.substr(0, 26), "{HVDBNote\n!t!line\\nbreak\n!");
    HVObject* made = nullptr;
    ASSERT_FALSE(is_error(HVObject::read_new_from_text(text, &made, 0)));
    std::unique_ptr<HVDBNote> read(dynamic_cast<HVDBNote*>(made));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(), "line\nbreak");
    EXPECT_EQ(read->id(), 6);
    // The 1 and the 'J' set above do not come back: a note that was read has the same 2 and -1 as
    // a new one, while a copy keeps both values.
    EXPECT_EQ(read->active(), 2);
    EXPECT_EQ(read->type(), -1);
}

TEST(RecordNotes, CopiesKeepEveryField) {
    hvtest::QuietErrors quiet;
    std::unique_ptr<HVDBNote> note = note_with_id(6);
    note->set_text("x");
    note->set_active(0);
    note->set_type('A');
    HVObject* made = nullptr;
    ASSERT_FALSE(is_error(HVDBNote::create(&made, note.get())));
    std::unique_ptr<HVDBNote> copy(dynamic_cast<HVDBNote*>(made));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), "x");
    EXPECT_EQ(copy->active(), 0);
    EXPECT_EQ(copy->type(), 'A');
    EXPECT_EQ(copy->id(), 6);
    HVDBObject record;
    made = nullptr;
    // A source of another kind throws before the result is set, so the caller's pointer stays
    // null.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDBNote::create(&made, &record); }),
              "Dynamic cast to HVDBNote failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(RecordNotes, CancelRestoresTheText) {
    std::unique_ptr<HVDBNote> note = note_with_id(3);
    ASSERT_FALSE(is_error(note->begin_edit(1, false)));
    note->set_text("typed during the edit");
    ASSERT_FALSE(is_error(note->cancel_edit()));
    EXPECT_EQ(note->text(), "");
    EXPECT_EQ(note->id(), 3);
}

TEST(RecordNotes, DumpShowsTheNoteFields) {
    HVDBNote note;
    std::ostringstream out;
    note.dump(out, 0);
    const std::string heading = "HVDBNote\n text:   \n active: 2\n type:   -1\n Base Class\n";
    EXPECT_EQ(out.str().substr(0, heading.size()), heading);
    // Fifteen characters are four spaces of indent, the ten of the class name and the line break.
    EXPECT_EQ(out.str().substr(heading.size(), 15), "    HVDBObject\n");
}

}  // namespace
