// The real tray where the desktop has none: the main window's icon stands in.
#include "LibGui/qt/notify/hvsystemtrayqt.h"
#include "LibGui/qt/tests/notifylistqttestsupport.h"

#include <QIcon>
#include <QPixmap>

using namespace hvguitest;

namespace {

// Icons are compared as 32 by 32 pictures, since QIcon has no comparison of its own. The tests
// give the tray a window and an icon, then watch the window's icon appear on show and go on hide,
// first directly and then through a list's delayed refresh. They are skipped where a real tray
// exists.
QImage image_of(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

class SystemTrayTest : public ::testing::Test {
protected:
    SystemTrayTest() : m_settings("systemtray") {}
    // Declared before the window because a QWidget can only be made once the application exists.
    TestAppQt m_app;
    WindowSettings m_settings;
    QWidget m_window;
};

TEST_F(SystemTrayTest, WithoutADesktopTrayTheWindowIconStandsIn) {
    HVSystemTrayQt tray;
    if (tray.available()) GTEST_SKIP() << "this desktop has a system tray";
    tray.set_window(&m_window);
    tray.set_icon(kDefaultIcon);
    tray.set_tool_tip("HarvoltPrayer 2.8.00");
    // Setting the icon only stores it; the window changes with show.
    EXPECT_TRUE(m_window.windowIcon().isNull());
    tray.show();
    ASSERT_FALSE(m_window.windowIcon().isNull());
    EXPECT_EQ(image_of(QIcon(kDefaultIcon)), image_of(m_window.windowIcon()));
    // Hidden: the application's logo, none for this application.
    tray.hide();
    EXPECT_TRUE(m_window.windowIcon().isNull());
}

TEST_F(SystemTrayTest, ListShowsTheTopIconInTheWindowOneSecondAfterARefresh) {
    HVNotifyListQt list;
    list.reset(true);
    ASSERT_EQ(HVErrC_ok, list.set_up(nullptr, &m_window, kDefaultIcon));
    if (list.tray_port()->available()) GTEST_SKIP() << "this desktop has a system tray";
    list.add_scheme(new HVNotifyScheme(kAlarmScheme, "alarm", 40, ":/LibGui/images/32/Clock.png", true,
                                       HVColour(50, 50, 50, 100)));
    list.start_check();
    list.add_item(HVNotifyItem("alarm", HVId(1), kAlarmScheme, 1.0, HVDate::end_of_time()));
    ASSERT_EQ(HVErrC_ok, list.refresh());
    EXPECT_TRUE(m_window.windowIcon().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.windowIcon().isNull(), 5000);
    // The reminder's scheme icon wins over the default given to set_up.
    EXPECT_EQ(image_of(QIcon(":/LibGui/images/32/Clock.png")), image_of(m_window.windowIcon()));
}

}  // namespace
