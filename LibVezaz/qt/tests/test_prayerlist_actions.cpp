// The prayer list's commands: viewing, reviewing, praying, marking and deleting ticked rows,
// and Close.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/tests/plisttestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;

// Runs the prayer list's commands, by direct calls or by mouse and keys, and checks the prayers,
// the list's mode and the dialogs that open. Commands on several prayers work from m_tickedIds and
// put the list back to mode 0. In a review, review_pressed() shows the prayers due in the current
// type or moves on to the next type; closing the view moves on too, and after the last type the
// list closes. Delete questions are modal, so their answers are queued before the command and
// delivered before the results are checked.
class PrayerListActions : public plisttest::WindowTest {
protected:
    // Uses EXPECT since ASSERT cannot be used in a function that returns a value; callers check
    // for null. The explicit update_display() fills the rows without waiting for the window.
    HVDPrayerListQt* open(bool review, std::vector<int> types) {
        EXPECT_EQ(HVDPrayerListQt::open(data.db(), types, review, &window), HVErrC_ok);
        HVDPrayerListQt* list = top_of<HVDPrayerListQt>();
        if (list != nullptr) {
            EXPECT_EQ(list->update_display(), HVErrC_ok);
        }
        return list;
    }
    std::string label(HVDPrayerListQt* list) const {
        return list->findChild<QLabel*>("reviewLabel")->text().toStdString();
    }
    // Puts the ids straight into the tick list in place of clicks, so the rows need not be laid
    // out. A prayer named twice counts once.
    static void tick(HVDPrayerListQt* list, std::vector<HVDPrayer*> ticked) {
        list->prayer_list()->set_mode(1, 0);
        for (HVDPrayer* prayer : ticked) list->prayer_list()->m_tickedIds.add_unique(prayer->make_id(-1));
    }
    // The ids the view dialog on top pages through, -10 last when it keeps its
    // paging buttons to close after the last.
    std::vector<int> viewed() const {
        HVDEntryViewDlgQt* view = top_of<HVDEntryViewDlgQt>();
        // Without a view the result is empty, which fails against any expected list of ids. A
        // review of one prayer with id 7 gives {7, -10}.
        if (view == nullptr) return {};
        std::vector<int> ids;
        for (int i = 0; i < view->entry_view()->list().size(); ++i) ids.push_back(view->entry_view()->list().at(i).m_id);
        if (view->entry_view()->keeps_navigation()) ids.push_back(HVDEntryViewQt::end_marker.m_id);
        return ids;
    }
    void close_view() {
        HVDEntryViewDlgQt* view = top_of<HVDEntryViewDlgQt>();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(view, nullptr);
        view->close_dialog(HVErrC_ok, true);
        // Lets the list react to the closed view before the caller checks which type it has
        // reached.
        QCoreApplication::processEvents();
    }
};

// Answers the box with its first (Yes) or second (No) button and keeps its message.
ModalAnswerer::Answer answer_box(int button, std::string& message) {
    // The message is captured by reference, so the caller's string must live until the answer has
    // run. The text is read before the click because the click may close the box.
    return [button, &message](QWidget* box) {
        message = box->findChild<QLabel*>("messageField")->text().toStdString();
        hvguitest::box_button(box, button)->click();
    };
}

TEST_F(PrayerListActions, ClickingARowViewsEveryRowFromThatOne) {
    add_prayer("One");
    add_prayer("Two");
    add_prayer("Three");
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    // The expected order is taken from the list itself, so the test does not depend on how rows
    // are sorted.
    const HVIdList rows = list->prayer_list()->top_level_ids();
    ASSERT_EQ(rows.size(), 3);
    list->prayer_list()->m_selectedIds.clear();
    list->prayer_list()->m_selectedIds.add_unique(rows.at(1));
    list->on_prayerList_idSelected();
    HVDEntryViewDlgQt* view = top_of<HVDEntryViewDlgQt>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->entry_view()->current_index(), 1);
    // The view holds all three rows and only starts at index 1, so paging back reaches the first.
    // There is no -10 at the end, because the paging buttons are not kept outside a review.
    EXPECT_EQ(viewed(), rows.ids());
}

