// The base of the entry pages: its buttons, paging and back, delete and edit, and its signals
// without an owner.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using hvguitest::ModalAnswerer;
using vzqt::EventTestView;

// Clicks the question box's button with that text.
ModalAnswerer::Answer press(const QString& text) {
    // The text is captured by value because the answer runs later, when the box is up and press()
    // has long returned.
    return [text](QWidget* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                // Leaves at once after the click: it may close the box, and the list of buttons
                // should not be walked any further.
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    };
}

// Gives the tests a database and one entry view over it. Most tests fill the view with
// set_entries(), then act on the page it shows through current(); others build a page or view of
// their own to control its owner or to start without earlier state.
class EntryViewBase : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    // Closed windows go before the records they show.
    ~EntryViewBase() override { vzqt::drop_windows(); }
    // Declared after the database, so it is destroyed before it and does not outlive the records
    // its pages point to.
    HVDEntryViewQt view{nullptr};

    // Builds the id list that set_entries() takes. A repeated entry is added once, so the list can
    // be shorter than the argument.
    HVIdList ids_of(std::initializer_list<HVDEntry*> entries) {
        HVIdList ids;
        for (HVDEntry* entry : entries) ids.add_unique(HVId(entry->id(), -1, -1));
        return ids;
    }
    // Looks the page up anew on each call, because paging and links can switch to another page
    // object. Null when no page is shown or the page is not an event page.
    EventTestView* current() { return dynamic_cast<EventTestView*>(view.current_page()); }
};

TEST_F(EntryViewBase, BeforeSetUpEditAndDeleteDoNothing) {
    // The page has no owner and set_up() has not run, so it has no entry and no database to work
    // with.
    EventTestView page(nullptr);
    ModalAnswerer answerer;
    const int answers = answerer.run([&] {
        page.edit_pressed();
        page.delete_pressed();
        // The button text is the answer itself, given without a question box; a Yes must still do
        // nothing when there is no entry.
        page.confirm_delete("Yes#Default#Shortcut:y");
    });
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(answerer.titles().empty());
    EXPECT_EQ(page.bar_buttons(), 0);
    EXPECT_FALSE(data.any_locked());
}

TEST_F(EntryViewBase, TheFirstSetUpAddsTheButtonsOnceAndConnectsOnce) {
    HVDEvent* a = data.add_event("A", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    HVDEvent* b = data.add_event("B", vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a, b}), 0, false), HVErrC_ok);
    EventTestView* page = current();
    ASSERT_NE(page, nullptr);
    const int buttons = page->bar_buttons();
    // Previous, next, back and close.
    EXPECT_EQ(buttons, 4);
    // rfind from position 0 tests for a prefix, so whatever follows in the tip does not matter.
    EXPECT_EQ(page->previous_button()->toolTip().toStdString().rfind("Go to the previous entry in the list", 0), 0u);
    EXPECT_EQ(page->next_button()->toolTip().toStdString().rfind("Go to the next entry in the list", 0), 0u);
    EXPECT_EQ(page->back_button()->toolTip().toStdString().rfind("Go to the last entry.", 0), 0u);
    EXPECT_EQ(page->close_button()->text(), "Close");
    EXPECT_EQ(page->close_button()->toolTip().toStdString().rfind("Close this window.", 0), 0u);

    // A second set-up of the same page, as happens when the view comes back to it. It must neither
    // add the buttons again nor connect the signals again.
    ASSERT_EQ(page->set_up(data.db(), a, 0, 2, &view), HVErrC_ok);
    EXPECT_EQ(page->bar_buttons(), buttons);
    // One connection to the owner: one link adds the shown entry to the back list once.
    emit page->go_id(HVId(b->id(), -1, -1), false);
    // With two connections the link would be followed twice: the first call would add A and show
    // B, the second would add B, and the list would hold two.
    EXPECT_EQ(view.back_list().size(), 1);
}

