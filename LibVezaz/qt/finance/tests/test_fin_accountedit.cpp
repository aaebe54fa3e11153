// The account dialog: what it shows, what Ok, Cancel and the keys store, the
// close and re-open button, deleting, and a new account made for it.
#include "LibVezaz/qt/finance/hvdaccounteditqt.h"
#include "LibVezaz/qt/finance/tests/fineditsupport.h"

#include "LibDatabase/db/hvdatabase.h"

#include <sstream>

using namespace finedit;

namespace {

const char kLocked[] = ":/HVVezazImages/images/32/Locked.png";
const char kUnlock[] = ":/HVVezazImages/images/32/Unlock.png";
const char kAccountCloseTip[] = "Close this account.";
const char kAccountDeleteTip[] = "Delete this account";

// Tests keep the ids of the two records and not pointers, because a run of the dialog may delete
// the record it shows.
class AccountEdit : public EditTest {
protected:
    AccountEdit() : bank(add_account("Bank")), budget(add_budget("Food")) {}

    // Looks the account up afresh at each use, so a check made after the dialog has ended reads
    // what is stored at that moment.
    HVDAccount* account() { return finance().find_account(bank); }
    // The return value is that of the call that opens the dialog, which is HVErrC_ok even when the
    // user cancels. How the dialog ended is read from result. The answers in more are for further
    // windows that come up over the dialog, such as the question before a delete.
    int edit_bank(const DialogSteps& steps, std::vector<Answer> more = {}) {
        return edit(&HVDAccountEditQt::edit_account, bank, steps, std::move(more));
    }
    // There is no id to hand to edit() for an account not yet made, so this builds the list of
    // answers itself: first the steps for the dialog, then more for the windows after it. The cast
    // gives null if the first window is some other kind of dialog, and steps would then be called
    // with null.
    int create(const DialogSteps& steps, std::vector<Answer> more = {}) {
        std::vector<Answer> answers{[steps](QWidget* modal) { steps(qobject_cast<HVDFinRecordEditQt*>(modal)); }};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&](const HVSlotQt& callback) {
            return HVDAccountEditQt::create_account(&world.vezaz(), callback, &caller);
        }, answers);
    }

    int bank, budget;
};

TEST_F(AccountEdit, TheFormShowsTheAccountWithItsLimitsAsMoney) {
    account()->set_limit(-250);
    account()->set_warning(1234.5);
    std::string name, limit, warning, title, manual;
    std::vector<std::string> tips;
    // The widgets are read inside the steps, while the dialog is up, and the copies are compared
    // after it has ended.
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  name = text_of(dialog, "nameField");
                  limit = text_of(dialog, "limitField");
                  warning = text_of(dialog, "warningField");
                  title = dialog->windowTitle().toStdString();
                  manual = dialog->findChild<HVButtonBoxQt*>("buttonBox")->manual();
                  QLayout* bar = dialog->findChild<HVButtonBoxQt*>("buttonBox")->button_layout();
                  // Layout items that hold no widget, such as spacers, give null and are skipped.
                  // Of each tip the first line is kept. The tips are gathered in layout order, so
                  // the comparison below fixes the order of the buttons as well as their texts.
                  for (int i = 0; i < bar->count(); ++i)
                      if (QWidget* each = bar->itemAt(i)->widget())
                          tips.push_back(each->toolTip().split('\n').first().toStdString());
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
    EXPECT_EQ(name, "Bank");
    // The minus sign stands after the currency sign. Amounts get two decimals and a comma for
    // thousands, so 1234.5 shows as $1,234.50.
    EXPECT_EQ(limit, "$-250.00");
    EXPECT_EQ(warning, "$1,234.50");
    EXPECT_EQ(title, "Edit Account");
    EXPECT_EQ(manual, "fin_accounts.html");
    EXPECT_EQ(tips, (std::vector<std::string>{"Show help for this page.", kAccountCloseTip, kAccountDeleteTip,
                                              "Save your changes and close this screen.",
                                              "Throw away the changes and close this screen."}));
    EXPECT_EQ(result, HVErrC_okCancel);
}

