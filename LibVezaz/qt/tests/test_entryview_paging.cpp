// The paging entry view: its pages by kind, paging and sliding, links and the back list,
// deletes and closing.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;
using vzqt::EventTestView;
using vzqt::JournalTestView;

// Drives the view directly, without its dialog: a test fills it with set_entries(), moves it by
// buttons, links or deletes, and then compares the shown entry, the current page and the back
// list. These are three separate things, as the index can move without a switch of page, and a
// link can show an entry while the list stays as it was.
class EntryViewPaging : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    // Closed windows go before the records they show.
    ~EntryViewPaging() override { vzqt::drop_windows(); }
    HVDEntryViewQt view{nullptr};

    HVDEvent* event(const std::string& title) {
        return data.add_event(title, vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    }
    static HVIdList ids_of(std::initializer_list<HVDEntry*> entries) {
        HVIdList ids;
        for (HVDEntry* entry : entries) ids.add_unique(HVId(entry->id(), -1, -1));
        return ids;
    }
    // Null when no page is current, so a test can compare the result without checking the page
    // first.
    HVDEntry* shown() { return view.current_page() == nullptr ? nullptr : view.current_page()->entry(); }
    // Keeps the order of the back list, which the tests need in order to tell which entry comes
    // back first.
    std::vector<int> back_ids() const {
        std::vector<int> ids;
        for (const HVId& id : view.back_list()) ids.push_back(id.m_id);
        return ids;
    }
};

TEST_F(EntryViewPaging, AnEmptyListOrAnIndexOutsideShowsNothing) {
    HVDEvent* a = event("A");
    struct Case {
        const char* name;
        HVIdList ids;
        int index;
    };
    const std::vector<Case> cases = {{"empty", HVIdList(), 0}, {"after the end", ids_of({a}), 1},
                                     {"negative", ids_of({a}), -1}};
    for (const Case& c : cases) {
        HVDEntryViewQt own(nullptr);
        // A list with nothing to show is not an error: the call succeeds and leaves the view
        // without a page.
        EXPECT_EQ(own.set_entries(data.db(), c.ids, c.index, true), HVErrC_ok) << c.name;
        EXPECT_EQ(own.current_page(), nullptr) << c.name;
        EXPECT_EQ(own.update_display(), HVErrC_ok) << c.name;
        // Redraws and commands may come while there is no page, and must then do nothing and
        // report ok.
        EXPECT_EQ(own.page_command(7), HVErrC_ok) << c.name;
    }
}

TEST_F(EntryViewPaging, TwelvePagesWouldBeTwoAKindHereTwoForEachRegisteredKind) {
    // Pages are asked for by the kind's letter and a number, 1 or 2. A kind with no registered
    // page gives null, as 'O' does here.
    ASSERT_NE(view.page_of_kind('A', 1), nullptr);
    EXPECT_EQ(view.page_of_kind('A', 1)->objectName(), "eventPage1");
    EXPECT_EQ(view.page_of_kind('A', 2)->objectName(), "eventPage2");
    EXPECT_EQ(view.page_of_kind('J', 1)->objectName(), "journalPage1");
    EXPECT_EQ(view.page_of_kind('O', 1), nullptr);
    EXPECT_EQ(view.objectName(), "HVDEntryViewQt");
    EXPECT_EQ(view.windowTitle(), "Entry");
    EXPECT_EQ(view.stack()->objectName(), "stack");
}

TEST_F(EntryViewPaging, AListOfOneClosesOnNextAndOnPrevious) {
    HVDEvent* a = event("A");
    // There is no wrap-around: with one entry, stepping off either end closes the view. Each
    // direction gets its own view, as the first close ends the view it happened in.
    for (bool next : {true, false}) {
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
        QSignalSpy closed(&own, &HVWidgetQt::widget_closed);
        if (next)
            own.next_pressed();
        else
            own.previous_pressed();
        ASSERT_EQ(closed.count(), 1) << next;
        EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_ok);
    }
}

