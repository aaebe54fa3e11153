// Records of food eaten and exercise done: the stored input or a one-off copy,
// setters, copies and the stored form of every format.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>

namespace {

using caltest::is_marked;
using caltest::utc;

// Covers records that either point to a stored input by id or carry a one-off copy of their own.
// The two setters for these exclude each other, while the constructor takes both as given. The
// constructor keeps the input pointer handed to it, whereas set_one_off_input makes a copy, so the
// tests treat ownership differently in each case. Texts are read back through record_from, which
// answers null for an object of another class and leaves that object to be freed.
std::unique_ptr<HVDRecord> record_from(const std::string& text, int version) {
    std::unique_ptr<HVObject> object = hvtest::object_from_text(text, version);
    HVDRecord* record = dynamic_cast<HVDRecord*>(object.get());
    if (record != nullptr) object.release();
    return std::unique_ptr<HVDRecord>(record);
}

// Makes a new input that the caller must hand on or delete. Targets 1 and 2 get amounts of 400 and
// 10, and a negative id leaves the input without one.
HVDInput* toast(int id) {
    HVDInput* input = new HVDInput(true);
    // A copy of a stored input carries its id.
    if (id >= 0) input->read_from_text("{HVDInput\n!D+I!" + std::to_string(id) + "\n}\n", 15);
    input->set_name("Toast");
    input->set_target_amount(1, 400, nullptr, false);
    input->set_target_amount(2, 10, nullptr, false);
    return input;
}

TEST(CalRecord, ConstructionSetsTimeIdsAndOneOff) {
    const HVDate time = utc(2026, 12, 13, 12, 30);
    const HVDRecord record(time, 12, 31, 2, nullptr, true);
    EXPECT_EQ(record.time().m_start, time);
    // One moment fills both ends of the slot, so a new record has no length.
    EXPECT_EQ(record.time().m_end, time);
    EXPECT_EQ(record.m_time.calc.m_start, time);
    EXPECT_EQ(record.meal_id(), 12);
    EXPECT_EQ(record.input_id(), 31);
    EXPECT_EQ(record.quantity(), 2.0);
    EXPECT_TRUE(record.is_planned());
    EXPECT_EQ(record.one_off_input(), nullptr);
    // Without a one-off, the id in use is simply the stored input's.
    EXPECT_EQ(record.used_input_id(), 31);
    EXPECT_EQ(record.kind(), 'R');
    EXPECT_FALSE(record.uses_specs());
    HVDInput* oneOff = toast(31);
    const HVDRecord owning(time, 12, -1, 1, oneOff, false);
    // The pointer is the same one, not a copy: the record has taken the input over, and the test
    // must not delete it.
    EXPECT_EQ(owning.one_off_input(), oneOff);
    EXPECT_EQ(owning.used_input_id(), 31) << "the copy keeps the stored input's id";
}

TEST(CalRecordStored, TheStoredInputAndTheOneOffForms) {
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    HVDRecord stored(utc(2026, 12, 13, 12, 30), 12, 31, 1, nullptr, false);
    stored.set_quantity(2.5);
    const std::string text = hvtest::written_text(stored, 15);
    // Records are written under the name without the prefix, unlike measurements and meals. The
    // flag for planned is left out when false.
    EXPECT_EQ(text, "{Record\n!m!12\n!i!31\n!q!2.5\n!D+T!003012121102026000000&\n!d+MT!000010141102026000000\n}\n");
    const auto read = record_from(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->quantity(), 2.5);
    EXPECT_EQ(read->time().m_start, utc(2026, 12, 13, 12, 30));
    EXPECT_EQ(hvtest::written_text(*read, 15), text);

    HVDRecord oneOff(utc(2026, 12, 13, 12, 30), 12, 31, 1, nullptr, false);
    oneOff.set_quantity(2.5);
    HVDInput* input = toast(-1);
    oneOff.set_one_off_input(*input);
    // Deleting the source before writing shows that the record holds its own copy and not a
    // pointer to this input.
    delete input;
    const std::string oneOffText = hvtest::written_text(oneOff, 15);
    EXPECT_EQ(oneOffText, hvtest::fixture_text("cal/record_oneoff_v15.txt"));
    const auto readOneOff = record_from(oneOffText, 15);
    ASSERT_NE(readOneOff, nullptr);
    ASSERT_NE(readOneOff->one_off_input(), nullptr);
    EXPECT_EQ(readOneOff->one_off_input()->name(), "Toast");
    // The record was built with input id 31, but setting the one-off cleared it, so the text
    // carries no stored id.
    EXPECT_EQ(readOneOff->input_id(), -1);
    EXPECT_EQ(hvtest::written_text(*readOneOff, 15), oneOffText);
}

TEST(CalRecordStored, DefaultsAreNotWritten) {
    // The ids of -1, the quantity of 1 and the planned flag of false are the values that reading
    // assumes, so none of them needs a line.
    HVDRecord plain(HVDate(), -1, -1, 1, nullptr, false);
    const std::string text = hvtest::written_text(plain, 15);
    EXPECT_EQ(text.find("!m!"), std::string::npos);
    EXPECT_EQ(text.find("!i!"), std::string::npos);
    EXPECT_EQ(text.find("!q!"), std::string::npos);
    EXPECT_EQ(text.find("!p!"), std::string::npos);
    // A quantity of 0 must be written, because leaving it out would bring the record back with one
    // serve.
    HVDRecord none(HVDate(), -1, -1, 0, nullptr, true);
    const std::string zero = hvtest::written_text(none, 15);
    EXPECT_NE(zero.find("!q!0\n"), std::string::npos);
    EXPECT_NE(zero.find("!p!1\n"), std::string::npos);

    HVObject* made = nullptr;
    ASSERT_EQ(HVDRecord::create(&made, nullptr), 0);
    std::unique_ptr<HVObject> owned(made);
    HVDRecord& fresh = dynamic_cast<HVDRecord&>(*made);
    // A record made for reading starts at quantity 0 with no time. The 1 appears only when a text
    // is read that lacks the quantity, so the two defaults differ.
    EXPECT_EQ(fresh.quantity(), 0.0);
    EXPECT_TRUE(fresh.time().m_start.is_not_set());
    ASSERT_EQ(fresh.read_from_text("{Record\n!m!3\n}\n", 15), 0);
    EXPECT_EQ(fresh.quantity(), 1.0) << "a missing quantity is one serve";
    EXPECT_EQ(fresh.input_id(), -1);
}

TEST(CalRecordStored, OlderFormats) {
    const auto nine = hvtest::record_from_fixture<HVDRecord>("cal/record_v9.txt", 9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->meal_id(), 12);
    EXPECT_EQ(nine->input_id(), 31);
    EXPECT_DOUBLE_EQ(nine->quantity(), 2);
    EXPECT_TRUE(nine->is_planned());
    EXPECT_EQ(nine->time().m_start, utc(2026, 12, 13, 12, 30));
    // Format 9 stores a single time, which becomes both the start and the end of the slot.
    EXPECT_EQ(nine->time().m_end, utc(2026, 12, 13, 12, 30));
    EXPECT_EQ(nine->container_tag(), "x");
    EXPECT_EQ(nine->id(), 44);
    // Format 0 has long tags and the id under the base object's name. Day and month count from 0,
    // so 12 and 11 mean 13 December.
    const auto zero = record_from("{Record\n!time!000000121102026000000\n!mealId!4\n!inputId!5\n!quantity!3\n"
                                  "!HVDBObject+I!6\n}\n",
                                  0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->time().m_start, utc(2026, 12, 13));
    EXPECT_EQ(zero->meal_id(), 4);
    EXPECT_EQ(zero->input_id(), 5);
    EXPECT_DOUBLE_EQ(zero->quantity(), 3);
    EXPECT_EQ(zero->id(), 6);
}

TEST(CalRecordStored, AOneOffBlockOfAnotherClassStopsTheRead) {
    const hvtest::QuietErrors quiet;
    HVObject* made = nullptr;
    // The block opened by @o must hold an input. Another class there ends the whole read with an
    // exception instead of being skipped.
    EXPECT_EQ(hvtest::thrown_message([&] {
                  HVObject::read_new_from_text("{Record\n@o\n{HVDCalFast\n}\n!p!1\n}\n", &made, 15);
              }),
              "Object read failed.");
    // The record made before its entries failed is the caller's to free.
    ASSERT_NE(made, nullptr);
    // The planned flag comes after the bad block, so its still being false shows that nothing
    // behind that block was read.
    EXPECT_FALSE(dynamic_cast<HVDRecord&>(*made).is_planned());
    delete made;
}

TEST(CalRecord, InputIdAndOneOffExcludeEachOther) {
    HVDRecord record(utc(2026, 12, 13), 12, -1, 1, toast(31), false);
    // Choosing a stored input drops the one-off, so the record does not name two inputs.
    record.set_input_id(5);
    EXPECT_EQ(record.input_id(), 5);
    EXPECT_EQ(record.one_off_input(), nullptr);
    EXPECT_TRUE(is_marked(record));
    record.modify_location().clear();
    // With the same id and no one-off left to drop, nothing changes and no mark is set.
    record.set_input_id(5);
    EXPECT_FALSE(is_marked(record));
    record.set_input_id(-1);
    EXPECT_EQ(record.input_id(), -1);

    HVDRecord stored(utc(2026, 12, 13), 12, 5, 1, nullptr, false);
    std::unique_ptr<HVDInput> input(toast(5));
    // The reverse holds too: taking a one-off clears the stored id of 5. The differing address
    // below shows that the input was copied.
    stored.set_one_off_input(*input);
    EXPECT_EQ(stored.input_id(), -1);
    ASSERT_NE(stored.one_off_input(), nullptr);
    EXPECT_NE(stored.one_off_input(), input.get());
    EXPECT_TRUE(is_marked(stored));
    stored.modify_location().clear();
    // The new input is compared by content with the copy held, not by address, since the two are
    // different objects.
    stored.set_one_off_input(*input);
    EXPECT_FALSE(is_marked(stored)) << "an equal input changes nothing";
    // Renaming the source does not reach the record's copy; the change arrives only when the input
    // is set again.
    input->set_name("Rye toast");
    stored.set_one_off_input(*input);
    EXPECT_EQ(stored.one_off_input()->name(), "Rye toast");
    EXPECT_TRUE(is_marked(stored));

    HVDRecord kept(utc(2026, 12, 13), 12, -1, 1, nullptr, false);
    kept.input_id();
    kept.set_input_id(-1);
    EXPECT_EQ(kept.one_off_input(), nullptr);
}

TEST(CalRecord, ReplacingTheOneOffKeepsTheRecordsAmounts) {
    HVDRecord none(utc(2026, 12, 13), 12, 7, 1, nullptr, false);
    HVDInput picked(true);
    picked.set_name("Bagel");
    // Without a one-off there is nothing to replace, so the record keeps pointing to stored input
    // 7.
    none.replace_one_off(picked, nullptr);
    EXPECT_EQ(none.one_off_input(), nullptr);
    EXPECT_EQ(none.input_id(), 7);

    HVDInput* mine = toast(31);
    mine->set_target_amount(1, 250, nullptr, false);
    HVDRecord record(utc(2026, 12, 13), 12, -1, 1, mine, false);
    picked.set_target_amount(1, 900, nullptr, false);
    picked.set_target_amount(3, 4, nullptr, false);
    // The name comes from the picked input, but the record's own amounts win. Target 1 keeps 250
    // over 900, target 2 keeps 10 although the picked input lacks it, and target 3, found only in
    // the picked input, brings in its 4.
    record.replace_one_off(picked, nullptr);
    const HVDInput* oneOff = record.one_off_input();
    ASSERT_NE(oneOff, nullptr);
    EXPECT_EQ(oneOff->name(), "Bagel");
    EXPECT_DOUBLE_EQ(oneOff->target_amount(1), 250);
    EXPECT_DOUBLE_EQ(oneOff->target_amount(2), 10);
    EXPECT_DOUBLE_EQ(oneOff->target_amount(3), 4);
}

TEST(CalRecord, SettersAndIds) {
    // The number 7 serves as meal id, input id and the one-off's own id, so one replacement has to
    // reach more than one field.
    HVDRecord record(utc(2026, 12, 13), 7, 7, 1, toast(7), false);
    record.set_quantity(1);
    EXPECT_FALSE(is_marked(record));
    // NaN differs from every value, so it counts as a change from 1.
    record.set_quantity(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(is_marked(record));
    record.modify_location().clear();
    // Both calls repeat the values given at construction, so neither may leave a mark.
    record.set_meal_id(7);
    record.set_planned(false);
    EXPECT_FALSE(is_marked(record));
    record.set_planned(true);
    EXPECT_TRUE(is_marked(record));
    // Both ids are checked and replaced in one call; stopping after the first match would leave
    // the input id at 7.
    EXPECT_EQ(record.replace_id(7, 9), 0);
    EXPECT_EQ(record.meal_id(), 9);
    EXPECT_EQ(record.input_id(), 9);
}

TEST(CalRecord, CopiesAndTheCreateFunction) {
    HVDRecord source(utc(2026, 12, 13, 8), 12, -1, 2, toast(31), true);
    const HVDRecord copy(source);
    ASSERT_NE(copy.one_off_input(), nullptr);
    // The copy must own a separate one-off. Sharing the pointer would have two records free the
    // same input.
    EXPECT_NE(copy.one_off_input(), source.one_off_input());
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(source, 15));
    HVObject* made = nullptr;
    ASSERT_EQ(HVDRecord::create(&made, &source), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(source, 15));
    // The kind tells a record from a measurement, which carries M, when both are handled as
    // entries.
    EXPECT_EQ(dynamic_cast<HVDEntry&>(*made).kind(), 'R');
    const HVDCalFast other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDRecord::create(&refused, &other); }),
              "Dynamic cast to HVDRecord failed.");
    std::ostringstream out;
    source.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Record");
    EXPECT_NE(out.str().find("oneOff[0]:"), std::string::npos);
}

TEST(CalMgrRecords, FindRecordAnswersOnlyLiveRecords) {
    caltest::CalVezaz world;
    // Ids of -1 are enough here: the record can be added and found without a meal or an input.
    HVDRecord* record = world.add(new HVDRecord(utc(2026, 12, 13), -1, -1, 1, nullptr, false), "x");
    EXPECT_EQ(world.manager().find_record(record->id()), record);
    // The id exists but belongs to a record, so the look-up for meals answers null.
    EXPECT_EQ(world.manager().find_meal(record->id()), nullptr);
    // A deleted record is no longer answered, although its id was found a moment before.
    record->set_state('D');
    EXPECT_EQ(world.manager().find_record(record->id()), nullptr);
}

}  // namespace
