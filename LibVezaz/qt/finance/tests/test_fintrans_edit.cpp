// The transaction page of the entry editor: its icons and combo fillers, the
// sides each type shows, the write-back, the marks and what Ok and Cancel leave.
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QIcon>

using namespace fintrans;

namespace {

// States 10, 20 and 5 decide the icon by themselves, whatever the paid flag says. Other states
// fall through to the flag: 7 with paid true gives the same open-paid icon as 0 does.
TEST(TransStateIcon, PicksByStateThenPaidFlag) {
    struct Case {
        int state;
        bool paid;
        HVDTransEditQt::StateIcon icon;
    } const cases[] = {
        {10, true, HVDTransEditQt::ClearedIcon},   {10, false, HVDTransEditQt::ClearedIcon},
        {20, false, HVDTransEditQt::LockedIcon},   {5, true, HVDTransEditQt::PlannedIcon},
        {0, true, HVDTransEditQt::OpenPaidIcon},   {7, true, HVDTransEditQt::OpenPaidIcon},
        {0, false, HVDTransEditQt::OpenUnpaidIcon},
    };
    // QIcon has no equality operator, so the test compares addresses. This works as long as
    // state_icon and icon return references to the same shared objects; returning a copy would
    // break it.
    for (const Case& c : cases)
        EXPECT_EQ(&HVDTransEditQt::state_icon(c.state, c.paid), &HVDTransEditQt::icon(c.icon))
            << c.state << " " << c.paid;
    // Guards the loop above, which would pass trivially if icon returned one object for all its
    // values.
    EXPECT_NE(&HVDTransEditQt::icon(HVDTransEditQt::OpenPaidIcon), &HVDTransEditQt::icon(HVDTransEditQt::TodoIcon));
}

// Two names that differ in case alone expose the sort order, and a closed third account exposes
// the open-only filter. The members are initialised in their declaration order, so bank is created
// before Bank.
class TransFillers : public TransTest {
protected:
    TransFillers() : bank(add_account("bank")), Bank(add_account("Bank")), cash(add_account("cash", true)) {}
    // Fills the same box each time, so a second call in a test also shows that earlier items are
    // removed rather than added to. The id is the one the box must end up on, with -1 for a side
    // that has none.
    Items fill(int id, bool openOnly = true) {
        EXPECT_EQ(HVDTransEditQt::fill_account_combo(&world.vezaz(), &box, openOnly, id), HVErrC_ok);
        return items_of(&box);
    }
    int bank, Bank, cash;
    HVComboBoxQt box{nullptr};
};

// "Bank" precedes "bank" because the byte for B is 66 and for b is 98. An id of -1 puts an empty
// item first and makes it current, so no account looks chosen by accident. With openOnly false the
// closed "cash" joins the list.
TEST_F(TransFillers, SortByteOrderWithTheEmptyItemForNoSide) {
    EXPECT_EQ(fill(-1), (Items{{"", -1}, {"Bank", Bank}, {"bank", bank}}));
    EXPECT_EQ(box.current_text(), "");
    EXPECT_EQ(fill(-1, false), (Items{{"", -1}, {"Bank", Bank}, {"bank", bank}, {"cash", cash}}));
}

// Open-only filtering makes an exception for the account already chosen; otherwise editing an old
// transaction would lose its account. As a side is set, the empty item is gone.
TEST_F(TransFillers, AClosedSelectedAccountStaysListedAndCurrent) {
    EXPECT_EQ(fill(cash), (Items{{"Bank", Bank}, {"bank", bank}, {"cash", cash}}));
    EXPECT_EQ(box.current_text(), "cash");
}

TEST_F(TransFillers, TwoAccountsOfOneNameKeepTheirIds) {
    const int second = add_account("Bank");
    // The text can't tell the two apart, so the current item has to be picked by id. Matching by
    // name would stop at the first "Bank" and move the transaction to the wrong account.
    EXPECT_EQ(fill(second), (Items{{"Bank", Bank}, {"Bank", second}, {"bank", bank}}));
    EXPECT_EQ(box.current_id().m_id, second);
}

TEST_F(TransFillers, AnIdOfNoRecordGetsAnItemOfItsOwn) {
    // A transaction may point at a record that can't be found. Its id gets a placeholder item, so
    // the current value survives an edit. The item goes after the sorted names: by byte order
    // "Account ID 57" would have come before "Bank".
    EXPECT_EQ(fill(57), (Items{{"Bank", Bank}, {"bank", bank}, {"Account ID 57", 57}}));
    EXPECT_EQ(box.current_id().m_id, 57);
    const int food = add_budget("Food");
    ASSERT_EQ(HVDTransEditQt::fill_budget_combo(&world.vezaz(), &box, true, 58), HVErrC_ok);
    EXPECT_EQ(items_of(&box), (Items{{"Food", food}, {"Budget ID 58", 58}}));
}

// The tests open the editor with open_page, whose callback works on the live page and ends by
// pressing Ok or Cancel. Checks inside the callback see the transaction while it is being edited,
// and checks after it see what the chosen button left behind.
class TransPage : public TransTest {
protected:
    TransPage() : bank(add_account("Bank")), card(add_account("Card")), food(add_budget("Food")),
                  fun(add_budget("Fun")) {}
    int bank, card, food, fun;
};

// The widget names are fixed while their meaning follows the type: for 'B' the accountCombo lists
// budgets, and for 'A' the budgetCombo lists accounts. The caption, the items and the current id
// must therefore change together on each side.
TEST_F(TransPage, EachTypeShowsItsTwoSides) {
    struct Case {
        int type;
        int first, second;
        const char *firstLabel, *secondLabel;
        bool firstAccounts, secondAccounts;
    } const cases[] = {
        {'E', bank, food, "From Account", "From Budget", true, false},
        {'I', card, fun, "To Account", "To Budget", true, false},
        {'A', bank, card, "From Account", "To Account", true, true},
        {'B', food, fun, "From Budget", "To Budget", false, false},
    };
    const Items accounts{{"Bank", bank}, {"Card", card}};
    const Items budgets{{"Food", food}, {"Fun", fun}};
    for (const Case& c : cases) {
        HVDTransaction* t = add_transaction(c.type, c.first, c.second);
        ASSERT_EQ(open_page(t->id(),
                            [&](HVDEntryEditQt* editor, HVDTransEditQt* page) {
                                EXPECT_EQ(editor->windowTitle(), "Transaction");
                                EXPECT_EQ(label(page, "accountLabel"), c.firstLabel);
                                EXPECT_EQ(label(page, "budgetLabel"), c.secondLabel);
                                EXPECT_EQ(items_of(combo(page, "accountCombo")), c.firstAccounts ? accounts : budgets);
                                EXPECT_EQ(items_of(combo(page, "budgetCombo")), c.secondAccounts ? accounts : budgets);
                                EXPECT_EQ(combo(page, "accountCombo")->current_id().m_id, c.first);
                                EXPECT_EQ(combo(page, "budgetCombo")->current_id().m_id, c.second);
                                cancel(page);
                            }),
                  HVErrC_ok)
            << char(c.type);
    }
}

// For a type outside the four known ones, neither combo is filled. An empty combo has no id worth
// saving, so the write-back must leave both sides alone.
TEST_F(TransPage, AnotherTypeKeepsTheDefaultsAndWritesNoSide) {
    HVDTransaction* t = add_transaction('X', -1, -1);
    // Gives the transaction a side that could be lost. Typing in the details below starts a
    // write-back, and the account must still be there afterwards.
    t->set_from_account(bank);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            EXPECT_EQ(label(page, "accountLabel"), "Account");
                            EXPECT_EQ(label(page, "budgetLabel"), "Budget");
                            EXPECT_EQ(combo(page, "accountCombo")->count(), 0);
                            type_into(field(page, "detailsField"), "Other");
                            EXPECT_EQ(t->from_account(), bank);
                            cancel(page);
                        }),
              HVErrC_ok);
}

