// What a refresh shows: rows in their scheme colours, new reminders in the
// alert dialog or as desktop messages by scheme, and the tray icon.
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/tests/notifylistqttestsupport.h"

#include <QSignalSpy>

using namespace hvguitest;

namespace {

// Most of the setup here is the same: register schemes, hand the list one full round of reminders
// through pass, then read what came out. The outcome is found in four places: the rows of the list
// widget, the queue of the alert dialog, the messages recorded by the notifier and the calls
// recorded by the tray. A scheme's response number and list flag choose the place, while priority
// sets the order. Tray calls and pop-ups depend on the event loop, so those tests let it run
// before they look.
TEST_F(NotifyListTest, TrayTakesTheIconOfTheHighestSchemeIdWhateverThePriorities) {
    add_scheme(kPrayerScheme, 40, true, ":/LibGui/images/32/Heart.png");
    add_scheme(kAlarmScheme, 40, true, ":/LibGui/images/32/Clock.png");
    pass({reminder("pray", 1, kPrayerScheme, 9.0), reminder("alarm", 2, kAlarmScheme, 1.0)});
    // The reminder with priority 9.0 heads the rows, yet the one icon call names the Clock of the
    // other scheme, so the icon does not follow the row order.
    EXPECT_EQ((std::vector<std::string>{"pray", "alarm"}), rows());
    EXPECT_EQ((std::vector<std::string>{"icon :/LibGui/images/32/Clock.png"}), m_tray->calls);
}

TEST_F(NotifyListTest, TopSchemeWithoutIconFallsBackToTheDefaultIcon) {
    add_scheme(kPrayerScheme, 40, true, ":/LibGui/images/32/Heart.png");
    add_scheme(kAlarmScheme, 40);
    pass({reminder("pray", 1, kPrayerScheme, 9.0), reminder("alarm", 2, kAlarmScheme)});
    // The Heart is passed over although its scheme has a reminder too: only the top scheme is
    // asked, and when it has no icon the default is used, not the next scheme's.
    EXPECT_EQ((std::vector<std::string>{std::string("icon ") + kDefaultIcon}), m_tray->calls);
}

// The show or hide comes one second after the refresh, not at once.
TEST_F(NotifyListTest, TrayShowsOrHidesOneSecondAfterEachRefresh) {
    struct Case {
        bool useTray;
        std::string defaultIcon;
        std::vector<std::string> calls;
    };
    // The tray shows only with the setting on and a default icon given; if either is missing, the
    // one call is a hide and no icon is set.
    const std::vector<Case> cases = {
        {true, kDefaultIcon, {std::string("icon ") + kDefaultIcon, "show"}},
        {false, kDefaultIcon, {"hide"}},
        {true, "", {"hide"}},
    };
    for (const Case& c : cases) {
        m_tray->calls.clear();
        // The setting is stored before the list is set up again, so that each case starts from its
        // own choice and default icon.
        m_settings.set("UseSystemTray", c.useTray ? "1" : "0");
        ASSERT_EQ(HVErrC_ok, m_list.set_up(m_listWidget, &m_window, c.defaultIcon));
        pass({});
        // The event loop has not run since the refresh, so a call found here would have been made
        // at once instead of by the timer.
        EXPECT_EQ(0, m_tray->count("show") + m_tray->count("hide"));
        // Waits for the number of calls, then compares them in order below, so the first case
        // needs both its icon and its show.
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->calls.size(), c.calls.size(), 5000);
        EXPECT_EQ(c.calls, m_tray->calls) << c.useTray << " " << c.defaultIcon;
    }
}

TEST_F(NotifyListTest, ToolTipIsTheApplicationNameAndRelease) {
    // The test does nothing beforehand, so the tip and the window must reach the tray while the
    // list is set up, without any refresh.
    EXPECT_EQ("HarvoltPrayer 2.8.00", m_tray->toolTip);
    EXPECT_EQ(&m_window, m_tray->window);
}

TEST_F(NotifyListTest, RowsTakeTheSchemeColourOnTheQtScaleWithContrastingText) {
    add_scheme(kPrayerScheme, 40, true, "", HVColour(100, 50, 50, 100));
    add_scheme(kAlarmScheme, 40, true, "", HVColour(10, 0, 20, 100));
    pass({reminder("light", 1, kPrayerScheme, 2.0), reminder("dark", 2, kAlarmScheme, 1.0)});
    ASSERT_EQ(2, m_listWidget->topLevelItemCount());
    const QColor light = m_listWidget->topLevelItem(0)->background(0).color();
    // Scheme colours run from 0 to 100 and are scaled to 255 with the fraction cut off: 50 gives
    // 127.5 and so 127, and below 10 gives 25.5 and so 25. The fourth value, 100, becomes an
    // opaque 255.
    EXPECT_EQ(QColor(255, 127, 127, 255), light);
    const QColor dark = m_listWidget->topLevelItem(1)->background(0).color();
    EXPECT_EQ(QColor(25, 0, 51, 255), dark);
    QColor expected;
    EXPECT_EQ(contrasting_qcolor(expected, light), m_listWidget->topLevelItem(0)->foreground(0).color());
    EXPECT_EQ(contrasting_qcolor(expected, dark), m_listWidget->topLevelItem(1)->foreground(0).color());
    // Catches a text colour that ignores its background: the light row and the dark row must not
    // get the same one.
    EXPECT_NE(m_listWidget->topLevelItem(0)->foreground(0).color(),
              m_listWidget->topLevelItem(1)->foreground(0).color());
    // The row keeps the whole three-part id, which the selection tests rely on, not only the first
    // number.
    EXPECT_EQ(HVId(1, 1, 2), m_listWidget->item_id(m_listWidget->topLevelItem(0)));
}