TEST_F(PrayerListActions, StartReviewWalksTheQueueTypeByType) {
    HVDPrayerType* friends = add_type("Friends");
    HVDPrayerType* work = add_type("Work");
    HVDPrayer* due = add_prayer("Due");
    // Only a prayer with a review requested is shown, so Friends, which has no prayers, is the
    // empty type in the middle of the queue.
    due->request_review();
    HVDPrayer* job = add_prayer("Job", work);
    job->request_review();
    HVDPrayerListQt* list = open(true, {type->id(), friends->id(), work->id()});
    ASSERT_NE(list, nullptr);
    QSignalSpy closed(list, &HVDialogQt::finished_closing);
    EXPECT_EQ(label(list), "Reviewing Family");
    EXPECT_TRUE(plisttest::is_today(type->last_review()));
    // Opening marks just the first type as reviewed today; each later type gets its date when the
    // review reaches it.
    EXPECT_FALSE(plisttest::is_today(friends->last_review()));

    list->review_pressed();
    EXPECT_EQ(viewed(), (std::vector<int>{due->id(), HVDEntryViewQt::end_marker.m_id}));
    close_view();
    EXPECT_EQ(list->type_id(), friends->id());
    EXPECT_EQ(label(list), "Reviewing Friends");
    EXPECT_TRUE(plisttest::is_today(friends->last_review()));

    // Nothing to review among the Friends: the Work prayers come up at once.
    list->review_pressed();
    EXPECT_EQ(list->type_id(), work->id());
    // Moving on to Work does not open its view: that takes one more press.
    EXPECT_EQ(top_of<HVDEntryViewDlgQt>(), nullptr);
    list->review_pressed();
    EXPECT_EQ(viewed(), (std::vector<int>{job->id(), HVDEntryViewQt::end_marker.m_id}));
    close_view();
    // wait() only notices a signal still to come. If the list closed during close_view(), it runs
    // out and the count gives the answer.
    ASSERT_TRUE(closed.wait(hvtest::kEventWaitMs) || closed.count() == 1);
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
}

TEST_F(PrayerListActions, StartReviewOnTheLastTypeWithNothingToReviewCloses) {
    // No review is requested for this prayer, so the only type in the queue has nothing to show
    // and there is no next type.
    add_prayer("Calm");
    HVDPrayerListQt* list = open(true, {type->id()});
    ASSERT_NE(list, nullptr);
    QSignalSpy closed(list, &HVDialogQt::finished_closing);
    list->review_pressed();
    ASSERT_TRUE(closed.wait(hvtest::kEventWaitMs) || closed.count() == 1);
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
}

TEST_F(PrayerListActions, MarkingTickedPrayersForReviewTurnsTheListIntoAReview) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayer* two = add_prayer("Two");
    // Starts the selection at 0, so that the 1 checked later must come from mark_review().
    prayers()->set_prayer_selection(0, one);
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    QSignalSpy closed(list, &HVDialogQt::finished_closing);
    tick(list, {one});
    list->mark_review();
    EXPECT_TRUE(list->is_review());
    EXPECT_TRUE(one->needs_review());
    EXPECT_EQ(one->manual_selection(), 1);
    EXPECT_FALSE(two->needs_review());
    EXPECT_EQ(list->prayer_list()->mode(), 0);
    EXPECT_EQ(label(list), "Reviewing Family");
    // isVisibleTo() asks whether the button would show if the list did, so the result does not
    // depend on the list itself being on screen.
    EXPECT_TRUE(plisttest::button_with_text(list, "Start Review")->isVisibleTo(list));
    EXPECT_EQ(plisttest::headings(list->prayer_list())[2], "Rev");

    list->review_pressed();
    EXPECT_EQ(viewed(), (std::vector<int>{one->id(), HVDEntryViewQt::end_marker.m_id}));
    // The prayer view shows it, which counts as its review.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !one->needs_review(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(last_label(), "Review of \"One\"");
    close_view();
    // Family is the only type, so closing its view ends the review and the list with it.
    ASSERT_TRUE(closed.wait(hvtest::kEventWaitMs) || closed.count() == 1);
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
}