// Edits go straight into the transaction as they are typed, before Ok, so t changes while the page
// is open. Cancel therefore has to restore the old values, and the last two checks confirm that
// 7.25 goes back to 1234.5 and Card back to Bank.
TEST_F(TransPage, ShowsTheFieldsAndMirrorsEachKeystroke) {
    HVDTransaction* t = add_transaction('E', bank, food, 1234.5);
    t->set_organisation("Market");
    t->set_text("weekly");
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            EXPECT_EQ(field(page, "detailsField")->get_text(), "Groceries");
                            EXPECT_EQ(field(page, "organisationField")->get_text(), "Market");
                            EXPECT_EQ(field(page, "dateField")->get_text(), t->time().to_text("%C"));
                            EXPECT_EQ(field(page, "amountField")->get_text(), "$1,234.50");
                            EXPECT_EQ(page->findChild<HVTextEditQt*>("notesField")->get_text(), "weekly");
                            type_into(field(page, "amountField"), "7.25");
                            EXPECT_EQ(t->amount(), 7.25);
                            // Both sides are set, so there is no empty item and the list is Bank,
                            // Card: index 1 is Card.
                            combo(page, "accountCombo")->setCurrentIndex(1);
                            EXPECT_EQ(t->from_account(), card);
                            cancel(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(t->amount(), 1234.5);
    EXPECT_EQ(t->from_account(), bank);
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok the typed notes stay.
TEST_F(TransPage, EditingTheNotesLeavesAmountAndTimeAlone) {
    for (const bool redraw : {false, true}) {
        // One third has no exact form in the amount field, which shows two decimals. If editing
        // the notes also wrote the amount back from its text, 0.33 would replace it and the exact
        // comparison below would fail.
        HVDTransaction* t = add_transaction('E', bank, food, 1.0 / 3);
        // The time goes down to the second, so a write-back from the date field's text that lost
        // any part of it would show in the comparison after Ok.
        t->set_time(HVDateSlot::from_date(HVDate::from_fields(2026, 2, 9, 9, 30, 17, 0, 0)));
        const HVDateSlot time = t->time();
        ASSERT_EQ(open_page(t->id(),
                            [&](HVDEntryEditQt* editor, HVDTransEditQt* page) {
                                auto* notes = page->findChild<HVTextEditQt*>("notesField");
                                notes->setFocus();
                                QTest::keyClicks(notes, "paid cash");
                                if (redraw) EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                                EXPECT_EQ(notes->get_text(), "paid cash");
                                ok(page);
                            }),
                  HVErrC_ok);
        EXPECT_EQ(t->text(), "paid cash") << redraw;
        EXPECT_EQ(t->amount(), 1.0 / 3) << redraw;
        EXPECT_TRUE(t->time() == time) << redraw;
    }
}

// The checks run in the order details, date, amount, sides, and Ok stops at the first that fails.
// The six presses trace it: empty details; no date; a date that can't be read; a good date but no
// amount; an amount but no sides; then one side chosen with the other still empty. Since none of
// them succeeds, the page stays open until Cancel.
TEST_F(TransPage, OkRefusesInOrderWithItsFourMessages) {
    HVDTransaction* t = add_transaction('E', -1, -1, 0, "");
    t->set_time(HVDateSlot());
    std::vector<std::string> texts;
    // Handles one message box: it checks the title, records the text and presses a button to close
    // the box. One copy is passed for each refused Ok, so adding a press to the sequence means
    // adding a note to the list as well.
    const auto note = [&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "Transaction Details");
        if (auto* message = box->findChild<QLabel*>("messageField")) texts.push_back(message->text().toStdString());
        QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
    };
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            ok(page);
                            type_into(field(page, "detailsField"), "Rent");
                            ok(page);
                            type_into(field(page, "dateField"), "no such day");
                            ok(page);
                            type_into(field(page, "dateField"), "12-Mar");
                            ok(page);
                            type_into(field(page, "amountField"), "900");
                            ok(page);
                            // No side is set, so index 0 is the empty item and index 1 is Bank.
                            // Choosing it still leaves the budget empty, hence the same message a
                            // second time.
                            combo(page, "accountCombo")->setCurrentIndex(1);
                            ok(page);
                            cancel(page);
                        },
                        {note, note, note, note, note, note}),
              HVErrC_ok);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "You will need to fill in the transaction details.",
                         "You will need to fill in the transaction date.",
                         "You will need to fill in the transaction date.",
                         "You will need to fill in the transaction amount.",
                         "You will need to select account/budget.",
                         "You will need to select account/budget.",
                     }));
}