TEST_F(EntryViewPaging, WithTheEndMarkerNextOnTheLastIdCloses) {
    HVDEvent* a = event("A");
    HVIdList ids = ids_of({a});
    ids.append(HVDEntryViewQt::end_marker);
    // The marker is added twice on purpose: each copy is taken out, which leaves one id in the
    // list.
    ids.append(HVDEntryViewQt::end_marker);
    ASSERT_EQ(view.set_entries(data.db(), ids, 0, false), HVErrC_ok);
    EXPECT_TRUE(view.keeps_navigation());
    EXPECT_EQ(view.list().size(), 1);
    QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
    QTest::mouseClick(view.current_page()->next_button(), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    // The flag outlives the list that brought it.
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    EXPECT_TRUE(view.keeps_navigation());
}

TEST_F(EntryViewPaging, ThreeEventsInARowUsePagesOneTwoOne) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    HVDEvent* c = event("C");
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a, b, c}), 0, false), HVErrC_ok);
    std::vector<QString> pages{view.current_page()->objectName()};
    view.next_pressed();
    pages.push_back(view.current_page()->objectName());
    view.next_pressed();
    pages.push_back(view.current_page()->objectName());
    // The two pages of a kind take turns, so the entry coming in has a page other than the one
    // going out and both can be seen during the slide. The third event therefore reuses the first
    // page.
    EXPECT_EQ(pages, (std::vector<QString>{"eventPage1", "eventPage2", "eventPage1"}));
    EXPECT_EQ(shown(), c);
    EXPECT_EQ(view.previous_page()->objectName(), "eventPage2");
    // The page that was left keeps its own entry's position, 1, while the current one holds 2.
    EXPECT_EQ(view.previous_page()->index(), 1);
    EXPECT_EQ(view.current_page()->index(), 2);
    EXPECT_EQ(view.current_page()->count(), 3);
}

TEST_F(EntryViewPaging, EachKindGoesToItsOwnPageAndAKindWithoutAPageSwitchesNothing) {
    // An entry whose kind has no page, to test that the view copes with it in the middle of a
    // list.
    entrytest::KindEntry* plain = data.add_entry(new entrytest::KindEntry('O'));
    HVDEvent* a = event("A");
    HVDJournal* j = data.add_journal("J", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    ASSERT_NE(plain, nullptr);
    HVIdList ids = ids_of({a, j, plain});
    ids.append(HVId(99999, -1, -1));  // no such entry
    ASSERT_EQ(view.set_entries(data.db(), ids, 0, false), HVErrC_ok);
    view.next_pressed();
    EXPECT_EQ(view.current_page()->objectName(), "journalPage1");
    auto* journalPage = dynamic_cast<JournalTestView*>(view.current_page());
    // Counted before the step, so that the one redraw it causes can be told from earlier ones.
    const std::size_t draws = journalPage->drawn.size();
    view.next_pressed();
    // The position moves on even when nothing can be shown, or Next would be stuck at this entry.
    // The list here is A at 0, J at 1, the kind without a page at 2 and the unknown id at 3.
    EXPECT_EQ(view.current_index(), 2);
    EXPECT_EQ(view.current_page(), journalPage);  // not switched, only redrawn
    EXPECT_EQ(journalPage->drawn.size(), draws + 1);
    view.next_pressed();
    EXPECT_EQ(view.current_index(), 3);
    EXPECT_EQ(view.current_page(), journalPage);
}

TEST_F(EntryViewPaging, LinksFillTheBackListAndBackGoesToTheOldestFirst) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    HVDEvent* c = event("C");
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    emit view.current_page()->go_id(HVId(b->id(), -1, -1), false);
    emit view.current_page()->go_id(HVId(c->id(), -1, -1), false);
    EXPECT_EQ(shown(), c);
    // Following a link adds the entry being left: A on the way to B, then B on the way to C.
    EXPECT_EQ(back_ids(), (std::vector<int>{a->id(), b->id()}));
    // Takes from the front of the list, so A comes before B. Going back does not add the entry it
    // leaves, and so C is not kept and the list runs empty after two steps.
    view.back_pressed();
    EXPECT_EQ(shown(), a);
    view.back_pressed();
    EXPECT_EQ(shown(), b);
    EXPECT_TRUE(view.back_list().size() == 0);
    EXPECT_EQ(view.list().size(), 1);  // links page outside the list
}