TEST_F(AccountEdit, OkCommitsTheTypedValuesAndLeavesUntouchedLimitsAsTheyWere) {
    // The tests here that read undo_label at their end call this before they open the dialog.
    keep_in_file();
    // Both amounts are finer than the two decimals shown, so the stored value and its text differ.
    // With a round amount such as -250 the test would pass even if Ok wrote the unchanged text
    // back.
    account()->set_limit(-250.004);
    account()->set_warning(0.004);
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  EXPECT_EQ(text_of(dialog, "warningField"), "$0.00");
                  type_into(field(dialog, "nameField"), "Savings");
                  click(dialog, "Ok");
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(account()->name(), "Savings");
    // Read back, the shown texts would have been -250 and 0.
    EXPECT_EQ(account()->limit(), -250.004);
    EXPECT_EQ(account()->warning(), 0.004);
    // The account is locked while its dialog is open, so a lock left here would mean that Ok had
    // not ended the edit.
    EXPECT_FALSE(account()->is_locked());
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Account");
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok the typed fields stay.
TEST_F(AccountEdit, TypedLimitsAreReadAsMoneyAndTextThatIsNoNumberAsZero) {
    for (const bool redraw : {false, true}) {
        // The pass before has stored other values, so all three are set again. The limits 5 and 7
        // differ from the expected results, so a field that Ok failed to store would show up.
        account()->set_name("Bank");
        account()->set_limit(5);
        account()->set_warning(7);
        ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                      type_into(field(dialog, "nameField"), "");
                      // An amount is accepted in the form in which the dialog shows it, with
                      // currency sign, minus and comma, and gives -1234.5. The word in the next
                      // field gives 0 and does not leave the old 7 in place. An empty name is
                      // stored as it is.
                      type_into(field(dialog, "limitField"), "$-1,234.50");
                      type_into(field(dialog, "warningField"), "plenty");
                      if (redraw) EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                      // After a redraw this proves that the field was not filled again from the
                      // account, where the limit is still 5 unless the typed one has been taken
                      // over.
                      EXPECT_EQ(text_of(dialog, "limitField"), "$-1,234.50");
                      click(dialog, "Ok");
                  }),
                  HVErrC_ok);
        EXPECT_EQ(account()->name(), "") << redraw;
        EXPECT_EQ(account()->limit(), -1234.5) << redraw;
        EXPECT_EQ(account()->warning(), 0) << redraw;
    }
}

TEST_F(AccountEdit, CancelAndEscRestoreTheAccountAndCtrlReturnKeepsIt) {
    // Each case has a way to end the dialog, the result it must report and the name the account
    // must have afterwards. Closing the window counts as Cancel, and Ctrl+Return counts as Ok.
    const struct {
        std::function<void(HVDFinRecordEditQt*)> end;
        int result;
        const char* name;
    } cases[] = {
        {[](HVDFinRecordEditQt* d) { click(d, "Cancel"); }, HVErrC_okCancel, "Bank"},
        {[](HVDFinRecordEditQt* d) { hvguitest::key_to(d, Qt::Key_Escape); }, HVErrC_okCancel, "Bank"},
        {[](HVDFinRecordEditQt* d) { d->close(); }, HVErrC_okCancel, "Bank"},
        {[](HVDFinRecordEditQt* d) {
             // Qt fires window shortcuts in the active window, so the dialog is made active before
             // the key is sent.
             QApplication::setActiveWindow(d);
             QTest::keyClick(d, Qt::Key_Return, Qt::ControlModifier);
         },
         HVErrC_ok, "Typed"},
    };
    for (const auto& c : cases) {
        // The Ctrl+Return case stores the typed name, so each case starts by setting the old one
        // and does not depend on the order of the table.
        account()->set_name("Bank");
        ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                      type_into(field(dialog, "nameField"), "Typed");
                      // The edit is applied before the dialog ends, so Cancel has to put the old
                      // name back and not merely drop the typed text.
                      ASSERT_EQ(dialog->apply(false), HVErrC_ok);
                      c.end(dialog);
                  }),
                  HVErrC_ok);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(account()->name(), c.name);
        EXPECT_FALSE(account()->is_locked());
    }
}

TEST_F(AccountEdit, TheCloseButtonFollowsTheAccountsState) {
    const int card = add_account("Card");
    const int cash = add_account("Cash");
    HVDTransaction* open = add_transaction('A', bank, card, 10);
    (void)open;
    // Cash has its own side of the transaction locked but a balance other than zero, and that is
    // enough to keep the account from being closed. Bank fails already because its side is not
    // locked.
    HVDTransaction* locked = add_transaction('A', cash, card, 10);
    locked->set_state(cash, HVDTransaction::Locked, true);
    const int settled = add_account("Settled");
    // The amount of 0 with a locked side makes Settled the one open account in the table that may
    // be closed.
    HVDTransaction* zero = add_transaction('A', settled, card, 0);
    zero->set_state(settled, HVDTransaction::Locked, true);
    const int closed = add_account("Old", true);
    const struct {
        int id;
        const char* icon;
        bool enabled;
    } cases[] = {{bank, kLocked, false}, {cash, kLocked, false}, {settled, kLocked, true}, {closed, kUnlock, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(edit(&HVDAccountEditQt::edit_account, c.id, [&](HVDFinRecordEditQt* dialog) {
                      // The button is found by the same tip for an open and for a closed account.
                      // Only the icon tells whether it will close or re-open: Locked for closing,
                      // Unlock for re-opening.
                      QPushButton* button = bar_button(dialog, kAccountCloseTip);
                      EXPECT_TRUE(shows_icon(button, c.icon)) << finance().account_name(c.id);
                      EXPECT_EQ(button->isEnabled(), c.enabled) << finance().account_name(c.id);
                      click(dialog, "Cancel");
                  }),
                  HVErrC_ok);
    }
}

TEST_F(AccountEdit, ReopeningKeepsTheTypedNameAndCommits) {
    keep_in_file();
    account()->set_closed(true);
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  type_into(field(dialog, "nameField"), "Reopened");
                  type_into(field(dialog, "limitField"), "-50");
                  // No Ok follows: the button ends the dialog by itself and must store the typed
                  // name and limit along with the new state. An amount without a currency sign is
                  // read as well.
                  click(dialog, kAccountCloseTip);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_FALSE(account()->is_closed());
    EXPECT_EQ(account()->name(), "Reopened");
    EXPECT_EQ(account()->limit(), -50);
    EXPECT_FALSE(account()->is_locked());
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Account");
}

TEST_F(AccountEdit, ASettledAccountIsClosedByTheButton) {
    // Bank has no transactions in this test, so nothing stands against closing it.
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) { click(dialog, kAccountCloseTip); }), HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_TRUE(account()->is_closed());
}

