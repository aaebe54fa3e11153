// The class registry, clones, and signals emitted and disconnected.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvconnectiondata.h"
#include "LibObject/object/hvobjectindex.h"
#include "LibObject/object/hvsignalobject.h"
#include "LibObject/tests/objecttestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using hvtest::thrown_message;

// A class that never registers itself.
class HVUnregistered : public HVObject {};

// Makes nothing and leaves the out pointer as it was. Only its address counts, as the second
// function offered for a name that already has one.
int fail_create(HVObject**, const HVObject*) { return HVErrC_ok; }

TEST(ObjectRegistry, EveryRegisteredNameResolvesAndCreates) {
    HVObjectIndex* index = HVObjectIndex::instance();
    ASSERT_GT(index->size(), 0);
    for (int id = 0; id < index->size(); ++id) {
        const HVObjectIndexEntry* entry = index->entry_by_id(id);
        ASSERT_NE(entry, nullptr);
        // Looking up by name must lead to the very entry found by id, so two ids sharing a name
        // would fail here.
        EXPECT_EQ(index->entry_by_name(entry->name()), entry) << entry->name();
        // An entry may carry a name without a create function; there is nothing to make for it.
        if (entry->create_function() == nullptr) continue;
        HVObject* made = nullptr;
        EXPECT_EQ(entry->create_function()(&made, nullptr), HVErrC_ok) << entry->name();
        // Owned before the checks, so that a failing ASSERT, which returns from the test, still
        // deletes the object.
        std::unique_ptr<HVObject> object(made);
        ASSERT_TRUE(object) << entry->name();
        EXPECT_GE(object->class_id(), 0) << entry->name();
    }
}

// Names are registered before main, so that a file can be read before any object
// of the class was made.
TEST(ObjectRegistry, NamesOfTheFileFormatsAreRegisteredBeforeUse) {
    HVObjectIndex* index = HVObjectIndex::instance();
    for (const char* name : {"HVDateRepeat", "HVDateSet", "HVCalendar", "HVCalendarEntry",
                             "HVQueryCond", "HVTestQuery", "Leaf", "HVTestLeaf", "HVTestLeafPlus",
                             "HVTestRecord"})
        EXPECT_NE(index->entry_by_name(name), nullptr) << name;
}

// The id comes back both as the return value and through the optional third argument. Offering
// another function for the name changes neither the id nor the function stored first.
TEST(ObjectRegistry, RepeatedNameKeepsItsIdAndFirstFunction) {
    HVObjectIndex* index = HVObjectIndex::instance();
    int first = -1, second = -1;
    const int answered = index->register_class("HVTestRepeated", &HVTestLeaf::create, &first);
    EXPECT_EQ(answered, first);
    EXPECT_EQ(index->register_class("HVTestRepeated", &fail_create, &second), first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(index->register_class("HVTestRepeated", &fail_create), first);
    EXPECT_EQ(index->entry_by_name("HVTestRepeated")->create_function(), &HVTestLeaf::create);
    EXPECT_EQ(index->entry_by_name("HVNotThere"), nullptr);
}

// HVTestLeaf answers to two names, "Leaf" and "HVTestLeaf". Both can be looked up, but class_id
// gives the entry of "HVTestLeaf", the name used when writing.
TEST(ObjectRegistry, WrittenNameIsTheLastRegistered) {
    HVTestLeaf leaf;
    EXPECT_EQ(leaf.class_id(), HVObjectIndex::instance()->entry_by_name("HVTestLeaf")->id());
    HVObjectIndexEntry* entry = nullptr;
    EXPECT_EQ(leaf.find_class_entry("Leaf", &entry), HVErrC_ok);
    EXPECT_EQ(entry->name(), "Leaf");
    // Unlike entry_by_name, which answers nullptr for an unknown name, this lookup throws.
    EXPECT_EQ(thrown_message([&] { leaf.find_class_entry("Nope", &entry); }),
              "Object Nope not in class index");
}

TEST(ObjectRegistry, EntryByIdOutsideTheRegistry) {
    HVObjectIndex* index = HVObjectIndex::instance();
    // -1 is the id of an object without a class, so it answers nullptr. An id equal to the size is
    // one past the last entry and throws.
    EXPECT_EQ(index->entry_by_id(-1), nullptr);
    const int size = index->size();
    EXPECT_EQ(thrown_message([&] { index->entry_by_id(size); }),
              "Element " + std::to_string(size) + " out of bounds (" + std::to_string(size) +
                  " items)");
}

// The clone comes back as a plain HVObject pointer; the cast shows that the subclass was made and
// the comparison that its fields came along.
TEST(ObjectRegistry, CloneMakesACopyOfTheSameClass) {
    HVTestLeafPlus plus;
    plus.m_text = "t";
    plus.m_extra = 3;
    std::unique_ptr<HVObject> copy(plus.clone());
    auto* typed = dynamic_cast<HVTestLeafPlus*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->m_extra, 3);
    EXPECT_TRUE(*copy == plus);
}

