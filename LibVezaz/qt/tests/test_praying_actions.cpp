// The praying screen's actions: focus, contact, pray again, keys, the bars, edit, and Cancel.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/tests/prayingtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;
using praytest::bar_tips;
using praytest::button_with_tip;
using praytest::PrayingTest;

// Presses the praying screen's buttons and keys and checks what follows in the prayer, the journal
// label, the locks and the number of open screens. The fixture opens an immediate chain over three
// prayers, so the first prayer is marked before a test acts on it. Changes to the prayer are read
// straight after a press, while a move to the next screen or a close is usually awaited through
// the event loop. The bar tests compare lists of tooltips with what a wide and a narrow button bar
// hold.
const char kFocusTip[] = "Enable/disable focus for this prayer.";

// QIcon has no comparison operator, so both icons are rendered at 32 pixels and compared as
// images.
bool shows_icon(const QPushButton* button, const char* path) {
    return button->icon().pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
}

class Actions : public PrayingTest {
protected:
    // An immediate chain over three prayers, its first screen marked and shown.
    HVDPrayerPrayQt* open_three() {
        ids = add_prayers(3);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with
        // a result; callers check the returned screen for null instead.
        EXPECT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
        return top();
    }
    // In chain order: the prayer at position i belongs to the screen whose index() is i.
    HVIdList ids;
};

TEST_F(Actions, OnePressOfFocusSetsItShowsTheClockAndMovesOnLater) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(prayer_at(ids, 0)->in_focus());
    screen->focus_pressed();
    EXPECT_TRUE(prayer_at(ids, 0)->in_focus());
    QPushButton* focus = button_with_tip(screen, kFocusTip);
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isChecked());
    EXPECT_TRUE(shows_icon(focus, ":/LibGui/images/32/Clock.png"));
    // The move is delayed, so the first screen is still alone here; a second press in that gap
    // opens the picker instead.
    EXPECT_EQ(open_screens(), 1);
    EXPECT_TRUE(wait_for_screens(2));
    EXPECT_EQ(top()->index(), 1);
}

TEST_F(Actions, ASecondPressWithinTheTimeOpensThePickerAndItsCancelKeepsTheFocus) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    screen->focus_pressed();
    ModalAnswerer answers;
    // The picker runs modally inside the second press, so its answer is queued beforehand. Calling
    // reject by name spares the test the picker's class.
    answers.then([](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); });
    EXPECT_EQ(answers.run([&] { screen->focus_pressed(); }), 1);
    EXPECT_TRUE(prayer_at(ids, 0)->in_focus());
    // A move still pending from the first press would show up during this wait as a second screen.
    QTest::qWait(1700);
    EXPECT_EQ(open_screens(), 1);
    EXPECT_TRUE(shows_icon(button_with_tip(screen, kFocusTip), ":/LibGui/images/32/Bookmark.png"));
}

TEST_F(Actions, APressOnAPrayerInFocusEndsItAndMovesOnAtOnce) {
    ids = add_prayers(3);
    prayer_at(ids, 0)->set_focus(vzqt::at(20, 0), false);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
    top()->focus_pressed();
    EXPECT_FALSE(prayer_at(ids, 0)->in_focus());
    // Nothing is awaited here: ending the focus has no delayed step, so the second screen exists
    // when the press returns.
    EXPECT_EQ(open_screens(), 2);
}

TEST_F(Actions, ContactIsSavedAsPrayedPrayerOnClose) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    set_now(vzqt::at(9, 1));
    screen->contact_pressed();
    EXPECT_TRUE(prayer_at(ids, 0)->has_contact_flag());
    EXPECT_TRUE(button_with_tip(screen, "Enable/disable person contact for this prayer.")->isChecked());
    screen->back_pressed();
    EXPECT_TRUE(wait_for_screens(0));
    // Marking alone leaves the label "Prayed", so this one shows that closing committed the
    // contact change itself.
    EXPECT_EQ(last_label(), "Prayed Prayer");
    EXPECT_FALSE(data.any_locked());
}

TEST_F(Actions, PrayAgainSelectsThePrayerForTodayAndMovesOn) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    screen->repray_pressed();
    EXPECT_EQ(prayer_at(ids, 0)->manual_selection(), 1);
    EXPECT_TRUE(wait_for_screens(2));
}

TEST_F(Actions, TheScreensKeysActOnlyWhileTheFocusIsInIt) {
    auto* beside = new QLineEdit(&window);
    beside->show();
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(&window);
    beside->setFocus();
    QTest::keyClick(beside, Qt::Key_Right);
    // Nothing signals that a key was ignored, so the event loop gets a moment in which a wrong
    // move could appear.
    QTest::qWait(50);
    EXPECT_EQ(open_screens(), 1);
    screen->setFocus();
    // The screen may hand the focus on to one of its children, so either counts as having it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasFocus() || screen->isAncestorOf(QApplication::focusWidget()); },
                                hvtest::kEventWaitMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(wait_for_screens(2));
}

