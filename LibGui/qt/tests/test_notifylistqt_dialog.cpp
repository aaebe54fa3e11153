// The alert dialog is made with the first reminder it has to show. Made then,
// it is the dialog a list made at once would have: its owner, window flags,
// logo, texts, waiting reminders and the wiring of its buttons.
#include "LibGui/qt/tests/notifylistqttestsupport.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>

using namespace hvguitest;

namespace {

// What the user meets of a dialog, in words: window, texts, logo and queue.
std::vector<std::string> dialog_face(HVNotifyDialogQt& dialog) {
    std::vector<std::string> out;
    out.push_back("title " + dialog.windowTitle().toStdString());
    out.push_back("flags " + std::to_string(static_cast<int>(dialog.windowFlags())));
    out.push_back(std::string("no activation ") + (dialog.testAttribute(Qt::WA_ShowWithoutActivating) ? "1" : "0"));
    out.push_back(std::string("quit on close ") + (dialog.testAttribute(Qt::WA_QuitOnClose) ? "1" : "0"));
    out.push_back(std::string("visible ") + (dialog.isVisible() ? "1" : "0"));
    const QLabel* logo = dialog.findChild<QLabel*>("logoLabel");
    const QPixmap pixmap = logo != nullptr ? logo->pixmap(Qt::ReturnByValue) : QPixmap();
    out.push_back("logo " + std::to_string(pixmap.width()) + "x" + std::to_string(pixmap.height()) +
                  (pixmap.isNull() ? std::string() : " " + std::to_string(pixmap.toImage().pixel(24, 24))));
    const QLabel* message = dialog.findChild<QLabel*>("notificationMessage");
    out.push_back("message " + (message != nullptr ? message->text().toStdString() : std::string("none")));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        out.push_back("button " + button->objectName().toStdString() + " " + button->text().toStdString());
    for (int i = 0; i < dialog.waiting_count(); ++i) out.push_back("waiting " + dialog.waiting(i)->m_message);
    return out;
}

class NotifyDialogMadeTest : public NotifyListTest {
protected:
    // The face of the list's dialog, which is then closed.
    std::vector<std::string> made_face() {
        const std::vector<std::string> face = dialog_face(m_list.dialog());
        m_list.dialog().on_closeAllButton_pressed();
        another_program_active();
        return face;
    }
    // The same reminders through a dialog made at once, as the list made it,
    // then initialised again by that many resets.
    std::vector<std::string> plain_face(const std::vector<HVNotifyItem>& shown, int resetsAfter = 0) {
        HVNotifyDialogQt plain(nullptr);
        plain.initialise(true);
        plain.set_owner(&m_window);
        for (const HVNotifyItem& item : shown) EXPECT_EQ(HVErrC_ok, plain.add(item));
        for (int i = 0; i < resetsAfter; ++i) plain.initialise(true);
        const std::vector<std::string> face = dialog_face(plain);
        plain.on_closeAllButton_pressed();
        return face;
    }
};

TEST_F(NotifyDialogMadeTest, NoDialogIsMadeUntilAReminderNeedsOne) {
    another_program_active();
    const struct {
        int response;
        bool made;
    } cases[] = {{20, false}, {40, false}, {60, false}, {80, false}, {100, true}};
    int scheme = 3000;
    for (const auto& c : cases) {
        add_scheme(++scheme, c.response);
        pass({reminder("due", 7, scheme)});
        EXPECT_EQ(c.made, m_list.has_dialog()) << c.response;
    }
}

TEST_F(NotifyDialogMadeTest, TheDialogMadeLateIsTheDialogMadeAtOnce) {
    another_program_active();
    add_scheme(kPrayerScheme, 100);
    add_scheme(kAlarmScheme, 80);
    const std::vector<HVNotifyItem> items = {reminder("tray only", 5, kAlarmScheme, 3.0),
                                             reminder("pray now", 7, kPrayerScheme, 2.0),
                                             reminder("read", 8, kPrayerScheme, 1.0),
                                             reminder("rest", 9, kPrayerScheme, 2.0)};
    pass(items);
    ASSERT_TRUE(m_list.has_dialog());
    const std::vector<std::string> made = made_face();
    EXPECT_EQ(plain_face({items[1], items[2], items[3]}), made);
}

TEST_F(NotifyDialogMadeTest, TheDialogMadeLateAnswersToItsButtons) {
    another_program_active();
    add_scheme(kPrayerScheme, 100);
    pass({reminder("pray now", 7, kPrayerScheme)});
    ASSERT_TRUE(m_list.has_dialog());
    QSignalSpy selected(&m_list, &HVNotifyListQt::select_list);
    QSignalSpy context(&m_list, &HVNotifyListQt::context_required);
    QTest::mouseClick(m_list.dialog().findChild<QPushButton*>("optionsButton"), Qt::LeftButton);
    EXPECT_EQ(1, context.count());
    QTest::mouseClick(m_list.dialog().findChild<QPushButton*>("goButton"), Qt::LeftButton);
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(HVId(7, 1, 2), selected.at(0).at(0).value<HVIdList>().first());
}

// A reset before the dialog is made, and one after, leave it as a list that
// made it at once leaves it.
TEST_F(NotifyDialogMadeTest, ResetsBeforeAndAfterTheDialogIsMadeLeaveItAsMadeAtOnce) {
    another_program_active();
    add_scheme(kPrayerScheme, 100);
    m_list.reset(false);
    pass({reminder("pray now", 7, kPrayerScheme)});
    m_list.reset(false);
    ASSERT_TRUE(m_list.has_dialog());
    const std::vector<std::string> made = made_face();
    EXPECT_EQ(plain_face({reminder("pray now", 7, kPrayerScheme)}, 1), made);
}

}  // namespace