// Both calls need the class entry, clone to make the copy and write to name the block. Without a
// registration the id stays -1 and each throws.
TEST(ObjectRegistry, CloneAndWriteOfAnUnregisteredClassFail) {
    HVUnregistered object;
    EXPECT_EQ(thrown_message([&] { object.clone(); }), "Object has invalid id -1");
    std::ostringstream out;
    EXPECT_EQ(thrown_message([&] { object.write(out, 0); }), "Object has invalid id -1");
}

// The second argument is the object to copy from. The cast fails before anything is made, so the
// out pointer stays null and there is nothing to delete.
TEST(ObjectRegistry, CreateFunctionRefusesAnotherClass) {
    HVTestQuery query;
    HVObject* made = nullptr;
    EXPECT_EQ(thrown_message([&] { HVTestLeaf::create(&made, &query); }),
              "Dynamic cast to HVTestLeaf failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(ObjectRegistry, RegistryDumpToAFile) {
    HVObjectIndexEntry entry(7, "Name", nullptr);
    char buffer[256] = {};
    // One byte less than the buffer is offered, so the last zero stays and the buffer always ends
    // as a C string.
    std::FILE* file = fmemopen(buffer, sizeof buffer - 1, "w");
    ASSERT_NE(file, nullptr);
    entry.dump(file, 1);
    // The text reaches the buffer for certain only once the stream is closed, hence before the
    // comparison.
    std::fclose(file);
    EXPECT_STREQ(buffer, "    HVObjectIndexEntry Object:\n     ID   = 7\n     Name = Name\n");
}

// HVTestLeaf has no field for the tag "x", so the entry is kept. Kept entries count in the
// comparison: with no field differing, clearing them alone makes the objects unequal.
TEST(ObjectBase, AssignmentCopiesEntriesAndEqualityComparesThem) {
    HVTestLeaf source;
    std::istringstream in("{HVTestLeaf\n!x!1\n}\n");
    source.read(in, 0);
    HVTestLeaf target;
    EXPECT_FALSE(target == source);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.read_entry_count(), 1);
    target.clear_read_entries();
    EXPECT_FALSE(target == source);
    std::ostringstream out;
    // Named with its class to pass by any override, so only the base part is printed.
    source.HVObject::dump(out, 0);
    EXPECT_EQ(out.str(),
              "HVObject\n Read Entries\n    HVSerialisationEntry\n     entryType: 0\n"
              "     tag:       x\n     value:     1\n Connections\n");
}

// Shared by the tests through count_call; set it to 0 before counting.
int g_calls = 0;
int count_call(HVObject*, void*) {
    ++g_calls;
    return HVErrC_ok;
}
// Answers an error status instead of throwing, which lets the test look at what emit returns.
int fail_call(HVObject*, void*) {
    return report_warning(HVErrC_InvalidValue, HV_LOCATION, "refused");
}

TEST(ObjectSignals, EmitWithoutConnectionsDoesNothing) {
    HVTestLeaf leaf;
    static HVSignalObject key;
    EXPECT_EQ(leaf.emit_signal(&key, nullptr), HVErrC_ok);
    EXPECT_EQ(leaf.drop_connections_with(&leaf), HVErrC_ok);
}

// Connections are called in the order they were made: a counts 1, b fails, and c is never reached.
// The last connection belongs to another key and is not called either.
TEST(ObjectSignals, EmitStopsAtTheFirstFailure) {
    static HVSignalObject key, other;
    HVTestLeaf owner, a, b, c;
    HVConnectionData data(&owner);
    data.connect(&a, nullptr, &key, &count_call);
    data.connect(&b, nullptr, &key, &fail_call);
    data.connect(&c, nullptr, &key, &count_call);
    data.connect(&c, nullptr, &other, &count_call);
    g_calls = 0;
    // Keeps the expected warning off the error output. The stream is put back and the details
    // cleared, because the error instance is shared with other tests.
    HVError::instance()->set_stream(nullptr, 2);
    EXPECT_TRUE(is_error(data.emit(&key, nullptr)));
    HVError::instance()->set_stream(&std::cerr, 2);
    HVError::instance()->clear_details();
    EXPECT_EQ(g_calls, 1);
    // While blocked, emit answers ok and calls nobody: the count stays 1 and the failing
    // connection is not met.
    data.set_block_signals(true);
    EXPECT_EQ(data.emit(&key, nullptr), HVErrC_ok);
    EXPECT_EQ(g_calls, 1);
}

// The connections to a stand on both sides of the one to b, so stopping after the first match
// would leave two instead of one.
TEST(ObjectSignals, DisconnectRemovesEveryConnectionToTheObject) {
    static HVSignalObject key;
    HVTestLeaf owner, a, b;
    HVConnectionData data(&owner);
    data.connect(&a, nullptr, &key, &count_call);
    data.connect(&b, nullptr, &key, &count_call);
    data.connect(&a, nullptr, &key, &count_call);
    EXPECT_EQ(data.disconnect(&a), HVErrC_ok);
    EXPECT_EQ(data.connection_count(), 1);
    std::ostringstream out;
    data.dump(out, 0);
    EXPECT_EQ(out.str(), "HVConnectionData\n blockSignals: 0\n    HVConnection\n");
    std::ostringstream keyOut;
    key.dump(keyOut, 0);
    EXPECT_EQ(keyOut.str(), "HVSignalObject\n Value\n Base Class\n    HVSignal\n");
}

}  // namespace