// The checks on Ok look at what was typed, not at the resulting value. Three spaces count as
// details although they are stored as an empty summary, and a typed "0" counts as an amount,
// whereas an empty amount field is refused.
TEST_F(TransPage, OkCommitsOneEditThenTheSpacesOnlyDetailsAreEmpty) {
    keep_in_file();
    HVDTransaction* t = add_transaction('E', bank, food);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            type_into(field(page, "detailsField"), "   ");
                            type_into(field(page, "amountField"), "0");
                            ok(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(t->summary(), "");
    EXPECT_EQ(t->amount(), 0);
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Transaction");
    // The transaction is locked while it is being edited. A lock left behind would outlive the
    // page, so this is checked after both Ok and Cancel.
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(TransPage, ACancelledEditLeavesNothingLocked) {
    HVDTransaction* t = add_transaction('E', bank, food);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            type_into(field(page, "detailsField"), "Changed");
                            cancel(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(t->summary(), "Groceries");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// Clearing the account side fixes the values that side was cleared with: date, amount and account.
// The budget side isn't cleared, so its combo stays usable.
TEST_F(TransPage, AClearedSideLocksItsFieldsAndOkKeepsItsStateTime) {
    HVDTransaction* t = add_transaction('E', bank, food);
    t->set_state(bank, HVDTransaction::Cleared, true);
    const HVDate clearedAt = t->from_time();
    // With the clock an hour on, a state time written again by Ok would differ from clearedAt.
    // Pressing Ok without changing the mark must keep the original time.
    const HourLater later;
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            EXPECT_FALSE(field(page, "dateField")->isEnabled());
                            EXPECT_FALSE(field(page, "amountField")->isEnabled());
                            EXPECT_FALSE(combo(page, "accountCombo")->isEnabled());
                            EXPECT_TRUE(combo(page, "budgetCombo")->isEnabled());
                            EXPECT_TRUE(mark(page, "accountClear")->isChecked());
                            EXPECT_FALSE(mark(page, "estimateButton")->isEnabled());
                            EXPECT_TRUE(mark(page, "todoButton")->isHidden());
                            ok(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(t->from_state(), HVDTransaction::Cleared);
    EXPECT_TRUE(t->from_time() == clearedAt);
}

TEST_F(TransPage, UncheckingTheClearedMarkReturnsTheSideToNew) {
    HVDTransaction* t = add_transaction('E', bank, food);
    t->set_state(bank, HVDTransaction::Cleared, true);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            QTest::mouseClick(mark(page, "accountClear"), Qt::LeftButton);
                            // The mark acts on the transaction at once, not on Ok, and the page
                            // redraws itself so that the locked fields open again. The check after
                            // the page closes shows that Ok keeps the new state.
                            EXPECT_EQ(t->from_state(), HVDTransaction::New);
                            EXPECT_TRUE(field(page, "dateField")->isEnabled());
                            EXPECT_TRUE(mark(page, "todoButton")->isVisibleTo(page));
                            ok(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(t->from_state(), HVDTransaction::New);
}

// Locked goes further than cleared: the side's mark is hidden instead of shown as checked, and the
// estimate is hidden instead of disabled. The other side keeps its own mark.
TEST_F(TransPage, ALockedSideHidesItsMarkAndTheEstimate) {
    HVDTransaction* t = add_transaction('E', bank, food);
    t->set_state(food, HVDTransaction::Locked, true);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            EXPECT_TRUE(mark(page, "accountClear")->isVisibleTo(page));
                            EXPECT_FALSE(mark(page, "budgetClear")->isVisibleTo(page));
                            EXPECT_FALSE(mark(page, "estimateButton")->isVisibleTo(page));
                            // A hidden mark can't be clicked, so the slot is called directly. It
                            // must not take a locked side back to new.
                            page->budget_cleared(false);
                            EXPECT_EQ(t->from_budget_state(), HVDTransaction::Locked);
                            cancel(page);
                        }),
              HVErrC_ok);
}

// One click plans both sides together, but the mark reads as checked just while both are planned.
// Resetting the budget side alone is enough to uncheck it.
TEST_F(TransPage, TheEstimateMarkIsCheckedOnlyWithBothSidesPlanned) {
    HVDTransaction* t = add_transaction('E', bank, food);
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            EXPECT_FALSE(mark(page, "estimateButton")->isChecked());
                            QTest::mouseClick(mark(page, "estimateButton"), Qt::LeftButton);
                            EXPECT_EQ(t->from_state(), HVDTransaction::Planned);
                            EXPECT_EQ(t->from_budget_state(), HVDTransaction::Planned);
                            EXPECT_TRUE(mark(page, "estimateButton")->isChecked());
                            t->set_state(food, HVDTransaction::New, true);
                            // The state was changed on the transaction, behind the page's back, so
                            // the page has to be told to redraw before its mark can be read.
                            page->update_display();
                            EXPECT_FALSE(mark(page, "estimateButton")->isChecked());
                            cancel(page);
                        }),
              HVErrC_ok);
}