TEST_F(EntryViewPaging, ALinkToTheShownEntryAddsItOnceAndSlides) {
    HVDEvent* a = event("A");
    // The view gets a size and is shown so that the change of page can be seen as a slide.
    view.resize(400, 300);
    view.show();
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    HVDEntryViewBaseQt* first = view.current_page();
    emit first->go_id(HVId(a->id(), -1, -1), false);
    // Sent from the current page, not from the first one, because the first link has already
    // switched pages even though the entry is the same.
    emit view.current_page()->go_id(HVId(a->id(), -1, -1), false);
    EXPECT_EQ(back_ids(), std::vector<int>{a->id()});
    HVDEntryViewBaseQt* page = view.current_page();
    EXPECT_EQ(shown(), a);
    EXPECT_TRUE(page->is_moving());
    // The slide ends in view_opened once and the page that left is disabled.
    QSignalSpy finished(page->animation(), &QAbstractAnimation::finished);
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    // Lets anything still queued by the end of the slide run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dynamic_cast<EventTestView*>(page)->opened, 1);
    // The two pages have separate animations. This waits only if the leaving page is still moving,
    // since an animation that has ended sends no further signal and the wait would time out.
    if (view.previous_page()->is_moving()) {
        QSignalSpy left(view.previous_page()->animation(), &QAbstractAnimation::finished);
        ASSERT_TRUE(left.wait(hvtest::kEventWaitMs));
    }
    EXPECT_FALSE(view.previous_page()->isEnabled());
    EXPECT_TRUE(page->isEnabled());
}

TEST_F(EntryViewPaging, ANestedLinkOpensAnotherDialogAndANestedEditReplacesInPlace) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    // The true makes the view nested. A link then opens a dialog of its own, so this view keeps
    // showing A and gains nothing on its back list.
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, true), HVErrC_ok);
    HVDEntry* inDialog = nullptr;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        inDialog = dialog->entry_view()->current_page()->entry();
        dialog->close_dialog(HVErrC_ok, true);
    });
    answerer.run([&] { emit view.current_page()->go_id(HVId(b->id(), -1, -1), false); });
    EXPECT_EQ(inDialog, b);
    EXPECT_EQ(shown(), a);
    EXPECT_EQ(view.back_list().size(), 0);

    bool locked = false;
    ModalAnswerer editor;
    editor.then([&](QWidget* modal) {
        // Read while the editor is open, as closing it gives up the lock.
        locked = b->is_locked();
        modal->close();
    });
    // The second argument asks to edit the target. After the editor closes, B takes A's place
    // without a slide and without a way back to A.
    editor.run([&] { emit view.current_page()->go_id(HVId(b->id(), -1, -1), true); });
    ASSERT_EQ(editor.titles().size(), 1u);
    EXPECT_EQ(editor.titles()[0], "Event");
    EXPECT_TRUE(locked);
    EXPECT_EQ(shown(), b);
    EXPECT_FALSE(view.current_page()->is_moving());
    EXPECT_EQ(view.back_list().size(), 0);
    EXPECT_FALSE(data.any_locked());
}

