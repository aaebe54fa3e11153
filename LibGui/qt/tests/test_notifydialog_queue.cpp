// The alert dialog: one reminder at a time, highest priority first, shown only
// while the user works in another program.
#include "LibGui/qt/notify/hvnotifydialogqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// Feeds reminders to one alert dialog and watches its text, its count of waiting reminders, its
// visibility and its signals. Each test starts without an active window, because add() drops a
// reminder that arrives while another window of the application is active. The reminder on display
// is the top of the queue; closing or withdrawing takes out one, while Close All and Go empty it.
// The owner is a bare widget, and its state and place among its siblings tell whether the dialog
// restored or lowered it.
class NotifyDialogTest : public ::testing::Test {
protected:
    NotifyDialogTest() : m_settings("notifydialog") {
        QApplication::setActiveWindow(nullptr);
        m_dialog.set_owner(&m_owner);
    }
    // The active window is state of the whole application. It is cleared here while m_app still
    // lives, since members are destroyed after this body.
    ~NotifyDialogTest() override { QApplication::setActiveWindow(nullptr); }

    // The id becomes the first part of the HVId, by which a signal is matched to its reminder: 91
    // comes back as HVId(91, 0, 0).
    static HVNotifyItem reminder(const std::string& message, int id, double priority) {
        return HVNotifyItem(message, HVId(id, 0, 0), 1000, priority, HVDate::end_of_time());
    }
    std::string shown() const { return label("notificationMessage")->text().toStdString(); }
    QLabel* label(const char* name) const { return m_dialog.findChild<QLabel*>(name); }
    QPushButton* button(const char* name) const { return m_dialog.findChild<QPushButton*>(name); }
    // isVisibleTo tells whether the button would show if the dialog did, so the answer does not
    // depend on the dialog being up.
    bool close_all_shown() const { return button("closeAllButton")->isVisibleTo(&m_dialog); }
    // The lowest priority arrives first and two are equal, so arrival order and display order
    // differ: "nine a", "nine b", then "five".
    void add_five_nine_nine() {
        ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("five", 5, 5.0)));
        ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("nine a", 91, 9.0)));
        ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("nine b", 92, 9.0)));
    }

    // Declared first, so that the application exists before the widgets below are built and is
    // destroyed after them.
    TestAppQt m_app;
    WindowSettings m_settings;
    QWidget m_owner;
    HVNotifyDialogQt m_dialog;
};

TEST_F(NotifyDialogTest, FormCarriesItsNamesTextsAndWindowFlags) {
    EXPECT_EQ("HVNotifyDialogQt", m_dialog.objectName().toStdString());
    EXPECT_EQ(QSize(411, 99), m_dialog.size());
    EXPECT_EQ("Notification...", m_dialog.windowTitle().toStdString());
    // No reminder has been added yet, so the label still holds the text of the form.
    EXPECT_EQ("The notification...", shown());
    EXPECT_EQ(Qt::PlainText, label("notificationMessage")->textFormat());
    EXPECT_EQ(QSize(48, 48), label("logoLabel")->maximumSize());
    struct Case {
        const char* name;
        const char* text;
        const char* tip;
    };
    const std::vector<Case> cases = {
        {"closeButton", "Close", "Closes this notification."},
        {"closeAllButton", "Close All", ""},
        {"optionsButton", "Options", "Other options for this notification..."},
        {"goButton", "Go", "Views the entry that triggered the notification."},
    };
    // The status tip must equal the tool tip, and both are empty for Close All.
    for (const Case& c : cases) {
        QPushButton* b = button(c.name);
        ASSERT_NE(nullptr, b) << c.name;
        EXPECT_EQ(c.text, b->text().toStdString());
        EXPECT_EQ(c.tip, b->toolTip().toStdString());
        EXPECT_EQ(c.tip, b->statusTip().toStdString());
    }
    EXPECT_TRUE(button("goButton")->isDefault());
    EXPECT_TRUE(m_dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(m_dialog.testAttribute(Qt::WA_ShowWithoutActivating));
    // Initialising again must not lose the flags that keep the alert above other windows without
    // taking the focus from them.
    m_dialog.initialise(true);
    EXPECT_TRUE(m_dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(m_dialog.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(NotifyDialogTest, ShowsHighestPriorityFirstAndEqualOnesInArrivalOrder) {
    add_five_nine_nine();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ("nine a", shown());
    EXPECT_TRUE(close_all_shown());
    m_dialog.on_closeButton_pressed();
    EXPECT_EQ("nine b", shown());
    m_dialog.on_closeButton_pressed();
    EXPECT_EQ("five", shown());
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(NotifyDialogTest, CloseAllShowsOnlyWithTwoOrMoreWaiting) {
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    EXPECT_FALSE(close_all_shown());
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("two", 2, 1.0)));
    EXPECT_TRUE(close_all_shown());
}

TEST_F(NotifyDialogTest, CloseWithTwoWaitingShowsTheSecondAndLeavesCloseAllAsItWas) {
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 2.0)));
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("two", 2, 1.0)));
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    EXPECT_EQ("two", shown());
    EXPECT_EQ(1, m_dialog.waiting_count());
    // One reminder is left, a count at which add() would not show Close All; closing a reminder
    // does not hide the button.
    EXPECT_TRUE(close_all_shown());
    EXPECT_TRUE(m_dialog.isVisible());
}

