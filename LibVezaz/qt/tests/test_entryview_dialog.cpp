// The entry view dialog: modal or embedded, an unknown id, the end marker and links.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/pagetestsupport.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using hvguitest::ModalAnswerer;

// Receives the dialog's close callback in two shapes, with the result and without. The slots are
// found by name at run time, so the class needs Q_OBJECT and the generated moc code included at
// the end, and renaming a slot means changing the signature strings as well.
class CloseRecorder : public QObject {
    Q_OBJECT
public:
    // One element per call, so comparing with a list of one value also proves that the callback
    // came just once.
    std::vector<int> results;
    int plain = 0;
public slots:
    void finished(int result) { results.push_back(result); }
    void ended() { ++plain; }
};

HVDEntryViewDlgQt* as_view(QWidget* modal) { return qobject_cast<HVDEntryViewDlgQt*>(modal); }

// Each test opens the dialog through its static functions and learns of the close from the
// recorder. The windows are dropped in the destructor's body, when the recorder and the database
// still exist, so a late close has a live receiver.
class EntryViewDialog : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    // Closed windows go before the records they show.
    ~EntryViewDialog() override { vzqt::drop_windows(); }
    CloseRecorder recorder;
    HVSlotQt callback() { return HVSlotQt(&recorder, "1finished( int )"); }
    HVDEvent* event(const char* title) { return data.add_event(title, vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))); }
};

TEST_F(EntryViewDialog, AModalViewReportsItsCloseBeforeItReturns) {
    HVDEvent* a = event("A");
    // Copied out while the dialog is open and compared after it has gone.
    QString name, title;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        HVDEntryViewDlgQt* dialog = as_view(modal);
        // Leaves only this lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        name = dialog->objectName();
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->entry_view()->objectName(), "entryView");
        EXPECT_EQ(dialog->entry_view()->current_page()->entry(), a);
        // The page closes its dialog once the click has been handled; on a loaded
        // machine that comes after the answerer's next look, which would take the
        // dialog still shown for one left open.
        QPointer<QWidget> shown(modal);
        QTest::mouseClick(dialog->entry_view()->current_page()->close_button(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown.isNull() || !shown->isVisible(); }, hvtest::kEventWaitMs));
    });
    answerer.run([&] {
        // The false asks for a modal dialog, so the call returns after the close.
        EXPECT_EQ(HVDEntryViewDlgQt::view_entry(data.db(), HVId(a->id(), -1, -1), false, callback(), nullptr),
                  HVErrC_ok);
        // Checked inside the run, straight after the call: the result must have arrived by the
        // time the caller goes on.
        EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
    });
    EXPECT_EQ(name, "HVDEntryViewDlgQt");
    EXPECT_EQ(title, "Dialog");
}

TEST_F(EntryViewDialog, AnUnknownIdShowsNoPageAndClosesOnlyTheFrameworksWay) {
    bool noPage = false;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        noPage = as_view(modal)->entry_view()->current_page() == nullptr;
        // Without a page there is no Close button to press, so the dialog is closed directly, and
        // the result given here must reach the callback unchanged.
        as_view(modal)->close_dialog(HVErrC_okCancel, true);
    });
    answerer.run([&] {
        EXPECT_EQ(HVDEntryViewDlgQt::view_entry(data.db(), HVId(4242, -1, -1), false, callback(), nullptr),
                  HVErrC_ok);
    });
    EXPECT_TRUE(noPage);
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_okCancel});
}