TEST_F(PrayerListActions, PrayingTickedPrayersSelectsThemForToday) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayer* two = add_prayer("Two");
    HVDPrayer* three = add_prayer("Three");
    // All three start at 0; the prayer left unticked must still be at 0 afterwards.
    for (HVDPrayer* prayer : {one, two, three}) prayers()->set_prayer_selection(0, prayer);
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    tick(list, {one, three});
    list->mark_pray();
    EXPECT_EQ(one->manual_selection(), 1);
    EXPECT_EQ(two->manual_selection(), 0);
    EXPECT_EQ(three->manual_selection(), 1);
    EXPECT_FALSE(list->is_review());
    EXPECT_EQ(list->prayer_list()->mode(), 0);
    EXPECT_EQ(list->prayer_list()->m_tickedIds.size(), 0);
}

// As a user does it: the list's select button, two ticks, then the keys.
TEST_F(PrayerListActions, TickedRowsArePrayedAndDeletedFromTheKeyboard) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayer* two = add_prayer("Two");
    add_prayer("Three");
    for (HVDPrayer* prayer : {one, two}) prayers()->set_prayer_selection(0, prayer);
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    // The rows need their final positions before their rectangles are used for clicks.
    ASSERT_TRUE(settle());
    HVTreeWidgetQt* rows = list->prayer_list();
    ASSERT_NE(rows->multiselect_button(), nullptr);
    QTest::mouseClick(rows->multiselect_button(), Qt::LeftButton);
    ASSERT_NE(rows->mode(), 0);
    for (HVDPrayer* prayer : {one, two}) {
        QTreeWidgetItem* row = rows->find_item(prayer->make_id(-1));
        ASSERT_NE(row, nullptr);
        const QRect rect = rows->visualItemRect(row);
        // Clicks halfway across column 0, where the tick is, at the height of the row's middle.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rows->columnWidth(0) / 2, rect.center().y()));
    }
    // Confirms that both clicks ticked a row before the shortcut acts on them.
    ASSERT_EQ(rows->m_tickedIds.size(), 2);
    // Qt passes shortcuts only to the active window, so without this the key might do nothing.
    QApplication::setActiveWindow(&window);
    // A shortcut clicks its button as an animated click, which ends a moment later.
    QSignalSpy prayed(plisttest::button_with_tip(list, "Pray for the selected prayers."), &QPushButton::clicked);
    QTest::keyClick(rows, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    // The count comes first, so a click that has already happened does not cost the whole waiting
    // time.
    ASSERT_TRUE(prayed.count() == 1 || prayed.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(one->manual_selection(), 1);
    EXPECT_EQ(two->manual_selection(), 1);
    EXPECT_EQ(rows->mode(), 0);

    // Praying left tick mode, so the select button has to be pressed again before a row can be
    // ticked.
    QTest::mouseClick(rows->multiselect_button(), Qt::LeftButton);
    // The row is looked up again, because a redraw after praying may have replaced the item found
    // earlier.
    QTreeWidgetItem* row = rows->find_item(one->make_id(-1));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rows->columnWidth(0) / 2, rows->visualItemRect(row).center().y()));
    std::string message;
    ModalAnswerer answerer;
    answerer.then(answer_box(1, message));
    QSignalSpy deleting(plisttest::button_with_tip(list, "Delete the selected prayer."), &QPushButton::clicked);
    answerer.run([&] {
        QTest::keyClick(rows, Qt::Key_Delete);
        // The wait belongs inside run(): the delayed click opens the question, and the answerer
        // must be active at that moment.
        EXPECT_TRUE(deleting.count() == 1 || deleting.wait(hvtest::kEventWaitMs));
    });
    hvguitest::deliver_answers();
    // The count of 1 also shows that the two ticks used for praying were cleared.
    EXPECT_EQ(message, "Are you sure you want to delete 1 prayers?");
    EXPECT_EQ(rows->topLevelItemCount(), 2);
}