// The owner is a child here, so that its place in the stacking order shows.
TEST_F(NotifyDialogTest, CloseOnTheLastHidesAndLowersTheOwner) {
    QWidget parent;
    // A sibling is needed to tell the order: with the owner as the only child, first and last
    // would be the same.
    QWidget other(&parent);
    m_owner.setParent(&parent);
    ASSERT_EQ(&m_owner, parent.children().last());
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(0, m_dialog.waiting_count());
    // Qt keeps children in stacking order with the topmost last, so a lowered owner moves from
    // last to first.
    EXPECT_EQ(&m_owner, parent.children().first());
    // A parent deletes its children, and m_owner is a member of the fixture, so it must be
    // detached before the local parent goes out of scope.
    m_owner.setParent(nullptr);
}

TEST_F(NotifyDialogTest, WithdrawnReminderHidesWithoutLoweringTheOwner) {
    QWidget parent;
    QWidget other(&parent);
    m_owner.setParent(&parent);
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    // Removing a reminder that is not waiting succeeds and changes nothing.
    ASSERT_EQ(HVErrC_ok, m_dialog.remove(reminder("other", 2, 1.0)));
    EXPECT_TRUE(m_dialog.isVisible());
    // The priority is 7.0 here but was 1.0 when added, so a reminder is matched without regard to
    // its priority.
    ASSERT_EQ(HVErrC_ok, m_dialog.remove(reminder("one", 1, 7.0)));
    EXPECT_FALSE(m_dialog.isVisible());
    // Still last, so still on top: only closing by the user lowers the owner.
    EXPECT_EQ(&m_owner, parent.children().last());
    m_owner.setParent(nullptr);
}

TEST_F(NotifyDialogTest, CloseAllEmptiesHidesAndLowers) {
    QWidget parent;
    QWidget other(&parent);
    m_owner.setParent(&parent);
    add_five_nine_nine();
    QTest::mouseClick(button("closeAllButton"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(0, m_dialog.waiting_count());
    EXPECT_EQ(&m_owner, parent.children().first());
    m_owner.setParent(nullptr);
}

TEST_F(NotifyDialogTest, GoRestoresTheMinimisedOwnerAndOpensTheTopReminder) {
    m_owner.showMinimized();
    ASSERT_TRUE(m_owner.isMinimized());
    // The platform's activation of the shown owner comes first; then the user
    // turns to another program.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    add_five_nine_nine();
    ASSERT_EQ(3, m_dialog.waiting_count());
    QSignalSpy selected(&m_dialog, &HVNotifyDialogQt::selected);
    QTest::mouseClick(button("goButton"), Qt::LeftButton);
    EXPECT_FALSE(m_owner.isMinimized());
    EXPECT_TRUE(m_owner.isVisible());
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(HVId(91, 0, 0), selected.at(0).at(0).value<HVId>());
    // Go opens only the top reminder, 91, yet clears all three.
    EXPECT_EQ(0, m_dialog.waiting_count());
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(NotifyDialogTest, OptionsAsksForAMenuAtTheButton) {
    // Away from the screen's origin, local and global coordinates differ, so a position that was
    // not mapped would fail the check below.
    m_dialog.move(300, 200);
    add_five_nine_nine();
    QSignalSpy menu(&m_dialog, &HVNotifyDialogQt::context_menu);
    QTest::mouseClick(button("optionsButton"), Qt::LeftButton);
    ASSERT_EQ(1, menu.count());
    EXPECT_EQ(HVId(91, 0, 0), menu.at(0).at(0).value<HVId>());
    EXPECT_EQ(m_dialog.mapToGlobal(button("optionsButton")->pos()), menu.at(0).at(1).toPoint());
    // Asking for the menu takes nothing from the queue, and the dialog stays up.
    EXPECT_EQ(3, m_dialog.waiting_count());
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(NotifyDialogTest, EmptyDialogGoAndOptionsSendNothing) {
    QSignalSpy selected(&m_dialog, &HVNotifyDialogQt::selected);
    QSignalSpy menu(&m_dialog, &HVNotifyDialogQt::context_menu);
    // With nothing waiting there is no id to send, so both slots must return without a signal.
    m_dialog.on_goButton_pressed();
    m_dialog.on_optionsButton_pressed();
    EXPECT_EQ(0, selected.count());
    EXPECT_EQ(0, menu.count());
}

TEST_F(NotifyDialogTest, CloseBoxClosesOneReminderAtATime) {
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 2.0)));
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("two", 2, 1.0)));
    // The close box acts like the Close button: the first close takes out "one" and leaves the
    // dialog up, the second takes out the last and hides it.
    m_dialog.close();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ("two", shown());
    m_dialog.close();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(0, m_dialog.waiting_count());
}