TEST_F(EntryViewBase, PagingButtonsShowForSeveralIdsOrTheEndMarker) {
    HVDEvent* a = data.add_event("A", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    HVDEvent* b = data.add_event("B", vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
    struct Case {
        const char* name;
        HVIdList ids;
        bool paging;
    };
    HVIdList withMarker = ids_of({a});
    // The marker is not an entry, so it is appended to the finished list and not passed through
    // ids_of().
    withMarker.append(HVDEntryViewQt::end_marker);
    const std::vector<Case> cases = {
        {"one id", ids_of({a}), false},
        {"two ids", ids_of({a, b}), true},
        {"one id and the end marker", withMarker, true},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, since the end marker's effect stays with a view after its
        // list is replaced and would show the buttons in later cases.
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), c.ids, 0, false), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<EventTestView*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        // Asks whether the button would show if its page did. The view is never shown here, so
        // isVisible() would be false in each case.
        EXPECT_EQ(page->previous_button()->isVisibleTo(page), c.paging) << c.name;
        EXPECT_EQ(page->next_button()->isVisibleTo(page), c.paging) << c.name;
        EXPECT_FALSE(page->back_button()->isVisibleTo(page)) << c.name;
        // The comparison adds 0 or 1: one id gives 1, two ids give 2, and one id with the marker
        // gives 1, because the marker is taken out of the stored list.
        EXPECT_EQ(own.list().size(), 1 + (c.ids.size() == 2 && !c.ids.contains(HVDEntryViewQt::end_marker)))
            << c.name;
    }
}

TEST_F(EntryViewBase, TheBackButtonShowsAfterALinkAndHidesOnceTheBackListIsEmpty) {
    HVDEvent* a = data.add_event("A", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    HVDEvent* b = data.add_event("B", vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    EXPECT_FALSE(current()->back_button()->isVisibleTo(current()));
    // The link switches the view to another entry and puts A on the back list, which is what
    // brings the button up.
    emit current()->go_id(HVId(b->id(), -1, -1), false);
    EXPECT_EQ(current()->entry(), b);
    EXPECT_TRUE(current()->back_button()->isVisibleTo(current()));
    QTest::mouseClick(current()->back_button(), Qt::LeftButton);
    EXPECT_EQ(current()->entry(), a);
    EXPECT_FALSE(current()->back_button()->isVisibleTo(current()));
}

TEST_F(EntryViewBase, LeftGoesBackWhileTheBackButtonShowsElseToThePreviousEntry) {
    HVDEvent* a = data.add_event("A", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    HVDEvent* b = data.add_event("B", vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
    HVDEvent* c = data.add_event("C", vzqt::slot(vzqt::at(13, 0), vzqt::at(14, 0)));
    // The window is shown and later made active so that the page can take the focus and receive
    // the key presses.
    view.show();
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a, b}), 1, false), HVErrC_ok);
    // The view stood on B, index 1, so the back list now holds B while C is shown from outside the
    // list.
    emit current()->go_id(HVId(c->id(), -1, -1), false);
    ASSERT_EQ(current()->entry(), c);
    QApplication::setActiveWindow(&view);
    current()->setFocus();
    QTest::keyClick(current(), Qt::Key_Left);
    EXPECT_EQ(current()->entry(), b);  // back: the entry the link left
    // The focus is set again because going back can bring up a different page object. The back
    // list is empty by now, so the same key pages from index 1 to index 0.
    current()->setFocus();
    QTest::keyClick(current(), Qt::Key_Left);
    EXPECT_EQ(current()->entry(), a);  // previous
    EXPECT_EQ(view.current_index(), 0);
}

// One answer to the delete question and what must follow: whether the record is gone, and whether
// the view left it for the next entry.
struct DeleteCase {
    const char* name;
    const char* answer;
    bool lockFirst;  // a locked record cannot be deleted
    bool deleted;
    bool movedOn;
    std::string title;
};

