// Coded texts with the 8-bit string type, as the program's windows write them.
#include "LibGui/qt/tests/test_connect_string.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends a string through coded connections, once directly and once queued, where the types are
// registered first because Qt must copy a queued argument.
TEST(SlotString, DirectAndQueuedDelivery) {
    register_hv_meta_types();
    StringLoader loader;
    StringWindow window;
    HVSlotQt slot(&window, "1db_loaded( string )");
    EXPECT_EQ(slot.connect(&loader, "2load_complete( string )", Qt::DirectConnection), 0);
    emit loader.load_complete("a.vez");
    EXPECT_EQ(window.loaded, std::vector<std::string>{"a.vez"});

    StringLoader later;
    EXPECT_EQ(slot.connect(&later, "2load_complete( string )", Qt::QueuedConnection), 0);
    emit later.load_complete("b.vez");
    // Still one entry: the queued call waits as an event until processEvents runs, whereas the
    // direct one arrived inside the emit.
    EXPECT_EQ(window.loaded.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.loaded, (std::vector<std::string>{"a.vez", "b.vez"}));
}

}  // namespace