TEST_F(EntryViewPaging, AfterADeleteTheViewGoesBackOnOrCloses) {
    // The choice after a delete goes by what is left: the back list first, then the next entry in
    // the list, and otherwise the view closes. Deleting C at index 2 closes it; deleting C after a
    // link from A goes back to A; deleting A at index 0 shows B.
    struct Case {
        const char* name;
        int index;  // of the three events
        bool link;  // a link was followed first
        const char* after;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"last, no back list", 2, false, "", true},
        {"with a back list", 0, true, "A", false},
        {"in the list", 0, false, "B", false},
    };
    for (const Case& c : cases) {
        // A new database for each case, because the delete removes one of the three events. It is
        // declared before the view, so the view is destroyed first.
        vzqt::VezazDB own;
        HVDEvent* events[] = {own.add_event("A", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))),
                              own.add_event("B", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))),
                              own.add_event("C", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)))};
        HVDEntryViewQt paging(nullptr);
        ASSERT_EQ(paging.set_entries(own.db(), ids_of({events[0], events[1], events[2]}), c.index, false),
                  HVErrC_ok);
        if (c.link) emit paging.current_page()->go_id(HVId(events[2]->id(), -1, -1), false);
        QSignalSpy closed(&paging, &HVWidgetQt::widget_closed);
        // The answer is passed in directly, so no question box opens and the delete runs within
        // this call.
        paging.current_page()->confirm_delete("Yes#Default#Shortcut:y");
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << c.name;
        // A view that closes has no entry worth checking, which is why that row leaves the
        // expected name empty.
        if (!c.closes) {
            EXPECT_EQ(paging.current_page()->entry()->display_name(), c.after) << c.name;
        }
        // The deleted id keeps its place, so the positions of the other ids do not shift.
        EXPECT_EQ(paging.list().size(), 3) << c.name;
    }
}

TEST_F(EntryViewPaging, ADeletedEntryInTheListIsSkippedWithoutASwitch) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    HVDEvent* c = event("C");
    const int bId = b->id();
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a, b, c}), 0, false), HVErrC_ok);
    // Deleted behind the view's back, through the database, so the view finds out only when it
    // pages to the id.
    ASSERT_EQ(data.db()->delete_object(bId, "Delete Entry"), HVErrC_ok);
    HVDEntryViewBaseQt* page = view.current_page();
    view.next_pressed();
    // The index moves to the missing entry while the page stays as it was. It takes a second Next
    // to reach C, and for the same reason two steps to get back from C to A.
    EXPECT_EQ(view.current_index(), 1);
    EXPECT_EQ(view.current_page(), page);
    view.next_pressed();
    EXPECT_EQ(shown(), c);
    view.previous_pressed();
    view.previous_pressed();
    EXPECT_EQ(shown(), a);
}

TEST_F(EntryViewPaging, CommandsAndRedrawsReachOnlyTheCurrentPage) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a, b}), 0, false), HVErrC_ok);
    // After this step both pages have been used, so a command or redraw sent to the wrong one
    // would leave a trace on it.
    view.next_pressed();
    auto* current = dynamic_cast<EventTestView*>(view.current_page());
    auto* other = dynamic_cast<EventTestView*>(view.previous_page());
    const std::size_t otherDraws = other->drawn.size();
    EXPECT_EQ(view.page_command(5), HVErrC_ok);
    EXPECT_EQ(current->commands, std::vector<int>{5});
    EXPECT_TRUE(other->commands.empty());
    // A page's request to redraw does two things: the view draws its current page again, and it
    // passes the signal on to its own listeners once.
    QSignalSpy redrawn(&view, &HVDEntryViewQt::do_update_display);
    emit current->do_update_display();
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(current->drawn.back(), "B");
    EXPECT_EQ(other->drawn.size(), otherDraws);
}

TEST_F(EntryViewPaging, AnAddedIdJoinsTheListOnce) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    emit view.current_page()->do_add_entry(HVId(b->id(), -1, -1));
    emit view.current_page()->do_add_entry(HVId(b->id(), -1, -1));
    EXPECT_EQ(view.list().size(), 2);
    // The new id went in behind the shown one, so Next reaches B where a list of one would have
    // closed the view.
    view.next_pressed();
    EXPECT_EQ(shown(), b);
}

TEST_F(EntryViewPaging, APageClosingClosesTheViewWithItsResultAfterTheSlot) {
    HVDEvent* a = event("A");
    ASSERT_EQ(view.set_entries(data.db(), ids_of({a}), 0, false), HVErrC_ok);
    QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
    // The result is an unusual one, so that a view which answered with the plain ok of its own
    // would be noticed.
    emit view.current_page()->widget_closed(HVErrC_okFinished);
    // The page is still inside its own signal at this point; closing the view here could destroy
    // the page while its code is running. The close comes with the next round of events.
    EXPECT_EQ(closed.count(), 0);  // queued
    QCoreApplication::processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_okFinished);
}

}  // namespace
