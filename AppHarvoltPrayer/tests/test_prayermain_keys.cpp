// The main window's keys: praying by key, and the keyboard handed to the praying screen.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window, shown and active, driven by keys alone.
class PrayerMainKeys : public ::testing::Test {
protected:
    PrayerMainKeys() {
        window.resize(1200, 800);
        hvguitest::show_active(&window);
    }
    ~PrayerMainKeys() override {
        window.ui().centralwidget->close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    HVDPrayerPrayQt* screen() const {
        return qobject_cast<HVDPrayerPrayQt*>(window.ui().centralwidget->stack_top_dialog());
    }
    // A key pressed where the keyboard is now, as the user's key goes.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window, key, modifiers);
    }

    // Two prayers of one type to pray, the day's only button ("Pray all
    // prayers for today.") on the screen. A button the redraw made shows at
    // the next turn of the event loop; till then its key is not live.
    void two_prayers_to_pray() {
        HVDPrayerType* family = data.add_type("Family");
        ASSERT_NE(data.add_prayer(family, "Healing", -1), nullptr);
        ASSERT_NE(data.add_prayer(family, "Work", -1), nullptr);
        data.prayers().set_delay(0);
        ASSERT_EQ(window.update_display(), HVErrC_ok);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return pray_all() != nullptr && pray_all()->isVisible(); }, hvtest::kEventWaitMs));
    }
    QPushButton* pray_all() const { return window.ui().shortcutButtonbox->findChild<QPushButton*>(); }
    // The screen that opened takes the keyboard: Right goes on to the next
    // prayer, Esc ends the praying.
    void pray_on_by_keys() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() != nullptr; }, hvtest::kEventWaitMs));
        HVDPrayerPrayQt* first = screen();
        ASSERT_TRUE(
            QTest::qWaitFor([first] { return first->allow_next() && first->isVisible(); }, hvtest::kEventWaitMs));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(first->isAncestorOf(focus) || focus == first)
            << "focus on " << (focus ? focus->objectName().toStdString() + " " + focus->metaObject()->className() : "");
        press(Qt::Key_Right);
        ASSERT_TRUE(
            QTest::qWaitFor([this, first] { return screen() != nullptr && screen() != first; }, hvtest::kEventWaitMs));
        HVDPrayerPrayQt* second = screen();
        EXPECT_EQ(second->index(), 1);
        ASSERT_TRUE(
            QTest::qWaitFor([second] { return second->allow_next() && second->isVisible(); }, hvtest::kEventWaitMs));
        press(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([this] { return screen() == nullptr; }, hvtest::kEventWaitMs));
    }

    prayertest::PrayerStore data;
    PrayerMainQt window{data.db()};
};

// By the mouse: the button clicked had the focus, on the page that slides away.
TEST_F(PrayerMainKeys, ThePrayingScreenTakesTheKeyboardWhenItOpens) {
    ASSERT_NO_FATAL_FAILURE(two_prayers_to_pray());
    QTest::mouseClick(pray_all(), Qt::LeftButton);
    pray_on_by_keys();
}

// By keys alone, from the list of prayers to pray, where the keyboard is
// after Tab reaches the page.
TEST_F(PrayerMainKeys, PrayAllByItsKeyFromThePrayList) {
    ASSERT_NO_FATAL_FAILURE(two_prayers_to_pray());
    window.ui().prayList->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.ui().prayList->hasFocus(); }, hvtest::kEventWaitMs));
    press(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    pray_on_by_keys();
}

// Enter on a row of the list, which keeps the focus as its page slides away.
TEST_F(PrayerMainKeys, EnterOnARowOfThePrayListHandsTheKeyboardToTheScreen) {
    ASSERT_NO_FATAL_FAILURE(two_prayers_to_pray());
    HVTreeWidgetQt* list = window.ui().prayList;
    ASSERT_GT(list->topLevelItemCount(), 0);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, hvtest::kEventWaitMs));
    press(Qt::Key_Return);
    pray_on_by_keys();
}

}  // namespace