TEST_F(TransPage, ThePaidMarkTogglesPaid) {
    HVDTransaction* t = add_transaction('E', bank, food);
    // The click below toggles, so the starting value matters: had the transaction begun unpaid,
    // the same click would have paid it.
    ASSERT_TRUE(t->is_paid());
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            QTest::mouseClick(mark(page, "todoButton"), Qt::LeftButton);
                            EXPECT_FALSE(t->is_paid());
                            ok(page);
                        }),
              HVErrC_ok);
    EXPECT_FALSE(t->is_paid());
}

// Paying a repeating transaction creates a further one linked to it, straight away and inside the
// open edit. Cancel therefore has to undo more than the edited record: the copy must go, and the
// bill must get back its date and its unpaid state.
TEST_F(TransPage, PayingARepeatingOneThenCancelLeavesNoCopy) {
    HVDTransaction* bill = add_transaction('E', bank, food, 100, "Rent");
    ASSERT_EQ(bill->repeat().read_text("T=4@N=1@D=0@A=36000;"), 0);
    ASSERT_EQ(bill->repeat().configure(bill), 0);
    // Makes the click on the mark a payment. On a bill already paid, the click would take the
    // payment back instead.
    bill->set_paid(false);
    const HVDateSlot due = bill->time();
    // Counts the live transactions whose linked_repeat is this bill. Each comparison adds 0 or 1,
    // giving 1 after the payment and 0 once it is cancelled.
    const auto copies = [&] {
        int count = 0;
        for (const HVDTransaction* each : finance().live_transactions()) count += each->linked_repeat() == bill->id();
        return count;
    };
    ASSERT_EQ(open_page(bill->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            QTest::mouseClick(mark(page, "todoButton"), Qt::LeftButton);
                            EXPECT_EQ(copies(), 1);
                            cancel(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(copies(), 0);
    EXPECT_TRUE(bill->time() == due);
    EXPECT_FALSE(bill->is_paid());
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// Passing -1 as the id asks for a new transaction, which already exists as a record while the page
// is open. Cancel must delete it, not just drop the typed text.
TEST_F(TransPage, ANewExpenseFromAnAccountStartsOnItAndCancelDeletesIt) {
    const int before = static_cast<int>(finance().live_transactions().size());
    int made = -1;
    std::vector<Answer> answers{[&](QWidget* modal) {
        auto* page = modal->findChild<HVDTransEditQt*>();
        ASSERT_NE(page, nullptr);
        // The new id isn't known to the caller, so it is taken from the page. The check after the
        // editor closes uses it to show that this very record is gone.
        made = page->entry()->id();
        EXPECT_EQ(field(page, "dateField")->get_text(), "");
        EXPECT_EQ(field(page, "amountField")->get_text(), "");
        // The account the command started from is already chosen, while the date, the amount and
        // the budget start empty and wait for the user.
        EXPECT_EQ(combo(page, "accountCombo")->current_id().m_id, bank);
        EXPECT_EQ(combo(page, "budgetCombo")->current_text(), "");
        type_into(field(page, "detailsField"), "Half typed");
        cancel(page);
    }};
    ASSERT_EQ(run([&](const HVSlotQt& callback) {
        return HVDEntryEditQt::edit_transaction(&world.vezaz(), -1, 'E', bank, false, nullptr, callback, &caller);
    }, answers), HVErrC_ok);
    EXPECT_EQ(finance().find_transaction(made), nullptr);
    EXPECT_EQ(static_cast<int>(finance().live_transactions().size()), before);
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// The suggestion comes from an earlier transaction with the same details. Leaving the field fills
// in "Corner Cafe" while the organisation is empty; once "Other Cafe" has been typed, leaving it
// again must not overwrite that.
TEST_F(TransPage, LeavingTheDetailsSuggestsAnOrganisationOnlyWhenEmpty) {
    HVDTransaction* earlier = add_transaction('E', bank, food, 5, "Coffee");
    earlier->set_organisation("Corner Cafe");
    earlier->set_time(HVDateSlot::from_date(at(3, 12, 9)));
    HVDTransaction* t = add_transaction('E', bank, food, 5, "");
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt*, HVDTransEditQt* page) {
                            type_into(field(page, "detailsField"), "Coffee");
                            // The signal is emitted by hand because it stands for leaving the
                            // field, so the test needs no change of focus.
                            emit field(page, "detailsField")->editingFinished();
                            EXPECT_EQ(field(page, "organisationField")->get_text(), "Corner Cafe");
                            type_into(field(page, "organisationField"), "Other Cafe");
                            emit field(page, "detailsField")->editingFinished();
                            EXPECT_EQ(field(page, "organisationField")->get_text(), "Other Cafe");
                            cancel(page);
                        }),
              HVErrC_ok);
}

}  // namespace
