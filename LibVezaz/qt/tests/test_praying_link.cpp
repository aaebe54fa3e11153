// A praying screen that a link opened (any web page can send one): it shows
// the prayer, but marks nothing until the person at the computer has acted in
// its window.
#include "LibVezaz/qt/tests/prayingtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using praytest::PrayingTest;

class LinkOpened : public PrayingTest {
protected:
    // A screen opened by a link over two prayers, with no delay; the event
    // loop has run, so a screen opened any other way would have marked.
    HVDPrayerPrayQt* open_by_link() {
        prayers()->set_delay(0);
        ids = add_prayers(2);
        EXPECT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, false, -1, &window, true), HVErrC_ok);
        HVDPrayerPrayQt* screen = top();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return screen;
    }
    bool allowed_soon(HVDPrayerPrayQt* screen) {
        return QTest::qWaitFor([screen] { return screen->allow_next(); }, hvtest::kEventWaitMs);
    }

    HVIdList ids;
};

TEST_F(LinkOpened, NothingIsMarkedUntilAKeyIsPressed) {
    HVDPrayerPrayQt* screen = open_by_link();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->allow_next());
    EXPECT_FALSE(marked(ids, 0));
    EXPECT_NE(last_label(), "Prayed");
    QTest::keyClick(screen, Qt::Key_Space);
    ASSERT_TRUE(allowed_soon(screen));
    EXPECT_TRUE(marked(ids, 0));
    EXPECT_EQ(last_label(), "Prayed");
}

TEST_F(LinkOpened, AClickInTheScreenIsAnActToo) {
    HVDPrayerPrayQt* screen = open_by_link();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(marked(ids, 0));
    QTest::mouseClick(screen->findChild<QWidget*>("createdLabel"), Qt::LeftButton);
    ASSERT_TRUE(allowed_soon(screen));
    EXPECT_TRUE(marked(ids, 0));
}

TEST_F(LinkOpened, ClosingAsTheFirstActMarksNothing) {
    QPointer<HVDPrayerPrayQt> screen = open_by_link();
    ASSERT_FALSE(screen.isNull());
    QTest::keyClick(screen.data(), Qt::Key_Escape);
    EXPECT_TRUE(wait_for_screens(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, hvtest::kEventWaitMs));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(marked(ids, 0));
}

TEST_F(LinkOpened, NextScreenIsOpenedByThePersonAndMarksAfterItsDelay) {
    HVDPrayerPrayQt* screen = open_by_link();
    ASSERT_NE(screen, nullptr);
    QTest::keyClick(screen, Qt::Key_Space);
    ASSERT_TRUE(allowed_soon(screen));
    screen->next_pressed();
    ASSERT_TRUE(wait_for_screens(2));
    ASSERT_TRUE(allowed_soon(top()));
    EXPECT_TRUE(marked(ids, 1));
}

}  // namespace