TEST_F(NotifyDialogTest, ReminderArrivingWhileTheApplicationIsActiveIsNeverShown) {
    QWidget active;
    active.show();
    QApplication::setActiveWindow(&active);
    ASSERT_EQ(&active, QApplication::activeWindow());
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    EXPECT_FALSE(m_dialog.isVisible());
    // The reminder is dropped, not held back: once no window is active, the next add shows "two"
    // and "one" does not return.
    EXPECT_EQ(0, m_dialog.waiting_count());
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("two", 2, 1.0)));
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ("two", shown());
}

TEST_F(NotifyDialogTest, MessagesAreShownAsPlainText) {
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("<b>bold</b> & co", 1, 1.0)));
    EXPECT_EQ("<b>bold</b> & co", shown());
    // text() gives back the string as set in either format, so this check is what rules out the
    // tags being rendered.
    EXPECT_EQ(Qt::PlainText, label("notificationMessage")->textFormat());
}

TEST_F(NotifyDialogTest, DumpListsTheWaitingRemindersAndTheDialogBase) {
    add_five_nine_nine();
    std::ostringstream out;
    m_dialog.dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(0u, text.find("HVNotifyDialogQt"));
    EXPECT_NE(std::string::npos, text.find("nine a"));
    EXPECT_NE(std::string::npos, text.find("Base Class"));
    EXPECT_NE(std::string::npos, text.find("HVDialogQt"));
}

}  // namespace

namespace {

// Escape closes the dialog as QDialog does; it stays whole and comes back with
// the next reminder. The platform has made the shown dialog the active window
// by then, which is no window the user works in.
TEST_F(NotifyDialogTest, EscapeHidesTheDialogWhichComesBackForTheNextReminder) {
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    // Lets the platform's activation of the shown dialog arrive, which the next check depends on.
    QCoreApplication::processEvents();
    ASSERT_EQ(&m_dialog, QApplication::activeWindow());
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("two", 2, 2.0)));
    EXPECT_TRUE(m_dialog.isVisible());
    // Escape only hides: "one" is still waiting, unlike after the close box. "two" is shown
    // because 2.0 ranks above 1.0.
    EXPECT_EQ(2, m_dialog.waiting_count());
    EXPECT_EQ("two", shown());
}

// The alert stands beside the main window; closing that window ends the
// program even while an alert is up.
TEST_F(NotifyDialogTest, AnAlertThatIsUpDoesNotKeepTheProgramRunning) {
    QWidget window;
    window.show();
    ASSERT_EQ(HVErrC_ok, m_dialog.add(reminder("one", 1, 1.0)));
    ASSERT_TRUE(m_dialog.isVisible());
    // The setting belongs to the whole application, so it is kept here and put back after the
    // loop.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);
    // A timer of zero fires only once exec() runs, so the window closes inside the event loop.
    QTimer::singleShot(0, &window, &QWidget::close);
    QTimer stuck;
    stuck.setSingleShot(true);
    // Should the alert keep the loop alive, this ends it after 5000 milliseconds with 1, so the
    // test fails and does not hang. A normal quit returns 0.
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    const int ended = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_EQ(ended, 0) << "the event loop went on after the main window closed";
}

}  // namespace
