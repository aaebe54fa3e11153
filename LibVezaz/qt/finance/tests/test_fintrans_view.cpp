// The transaction page of the entry viewer: what it offers for each state of
// the transaction, its details and link, the delete question, the in-place
// actions each as an undo step, and a transaction that is gone.
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QUrl>

#include <functional>
#include <sstream>

using namespace fintrans;

namespace {

// Shows transactions in the entry viewer and checks which actions the page offers, what its text
// says and what each action does to the record, the undo history and the viewer. A test adds a
// transaction, brings it into the wanted state, sets the process-wide account side and then shows
// it, in that order, because the page takes the side when it is shown. Buttons are pressed by
// their tooltips or commands sent directly, with answers ready for the boxes that follow. Tests of
// undo first keep the world in a file and save the new transaction as a step of its own.
class TransView : public TransViewTest {
protected:
    TransView() : bank(add_account("Bank")), card(add_account("Card")), food(add_budget("Food")) {}

    // Plain text, so that tests look for words as the reader sees them, free of markup.
    std::string details(HVDTransViewQt* page) const { return page->details_field()->toPlainText().toStdString(); }
    // A page without a transaction: empty details, edit and delete disabled, the rest hidden.
    void expect_empty(HVDTransViewQt* page) const {
        // The flags stand for edit, delete, mark as paid, un-clear, mark as not an estimate and
        // clear, in that order.
        EXPECT_EQ(offered(page), (Offered{false, false, false, false, false, false}));
        EXPECT_EQ(details(page), "");
        EXPECT_EQ(page->transaction(), nullptr);
    }
    // An answer that notes the box's title and text and presses its button of that number.
    static Answer answer_box(int number, std::string* title, std::string* text) {
        // Captures by value because the box opens after this helper has returned. The two pointers
        // are copied, so the caller's strings must live until the box is answered.
        return [=](QWidget* box) {
            *title = box->windowTitle().toStdString();
            *text = box->findChild<QLabel*>("messageField")->text().toStdString();
            // Pressed last: the title and text have to be read while the box is still open.
            QTest::mouseClick(hvguitest::box_button(box, number), Qt::LeftButton);
        };
    }

    int bank, card, food;
};

TEST_F(TransView, ShownInTheViewersTwoTransactionPagesWithTheButtonsInOrder) {
    HVDTransViewQt* first = show(add_transaction('E', bank, food));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "transPage1");
    // The second transaction goes to the other of the viewer's two pages for this kind, and the
    // first page stays valid for the checks below.
    HVDTransViewQt* second = show(add_transaction('I', card, food));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectName(), "transPage2");
    std::vector<std::string> tips;
    QBoxLayout* bar = first->findChild<HVButtonBoxQt*>("buttonBox")->button_layout();
    // Buttons with a text are passed over, leaving those known by their tooltip. Spacers have no
    // widget, and the cast gives null for them. Hidden buttons are collected too, which is why
    // clear and un-clear both appear.
    for (int i = 0; i < bar->count(); ++i)
        if (auto* each = qobject_cast<QPushButton*>(bar->itemAt(i)->widget()))
            if (each->text().isEmpty()) tips.push_back(each->toolTip().toStdString());
    const std::vector<std::string> left{"Show help for this page.\n(F1)", "Edit this transaction.\n(Ctrl+E)",
                                        "Delete this transaction.\n(Del)", "Mark as not an estimate.\n(E)",
                                        "Mark as paid.\n(P)",               "Clear the transaction.",
                                        "Un-Clear the transaction."};
    // Guards the iterator sum below, which would run past the end of a shorter list. Tips after
    // the first seven are left unchecked.
    ASSERT_GE(tips.size(), left.size());
    EXPECT_EQ(std::vector<std::string>(tips.begin(), tips.begin() + left.size()), left);
    EXPECT_EQ(first->findChild<HVButtonBoxQt*>("buttonBox")->manual(), "fin_transactions.html");
    EXPECT_TRUE(first->findChild<HVButtonBoxQt*>("mButtonBox")->is_empty());
    std::ostringstream dump;
    // Set after the page was shown and still found in the dump, so the dump prints the shared
    // side, not the one the page took.
    HVDTransViewQt::set_account_id(4242);
    first->dump(dump, 0);
    for (const char* part : {"TransDetailsQt", "accountID", "4242", "Base Class"})
        EXPECT_NE(dump.str().find(part), std::string::npos) << part;
}