// ---------------------------------------------------------------- bars

const std::vector<std::string> kLeftActions = {"Add a quick note.", "Expand the details of this prayer.",
                                               "Edit this prayer.",
                                               "Review this prayer after you have finished praying."};
const std::vector<std::string> kRightActions = {"Mark this prayer to pray again later.", kFocusTip,
                                                "Enable/disable person contact for this prayer."};
const char kHelp[] = "Show help for this page.";
const char kPrevious[] = "Go back to the last prayer.";
const char kNext[] = "Go to the next prayer.";
const char kClose[] = "Close and finish praying later.";

// Flattens the groups in the order given, and that order is part of the comparison. The wide bar's
// five groups make 1 + 4 + 2 + 3 + 1 = 11 tips.
std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

HVButtonBoxQt* bar(HVDPrayerPrayQt* screen, const char* name) { return screen->findChild<HVButtonBoxQt*>(name); }

TEST_F(Actions, BeforeTheDelayOnlyPreviousCloseAndHelpShow) {
    // An hour's delay keeps the screen waiting for the whole test, so Next and the actions stay
    // away.
    prayers()->set_delay(3600);
    ids = add_prayers(2);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, false, -1, &window), HVErrC_ok);
    HVDPrayerPrayQt* screen = top();
    ASSERT_EQ(screen->update_display(), HVErrC_ok);
    EXPECT_EQ(bar_tips(bar(screen, "buttonBox")), joined({{kHelp, kPrevious, kClose}}));
    EXPECT_FALSE(bar(screen, "xButtonBox")->isVisibleTo(screen));
}

TEST_F(Actions, OnAWideBarTheActionsShareTheMainBar) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_EQ(screen->update_display(), HVErrC_ok);
    // Guards the premise: above 500 the actions fit in the main bar, and at 500 or below they move
    // to the extra one.
    ASSERT_GT(bar(screen, "buttonBox")->width(), 500);
    EXPECT_EQ(bar_tips(bar(screen, "buttonBox")),
              joined({{kHelp}, kLeftActions, {kPrevious, kNext}, kRightActions, {kClose}}));
    EXPECT_FALSE(bar(screen, "xButtonBox")->isVisibleTo(screen));
}

class NarrowActions : public PrayingTest {
protected:
    NarrowActions() : PrayingTest(420) {}
};

TEST_F(NarrowActions, OnANarrowBarTheActionsGoToTheExtraBar) {
    const HVIdList ids = add_prayers(2);
    ASSERT_EQ(HVDPrayerPrayQt::open(data.db(), ids, 0, true, -1, &window), HVErrC_ok);
    HVDPrayerPrayQt* screen = top();
    ASSERT_EQ(screen->update_display(), HVErrC_ok);
    ASSERT_LE(bar(screen, "buttonBox")->width(), 500);
    EXPECT_EQ(bar_tips(bar(screen, "buttonBox")), joined({{kHelp, kPrevious, kNext, kClose}}));
    // The same eleven buttons as on the wide bar, now split into four for navigation and seven
    // actions.
    EXPECT_EQ(bar_tips(bar(screen, "xButtonBox")), joined({kLeftActions, kRightActions}));
    EXPECT_TRUE(bar(screen, "xButtonBox")->isVisibleTo(screen));
}

}  // namespace

namespace {

TEST_F(Actions, EditAndExpandOpenThePrayerOverTheScreen) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    screen->expand_pressed();
    EXPECT_NE(qobject_cast<HVDEntryViewDlgQt*>(manager->stack_top_dialog()), nullptr);
    // The viewer has to go first, or the editor would not be opened from the bare screen.
    manager->close_above(screen, true);
    screen->edit_pressed();
    EXPECT_NE(qobject_cast<HVDEntryEditQt*>(manager->stack_top_dialog()), nullptr);
    manager->close_above(screen, true);
}

TEST_F(Actions, AGonePrayerIsLeftAloneButReviewStillMovesOn) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(data.db()->delete_object(ids.at(0).m_id, "Delete"), HVErrC_ok);
    ASSERT_EQ(prayers()->find_prayer(ids.at(0).m_id), nullptr);
    // Both need the prayer, which was deleted behind the open screen, so neither may move the
    // chain on. Review does so even without it.
    screen->contact_pressed();
    screen->focus_pressed();
    EXPECT_EQ(open_screens(), 1);
    screen->review_pressed();
    EXPECT_TRUE(wait_for_screens(2));
}

}  // namespace

namespace {

TEST_F(Actions, CancelSelectsThePrayerAgainAndEndsTheChain) {
    HVDPrayerPrayQt* screen = open_three();
    ASSERT_NE(screen, nullptr);
    screen->cancel_pressed();
    // The same selection that praying again leaves, but here the chain closes instead of moving
    // on.
    EXPECT_EQ(prayer_at(ids, 0)->manual_selection(), 1);
    EXPECT_TRUE(wait_for_screens(0));
    EXPECT_FALSE(data.any_locked());
}

}  // namespace