// Where a new reminder goes, by its scheme's response and list flag.
TEST_F(NotifyListTest, NewRemindersGoWhereTheirSchemeSays) {
    struct Case {
        int response;
        bool hasList;
        int dialog;
        int rows;
        size_t messages;
    };
    // Response 100 goes to the dialog, 80 to a desktop message, 40 to the list alone and 20
    // nowhere, even with the list flag set. The flag adds a row independently of the dialog or
    // message: 80 without it gives one message and no row.
    const std::vector<Case> cases = {
        {100, true, 1, 1, 0}, {100, false, 1, 0, 0}, {80, true, 0, 1, 1},
        {80, false, 0, 0, 1}, {40, true, 0, 1, 0},   {20, true, 0, 0, 0},
    };
    another_program_active();
    int scheme = 3000;
    for (const Case& c : cases) {
        // Closes what the case before left in the dialog, so that the counts below belong to this
        // case alone.
        m_list.dialog().on_closeAllButton_pressed();
        m_notifier.messages.clear();
        // Each case takes a fresh scheme id from 3001 up, so object 7 counts as a new reminder
        // again although the round before had it too.
        add_scheme(++scheme, c.response, c.hasList);
        pass({reminder("due", 7, scheme)});
        EXPECT_EQ(c.dialog, m_list.dialog().waiting_count()) << c.response << " " << c.hasList;
        EXPECT_EQ(c.rows, m_listWidget->topLevelItemCount()) << c.response << " " << c.hasList;
        // The widget is hidden altogether when it has no rows. isVisibleTo asks relative to the
        // window, so the answer holds even while the window itself is not shown.
        EXPECT_EQ(c.rows > 0, m_listWidget->isVisibleTo(&m_window)) << c.response << " " << c.hasList;
        EXPECT_EQ(c.messages, m_notifier.messages.size()) << c.response << " " << c.hasList;
    }
}

TEST_F(NotifyListTest, ReminderOfAnUnregisteredSchemeShowsNowhere) {
    another_program_active();
    QSignalSpy updated(&m_list, &HVNotifyListQt::updated);
    pass({reminder("stray", 7, 4242)});
    EXPECT_EQ(0, m_listWidget->topLevelItemCount());
    EXPECT_EQ(0, m_list.dialog().waiting_count());
    EXPECT_TRUE(m_notifier.messages.empty());
    // The refresh still reports itself once, though nothing it was given could be shown.
    EXPECT_EQ(1, updated.count());
}

TEST_F(NotifyListTest, OnlyNewRemindersPopUp) {
    add_scheme(kPrayerScheme, 80);
    pass({reminder("pray", 1, kPrayerScheme)});
    pass({reminder("pray", 1, kPrayerScheme), reminder("again", 2, kPrayerScheme)});
    // Three reminders were passed in two rounds but only two messages sent, as "pray" was already
    // known in the second.
    ASSERT_EQ(2u, m_notifier.messages.size());
    EXPECT_EQ("again", m_notifier.messages[1].second);
}

TEST_F(NotifyListTest, TwoMessagesInOneRefreshLeaveTheSecondForTheClick) {
    add_scheme(kPrayerScheme, 80);
    pass({reminder("first", 11, kPrayerScheme, 5.0), reminder("second", 22, kPrayerScheme, 1.0)});
    const std::vector<std::pair<std::string, std::string>> expected = {{"HarvoltPrayer", "first"},
                                                                      {"HarvoltPrayer", "second"}};
    EXPECT_EQ(expected, m_notifier.messages);
    // The list remembers a single object for clicks, so the later message, with priority 1.0, has
    // replaced 11 by 22.
    EXPECT_EQ(22, m_list.balloon_id());
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    // A click on the older message too opens the latest one's object.
    m_notifier.click(1);
    m_notifier.click(2);
    ASSERT_EQ(2, selected.count());
    for (int i = 0; i < 2; ++i) {
        const HVIdList ids = selected.at(i).at(0).value<HVIdList>();
        ASSERT_EQ(1, ids.size());
        // Only the first number is remembered for a message, so the id arrives as 22, -1, -1 and
        // not as the row's full id.
        EXPECT_EQ(HVId(22, -1, -1), ids.first());
    }
}