TEST_F(TransView, OffersTheActionsTheTransactionsStateAllows) {
    // Each case gives the change to make, the side to look from and the flags expected, in the
    // order edit, delete, mark as paid, un-clear, not an estimate, clear. A cleared or locked
    // account stops deletion, while a cleared or locked budget does not. Un-clear is offered for
    // the cleared side in view, and a locked side offers neither clear nor un-clear.
    struct Case {
        const char* name;
        std::function<void(HVDTransaction*)> make;
        int side;
        Offered offered;
    } const cases[] = {
        {"open and paid, no side set", [](HVDTransaction*) {}, -1, {true, true, false, false, false, false}},
        {"an estimate, no side set", [](HVDTransaction* t) { t->set_estimate(true); }, -1,
         {true, true, false, false, true, false}},
        {"open and unpaid, its account", [](HVDTransaction* t) { t->set_paid(false); }, bank,
         {true, true, true, false, false, true}},
        {"open, an account it does not use", [](HVDTransaction*) {}, card, {true, true, false, false, false, false}},
        {"account cleared, that account",
         [this](HVDTransaction* t) {
             // Unpaid as well as cleared: the open case above offers mark as paid, so its absence
             // here comes from the clearing.
             t->set_paid(false);
             t->set_state(bank, HVDTransaction::Cleared, true);
         },
         bank, {true, false, false, true, false, false}},
        {"budget cleared, that budget", [this](HVDTransaction* t) { t->set_state(food, HVDTransaction::Cleared, true); },
         food, {true, true, false, true, false, false}},
        {"account locked, that account", [this](HVDTransaction* t) { t->set_state(bank, HVDTransaction::Locked, true); },
         bank, {true, false, false, false, false, false}},
        {"budget locked, that budget", [this](HVDTransaction* t) { t->set_state(food, HVDTransaction::Locked, true); },
         food, {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        HVDTransaction* t = add_transaction('E', bank, food);
        c.make(t);
        // Must come before show(); a side set later would not reach this page.
        HVDTransViewQt::set_account_id(c.side);
        HVDTransViewQt* page = show(t);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(offered(page), c.offered) << c.name;
    }
}

TEST_F(TransView, TheDetailsShowTheTransactionAndItsSides) {
    // 1234.5 checks both the thousands comma and the second decimal, $1,234.50.
    HVDTransaction* t = add_transaction('E', bank, food, 1234.5);
    // The state is printed after the name of the side it belongs to, so Bank carries it and Food
    // does not need one.
    t->set_state(bank, HVDTransaction::Cleared, true);
    const std::string text = details(show(t));
    for (const char* part : {"Description", "Groceries", "$1,234.50", "From Account", "Bank (Cleared)", "Food"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_EQ(text.find("Repeat Of"), std::string::npos);
}

TEST_F(TransView, BeforeItsFirstTransactionThePageIsEmptyAndActsOnNothing) {
    // Fetched straight from the viewer, as show() would give it a transaction.
    auto* page = dynamic_cast<HVDTransViewQt*>(view.page_of_kind('N', 1));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    expect_empty(page);
    QSignalSpy changed(page, &HVDEntryViewBaseQt::do_update_display);
    for (int action = 0; action <= 6; ++action) EXPECT_EQ(page->view_command(action), HVErrC_ok) << action;
    // Seven commands, 0 to 6, each return ok and ask for one redraw even though there is nothing
    // to act on.
    EXPECT_EQ(changed.count(), 7);
}

TEST_F(TransView, ARepeatOfLinkShowsTheRepeatingTransaction) {
    HVDTransaction* bill = add_transaction('E', bank, food, 100, "Rent");
    // read_text answers 0 for a rule it could read; without a rule the bill would not be a
    // repeating one.
    ASSERT_EQ(bill->repeat().read_text("T=4@N=1@D=0@A=36000;"), 0);
    HVDTransaction* copy = add_transaction('E', bank, food);
    // Ties the copy to the bill, which is what brings the Repeat Of line into its details.
    ASSERT_EQ(copy->copy_instance(*bill, HVDateSlot::from_date(at(2, 10, 10)), 1, true), HVErrC_ok);
    HVDTransViewQt* page = show(copy);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(details(page).find("Repeat Of"), std::string::npos);
    // The link is the bare id in decimal. Sending the signal stands in for a click on the text.
    emit page->details_field()->anchorClicked(QUrl(QString::number(bill->id())));
    ASSERT_NE(view.current_page(), nullptr);
    EXPECT_EQ(view.current_page()->entry(), bill);
    // The move goes through the viewer's history: the copy left behind is the one entry to go back
    // to.
    ASSERT_EQ(view.back_list().size(), 1);
    EXPECT_EQ(view.back_list().first_id(), copy->id());
}

TEST_F(TransView, OnlyALinkOfDecimalDigitsMovesTheViewer) {
    HVDTransViewQt* page = show(add_transaction('E', bank, food));
    ASSERT_NE(page, nullptr);
    QSignalSpy moved(page, &HVDEntryViewBaseQt::go_id);
    // Word, nothing, sign, trailing letter, and a full address ending in a digit. Reading just a
    // leading or trailing number would let some of these through, so the whole link has to be
    // digits.
    for (const char* link : {"abc", "", "-3", "3x", "http://example.com/1"}) {
        emit page->details_field()->anchorClicked(QUrl(link));
        // The spy lives across the loop, so the count must still be 0 after each link.
        EXPECT_EQ(moved.count(), 0) << link;
    }
    EXPECT_EQ(view.current_page(), page);
}

TEST_F(TransView, DeleteAsksAndTheViewerClosesWhateverTheAnswer) {
    keep_in_file();
    struct Case {
        const char* answer;
        int button;
        bool deleted;
    } const cases[] = {{"No", 2, false}, {"Yes", 1, true}};
    for (const Case& c : cases) {
        HVDTransaction* t = add_transaction('E', bank, food);
        // Kept because the pointer is dead once the deletion goes through; the id can still be
        // looked up.
        const int id = t->id();
        // Makes the addition a step of its own, so that the deletion is the next one and its label
        // can be told apart.
        ASSERT_EQ(world.vezaz().save_changes("Add"), HVErrC_ok);
        HVDTransViewQt* page = show(t);
        ASSERT_NE(page, nullptr);
        // Made anew for each case, so each answer is seen to close the viewer once.
        QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
        std::string title, text;
        press(page, kDeleteTip, {answer_box(c.button, &title, &text)});
        hvguitest::deliver_answers();
        EXPECT_EQ(title, "Delete Transaction") << c.answer;
        EXPECT_EQ(text, "Are you sure you want to delete?") << c.answer;
        EXPECT_EQ(finance().find_transaction(id) == nullptr, c.deleted) << c.answer;
        EXPECT_EQ(closed.count(), 1) << c.answer;
        // Neither answer may leave the transaction locked, or no one could edit it afterwards.
        EXPECT_FALSE(world.vezaz().any_object_locked());
        // After No there is no deletion step to name, and the page still has its transaction.
        if (!c.deleted) continue;
        EXPECT_EQ(world.vezaz().undo_label(), "Delete transaction");
        // The redraw after the deletion found nothing to show.
        expect_empty(page);
    }
}

TEST_F(TransView, AClearedTransactionIsNotDeletedAndTheReasonShown) {
    HVDTransaction* t = add_transaction('E', bank, food);
    t->set_state(bank, HVDTransaction::Cleared, true);
    ASSERT_NE(show(t), nullptr);
    std::string question, questionText, title, text;
    // The Delete button is disabled for a cleared transaction, so the command is sent to the page
    // directly. The question still comes first; the refusal follows the Yes as a second box.
    ASSERT_EQ(command(HVFinanceData::DeleteAction, {answer_box(1, &question, &questionText),
                                                    answer_box(1, &title, &text)}),
              HVErrC_ok);
    EXPECT_EQ(question, "Delete Transaction");
    EXPECT_EQ(title, "Delete transaction");
    EXPECT_EQ(text, "You cannot delete a transaction that is cleared.");
    EXPECT_EQ(finance().find_transaction(t->id()), t);
}

TEST_F(TransView, ATransactionDeletedByAnotherWindowLeavesAPageWithoutOne) {
    HVDTransaction* t = add_transaction('E', bank, food);
    // Unpaid and seen from its own account, the page offers pay and clear before the deletion, so
    // an empty page afterwards means that those buttons were taken away.
    t->set_paid(false);
    const int id = t->id();
    HVDTransViewQt::set_account_id(bank);
    HVDTransViewQt* page = show(t);
    ASSERT_NE(page, nullptr);
    // Goes past the page, as another window would; the page learns of it at the next redraw.
    ASSERT_EQ(world.vezaz().delete_object(id, "Delete transaction"), HVErrC_ok);
    ASSERT_EQ(view.update_display(), HVErrC_ok);
    expect_empty(page);
    // Taken after the deletion, so any change counted later would come from the commands below.
    const int before = world.vezaz().changes()->max_change_count();
    for (int action = 0; action <= 5; ++action) EXPECT_EQ(command(action), HVErrC_ok) << action;
    EXPECT_EQ(world.vezaz().changes()->max_change_count(), before);
    expect_empty(page);
}

TEST_F(TransView, EditOpensTheEditorAndItsEndClosesTheViewer) {
    keep_in_file();
    HVDTransaction* t = add_transaction('E', bank, food);
    HVDTransViewQt* page = show(t);
    ASSERT_NE(page, nullptr);
    QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
    // The answer runs while the editor is open, checks that it holds the very same transaction,
    // then types and confirms.
    press(page, kEditTip, {[&](QWidget* modal) {
              auto* edit = modal->findChild<HVDTransEditQt*>();
              ASSERT_NE(edit, nullptr);
              EXPECT_EQ(edit->entry(), t);
              type_into(field(edit, "detailsField"), "Bread");
              ok(edit);
          }});
    hvguitest::deliver_answers();
    EXPECT_EQ(t->summary(), "Bread");
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Transaction");
    // The end of the edit closes the viewer once, and the lock taken for editing is gone.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// Each in-place action is an undo step of its own: its undo brings back the
// state before it, and the page redraws from the record read back.
TEST_F(TransView, EachActionIsItsOwnUndoStep) {
    keep_in_file();
    // An int result lets one table hold both states and yes or no values.
    typedef std::function<int(const HVDTransaction&)> Read;
    const Read fromState = [](const HVDTransaction& t) { return t.from_state(); };
    const Read paid = [](const HVDTransaction& t) { return static_cast<int>(t.is_paid()); };
    // before and after are what read gives around the press. Clearing takes from_state from 0 to
    // 10 and un-clearing from 10 to 0; an estimate reads 5 and becomes 0. The two clear actions
    // close the viewer, the two marks leave it open.
    struct Case {
        const char* tip;
        std::function<void(HVDTransaction*)> make;
        int side;
        const char* label;
        Read read;
        int before, after;
        bool closes;
    } const cases[] = {
        {kClearTip, [](HVDTransaction*) {}, bank, "Clear Transaction", fromState, 0, 10, true},
        {kUnclearTip, [this](HVDTransaction* t) { t->set_state(bank, HVDTransaction::Cleared, true); }, bank,
         "Un-Clear Transaction", fromState, 10, 0, true},
        {kEstimateTip, [](HVDTransaction* t) { t->set_estimate(true); }, -1, "Mark as not an estimate", fromState, 5, 0,
         false},
        {kPaidTip, [](HVDTransaction* t) { t->set_paid(false); }, -1, "Mark as paid", paid, 0, 1, false},
    };
    for (const Case& c : cases) {
        HVDTransaction* t = add_transaction('E', bank, food);
        c.make(t);
        const int id = t->id();
        // Saves the starting state first. Otherwise the action and the new transaction would share
        // a step, and the undo would remove both.
        ASSERT_EQ(world.vezaz().save_changes("Add"), HVErrC_ok);
        HVDTransViewQt::set_account_id(c.side);
        HVDTransViewQt* page = show(t);
        ASSERT_NE(page, nullptr) << c.tip;
        QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
        press(page, c.tip);
        hvguitest::deliver_answers();
        // Read through the first pointer, which is good until the undo below; after that the
        // record is found again by id.
        EXPECT_EQ(c.read(*t), c.after) << c.tip;
        EXPECT_EQ(world.vezaz().undo_label(), c.label) << c.tip;
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << c.tip;
        ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok) << c.tip;
        const HVDTransaction* reread = finance().find_transaction(id);
        ASSERT_NE(reread, nullptr) << c.tip;
        EXPECT_EQ(c.read(*reread), c.before) << c.tip;
        // The page still has to be told: this redraw moves it from the old object to the one read
        // back.
        ASSERT_EQ(view.update_display(), HVErrC_ok) << c.tip;
        EXPECT_EQ(page->transaction(), reread) << c.tip;
        // Back at the addition after a single undo, so the action had left exactly one step.
        EXPECT_EQ(world.vezaz().undo_label(), "Add") << c.tip;
        EXPECT_FALSE(world.vezaz().any_object_locked()) << c.tip;
    }
}

TEST_F(TransView, AClearStaysWhenTheNextChangeIsUndone) {
    keep_in_file();
    HVDTransaction* t = add_transaction('E', bank, food);
    // A second transaction carries the later change, so the undo of that change and the state of
    // the first can be told apart.
    HVDTransaction* other = add_transaction('E', bank, food);
    const int id = t->id();
    const int otherId = other->id();
    ASSERT_EQ(world.vezaz().save_changes("Add"), HVErrC_ok);
    HVDTransViewQt::set_account_id(bank);
    press(show(t), kClearTip);
    // If the clear had been left unsaved, this save would have taken it into the step named Other,
    // and the undo would have lost it as well.
    other->set_summary("Changed");
    ASSERT_EQ(world.vezaz().save_changes("Other"), HVErrC_ok);
    ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok);
    ASSERT_NE(finance().find_transaction(id), nullptr);
    EXPECT_EQ(finance().find_transaction(id)->from_state(), HVDTransaction::Cleared);
    // Shows that the undo did work: the summary is back at its first value.
    EXPECT_EQ(finance().find_transaction(otherId)->summary(), "Groceries");
}

TEST_F(TransView, PayingARepeatingOneIsUndoneWithItsPaidCopy) {
    keep_in_file();
    HVDTransaction* bill = add_transaction('E', bank, food, 100, "Rent");
    ASSERT_EQ(bill->repeat().read_text("T=4@N=1@D=0@A=36000;"), 0);
    // Sets the rule up for this bill after reading it; both calls answer 0 when they succeed.
    ASSERT_EQ(bill->repeat().configure(bill), 0);
    bill->set_paid(false);
    const int id = bill->id();
    ASSERT_EQ(world.vezaz().save_changes("Add"), HVErrC_ok);
    // The data read back rolls the bill's passed occurrence over into an unpaid
    // copy; only paying makes paid ones.
    const auto paidCopies = [&] {
        int count = 0;
        // Counts the live transactions linked to the bill that are also paid. The unpaid copy from
        // the rollover is linked too and must not be counted.
        for (const HVDTransaction* each : finance().live_transactions())
            count += each->linked_repeat() == id && each->is_paid();
        return count;
    };
    press(show(bill), kPaidTip);
    EXPECT_EQ(paidCopies(), 1);
    EXPECT_EQ(world.vezaz().undo_label(), "Mark as paid");
    // One undo has to take away the paid copy and make the bill unpaid again, so both changes were
    // saved in the same step.
    ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok);
    EXPECT_EQ(paidCopies(), 0);
    ASSERT_NE(finance().find_transaction(id), nullptr);
    EXPECT_FALSE(finance().find_transaction(id)->is_paid());
}

TEST_F(TransView, ThePageClearsFromTheSideSetWhenItWasShown) {
    // A transfer from bank to card, so the two sides have states of their own: from_state for bank
    // and to_state for card.
    HVDTransaction* t = add_transaction('A', bank, card);
    HVDTransViewQt::set_account_id(card);
    HVDTransViewQt* page = show(t);
    ASSERT_NE(page, nullptr);
    // A list in another window sets its own account meanwhile.
    HVDTransViewQt::set_account_id(bank);
    // Were the side read at the press, bank would be cleared. The page uses card, its side when
    // shown, so to_state changes and from_state stays New.
    press(page, kClearTip);
    EXPECT_EQ(t->to_state(), HVDTransaction::Cleared);
    EXPECT_EQ(t->from_state(), HVDTransaction::New);
}

}  // namespace