TEST_F(AccountEdit, AnIdOfNoAccountOpensNothingAndSaysSo) {
    EXPECT_TRUE(fails([&] { return HVDAccountEditQt::edit_account(&world.vezaz(), 57, false, HVSlotQt(), &caller); }));
    // Stops the test here if no detail was recorded, because the next line reads through
    // current_detail().
    ASSERT_TRUE(HVError::instance()->has_detail());
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Could not find entry 57");
    // A budget is no account either.
    EXPECT_TRUE(fails([&] { return HVDAccountEditQt::edit_account(&world.vezaz(), budget, false, HVSlotQt(), &caller); }));
}

TEST_F(AccountEdit, DeleteAsksByNameAndDeletesOnYes) {
    keep_in_file();
    QString title, text;
    // The click brings up the question, which the second answer takes. It notes the title and text
    // through the pointers, so both strings must outlive the run.
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) { click(dialog, kAccountDeleteTip); },
                        {calrecord::note_message(&title, &text)}),
              HVErrC_ok);
    EXPECT_EQ(title, "Delete Account");
    EXPECT_EQ(text, "Are you sure you want to delete Bank?");
    // A delete has a result of its own, so a caller can tell it from Ok and from Cancel.
    EXPECT_EQ(result, HVErrC_okDelete);
    EXPECT_EQ(finance().find_account(bank), nullptr);
    EXPECT_EQ(world.vezaz().undo_label(), "Delete an account.");
}

TEST_F(AccountEdit, NoLeavesTheDialogAndTheEditAsTheyWere) {
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  click(dialog, kAccountDeleteTip);
              },
                        {[&](QWidget* box) {
                             // Answers No. The reply must then be delivered before the checks, or
                             // they would look at the dialog before it has heard the answer.
                             QTest::mouseClick(hvguitest::box_button(box, 2), Qt::LeftButton);
                             hvguitest::deliver_answers();
                             // This answer is handed the message box, so the dialog beneath is
                             // fetched as the active modal window once the box is gone.
                             auto* dialog = qobject_cast<HVDFinRecordEditQt*>(QApplication::activeModalWidget());
                             ASSERT_NE(dialog, nullptr);
                             EXPECT_FALSE(dialog->is_closing());
                             // The lock shows that the edit is still running and was not ended by
                             // the refused delete.
                             EXPECT_TRUE(account()->is_locked());
                             // The steps for the dialog ended with the click on delete, so this
                             // answer has to end the dialog itself.
                             click(dialog, "Cancel");
                         }}),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_NE(finance().find_account(bank), nullptr);
}

TEST_F(AccountEdit, AnAccountInUseCanNotBeDeleted) {
    // A single transaction is enough to put the account in use.
    add_transaction('E', bank, budget);
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  EXPECT_FALSE(bar_button(dialog, kAccountDeleteTip)->isEnabled());
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
}

TEST_F(AccountEdit, ANewAccountGoesAgainOnCancelAndOnDelete) {
    calrecord::ShownErrors errors;
    // The account is made for the dialog, so leaving without keeping it must bring the count back
    // to this number. That holds for Cancel and for a confirmed delete.
    const int before = finance().account_count();
    ASSERT_EQ(create([&](HVDFinRecordEditQt* dialog) {
                  EXPECT_TRUE(dialog->creating());
                  EXPECT_EQ(text_of(dialog, "limitField"), "$0.00");
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(finance().account_count(), before);
    ASSERT_EQ(create([&](HVDFinRecordEditQt* dialog) { click(dialog, kAccountDeleteTip); }, {yes()}), HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okDelete);
    EXPECT_EQ(finance().account_count(), before);
    // Taking the new account away again must not show the user an error on either path.
    EXPECT_TRUE(errors.texts().empty());
}

TEST_F(AccountEdit, TheDumpShowsItsHeadingAndTheDialog) {
    ASSERT_EQ(edit_bank([&](HVDFinRecordEditQt* dialog) {
                  std::ostringstream out;
                  dialog->dump(out, 0);
                  // Searching backwards from position 0 can match at the very start and nowhere
                  // else, so this tests that the dump begins with the heading.
                  EXPECT_EQ(out.str().rfind("AccountEditQt", 0), 0u) << out.str();
                  EXPECT_NE(out.str().find("Base Class"), std::string::npos);
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
}

}  // namespace