TEST_F(PrayerListActions, DeletingNothingTickedStillAsksWithTheCountZero) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    // Tick mode is on but no row is ticked, so even a Yes has nothing to delete.
    list->prayer_list()->set_mode(1, 0);
    std::string message;
    ModalAnswerer answerer;
    answerer.then(answer_box(1, message));
    answerer.run([&] { list->delete_multi(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(message, "Are you sure you want to delete 0 prayers?");
    EXPECT_EQ(prayers()->find_prayer(one->id()), one);
    EXPECT_EQ(list->prayer_list()->mode(), 0);
}

TEST_F(PrayerListActions, DeletingTickedPrayersDeletesEachAfterYes) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayer* two = add_prayer("Two");
    HVDPrayer* three = add_prayer("Three");
    // The ids are kept beforehand, since the pointers must not be used once the prayers are
    // deleted.
    const int oneId = one->id();
    const int threeId = three->id();
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    tick(list, {one, three});
    std::string message;
    ModalAnswerer answerer;
    answerer.then(answer_box(1, message));
    answerer.run([&] { list->delete_multi(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(message, "Are you sure you want to delete 2 prayers?");
    EXPECT_EQ(prayers()->find_prayer(oneId), nullptr);
    EXPECT_EQ(prayers()->find_prayer(threeId), nullptr);
    // Two was not ticked, so it is the one row left of three.
    EXPECT_EQ(prayers()->find_prayer(two->id()), two);
    EXPECT_EQ(last_label(), "Delete Prayer");
    EXPECT_EQ(list->prayer_list()->topLevelItemCount(), 1);
    EXPECT_EQ(list->prayer_list()->mode(), 0);
}

TEST_F(PrayerListActions, NoKeepsTheTickedPrayersAndLeavesTickMode) {
    HVDPrayer* one = add_prayer("One");
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    tick(list, {one});
    std::string message;
    ModalAnswerer answerer;
    answerer.then(answer_box(2, message));
    answerer.run([&] { list->delete_multi(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(message, "Are you sure you want to delete 1 prayers?");
    EXPECT_EQ(prayers()->find_prayer(one->id()), one);
    // The ticks are given up even after No; the user has to start selecting again.
    EXPECT_EQ(list->prayer_list()->mode(), 0);
}

TEST_F(PrayerListActions, TheListsDeleteAsksAboutTheSelectedPrayerByName) {
    add_prayer("Keep");
    HVDPrayer* healing = add_prayer("Healing");
    const int id = healing->id();
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    // This command works on the selected row, not on ticks, and so asks by name and not by count.
    list->prayer_list()->m_selectedIds.add_unique(healing->make_id(-1));
    // No comes first, so the prayer is still there for the second round, where Yes deletes it. The
    // comparison in the loop expects it to be missing only for button 1.
    for (int button : {2, 1}) {
        std::string message;
        ModalAnswerer answerer;
        answerer.then(answer_box(button, message));
        answerer.run([&] { list->delete_pressed(); });
        hvguitest::deliver_answers();
        EXPECT_EQ(message, "Are you sure you want to delete \"Healing\"?");
        EXPECT_EQ(prayers()->find_prayer(id) == nullptr, button == 1);
    }
    EXPECT_EQ(last_label(), "Delete Prayer");
    EXPECT_EQ(plisttest::column_texts(list->prayer_list(), 4), std::vector<std::string>{": Keep"});
}

TEST_F(PrayerListActions, CloseEndsTheListAsCancelled) {
    HVDPrayerListQt* list = open(false, {type->id()});
    ASSERT_NE(list, nullptr);
    QSignalSpy closed(list, &HVDialogQt::finished_closing);
    ASSERT_TRUE(settle());
    // The search is limited to the button box, so a button with the same text elsewhere in the
    // list cannot be picked.
    QPushButton* close = plisttest::button_with_text(list->findChild<QWidget*>("buttonBox"), "Close");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(closed.wait(hvtest::kEventWaitMs) || closed.count() == 1);
    // Close reports a cancel, whereas a review that runs to its end reports Ok.
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_okCancel);
}

}  // namespace
