// A web page's link opens the praying screen of the running program: the
// screen shows, but no prayer is marked prayed until the person at the
// computer has acted in it, even with no praying delay.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/eventwaittestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen opened by the link, on a file whose one prayer is to pray with no delay.
class LinkScreen {
public:
    explicit LinkScreen(const char* folder) : m_settings(folder), m_folder(folder) {}
    HVDPrayerPrayQt* open() {
        const std::string file = roadtest::make_prayer_file(hvtest::fresh_dir(m_folder), {"Healing"});
        std::vector<QString> modals;
        if (file.empty() || program.app().add_recent_file(file, 0) != HVErrC_ok || !program.start(modals))
            return nullptr;
        program.prayers().set_delay(0);
        PrayerMainQt* window = program.window();
        program.app().url_scheme(QUrl("harvoltprayer://PrayAll/"));
        if (!QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, hvtest::kEventWaitMs))
            return nullptr;
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return urltest::top_screen(window);
    }
    roadtest::Program program;

private:
    hvguitest::WindowSettings m_settings;
    const char* m_folder;
};

// Only a key in the screen's own window is the person's act there: a key, a
// click or a shortcut in another window of the program marks nothing.
TEST(PrayerLink, AnActInAnotherWindowOfTheProgramMarksNothing) {
    LinkScreen link("prayerlinkother");
    HVDPrayerPrayQt* screen = link.open();
    ASSERT_NE(screen, nullptr);
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTest::keyClick(&other, Qt::Key_Space);
    QTest::keyClick(&other, Qt::Key_Right);
    QTest::mouseClick(&other, Qt::LeftButton);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(screen->allow_next());
    EXPECT_NE(link.program.window()->database()->undo_label(), "Prayed");
    QTest::keyClick(screen, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->allow_next(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(link.program.window()->database()->undo_label(), "Prayed");
    link.program.window()->ui().centralwidget->close_all();
}

// The screen a link opens has the keyboard: the person's first keys, pressed
// wherever the keyboard is, reach it without a Tab or a click first.
TEST(PrayerLink, TheScreenALinkOpensTakesTheFirstKeys) {
    LinkScreen link("prayerlinkkeys");
    HVDPrayerPrayQt* screen = link.open();
    ASSERT_NE(screen, nullptr);
    PrayerMainQt* window = link.program.window();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, hvtest::kEventWaitMs));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == screen || screen->isAncestorOf(focus))
        << "focus on " << focus->objectName().toStdString() << " " << focus->metaObject()->className();
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->allow_next(); }, hvtest::kEventWaitMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) == nullptr; }, hvtest::kEventWaitMs));
    window->ui().centralwidget->close_all();
}

TEST(PrayerLink, PrayAllWithNoDelayMarksNothingUntilAKey) {
    roadtest::Program program;
    hvguitest::WindowSettings settings("prayerlink");
    const std::string file = roadtest::make_prayer_file(hvtest::fresh_dir("prayerlink"), {"Healing"});
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(program.app().add_recent_file(file, 0), HVErrC_ok);
    std::vector<QString> modals;
    ASSERT_TRUE(program.start(modals));
    program.prayers().set_delay(0);
    PrayerMainQt* window = program.window();
    program.app().url_scheme(QUrl("harvoltprayer://PrayAll/"));
    ASSERT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, hvtest::kEventWaitMs));
    HVDPrayerPrayQt* screen = urltest::top_screen(window);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const HVDPrayer* prayer = program.prayers().find_prayer(screen->ids().at(0).m_id);
    ASSERT_NE(prayer, nullptr);
    // The file's prayer was made, and so counts as prayed, three days ago.
    const HVDate yesterday = HVDate::now() - HVDuration::from_parts(1, 0, 0);
    EXPECT_TRUE(yesterday > prayer->last_prayer());
    EXPECT_FALSE(screen->allow_next());
    EXPECT_NE(window->database()->undo_label(), "Prayed");
    QTest::keyClick(screen, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->allow_next(); }, hvtest::kEventWaitMs));
    EXPECT_TRUE(prayer->last_prayer() > yesterday);
    EXPECT_EQ(window->database()->undo_label(), "Prayed");
    window->ui().centralwidget->close_all();
}

}  // namespace
