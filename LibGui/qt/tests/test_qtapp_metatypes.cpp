// The value types that travel through Qt, under the names that coded slot
// and signal texts use.
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QMetaObject>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

using hvguitest::TestAppQt;
using hvguitest::UrlWindow;

namespace {

// Checks that the value types are registered with Qt under the text names that string-based calls
// look up. One test compares the id found by name with the compile-time id of each type, the other
// sends a std::string through a queued slot call, which Qt can store only for a registered type.
TEST(MetaTypes, EachTypeIsKnownByItsNameAndTravelsInAVariant) {
    TestAppQt app;
    EXPECT_EQ(QMetaType::type("HVId"), qMetaTypeId<HVId>());
    EXPECT_EQ(QMetaType::type("HVIdList"), qMetaTypeId<HVIdList>());
    EXPECT_EQ(QMetaType::type("HVDate"), qMetaTypeId<HVDate>());
    EXPECT_EQ(QMetaType::type("HVDateSlot"), qMetaTypeId<HVDateSlot>());
    EXPECT_EQ(QMetaType::type("string"), qMetaTypeId<std::string>());
    EXPECT_EQ(QMetaType::type("std::string"), qMetaTypeId<std::string>());
    const QVariant id = QVariant::fromValue(HVId(12, 3, -1));
    EXPECT_TRUE(id.value<HVId>() == HVId(12, 3, -1));
}

TEST(MetaTypes, AQueuedCallNamedWithStringReachesTheSlot) {
    TestAppQt app;
    std::unique_ptr<HVDatabase> database = hvguitest::loaded_database();
    UrlWindow window(database.get());
    EXPECT_GE(window.metaObject()->indexOfSlot("db_loaded(string)"), 0);
    std::string argument = "harvoltprayer://pray/9";
    app.take_url_argument(argument);
    // Q_ARG passes the type name "string" as text. The call is queued, so window.calls stays empty
    // until qWaitFor lets events run.
    const bool queued = QMetaObject::invokeMethod(&window, "db_loaded", Qt::QueuedConnection,
                                                  Q_ARG(string, std::string("prayers.hvprayer")));
    EXPECT_TRUE(queued);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.calls.empty(); }, hvtest::kEventWaitMs));
    // The 9 comes from the pending URL taken earlier; the slot's file name supplies none of it.
    EXPECT_EQ(window.calls[0].rest, "9");
}

}  // namespace