TEST_F(EntryViewBase, DeleteAsksAndMovesOnOnlyAfterADelete) {
    const std::vector<DeleteCase> cases = {
        {"no", "No", false, false, false, "Delete Entry"},
        {"yes", "Yes", false, true, true, "Delete Entry"},
        {"yes on a locked entry", "Yes", true, false, false, "Delete Entry"},
    };
    for (const DeleteCase& c : cases) {
        // The locked case makes the delete fail, and that error is expected; the guard lasts for
        // one turn of the loop.
        hvtest::QuietErrors quiet;
        HVDEvent* a = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
        HVDEvent* b = data.add_event("Car", vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
        // Kept apart from the event, because the pointer must not be used once the delete has gone
        // through.
        const int id = a->id();
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({a, b}), 0, false), HVErrC_ok);
        auto* page = dynamic_cast<EventTestView*>(own.current_page());
        if (c.lockFirst) {
            ASSERT_EQ(data.db()->begin_edit(id, false, -1), HVErrC_ok);
        }
        QString text;
        ModalAnswerer answerer;
        answerer.then([&](QWidget* box) {
            // The text is read while the box is open. Its labels are searched by how the question
            // starts, as the box can have other labels too.
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().startsWith("Are you")) text = label->text();
            press(c.answer)(box);
        });
        answerer.run([&] {
            page->delete_pressed();
            hvguitest::deliver_answers();
        });
        ASSERT_EQ(answerer.titles().size(), 1u) << c.name;
        EXPECT_EQ(answerer.titles()[0].toStdString(), c.title) << c.name;
        EXPECT_EQ(text.toStdString(), "Are you sure you want to delete Dentist?") << c.name;
        EXPECT_EQ(data.entry(id) == nullptr, c.deleted) << c.name;
        // Asks the view for its page again, since moving on may have switched it. When the delete
        // is declined or fails, the page must still show the first event.
        EXPECT_EQ(own.current_page()->entry() == b, c.movedOn) << c.name;
        EXPECT_EQ(own.list().size(), 2) << c.name;  // a deleted id stays in the list
        // The test's own lock is released first, so that a lock found afterwards could come only
        // from the delete.
        if (c.lockFirst) data.db()->cancel_edit(id);
        EXPECT_FALSE(data.any_locked()) << c.name;
    }
}

TEST_F(EntryViewBase, WithoutAnOwnerThePageSignalsItsRequests) {
    // With no view as owner, a button press has nobody to page for it; the page can only send a
    // signal, and each spy must hear exactly one.
    EventTestView page(nullptr);
    QSignalSpy next(&page, &HVDEntryViewBaseQt::do_go_next);
    QSignalSpy previous(&page, &HVDEntryViewBaseQt::do_go_previous);
    QSignalSpy back(&page, &HVDEntryViewBaseQt::do_go_back);
    QSignalSpy closed(&page, &HVWidgetQt::widget_closed);
    page.next_pressed();
    page.previous_pressed();
    page.back_pressed();
    page.close_pressed();
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(previous.count(), 1);
    EXPECT_EQ(back.count(), 1);
    ASSERT_EQ(closed.count(), 1);
    // The close signal carries a result, and pressing Close gives the plain ok.
    EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_ok);
    EXPECT_EQ(page.refresh_window(), HVErrC_ok);
}

TEST_F(EntryViewBase, EditOpensTheEntryEditorOnTheShownEntry) {
    HVDEvent* a = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    bool locked = false;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        // The lock is read while the editor is open, as Cancel releases it; afterwards no record
        // may remain locked.
        locked = a->is_locked();
        press("Cancel")(modal);
    });
    answerer.run([&] { current()->edit_pressed(); });
    ASSERT_EQ(answerer.titles().size(), 1u);
    EXPECT_EQ(answerer.titles()[0], "Event");
    EXPECT_TRUE(locked);
    EXPECT_FALSE(data.any_locked());
}

}  // namespace
