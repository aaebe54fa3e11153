// Named connections: a receiver and a coded slot text connected later.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibObject/object/hvobject.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QSpinBox>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Spin boxes have a signal and a slot of one int, found by their coded texts.
struct SlotConnect : ::testing::Test {
    hvtest::QuietErrors quiet;
    QSpinBox sender;
    QSpinBox receiver;
    SlotConnect() {
        // A spin box clamps values to its range and emits valueChanged just when its value
        // changes. Both boxes start at 0, so the tests send other values within 0 to 100, and a
        // receiver still at 0 means that nothing arrived.
        sender.setRange(0, 100);
        receiver.setRange(0, 100);
    }
};

TEST_F(SlotConnect, DeliversTheSignalToTheNamedSlot) {
    HVSlotQt slot(&receiver, "1setValue( int )");
    EXPECT_EQ(slot.connect(&sender, "2valueChanged( int )", Qt::AutoConnection), HVErrC_ok);
    sender.setValue(7);
    EXPECT_EQ(receiver.value(), 7);
}

TEST_F(SlotConnect, EmptyOrReceiverlessSlotsConnectNothing) {
    // The three ways to lack a target: nothing set, a text without a receiver, and a receiver
    // without a text. Each is a quiet no-op that returns ok, unlike the refused connections below.
    const HVSlotQt empties[] = {HVSlotQt(), HVSlotQt(nullptr, "1setValue( int )"), HVSlotQt(&receiver, "")};
    for (const HVSlotQt& slot : empties) {
        EXPECT_EQ(slot.connect(&sender, "2valueChanged( int )", Qt::AutoConnection), HVErrC_ok);
        EXPECT_EQ(current_error_status(), 0);
    }
    sender.setValue(5);
    EXPECT_EQ(receiver.value(), 0);
}

// A connection Qt refuses is a warning naming both coded texts, signal first.
TEST_F(SlotConnect, RefusedConnectionsWarn) {
    struct Case {
        QObject* sender;
        const char* signal;
        const char* slot;
    } cases[] = {
        {&sender, "2valueChanged( int )", "1no_such_slot( int )"},
        {&sender, "2no_such_signal( int )", "1setValue( int )"},
        {&sender, "2valueChanged( int )", "1setValue( QDate )"},
        {nullptr, "2valueChanged( int )", "1setValue( int )"},
    };
    for (const Case& c : cases) {
        HVSlotQt slot(&receiver, c.slot);
        const int status = slot.connect(c.sender, c.signal, Qt::AutoConnection);
        EXPECT_EQ(status_severity(status), 2) << c.slot;
        // The remainder compares the last five decimal digits, leaving aside whatever the status
        // carries above them; the severity is checked on its own.
        EXPECT_EQ(status % 100000, HVErrC_ObjectUnknown % 100000);
        ASSERT_NE(HVError::instance()->current_detail(), nullptr);
        EXPECT_EQ(HVError::instance()->current_detail()->message(0),
                  std::string("Could not connect ") + c.signal + " to " + c.slot);
        // Clears the detail so that the next round cannot pass on the message left by this one.
        HVError::instance()->clear_details();
    }
    sender.setValue(9);
    EXPECT_EQ(receiver.value(), 0);
}

TEST_F(SlotConnect, OneSlotServesTwoSendersIndependently) {
    QSpinBox other;
    other.setRange(0, 100);
    HVSlotQt slot(&receiver, "1setValue( int )");
    // The copy carries receiver and slot text along, so it can connect a second sender to the same
    // slot.
    const HVSlotQt copy(slot);
    EXPECT_EQ(slot.connect(&sender, "2valueChanged( int )", Qt::AutoConnection), HVErrC_ok);
    EXPECT_EQ(copy.connect(&other, "2valueChanged( int )", Qt::AutoConnection), HVErrC_ok);
    sender.setValue(1);
    EXPECT_EQ(receiver.value(), 1);
    other.setValue(2);
    EXPECT_EQ(receiver.value(), 2);
    // Cuts just the links from sender to receiver. The link made through the copy stands, so the 3
    // from the other box still arrives.
    QObject::disconnect(&sender, nullptr, &receiver, nullptr);
    sender.setValue(4);
    other.setValue(3);
    EXPECT_EQ(receiver.value(), 3);
}

TEST_F(SlotConnect, DumpShowsTheSlotText) {
    std::ostringstream out;
    HVSlotQt(&receiver, "1do_update( )").dump(out, 0);
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for a prefix.
    EXPECT_EQ(out.str().rfind("HVSlotQt", 0), 0u);
    EXPECT_NE(out.str().find("1do_update( )"), std::string::npos);
}

}  // namespace
