// The user's side of the list: the question on a selected row and its
// answers, activation, context requests and the dialog's buttons.
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/tests/notifylistqttestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace hvguitest;

namespace {

// Every test starts with two reminders, "pray now" for object 7 in row 0 and "read" for object 8
// in row 1, both waiting in the alert dialog as well. select_row clicks a row with the mouse and
// answers the modal question from inside it, after which the tests look at the signals, the rows,
// the dialog's queue and the selection. Snooze and dismiss are followed by moving the test clock
// and passing the same reminders again.
class NotifyQuestionTest : public NotifyListTest {
protected:
    void SetUp() override {
        add_scheme(kPrayerScheme, 100);
        another_program_active();
        pass({reminder("pray now", 7, kPrayerScheme, 2.0), reminder("read", 8, kPrayerScheme, 1.0)});
    }
    // Clicks the row as the user does and answers the question it asks.
    ModalAnswerer select_row(int index, ModalAnswerer::Answer answer) {
        ModalAnswerer answerer;
        // The answer has to be in place before the click, because the question is modal and the
        // click does not return until the box is closed.
        answerer.then(std::move(answer));
        QTreeWidgetItem* row = m_listWidget->topLevelItem(index);
        EXPECT_NE(nullptr, row);
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the list widget itself.
        const QPoint at = m_listWidget->visualItemRect(row).center();
        answerer.run([&] { QTest::mouseClick(m_listWidget->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
        // The answer arrives queued, after the box has closed.
        QCoreApplication::processEvents();
        return answerer;
    }
};

TEST(NotifyActions, AreGoDismissAndSnoozeWithTheirShortcuts) {
    // Caption and shortcut travel in one string; the message box splits them, so "Go#Shortcut:g"
    // becomes a button "Go" with the key g.
    EXPECT_EQ("Go#Shortcut:g", GoAction());
    EXPECT_EQ("Dismiss#Shortcut:d", DismissAction());
    EXPECT_EQ("Snooze#Shortcut:s", SnoozeAction());
}

TEST_F(NotifyQuestionTest, AsksWhatToDoWithTheSelectedReminder) {
    QString message;
    std::vector<QString> captions;
    std::vector<QKeySequence> shortcuts;
    const ModalAnswerer answerer = select_row(1, [&](QWidget* box) {
        message = box->findChild<QLabel*>("messageField") ? box->findChild<QLabel*>("messageField")->text() : "";
        // The three actions fill the first buttons in order, and the fourth is the Cancel that the
        // question adds to them.
        for (const char* name : {"button1", "button2", "button3", "button4"}) {
            auto* button = box->findChild<QAbstractButton*>(name);
            ASSERT_NE(nullptr, button) << name;
            captions.push_back(button->text());
            shortcuts.push_back(button->shortcut());
        }
        // Escape ends the modal box without choosing an action; with the box left open the click
        // in select_row would not come back.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ASSERT_EQ(1u, answerer.titles().size());
    EXPECT_EQ("Notification", answerer.titles()[0].toStdString());
    EXPECT_EQ((std::vector<QString>{"Go", "Dismiss", "Snooze", "Cancel"}), captions);
    EXPECT_EQ(QKeySequence("g"), shortcuts[0]);
    EXPECT_EQ(QKeySequence("d"), shortcuts[1]);
    EXPECT_EQ(QKeySequence("s"), shortcuts[2]);
    EXPECT_EQ("read", message.toStdString());
    // The selection outlives the question, so later actions still know which reminder was meant.
    EXPECT_EQ(1, m_list.selected().size());
    EXPECT_EQ(HVId(8, 1, 2), m_list.selected().first());
}

TEST_F(NotifyQuestionTest, GoOpensTheSelectedObjects) {
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    select_row(0, press("Go"));
    ASSERT_EQ(1, selected.count());
    // The signal carries the full id of the row, unlike a click on a desktop message, which gives
    // only the first number.
    EXPECT_EQ(HVId(7, 1, 2), selected.at(0).at(0).value<HVIdList>().first());
}

TEST_F(NotifyQuestionTest, CancelChangesNothing) {
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    QSignalSpy updated(&m_list, &HVNotifyListQt::updated);
    select_row(0, press("Cancel"));
    EXPECT_EQ(0, selected.count());
    EXPECT_EQ(0, updated.count());
    EXPECT_EQ((std::vector<std::string>{"pray now", "read"}), rows());
    // Cancel leaves the dialog alone too: both reminders are still waiting there.
    EXPECT_EQ(2, m_list.dialog().waiting_count());
}

TEST_F(NotifyQuestionTest, SnoozeRemovesTheRowAtOnceAndBringsItBackAfterAnHour) {
    QSignalSpy updated(&m_list, &HVNotifyListQt::updated);
    select_row(0, press("Snooze"));
    EXPECT_EQ((std::vector<std::string>{"read"}), rows());
    // Snoozing in the list also takes the reminder out of the dialog, without waiting for the next
    // refresh.
    ASSERT_EQ(1, m_list.dialog().waiting_count());
    EXPECT_EQ("read", m_list.dialog().waiting(0)->m_message);
    EXPECT_GE(updated.count(), 1);
    // Both reminders are offered in each later round, so a missing row is due to the snooze and
    // not to the source.
    const std::vector<HVNotifyItem> both = {reminder("pray now", 7, kPrayerScheme, 2.0),
                                            reminder("read", 8, kPrayerScheme, 1.0)};
    // At exactly the end of the snooze the reminder is still held back; it returns one second
    // later.
    m_clock.advance_seconds(HVNotifyListQt::kSnoozeSeconds);
    pass(both);
    EXPECT_EQ((std::vector<std::string>{"read"}), rows());
    m_clock.advance_seconds(1);
    pass(both);
    EXPECT_EQ((std::vector<std::string>{"pray now", "read"}), rows());
    // Back as a new reminder: the dialog has it again.
    ASSERT_EQ(2, m_list.dialog().waiting_count());
    EXPECT_EQ("pray now", m_list.dialog().waiting(0)->m_message);
}

TEST_F(NotifyQuestionTest, DismissHoldsTheReminderBackUntilTheEndOfTheDay) {
    select_row(1, press("Dismiss"));
    EXPECT_EQ((std::vector<std::string>{"pray now"}), rows());
    const std::vector<HVNotifyItem> both = {reminder("pray now", 7, kPrayerScheme, 2.0),
                                            reminder("read", 8, kPrayerScheme, 1.0)};
    // The start time is 10:00, so 14 hours reach midnight, and one second less is the last moment
    // of the same day.
    m_clock.set_unix_seconds(kStart + 14 * 3600 - 1);  // 23:59:59
    pass(both);
    EXPECT_EQ((std::vector<std::string>{"pray now"}), rows());
    // Now it is 00:00:00 of the next day, and the dismissal no longer holds.
    m_clock.advance_seconds(1);
    pass(both);
    EXPECT_EQ((std::vector<std::string>{"pray now", "read"}), rows());
}

TEST_F(NotifyQuestionTest, RowWithoutTextAsksNothing) {
    // This round replaces the two reminders of the fixture, so the row without text is the only
    // one.
    pass({reminder("", 9, kPrayerScheme, 5.0)});
    ASSERT_EQ(1, m_listWidget->topLevelItemCount());
    ModalAnswerer none;
    const QPoint at = m_listWidget->visualItemRect(m_listWidget->topLevelItem(0)).center();
    EXPECT_EQ(0, none.run([&] { QTest::mouseClick(m_listWidget->viewport(), Qt::LeftButton, Qt::NoModifier, at); }));
    EXPECT_TRUE(none.titles().empty());
    // The click selects the row as usual; just the question is left out.
    EXPECT_EQ(HVId(9, 1, 2), m_list.selected().first());
}

// One double click opens the reminder's object once.
TEST_F(NotifyQuestionTest, ActivationAsksForTheObjectByItsFirstNumber) {
    // Selects the row and gets its question out of the way first, as no answerer is at work during
    // the double click and an open box would hold up the test.
    select_row(1, press("Cancel"));
    QSignalSpy activated(&m_list, &HVNotifyListQt::activate_item);
    const QPoint at = m_listWidget->visualItemRect(m_listWidget->topLevelItem(1)).center();
    QTest::mouseDClick(m_listWidget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(1, activated.count());
    EXPECT_EQ(HVId(8, -1, -1), activated.at(0).at(0).value<HVId>());
}

TEST_F(NotifyQuestionTest, ContextRequestCarriesTheFirstSelectedId) {
    select_row(1, press("Cancel"));
    QSignalSpy context(&m_list, &HVNotifyListQt::context_required);
    // Below the rows, so that the list widget's own menu stays shut.
    const QPoint below(12, 180);
    // The signal is emitted directly in place of a right click. Its point must be passed on
    // unchanged, while the id comes from the selection, since no row lies at that point.
    emit m_listWidget->customContextMenuRequested(below);
    ASSERT_EQ(1, context.count());
    EXPECT_EQ(below, context.at(0).at(0).toPoint());
    EXPECT_EQ(HVId(8, 1, 2), context.at(0).at(1).value<HVId>());
}

TEST_F(NotifyQuestionTest, DialogGoOpensItsReminder) {
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    // The dialog shows the reminder with the higher priority first, so its button opens object 7
    // and not 8.
    QTest::mouseClick(m_list.dialog().findChild<QPushButton*>("goButton"), Qt::LeftButton);
    ASSERT_EQ(1, selected.count());
    const HVIdList ids = selected.at(0).at(0).value<HVIdList>();
    ASSERT_EQ(1, ids.size());
    EXPECT_EQ(HVId(7, 1, 2), ids.first());
    // A choice made in the dialog becomes the list's selection as well.
    EXPECT_EQ(ids.first(), m_list.selected().first());
}

TEST_F(NotifyQuestionTest, DialogOptionsAsksForAMenuInTheListsWindow) {
    // Moved away from the screen's origin so that global and window coordinates differ; without a
    // frame, 260, 180 would become 60, 80.
    m_window.move(200, 100);
    m_window.show();
    QSignalSpy context(&m_list, &HVNotifyListQt::context_required);
    const QPoint global(260, 180);
    m_list.item_context(HVId(8, 1, 2), global);
    ASSERT_EQ(1, context.count());
    EXPECT_EQ(m_window.mapFromGlobal(global), context.at(0).at(0).toPoint());
    EXPECT_EQ(HVId(8, 1, 2), context.at(0).at(1).value<HVId>());
    EXPECT_EQ(HVId(8, 1, 2), m_list.selected().first());
}

TEST_F(NotifyQuestionTest, WithoutAListWidgetOnlyTheDialogsChoicesArrive) {
    HVNotifyListQt bare;
    // A list without a widget is a valid setup, and filling it succeeds with nothing to fill.
    ASSERT_EQ(HVErrC_ok, bare.set_up(nullptr, &m_window, kDefaultIcon));
    ASSERT_EQ(HVErrC_ok, bare.fill_list());
    QSignalSpy context(&bare, &HVNotifyListQt::context_required);
    QSignalSpy selected(&bare, &HVNotifyListQt::select_list);
    // A menu request needs a list widget and is dropped here, while the selection below is still
    // passed on.
    bare.item_context(HVId(3), QPoint(1, 1));
    bare.item_selected(HVId(3));
    EXPECT_EQ(0, context.count());
    EXPECT_EQ(1, selected.count());
}

}  // namespace
