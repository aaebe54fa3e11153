// The application page: its two columns, the buttons the page makes itself,
// the caller's items and what each button does.
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvmenulistqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// Builds application pages over a file window and checks the two button columns and what a press
// on each kind of button does. The fixture's page helper only constructs a page; a test then shows
// it, attaches a spy to finished_closing and clicks a button, mostly found by its text. Presses
// that lead to a modal dialog happen inside ModalAnswerer::run, with the answer queued beforehand.
// Other file windows are created before the page, so that they are there when it collects its
// entries. Slots are passed as strings in the form Qt's SLOT macro yields, a leading 1 and then
// the signature.
const char* const kSettingsSlot = "1hide( )";
// The entries the page adds by itself at the end of the left column, in display order. Expected
// columns are made by putting other texts in front of them with joined.
const std::vector<std::string> kOwnEntries = {"About", "New Features", "Feedback", "User Manual"};

// Takes first by value, so appending to it leaves the caller's list as it was.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// m_window plays several parts: it is the parent of the page, the receiver of the settings slot
// and the parent expected for the dialogs that follow a press.
class AppPage : public AboutTest {
protected:
    AppPage() : m_window("/home/u/Prayer.hvprayer") { m_window.show(); }

    // The page as open builds it, over the window, not yet run.
    HVAppPageQt* page(const std::string& settingsSlot, const std::vector<HVAppPageItem>& items = {}) {
        auto* page = new HVAppPageQt(settingsSlot, items, nullptr, &m_window, "buffer", &m_window);
        // Once closed, the page is deleted later from the event loop. That is why m_pages keeps
        // QPointers, which turn null when their page goes.
        page->setAttribute(Qt::WA_DeleteOnClose);
        m_pages.push_back(page);
        return page;
    }
    static QFrame* left(HVAppPageQt* p) { return p->findChild<QFrame*>("leftList"); }
    static QFrame* right(HVAppPageQt* p) { return p->findChild<QFrame*>("rightList"); }

    ~AppPage() override {
        // Deletes the pages that are still alive; a null pointer from a page already gone is
        // harmless to delete. This runs before m_window is destroyed, and a page deleted here
        // leaves its parent's child list, so it is not deleted twice.
        for (auto& p : m_pages) delete p.data();
    }

    FileWindow m_window;
    std::vector<QPointer<HVAppPageQt>> m_pages;
};

