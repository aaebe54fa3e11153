#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibGui/qt/hvbuttonboxqt.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibGui/qt/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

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

    prayertest::PrayerStore data;
    PrayerMainQt window{data.db()};
};

// The keys the guide names work as soon as the praying screen opens: Right
// goes on to the next prayer, Esc ends the praying.
TEST_F(PrayerMainKeys, ThePrayingScreenTakesTheKeyboardWhenItOpens) {
    HVDPrayerType* family = data.add_type("Family");
    ASSERT_NE(data.add_prayer(family, "Healing", -1), nullptr);
    ASSERT_NE(data.add_prayer(family, "Work", -1), nullptr);
    data.prayers().set_delay(0);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.ui().shortcutButtonbox->isVisible(); }, 5000));
    // By the mouse: the button clicked had the focus, on the page that slides away.
    QPushButton* prayAll = window.ui().shortcutButtonbox->findChild<QPushButton*>();
    ASSERT_NE(prayAll, nullptr);
    QTest::mouseClick(prayAll, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() != nullptr; }, 5000));
    HVDPrayerPrayQt* first = screen();
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->allow_next() && first->isVisible(); }, 5000));
    EXPECT_TRUE(first->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == first)
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : "");
    press(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([this, first] { return screen() != nullptr && screen() != first; }, 5000));
    HVDPrayerPrayQt* second = screen();
    EXPECT_EQ(second->index(), 1);
    ASSERT_TRUE(QTest::qWaitFor([second] { return second->allow_next() && second->isVisible(); }, 5000));
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return screen() == nullptr; }, 5000));
}

}  // namespace