TEST_F(EntryViewDialog, WithTheEndMarkerNextPastTheEndClosesAndTellsTheCallerOnce) {
    HVDEvent* a = event("A");
    HVIdList ids;
    ids.add_unique(HVId(a->id(), -1, -1));
    // One real entry and the marker: the paging buttons show although there is nowhere to page to,
    // and Next from the only entry closes the dialog.
    ids.append(HVDEntryViewQt::end_marker);
    bool paging = false;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        HVDEntryViewBaseQt* page = as_view(modal)->entry_view()->current_page();
        paging = page->next_button()->isVisibleTo(page) && page->previous_button()->isVisibleTo(page);
        QTest::mouseClick(page->next_button(), Qt::LeftButton);
    });
    answerer.run([&] {
        // The slot takes no argument although the close has a result; Qt lets a slot take fewer
        // arguments than the signal sends.
        HVDEntryViewDlgQt::view_entries(data.db(), ids, 0, false, HVSlotQt(&recorder, "1ended( )"), nullptr);
    });
    EXPECT_TRUE(paging);
    EXPECT_EQ(recorder.plain, 1);
}

TEST_F(EntryViewDialog, ACallbackThatCannotConnectFailsAndLeavesNoDialog) {
    hvtest::QuietErrors quiet;
    HVDEvent* a = event("A");
    ModalAnswerer answerer;
    int status = HVErrC_ok;
    answerer.run([&] {
        // The slot does not exist, so the connection fails. The error must come before the dialog
        // is shown, hence the empty list of titles below.
        status = HVDEntryViewDlgQt::view_entry(data.db(), HVId(a->id(), -1, -1), false,
                                               HVSlotQt(&recorder, "1no_such_slot( int )"), nullptr);
    });
    EXPECT_TRUE(is_error(status));
    EXPECT_TRUE(answerer.titles().empty());
    // Objects given to deleteLater() stay until their delete event is handled. It is sent by hand
    // here, or a dialog merely waiting for deletion would still be in the widget list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::allWidgets()) EXPECT_EQ(qobject_cast<HVDEntryViewDlgQt*>(w), nullptr);
}

TEST_F(EntryViewDialog, EmbeddedALinkOpensASecondDialogOnTopAndClosingItReturns) {
    HVDEvent* a = event("A");
    HVDEvent* b = event("B");
    hvguitest::ManagedWindow managed(1200, 3);
    // The true embeds the dialog in the given window. The call then returns with the dialog still
    // open, so each step that follows has to wait for the window to settle.
    ASSERT_EQ(HVDEntryViewDlgQt::view_entry(data.db(), HVId(a->id(), -1, -1), true, callback(), &managed.window),
              HVErrC_ok);
    ASSERT_TRUE(hvguitest::settle(managed.mgr));
    auto* first = qobject_cast<HVDEntryViewDlgQt*>(HVWidgetMgrQt::top_dialog(managed.base));
    ASSERT_NE(first, nullptr);
    emit first->entry_view()->current_page()->go_id(HVId(b->id(), -1, -1), false);
    ASSERT_TRUE(hvguitest::settle(managed.mgr));
    // Guarded, because this dialog is deleted during the test and its end is checked through the
    // pointer; the first one stays until the last click.
    QPointer<HVDEntryViewDlgQt> second = qobject_cast<HVDEntryViewDlgQt*>(HVWidgetMgrQt::top_dialog(managed.base));
    ASSERT_NE(second.data(), nullptr);
    ASSERT_NE(second.data(), first);
    EXPECT_EQ(second->entry_view()->current_page()->entry(), b);
    QTest::mouseClick(second->entry_view()->current_page()->close_button(), Qt::LeftButton);
    // The page's close and the view's reach the dialog through queued calls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull() || second->is_closing(); }, hvtest::kEventWaitMs));
    ASSERT_TRUE(hvguitest::settle(managed.mgr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(HVWidgetMgrQt::top_dialog(managed.base), first);
    // The caller's callback belongs to the first dialog. Closing the one the link opened must not
    // tell the caller that its view has ended.
    EXPECT_TRUE(recorder.results.empty());
    QTest::mouseClick(first->entry_view()->current_page()->close_button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.results.empty(); }, hvtest::kEventWaitMs));
    ASSERT_TRUE(hvguitest::settle(managed.mgr));
    // One result in total for two closed dialogs.
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
}

}  // namespace

#include "test_entryview_dialog.moc"