TEST_F(AppPage, OneWindowGivesSettingsThenTheOwnEntriesAndNoSwitchButtons) {
    HVAppPageQt* p = page(kSettingsSlot);
    // In column_texts a "-" stands for a separator.
    EXPECT_EQ(column_texts(left(p)), joined({"Settings", "-"}, kOwnEntries));
    EXPECT_EQ(p->windowTitle(), "Application Menu");
    EXPECT_EQ(p->findChild<QLabel*>("appLabel")->text(), "HarvoltPrayer");
    EXPECT_EQ(p->findChild<QLabel*>("appIcon")->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
}

// The separator goes together with the Settings button, so the column does not begin with one.
TEST_F(AppPage, AnEmptySettingsSlotLeavesOutSettingsAndItsSeparator) {
    EXPECT_EQ(column_texts(left(page(""))), kOwnEntries);
}

TEST_F(AppPage, OtherWindowsComeFirstByFileNameThenASeparator) {
    FileWindow second("/data/Church.hvprayer");
    FileWindow third("/other/Home.hvprayer");
    // The page's own window, Prayer.hvprayer, is not listed. The others appear by file name
    // without their directory.
    EXPECT_EQ(column_texts(left(page(""))), joined({"Church.hvprayer", "Home.hvprayer", "-"}, kOwnEntries));
}

TEST_F(AppPage, WithoutCallerItemsTheRightColumnIsHidden) {
    HVAppPageQt* p = page("");
    // A child of a hidden window never counts as visible, so without this call the two false
    // checks would pass whatever the page did. The true check on the left column guards against
    // that.
    p->show();
    EXPECT_FALSE(p->findChild<QScrollArea*>("rightScroll")->isVisible());
    EXPECT_TRUE(p->findChild<QScrollArea*>("leftScroll")->isVisible());
    EXPECT_FALSE(p->findChild<HVButtonBoxQt*>("extraButtons")->isVisible());
}

TEST_F(AppPage, CallerItemsGoToTheRightColumnInTheirOrder) {
    QWidget target;
    HVAppPageQt* p = page("", {HVAppPageItem("Prayer Types", "", &target, "1hide( )"), HVAppPageItem::separator(),
                               HVAppPageItem("Quick Note", ":/LibGui/images/32/Jot.png", &target, "1hide( )")});
    p->show();
    EXPECT_EQ(column_texts(right(p)), (std::vector<std::string>{"Prayer Types", "-", "Quick Note"}));
    EXPECT_TRUE(p->findChild<QScrollArea*>("rightScroll")->isVisible());
    EXPECT_FALSE(button_named(right(p), "Quick Note")->icon().isNull());
    EXPECT_TRUE(button_named(right(p), "Prayer Types")->icon().isNull());
    // The page's own items come first, then the break, then the caller's.
    ASSERT_EQ(p->items().size(), 8u);
    // With no settings slot and no other window, the page's four entries take indexes 0 to 3, the
    // column break is 4 and the three caller items are 5 to 7, which makes 8.
    EXPECT_TRUE(p->items()[4].new_column());
}

// Updating twice shows that old buttons are removed before new ones are made; otherwise the
// columns would hold each text more than once.
TEST_F(AppPage, ARefreshRebuildsTheSameButtons) {
    QWidget target;
    HVAppPageQt* p = page(kSettingsSlot, {HVAppPageItem("Prayer Types", "", &target, "1hide( )")});
    ASSERT_EQ(p->update_display(), HVErrC_ok);
    ASSERT_EQ(p->update_display(), HVErrC_ok);
    EXPECT_EQ(column_texts(left(p)), joined({"Settings", "-"}, kOwnEntries));
    EXPECT_EQ(column_texts(right(p)), std::vector<std::string>{"Prayer Types"});
}

TEST_F(AppPage, SettingsCallsTheSlotOfThePagesParentAndClosesThePage) {
    HVAppPageQt* p = page(kSettingsSlot);
    p->show();
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QTest::mouseClick(button_named(p, "Settings"), Qt::LeftButton);
    // The slot is hide on m_window, so the window being gone from view proves that the page called
    // its parent.
    EXPECT_FALSE(m_window.isVisible());
    ASSERT_EQ(closing.count(), 1);
    // The first argument of finished_closing is the closing status.
    EXPECT_EQ(closing.at(0).at(0).toInt(), HVErrC_ok);
}

TEST_F(AppPage, ACallerItemWithoutClosePageKeepsThePageOpen) {
    QWidget target;
    target.show();
    // The last argument is the closePage flag. False lets the slot run, which hides target, and
    // leaves the page open.
    HVAppPageItem keep("Stay", "", &target, "1hide( )", nullptr, nullptr, false, false);
    HVAppPageQt* p = page("", {keep});
    p->show();
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QTest::mouseClick(button_named(p, "Stay"), Qt::LeftButton);
    EXPECT_FALSE(target.isVisible());
    EXPECT_EQ(closing.count(), 0);
}

TEST_F(AppPage, AnActionItemShowsTheActionsTextAndTriggersIt) {
    QAction action("Print List", nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    // The item has no text, receiver or slot of its own, so both the label and the effect come
    // from the action. It leaves closePage at its default, with which the page closes after the
    // press.
    HVAppPageQt* p = page("", {HVAppPageItem("", "", nullptr, "", &action)});
    p->show();
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QTest::mouseClick(button_named(right(p), "Print List"), Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(AppPage, CloseClosesWithOk) {
    HVAppPageQt* p = page("");
    p->show();
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QTest::mouseClick(button_named(p, "Close"), Qt::LeftButton);
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.at(0).at(0).toInt(), HVErrC_ok);
}

TEST_F(AppPage, RefreshAsksEveryWindowInRegistryOrderAndKeepsThePageOpen) {
    std::vector<std::string> log;
    FileWindow first("/a/One.hvprayer", &log);
    FileWindow second("/b/Two.hvprayer", &log);
    HVAppPageQt* p = page("");
    p->show();
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QPushButton* refresh = nullptr;
    // The refresh button has no text to look it up by, so it is recognised by the start of its
    // tool tip.
    for (QPushButton* b : p->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
        if (b->toolTip().startsWith("Refresh the application state.")) refresh = b;
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->text().isEmpty());
    EXPECT_EQ(refresh->shortcut(), QKeySequence("F5"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    // m_window was given no log, so only the two windows made here can appear.
    EXPECT_EQ(log, (std::vector<std::string>{"update /a/One.hvprayer", "update /b/Two.hvprayer"}));
    EXPECT_EQ(closing.count(), 0);
    EXPECT_TRUE(p->isVisible());
}

// The failing first window ends the round: the second is not asked, and a single dialog is shown
// for the failure.
TEST_F(AppPage, RefreshStopsAtTheFirstSevereFailure) {
    hvtest::QuietErrors quiet;
    RecordedDialogs dialogs;
    std::vector<std::string> log;
    FileWindow first("/a/One.hvprayer", &log);
    FileWindow second("/b/Two.hvprayer", &log);
    first.fail = true;
    // Called directly, as neither a click nor a visible page is needed to ask the windows.
    page("")->refresh_pressed();
    EXPECT_EQ(log, std::vector<std::string>{"update /a/One.hvprayer"});
    EXPECT_EQ(RecordedDialogs::shown().size(), 1u);
}

// A button carries only the file name, so pressing either "Same.hvprayer" raises both windows of
// that name, although they lie in different directories, and leaves the third alone.
TEST_F(AppPage, AWindowNameRaisesEveryWindowOfThatFileName) {
    FileWindow same1("/d1/Same.hvprayer");
    FileWindow same2("/d2/Same.hvprayer");
    FileWindow other("/d3/Other.hvprayer");
    for (QWidget* w : {static_cast<QWidget*>(&same1), static_cast<QWidget*>(&same2), static_cast<QWidget*>(&other)})
        w->show();
    HVAppPageQt* p = page("");
    // The entries follow the order in which the windows were made; sorted by name,
    // "Other.hvprayer" would come first.
    EXPECT_EQ(column_texts(left(p)),
              joined({"Same.hvprayer", "Same.hvprayer", "Other.hvprayer", "-"}, kOwnEntries));
    p->show();
    // Reset after everything has been shown, so that raises from before the click do not count.
    // Afterwards at least one raise is required, not an exact number.
    same1.raised = same2.raised = other.raised = 0;
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    QTest::mouseClick(button_named(left(p), "Same.hvprayer"), Qt::LeftButton);
    EXPECT_GE(same1.raised, 1);
    EXPECT_GE(same2.raised, 1);
    EXPECT_EQ(other.raised, 0);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(AppPage, SwitchingIsOnlyForAButtonsPress) {
    FileWindow same("/d1/Same.hvprayer");
    same.show();
    HVAppPageQt* p = page("");
    p->show();
    same.raised = 0;
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    // In a direct call there is no pressed button to name a window, so nothing is raised and the
    // page stays open.
    p->switch_window();
    EXPECT_EQ(same.raised, 0);
    EXPECT_EQ(closing.count(), 0);
}

// The framework's own entries close the page first and open their dialog
// over the window only once the page has gone.
struct DelayedCase {
    const char* button;
    // The expected dialog title. It can differ from the button's text: "About" opens a box titled
    // with the application's name.
    const char* title;
};

// Adds a parameter to the fixture, so the one test body below runs once for each entry listed in
// the instantiation.
class AppPageDelayed : public AppPage, public ::testing::WithParamInterface<DelayedCase> {};

TEST_P(AppPageDelayed, OpensAfterThePageHasClosed) {
    RecordingHelpViewer help;
    HVAppPageQt* p = page("");
    p->show();
    QPointer<HVAppPageQt> guard(p);
    QSignalSpy closing(p, &HVDialogQt::finished_closing);
    // Records the two moments in the order they happen, each with the page's state at that time.
    // The click has to return first, and the page must be closed at both.
    std::vector<std::string> order;
    ModalAnswerer answers;
    answers.then([&](QWidget* modal) {
        // The spy keeps its count even when the page has been deleted, so it is asked instead of
        // the page.
        order.push_back(std::string("dialog, page ") + (closing.count() == 1 ? "closed" : "open"));
        EXPECT_EQ(modal->parentWidget(), &m_window);
        modal->close();
    });
    answers.run([&] {
        QTest::mouseClick(button_named(p, GetParam().button), Qt::LeftButton);
        order.push_back(std::string("clicked, page ") + (closing.count() == 1 ? "closed" : "open"));
        // The click returns before the dialog opens, so the run has to be kept going. A second
        // entry in order means the answer has been given; the wait ends after 3 seconds at the
        // latest.
        QTRY_VERIFY_WITH_TIMEOUT(order.size() > 1, 3000);
    });
    EXPECT_EQ(order, (std::vector<std::string>{"clicked, page closed", "dialog, page closed"}));
    ASSERT_EQ(answers.titles().size(), 1u);
    EXPECT_EQ(answers.titles()[0].toStdString(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Entries, AppPageDelayed,
                         ::testing::Values(DelayedCase{"About", "HarvoltPrayer"},
                                           DelayedCase{"New Features", "New Features"},
                                           DelayedCase{"Feedback", "Feedback"}));

TEST_F(AppPage, UserManualShowsTheManualsHomePageAfterThePageClosed) {
    RecordingHelpViewer help;
    HVAppPageQt* p = page("");
    p->show();
    QTest::mouseClick(button_named(p, "User Manual"), Qt::LeftButton);
    // Nothing has been shown right after the click. The help page is not a modal dialog that an
    // answer could meet, so the recorder is polled for it below.
    EXPECT_TRUE(RecordingHelpViewer::pages().empty());
    QTRY_COMPARE_WITH_TIMEOUT(RecordingHelpViewer::pages().size(), size_t(1), 3000);
    EXPECT_EQ(RecordingHelpViewer::pages()[0], HVHelp::instance()->home_path());
}

// Runs once with each value of closePage. The list opens over the window in both rounds; only the
// state of the page differs.
TEST_F(AppPage, AMenuItemOpensItsMenuListAndClosePageDecidesAboutThePage) {
    for (bool closePage : {false, true}) {
        QMenu menu("&Records");
        menu.addAction("Add");
        HVAppPageQt* p = page("", {HVAppPageItem("", "", nullptr, "", nullptr, &menu, false, closePage)});
        p->show();
        QSignalSpy closing(p, &HVDialogQt::finished_closing);
        ModalAnswerer answers;
        answers.then([&](QWidget* modal) {
            EXPECT_NE(qobject_cast<HVMenuListQt*>(modal), nullptr);
            EXPECT_EQ(modal->parentWidget(), &m_window);
            // Checked while the list is open: with closePage true, the page has to be closed
            // before the list appears, not after it.
            EXPECT_EQ(closing.count(), closePage ? 1 : 0);
            modal->close();
        });
        // The item's own text is empty, so the button shows the menu's title, here with its
        // mnemonic mark still in it.
        answers.run([&] { QTest::mouseClick(button_named(right(p), "&Records"), Qt::LeftButton); });
        EXPECT_EQ(answers.titles().size(), 1u) << closePage;
        // Checked again once the list has gone, because closing the list must not close a page
        // that was told to stay.
        EXPECT_EQ(closing.count(), closePage ? 1 : 0);
        if (!closePage) {
            EXPECT_TRUE(p->isVisible());
        }
    }
}

TEST_F(AppPage, OpenRunsThePageModallyOverTheTopLevelWindow) {
    // open is handed this inner widget, yet the page's parent has to be the top-level window
    // around it.
    QWidget inner(&m_window);
    ModalAnswerer answers;
    answers.then([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "HVAppPageQt");
        EXPECT_EQ(modal->parentWidget(), &m_window);
        QTest::mouseClick(button_named(modal, "Close"), Qt::LeftButton);
    });
    int status = -1;
    answers.run([&] { status = HVAppPageQt::open("", {}, nullptr, &m_window, "buffer", &inner); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(answers.titles().size(), 1u);
}

TEST_F(AppPage, AnIconOnlyItemGetsItsIdAndShowsTheStrip) {
    QWidget target;
    target.show();
    HVAppPageQt* p = page("", {HVAppPageItem("", ":/LibGui/images/32/Jot.png", &target, "1hide( )", nullptr,
                                             nullptr, false, false, 7)});
    p->show();
    QAbstractButton* button = nullptr;
    // The item has no text, so its button is found by the ID given as the item's last argument. A
    // button without that property reads as 0 and does not match 7.
    for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
        if (b->property("ID").toInt() == 7) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(target.isVisible());
}

}  // namespace