// Every window has its own list; a click on one window's message is no
// business of another's.
TEST_F(NotifyListTest, OnlyTheListThatAskedForAMessageAnswersItsClick) {
    QWidget otherWindow;
    HVNotifyListQt other;
    ASSERT_EQ(HVErrC_ok, other.set_up(nullptr, &otherWindow, ""));
    other.add_scheme(new HVNotifyScheme(kPrayerScheme, "prayer", 80, "", true, HVColour(50, 50, 50, 100)));
    // The second list gets its round by hand: start_check opens it, add_item fills it and refresh
    // shows it.
    other.start_check();
    other.add_item(reminder("elsewhere", 33, kPrayerScheme));
    ASSERT_EQ(HVErrC_ok, other.refresh());
    add_scheme(kPrayerScheme, 80);
    // Set only now, after the other list's message went out, so that just "here" fails and needs a
    // pop-up.
    m_notifier.fail = true;
    pass({reminder("here", 44, kPrayerScheme)});
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, other.popup());
    ASSERT_NE(nullptr, m_list.popup());
    EXPECT_EQ("here", m_list.popup()->message().toStdString());
    QSignalSpy mine(&m_list, &HVNotifyListQt::select_list);
    QSignalSpy theirs(&other, &HVNotifyListQt::select_list);
    // Both lists share the notifier. Message 1 is the other list's, so only that list may answer.
    m_notifier.click(1);
    ASSERT_EQ(1, theirs.count());
    EXPECT_EQ(HVId(33, -1, -1), theirs.at(0).at(0).value<HVIdList>().first());
    EXPECT_EQ(0, mine.count());
}

TEST_F(NotifyListTest, ClickWithNoMessageShownOnlyRestoresTheMinimisedWindow) {
    m_window.showMinimized();
    ASSERT_TRUE(m_window.isMinimized());
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    // No message was sent, so there is no object to open; bringing the window back does not depend
    // on one.
    m_list.message_clicked();
    EXPECT_FALSE(m_window.isMinimized());
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(0, selected.count());
}

TEST_F(NotifyListTest, MessageTheDesktopCouldNotShowPopsUpInTheWindow) {
    // A child widget is visible only if its parent is, so the window must be shown for the
    // pop-up's visibility to mean anything.
    m_window.show();
    m_notifier.fail = true;
    add_scheme(kPrayerScheme, 80);
    pass({reminder("pray <now> & then", 5, kPrayerScheme)});
    QCoreApplication::processEvents();
    HVNotifyPopupQt* popup = m_list.popup();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(&m_window, popup->parentWidget());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ("pray <now> & then", popup->message().toStdString());
    // QRect's bottom is the last row inside the rectangle, so one more equals the window's height
    // when the pop-up sits flush with the lower edge.
    EXPECT_EQ(m_window.height(), popup->geometry().bottom() + 1);
    EXPECT_EQ(m_window.width(), popup->width());
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    QTest::mouseClick(popup, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(HVId(5, -1, -1), selected.at(0).at(0).value<HVIdList>().first());
}

TEST_F(NotifyListTest, PopUpHidesOnItsOwnAfterItsTime) {
    m_window.show();
    m_notifier.fail = true;
    add_scheme(kPrayerScheme, 80);
    pass({reminder("pray", 5, kPrayerScheme)});
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, m_list.popup());
    EXPECT_TRUE(m_list.popup()->isVisible());
    // The limit is the pop-up's own time plus three seconds of slack, so it follows a change of
    // kShowMs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_list.popup()->isVisible(), HVNotifyPopupQt::kShowMs + 3000);
}

TEST_F(NotifyListTest, WithdrawnReminderLeavesTheDialog) {
    another_program_active();
    add_scheme(kPrayerScheme, 100);
    pass({reminder("one", 1, kPrayerScheme), reminder("two", 2, kPrayerScheme)});
    ASSERT_EQ(2, m_list.dialog().waiting_count());
    // Leaving "one" out of the next round is what withdraws it; "two" is still waiting and must
    // not be queued twice.
    pass({reminder("two", 2, kPrayerScheme)});
    ASSERT_EQ(1, m_list.dialog().waiting_count());
    EXPECT_EQ("two", m_list.dialog().waiting(0)->m_message);
}

TEST_F(NotifyListTest, DumpShowsTheListAndItsDialog) {
    add_scheme(kPrayerScheme, 40);
    pass({reminder("pray", 1, kPrayerScheme)});
    std::ostringstream out;
    m_list.dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(0u, text.find("HVNotifyListQt"));
    // Only the presence of these parts is checked, not their order; the class name alone has a
    // fixed place, at the very start.
    for (const char* part : {"Base Class", "HVNotifyList", " selected", " dialog", "HVNotifyDialogQt"})
        EXPECT_NE(std::string::npos, text.find(part)) << part;
}

}  // namespace
