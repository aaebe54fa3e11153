// The main window's lists on a narrow page, the review walk over the types, and the notes
// bar's quick note.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The real main window, shown, so that the windows it opens embed in it.
class PrayerMainLists : public ::testing::Test {
protected:
    // The wide start matters to the narrow page test, which needs lists first drawn with room to
    // spare. Showing the window is also what lets the isVisible() checks on its lists succeed.
    PrayerMainLists() {
        window.resize(1200, 800);
        window.show();
    }
    ~PrayerMainLists() override {
        window.ui().centralwidget->close_all();
        // Qt deletes an object given to deleteLater() only when its DeferredDelete event is
        // handled, so those events are sent here, while the window and the store still exist. The
        // members go only after this body ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class Dialog>
    Dialog* top() const {
        // The cast gives null both for an empty stack and for a top dialog of another class, so
        // one comparison with null covers both.
        return dynamic_cast<Dialog*>(window.ui().centralwidget->stack_top_dialog());
    }

    // The lists shown that scroll sideways, with the width their rows take.
    std::vector<std::string> sideways_lists() const {
        std::vector<std::string> found;
        const auto& ui = window.ui();
        for (HVTreeWidgetQt* list : {ui.reviewList, ui.prayList, ui.focusList, ui.todayList, ui.tomorrowList,
                                     ui.contactList, ui.prayersList})
            if (list->isVisible() && list->horizontalScrollBar()->isVisible())
                found.push_back(list->objectName().toStdString() + " " + std::to_string(list->columnWidth(0)) +
                                " in " + std::to_string(list->viewport()->width()));
        return found;
    }

    prayertest::PrayerStore data;
    PrayerMainQt window{data.db()};
};

// Drawn wide, then made narrow by the user: a list of one row, a short one
// or one longer than the page is wide, fits the page's width (a long row is
// cut short rather than scrolled).
TEST_F(PrayerMainLists, OneRowListsDoNotScrollSidewaysOnANarrowPage) {
    ASSERT_NE(data.add_prayer(data.add_type("Family"), "Healing", -1), nullptr);
    HVDPrayer* review = data.add_prayer(data.add_type("Friends and family of the church far away"), "Work", -1);
    ASSERT_NE(review, nullptr);
    // Only this prayer asks for a review, so the one row expected in the review list comes from
    // the type with the long name.
    review->request_review();
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    ASSERT_TRUE(window.ui().reviewList->isVisible() && window.ui().prayList->isVisible());
    // The widths only go down, and the loop never calls update_display(), so the lists have to fit
    // themselves to the page from the resize alone.
    for (int width : {400, 300, 250}) {
        window.resize(width, 700);
        // The new size may reach the list only after some turns of the event loop. At 300, for
        // instance, the check waits until the list is narrower than 300, and so no longer has a
        // width between 300 and 400 from the step before.
        ASSERT_TRUE(
            QTest::qWaitFor([this, width] { return window.ui().prayList->width() < width; }, hvtest::kEventWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.ui().reviewList->topLevelItemCount(), 1);
        EXPECT_EQ(window.ui().prayList->topLevelItemCount(), 1);
        EXPECT_EQ(sideways_lists(), std::vector<std::string>{}) << "at " << width;
    }
}

TEST_F(PrayerMainLists, TheReviewCommandOpensThePrayerListOverTheTypesWithReviews) {
    HVDPrayerType* family = data.add_type("Family");
    HVDPrayerType* calm = data.add_type("Calm");
    HVDPrayerType* work = data.add_type("Work");
    data.add_prayer(family, "Healing", -1)->request_review();
    // Calm has a prayer but no review asked for, so it must be neither opened nor queued.
    data.add_prayer(calm, "Rest", -1);
    data.add_prayer(work, "Job", -1)->request_review();
    window.do_all_reviews();
    HVDPrayerListQt* list = top<HVDPrayerListQt>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->is_review());
    // Either type may come first. If the list opened on Family, the queue must start with Work,
    // and the other way round.
    EXPECT_EQ(list->type_id() == family->id() ? work->id() : family->id(), list->type_queue().at(0));
    // Two types have reviews and one of them is already open, which leaves one waiting; counting
    // Calm would make it two.
    EXPECT_EQ(list->type_queue().size(), 1u);
}

// The whole review from the main window: each type's prayers in the view, then the next type, then back.
TEST_F(PrayerMainLists, AReviewWalksEveryTypeAndReturnsToTheMainWindow) {
    HVDPrayerType* family = data.add_type("Family");
    HVDPrayerType* work = data.add_type("Work");
    data.add_prayer(family, "Healing", -1)->request_review();
    data.add_prayer(work, "Job", -1)->request_review();
    window.do_all_reviews();
    HVDPrayerListQt* list = top<HVDPrayerListQt>();
    ASSERT_NE(list, nullptr);
    // The spy has to be in place before the walk, because the list may finish closing during the
    // last step's processEvents().
    QSignalSpy closed(list, &HVDialogQt::finished_closing);
    for (int step = 0; step < 2; ++step) {
        // The same list window serves both types, so each step waits until it is back on top of
        // the stack before pressing its button.
        ASSERT_TRUE(QTest::qWaitFor([&] { return top<HVDPrayerListQt>() == list; }, hvtest::kEventWaitMs)) << step;
        list->review_pressed();
        auto* view = top<HVDEntryViewDlgQt>();
        ASSERT_NE(view, nullptr) << step;
        EXPECT_EQ(view->entry_view()->list().size(), 1);
        view->close_dialog(HVErrC_ok, true);
        QCoreApplication::processEvents();
    }
    // wait() sees only signals that come after it is called, so a close already recorded is
    // accepted by its count first.
    ASSERT_TRUE(closed.count() == 1 || closed.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
    // Which type was reviewed first does not matter here: both need a last review in the range
    // that starts at today's start and excludes its end, which proves that the walk reached each
    // of them.
    for (const HVDPrayerType* type : {family, work}) {
        const HVDate& start = HVDPrayer::start_of_today();
        EXPECT_TRUE(start <= type->last_review() && type->last_review() < start + HVDuration::from_parts(1, 0, 0));
    }
}

TEST_F(PrayerMainLists, NoTypeWithReviewsOpensNothing) {
    // The type has a prayer but no review asked for, so having prayers alone must not open the
    // list.
    data.add_prayer(data.add_type("Family"), "Healing", -1);
    window.do_all_reviews();
    EXPECT_EQ(top<HVDPrayerListQt>(), nullptr);
}

TEST_F(PrayerMainLists, ANoteOfTheNotesBarOpensTheQuickNoteWindow) {
    data.db()->queries_and_notes()->add_note("Call Anna");
    // The new note is taken to be the last one: with a single note the count is 1 and the index 0.
    // Its id is what go_note() gets and what the opened window must show.
    const int id = data.db()->queries_and_notes()->note_at(data.db()->queries_and_notes()->note_count() - 1)->id();
    window.go_note(id);
    HVDPrayerNoteQt* note = top<HVDPrayerNoteQt>();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->note(), nullptr);
    EXPECT_EQ(note->note()->id(), id);
}

}  // namespace
