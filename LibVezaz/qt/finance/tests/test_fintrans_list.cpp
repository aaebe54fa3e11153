// The transaction register list in the small window a register would be: the
// rows and their money, colours and order, the details panes, selection and
// modes, and the row commands clear, un-clear, edit and delete.
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <sstream>

using namespace fintrans;

namespace {

// Drives the register list through a host holding the account, opening balance, filter, flags and
// transaction ids, then checks what the tree, panes and records show. A test adds transactions,
// whose ids join the host's list, sets the host's fields and calls show() or refresh(), because
// changed records and fields reach the rows through a fill. Clicks, menu picks and keys then go
// through the host, and modal boxes are met by prepared answers in the order they open. Derived
// fixtures add fixed rows for money, scrolling and panes. The account side of the view page is
// shared by the whole process, so the base fixture resets it around the tests.
typedef std::vector<std::vector<std::string>> Rows;

class TransList : public TransTest {
protected:
    // The view page's side is process-wide: every test starts and ends without one.
    TransList() : bank(add_account("Bank")), card(add_account("Card")) { HVDTransViewQt::set_account_id(-1); }
    ~TransList() override { HVDTransViewQt::set_account_id(-1); }

    // A transaction of the world, its time that many days from now.
    HVDTransaction* add(int type, int first, int second, double amount, const std::string& details,
                        double days = -5) {
        // The order of the add() calls is the order of the ids in the host, and with it the order
        // of the rows unless newestFirst is set.
        HVDTransaction* t = add_transaction(type, first, second, amount, details);
        // Whole and part days become seconds from now: -5 gives -432000, five days ago, and 1
        // gives 86400, this time tomorrow. The cast drops part seconds.
        t->set_time(HVDateSlot::from_date(HVDate::now() + HVDuration::from_seconds(static_cast<long long>(days * 86400))));
        host.ids.push_back(t->id());
        return t;
    }
    // The register of the account with that opening balance, drawn.
    void show(int id, double opening) {
        host.id = id;
        host.opening = opening;
        // A failed ASSERT returns from this helper alone; the calling test runs on with whatever
        // rows there are.
        ASSERT_EQ(host.refresh(), HVErrC_ok);
    }
    HVDEntryViewQt* below() const { return host.list->details_below(); }
    HVDEntryViewQt* beside() const { return host.list->details_beside(); }
    // An empty pane answers -1, which tests use to see that a pane has let go of its transaction.
    static int shown_id(HVDEntryViewQt* pane) { return pane->list().first_id(); }
    // Answers the question with its first button, Yes.
    static Answer yes() { return [](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton); }; }

    int bank, card;
    ListHost host{&world.vezaz()};
};

// ---------------------------------------------------------------- rows and money

class TransListMoney : public TransList {
protected:
    // Four cases against bank: money in, money out, money in with a negative amount, and one that
    // belongs to card and must leave the balance of bank alone.
    TransListMoney() {
        salary = add('I', bank, -1, 20, "Salary")->id();
        add('E', bank, -1, 30, "Rent");
        add('I', bank, -1, -5, "Refund");
        add('E', card, -1, 7, "Elsewhere");
    }
    // Kept as an id and looked up again where needed, to check its date cell and to give it an
    // organisation.
    int salary;
};

TEST_F(TransListMoney, AmountsGoByDirectionAndTheBalanceRuns) {
    show(bank, 100);
    // A row reads date, details, money out, money in, balance. From 100 the balance runs 100 + 20
    // = 120, 120 - 30 = 90, 90 - 5 = 85, and stays 85 for the other account's row. The negative
    // income moves to the money out cell but keeps its sign. Date cells are compared with
    // themselves here, which leaves them out of this check; the Salary date is checked below.
    EXPECT_EQ(host.rows(), (Rows{{"Carried Over", "", "", "$100.00", ""},
                                 {host.rows()[1][0], "Salary", "", "$20.00", "$120.00"},
                                 {host.rows()[2][0], "Rent", "$30.00", "", "$90.00"},
                                 {host.rows()[3][0], "Refund", "$-5.00", "", "$85.00"},
                                 {host.rows()[4][0], "Elsewhere", "", "", "$85.00"}}));
    EXPECT_EQ(host.rows()[1][0], finance().find_transaction(salary)->time().to_text("%D"));
    // Enabled alone means the carried over row cannot be selected or ticked by the user.
    EXPECT_EQ(host.tree()->topLevelItem(0)->flags(), Qt::ItemIsEnabled);
    // Tests the one bit, as the alignment may also carry a vertical part.
    EXPECT_TRUE(host.tree()->topLevelItem(0)->textAlignment(5) & Qt::AlignRight);
    // The row stores an id of -1 throughout, so commands on it find no transaction; the pane tests
    // reach the row through that -1.
    EXPECT_EQ(host.tree()->topLevelItem(0)->data(0, Qt::UserRole).toLine(), HVId(-1, -1, -1).to_qline());
    // Column 7 holds the route and stays hidden unless the host asks for it with showAccount.
    EXPECT_TRUE(host.tree()->isColumnHidden(7));
}

TEST_F(TransListMoney, NewestFirstReversesTheRowsWithTheCarriedOverRowLast) {
    host.newestFirst = true;
    show(bank, 100);
    std::vector<std::string> details;
    for (const auto& row : host.rows()) details.push_back(row[1]);
    EXPECT_EQ(details, (std::vector<std::string>{"Elsewhere", "Refund", "Rent", "Salary", ""}));
    EXPECT_EQ(host.rows().back()[0], "Carried Over");
    // The balance is still summed from oldest to newest before the rows are turned round, so the
    // top row carries the final 85 and not the first sum.
    EXPECT_EQ(host.rows().front()[4], "$85.00");
}

TEST_F(TransListMoney, AFilteredRowStillCountsInTheBalance) {
    // Mixed case on purpose: matching ignores case. The carried over row passes the filter too,
    // hence two rows.
    host.filter = "rEN";
    show(bank, 100);
    EXPECT_EQ(host.rows().size(), 2u);
    EXPECT_EQ(host.rows()[1][1], "Rent");
    // 100 + 20 - 30: Salary is filtered out of sight but has still been added.
    EXPECT_EQ(host.rows()[1][4], "$90.00");
    // The organisation is both searched by the filter and joined to the details after a dash, so a
    // match on it alone brings the row up.
    finance().find_transaction(salary)->set_organisation("Employer");
    host.filter = "employ";
    ASSERT_EQ(host.refresh(), HVErrC_ok);
    ASSERT_EQ(host.rows().size(), 2u);
    EXPECT_EQ(host.rows()[1][1], "Salary - Employer");
}

TEST_F(TransListMoney, NoCarriedOverRowForAnOpeningOfZero) {
    show(bank, 0);
    // The four transactions alone, the other account's included; the sum starts from 0, so the
    // first balance is 20.
    ASSERT_EQ(host.rows().size(), 4u);
    EXPECT_EQ(host.rows()[0][1], "Salary");
    EXPECT_EQ(host.rows()[0][4], "$20.00");
}

TEST_F(TransList, AnOutgoingNegativeAmountIsACredit) {
    // The mirror of a negative income: the amount goes to the money in cell with its sign, and the
    // balance rises, 100 + 5 = 105.
    add('E', bank, -1, -5, "Returned");
    show(bank, 100);
    EXPECT_EQ(host.rows()[1], (std::vector<std::string>{host.rows()[1][0], "Returned", "", "$-5.00", "$105.00"}));
}

TEST_F(TransList, ASelfTransferShowsBothWaysAndKeepsTheBalance) {
    // Both ends are the shown account, so 50 leaves and 50 arrives and the balance stays 100. The
    // next row has one end here and takes it to 100 - 10 = 90, which shows that the sum goes on
    // correctly after the self transfer.
    add('A', bank, bank, 50, "Shuffle");
    add('A', bank, card, 10, "To card");
    show(bank, 100);
    EXPECT_EQ(host.rows()[1], (std::vector<std::string>{host.rows()[1][0], "Shuffle", "$50.00", "$50.00", "$100.00"}));
    EXPECT_EQ(host.rows()[2][4], "$90.00");
}

TEST_F(TransList, WithoutAnAccountTheSideDecidesAndTheBalanceStays) {
    add('I', bank, -1, 20, "Salary");
    add('E', bank, -1, 30, "Rent");
    add('E', bank, -1, -4, "Returned");
    add('E', bank, -1, 0.004, "Crumb");
    // With -1 there is no account to measure direction against, so income and expense choose the
    // cell, a negative amount still swaps it, and the opening 100 is repeated down the balance
    // column. The 0.004 prints as $0.00 rather than a blank cell, and stays on the money out side
    // because it is not negative.
    show(-1, 100);
    EXPECT_EQ(host.rows(), (Rows{{"Carried Over", "", "", "$100.00", ""},
                                 {host.rows()[1][0], "Salary", "", "$20.00", "$100.00"},
                                 {host.rows()[2][0], "Rent", "$30.00", "", "$100.00"},
                                 {host.rows()[3][0], "Returned", "", "$-4.00", "$100.00"},
                                 {host.rows()[4][0], "Crumb", "$0.00", "", "$100.00"}}));
}

TEST_F(TransList, ARouteColumnShownOnRequestAndMissingIdsSkipped) {
    add('A', bank, card, 10, "To card");
    // An id without a transaction must be passed over, not drawn as a blank row. As the opening is
    // 0, the transfer is the single row left to count.
    host.ids.push_back(9999);
    host.showAccount = true;
    show(bank, 0);
    ASSERT_EQ(host.tree()->topLevelItemCount(), 1);
    EXPECT_FALSE(host.tree()->isColumnHidden(7));
    EXPECT_EQ(host.tree()->topLevelItem(0)->text(7).toStdString(),
              HVFinanceData::transaction_route_text(&world.vezaz(), finance().find_transaction(host.ids[0])));
}

// ---------------------------------------------------------------- colours and icons

TEST_F(TransList, ColoursMarkFutureDueAndClearedRows) {
    // One day ahead is what makes this row future; the other three lie a day back, so that their
    // colours come from their state alone.
    const int future = add('E', bank, -1, 1, "Future", 1)->id();
    HVDTransaction* unpaid = add('E', bank, -1, 2, "Unpaid", -1);
    unpaid->set_paid(false);
    HVDTransaction* cleared = add('E', bank, -1, 3, "Cleared", -1);
    cleared->set_state(bank, HVDTransaction::Cleared, true);
    const int plain = add('E', bank, -1, 4, "Plain", -1)->id();
    show(bank, 0);
    // The columns first to last, both included, carry the colour. Plain uses 1 to 0, an empty
    // range, so its unset colour is not compared with anything.
    struct Case {
        int id;
        QColor colour;
        int first, last;
    } const cases[] = {
        {future, QColor(220, 220, 255), 2, 2},
        {unpaid->id(), QColor(255, 255, 100), 0, 6},
        {cleared->id(), QColor(230, 230, 230), 4, 6},
        {plain, QColor(), 1, 0},
    };
    for (const Case& c : cases)
        for (int column = 0; column < 9; ++column) {
            // Future colours column 2 alone, unpaid columns 0 to 6 and cleared columns 4 to 6.
            // Columns outside the range must have no brush at all, which the style check proves
            // where a colour check could not.
            const QBrush brush = host.row_of(c.id)->background(column);
            const bool coloured = column >= c.first && column <= c.last;
            EXPECT_EQ(brush.style(), coloured ? Qt::SolidPattern : Qt::NoBrush) << c.id << " " << column;
            if (coloured) {
                EXPECT_EQ(brush.color(), c.colour) << c.id << " " << column;
            }
        }
    // QIcon has no equality operator; copies of one icon share a cache key, so equal keys mean the
    // same picture.
    EXPECT_EQ(host.row_of(cleared->id())->icon(1).cacheKey(), HVDTransEditQt::icon(HVDTransEditQt::ClearedIcon).cacheKey());
    EXPECT_EQ(host.row_of(unpaid->id())->icon(1).cacheKey(),
              HVDTransEditQt::icon(HVDTransEditQt::OpenUnpaidIcon).cacheKey());
}

// ---------------------------------------------------------------- scrolling

class TransListScroll : public TransList {
protected:
    // Sixty transactions a day apart; the 46th is dated today.
    TransListScroll() {
        for (int i = 0; i < 60; ++i) {
            // i - 45 runs from 45 days ago to 14 days ahead, and reaches 0, today, at i = 45. That
            // puts the row nearest to now well below the top, with later rows after it.
            const int id = add('E', bank, -1, 1, "Day " + std::to_string(i), i - 45)->id();
            if (i == 45) today = id;
        }
        // Too low for sixty rows, so the list has to scroll to reach today.
        host.list->resize(500, 300);
    }
    bool visible(int id) const {
        // The whole row must lie inside the viewport; one cut off at an edge does not count as
        // visible.
        return host.tree()->viewport()->rect().contains(host.tree()->visualItemRect(host.row_of(id)));
    }
    int today = -1;
};

TEST_F(TransListScroll, ANewAccountScrollsToTheRowNearestNow) {
    show(bank, 0);
    // Rules out a list that did not scroll at all, which the visibility check by itself would not
    // explain.
    EXPECT_GT(host.tree()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(visible(today));
}

TEST_F(TransListScroll, NewestFirstScrollsToTheSameRow) {
    host.newestFirst = true;
    // The opening of 100 adds the carried over row at the bottom, and the order is reversed, so
    // the row's position differs from the test above while the row to find is the same.
    show(bank, 100);
    EXPECT_TRUE(visible(today));
}

TEST_F(TransListScroll, ASecondFillKeepsTheUsersScroll) {
    show(bank, 0);
    host.tree()->verticalScrollBar()->setValue(3);
    // The account is unchanged, so this fill must not jump back to today as the first one did.
    ASSERT_EQ(host.refresh(), HVErrC_ok);
    EXPECT_EQ(host.tree()->verticalScrollBar()->value(), 3);
    host.list->scroll_to_bottom();
    EXPECT_EQ(host.tree()->verticalScrollBar()->value(), host.tree()->verticalScrollBar()->maximum());
}

// ---------------------------------------------------------------- details panes

class TransListPanes : public TransList {
protected:
    // A selection opens no pane unless a test asks: at the list's own size a
    // pane would be the modal view dialog.
    TransListPanes() {
        host.noAutoDetails = true;
        first = add('E', bank, -1, 1, "First")->id();
        second = add('E', bank, -1, 2, "Second")->id();
        show(bank, 100);
    }
    void size_list(int width, int height) {
        host.list->resize(width, height);
        // Tests compare sizes one pixel apart, so a resize held back by a minimum size has to stop
        // here and not pass as the wrong pane.
        ASSERT_EQ(host.list->size(), QSize(width, height));
    }
    int first = -1, second = -1;
};

TEST_F(TransListPanes, TheListsSizeChoosesThePane) {
    // Width is asked first: above 600 the pane goes beside the list. Otherwise a height above 500
    // puts it below, and at 600 by 500 neither fits, so the modal dialog opens. The three sizes
    // stand right at those limits.
    size_list(601, 300);
    host.click(first);
    host.list->display_details();
    EXPECT_TRUE(beside()->isVisible());
    EXPECT_FALSE(below()->isVisible());
    EXPECT_EQ(shown_id(beside()), first);

    host.list->hide_details();
    size_list(600, 501);
    host.list->display_details();
    EXPECT_TRUE(below()->isVisible());
    EXPECT_FALSE(beside()->isVisible());
    EXPECT_EQ(shown_id(below()), first);
    // The pane used before was emptied when hidden, not merely put out of sight.
    EXPECT_EQ(shown_id(beside()), -1);

    host.list->hide_details();
    size_list(600, 500);
    // Closed as its page's close button closes it.
    answered([&] { host.list->display_details(); },
             {[](QWidget* dialog) { emit dialog->findChild<HVDEntryViewQt*>()->widget_closed(0); }});
    // The dialog is no pane of the list, so nothing counts as visible once it is gone; one title
    // shows that one dialog opened.
    EXPECT_FALSE(host.list->details_visible());
    EXPECT_EQ(titles.size(), 1u);
    // Its close ran the list's own pane close.
    EXPECT_FALSE(host.list->has_selection());
}

TEST_F(TransListPanes, ASelectionOpensAPaneOnlyBeyondTheColumnsWidth) {
    host.noAutoDetails = false;
    ASSERT_EQ(host.refresh(), HVErrC_ok);
    // A pane opens by itself when the list is wider than 1.8 times its columns, cut to a whole
    // pixel. With columns of 400 the edge is 720: 720 opens none, 721 does.
    const int edge = static_cast<int>(1.8 * host.list->columns_width());
    size_list(edge, 600);
    host.click(first);
    EXPECT_FALSE(host.list->details_visible());
    size_list(edge + 1, 600);
    host.click(second);
    ASSERT_TRUE(host.list->details_visible());
    // The width depends on the columns and so may fall on either side of 600. The height of 600
    // leaves room below in that case, so one of the two panes is used and the modal dialog is not.
    EXPECT_EQ(shown_id(beside()->isVisible() ? beside() : below()), second);
}

TEST_F(TransListPanes, NoAutomaticDetailsKeepsAWideListWithoutAPane) {
    size_list(900, 600);
    QSignalSpy toolbar(host.list, SIGNAL(do_update_toolbar()));
    QSignalSpy selected(host.list, SIGNAL(selection_changed()));
    // The size has room for a pane, so the flag alone keeps it shut. The one click must still
    // report the selection and refresh the toolbar once.
    host.click(first);
    EXPECT_FALSE(host.list->details_visible());
    EXPECT_EQ(toolbar.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(host.list->has_selection());
}

TEST_F(TransListPanes, AShownPaneFollowsTheSelectionAndItsCloseEmptiesIt) {
    size_list(700, 400);
    host.click(first);
    host.list->display_details();
    ASSERT_EQ(shown_id(beside()), first);
    host.click(second);
    EXPECT_EQ(shown_id(beside()), second);

    // Made after the clicks, so that the close alone is counted.
    QSignalSpy toolbar(host.list, SIGNAL(do_update_toolbar()));
    emit beside()->widget_closed(0);
    EXPECT_FALSE(host.list->details_visible());
    EXPECT_FALSE(host.list->has_selection());
    EXPECT_EQ(host.list->selected_ids().size(), 0);
    EXPECT_EQ(toolbar.count(), 1);
}

TEST_F(TransListPanes, AnotherAccountHidesThePanes) {
    size_list(700, 400);
    host.click(first);
    host.list->display_details();
    ASSERT_TRUE(host.list->details_visible());
    // The same account filled again leaves the pane open; the change of account below is what
    // hides it.
    ASSERT_EQ(host.refresh(), HVErrC_ok);
    EXPECT_TRUE(host.list->details_visible());
    show(card, 0);
    EXPECT_FALSE(host.list->details_visible());
}

// ---------------------------------------------------------------- selection and modes

TEST_F(TransListPanes, MultipleSelectionHidesThePanesAndGivesTheTicks) {
    size_list(700, 400);
    host.click(first);
    host.list->display_details();
    ASSERT_TRUE(host.list->details_visible());
    QSignalSpy modes(host.list, SIGNAL(mode_changed()));
    // The Control click turns the single selection into ticks and takes the row already selected
    // along, so both ids are there.
    host.click(second, Qt::ControlModifier);
    EXPECT_TRUE(host.list->is_multi());
    EXPECT_FALSE(host.list->details_visible());
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(host.list->selected_ids().ids(), (std::vector<int>{first, second}));
    // Compares addresses: in this mode the caller gets the tree's own ticks, not a copy, so a kept
    // reference changes with later clicks.
    EXPECT_EQ(&host.list->selected_ids(), &host.tree()->m_tickedIds);

    // Emptying the selection also leaves the mode, which is the second mode signal.
    host.list->clear_selection();
    EXPECT_FALSE(host.list->is_multi());
    EXPECT_EQ(modes.count(), 2);
}

TEST_F(TransListPanes, ShiftClickSelectsARangeAndATickCounts) {
    const int third = add('E', bank, -1, 3, "Third")->id();
    // Third was added after the fixture drew the list and has no row to click until this fill.
    ASSERT_EQ(host.refresh(), HVErrC_ok);
    host.click(first);
    host.click(second, Qt::ShiftModifier);
    ASSERT_EQ(host.list->selected_ids().ids(), (std::vector<int>{first, second}));
    QSignalSpy toolbar(host.list, SIGNAL(do_update_toolbar()));
    // Without a modifier, a click would be expected to replace the selection; this one adds third
    // to the two ticks already there.
    host.click(third, Qt::NoModifier, 0);
    EXPECT_EQ(host.list->selected_ids().ids(), (std::vector<int>{first, second, third}));
    EXPECT_EQ(toolbar.count(), 1);
}

TEST_F(TransListPanes, EnterAndLeaveMultipleSelectionSignal) {
    QSignalSpy modes(host.list, SIGNAL(mode_changed()));
    QSignalSpy toolbar(host.list, SIGNAL(do_update_toolbar()));
    host.list->enter_multi();
    EXPECT_TRUE(host.list->is_multi());
    host.list->leave_multi();
    EXPECT_FALSE(host.list->is_multi());
    // Two of each signal for one entry and one exit.
    EXPECT_EQ(modes.count(), 2);
    EXPECT_EQ(toolbar.count(), 2);
}

// ---------------------------------------------------------------- row menu

// Over the world kept in a file, so that the labelled steps reach its session
// and can be undone.
TEST_F(TransList, ClearAndUnclearAreEachAnUndoStep) {
    const int id = add('E', bank, -1, 30, "Rent")->id();
    // The transaction is made first, so it is part of what the file holds and the two commands are
    // the steps on top.
    keep_in_file();
    show(bank, 0);
    // Looks the transaction up by id on each call, since an undo may replace the object that add()
    // returned.
    const auto state = [&] { return finance().find_transaction(id)->state_for(bank); };
    EXPECT_EQ(host.right_click(id, "Clear"), (std::vector<std::string>{"Delete", "Edit", "Clear"}));
    EXPECT_EQ(state(), HVDTransaction::Cleared);
    EXPECT_EQ(world.vezaz().undo_label(), "Clear Transaction");
    EXPECT_EQ(host.updates, 1);
    // The same place in the menu now offers the opposite command, following the state just set.
    EXPECT_EQ(host.right_click(id, "Un-Clear"), (std::vector<std::string>{"Delete", "Edit", "Un-Clear"}));
    EXPECT_EQ(state(), HVDTransaction::New);
    EXPECT_EQ(world.vezaz().undo_label(), "Un-Clear Transaction");

    // Two undos walk back New, Cleared, New; the label between them names the earlier step, so the
    // two commands were not merged.
    ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok);
    EXPECT_EQ(state(), HVDTransaction::Cleared);
    EXPECT_EQ(world.vezaz().undo_label(), "Clear Transaction");
    ASSERT_EQ(world.vezaz().session()->undo(), HVErrC_ok);
    EXPECT_EQ(state(), HVDTransaction::New);
}

// The view page in a pane clears the side of the list's account.
TEST_F(TransListPanes, ThePanesViewPageClearsTheListsSide) {
    size_list(700, 400);
    host.click(first);
    host.list->display_details();
    // The side was -1 at the start and this test sets none itself, so the page knows bank through
    // the list alone.
    auto* page = qobject_cast<HVDTransViewQt*>(beside()->current_page());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(button(page, kClearTip), Qt::LeftButton);
    hvguitest::deliver_answers();
    EXPECT_EQ(finance().find_transaction(first)->state_for(bank), HVDTransaction::Cleared);
}

TEST_F(TransListPanes, WithoutAnAccountTheMenuHasNoClear) {
    // Clearing belongs to one side of a transaction; without an account there is no side to clear.
    show(-1, 0);
    EXPECT_EQ(host.right_click(first, ""), (std::vector<std::string>{"Delete", "Edit"}));
}

TEST_F(TransListPanes, TheCarriedOverRowOffersNoClearAndEditOpensNothing) {
    // -1 picks the carried over row, present because the fixture opens with 100. No answer is
    // prepared, as no dialog is expected from either way of editing it.
    EXPECT_EQ(host.right_click(-1, "Edit"), (std::vector<std::string>{"Delete", "Edit"}));
    EXPECT_EQ(host.updates, 0);
    host.double_click(-1);
    // The double click reports one update although no editor came up; the menu's Edit above
    // reports none.
    EXPECT_EQ(host.updates, 1);
}

TEST_F(TransListPanes, DeleteOnTheCarriedOverRowAsksAndDeletesNothing) {
    // The question comes before the row's id is looked at, so Yes is answered here and leaves both
    // transactions in place.
    answered([&] { host.right_click(-1, "Delete"); }, {yes()});
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Delete Transaction");
    EXPECT_EQ(host.updates, 1);
    EXPECT_NE(finance().find_transaction(first), nullptr);
    EXPECT_NE(finance().find_transaction(second), nullptr);
}

TEST_F(TransListPanes, EditFromTheMenuOrADoubleClickOpensTheEditor) {
    // The modal window is the entry editor, and the transaction form to cancel sits inside it.
    const auto cancel_editor = [](QWidget* modal) {
        auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
        ASSERT_NE(editor, nullptr);
        cancel(editor->findChild<HVDTransEditQt*>());
    };
    answered([&] { host.right_click(second, "Edit"); }, {cancel_editor});
    EXPECT_EQ(titles, (std::vector<QString>{"Transaction"}));
    // A cancelled edit still counts as an update, so the number goes up by one for each of the
    // three ways in.
    EXPECT_EQ(host.updates, 1);
    answered([&] { host.double_click(first); }, {cancel_editor});
    EXPECT_EQ(host.updates, 2);
    // A key press goes to the current row of the tree, so both focus and current item are set
    // first. Key_Enter with the keypad modifier is the keypad's Enter, a different key from
    // Return.
    host.tree()->setFocus();
    host.tree()->setCurrentItem(host.row_of(first));
    answered([&] { QTest::keyClick(host.tree(), Qt::Key_Enter, Qt::KeypadModifier); }, {cancel_editor});
    EXPECT_EQ(host.updates, 3);
}

// ---------------------------------------------------------------- delete

TEST_F(TransListPanes, AClearedOneStaysWithOneMessageTheOtherGoes) {
    // One of the two chosen is cleared, so a single Yes meets one transaction that must stay and
    // one that can go.
    finance().find_transaction(first)->set_state(bank, HVDTransaction::Cleared, true);
    host.click(first);
    host.click(second, Qt::ControlModifier);
    ASSERT_EQ(host.list->selected_ids().size(), 2);
    QString title, text;
    // Two boxes in this order: the question, then the message about the cleared one. The refusal
    // does not stop the rest of the deletion.
    answered([&] { host.list->ask_delete(host.list->selected_ids()); },
             {yes(), calrecord::note_message(&title, &text)});
    EXPECT_EQ(titles, (std::vector<QString>{"Delete Transaction", "Delete transaction"}));
    EXPECT_EQ(text, "You cannot delete a transaction that is cleared.");
    EXPECT_NE(finance().find_transaction(first), nullptr);
    EXPECT_EQ(finance().find_transaction(second), nullptr);
    EXPECT_EQ(host.updates, 1);
    // The carried over row and the cleared transaction; the list was drawn anew after the one
    // update.
    EXPECT_EQ(host.rows().size(), 2u);
}

TEST_F(TransListPanes, DeletingEmptiesThePaneFirst) {
    size_list(700, 400);
    host.click(second);
    host.list->display_details();
    ASSERT_EQ(shown_id(beside()), second);
    answered([&] { host.list->ask_delete(host.list->selected_ids()); }, {yes()});
    EXPECT_EQ(finance().find_transaction(second), nullptr);
    // -1 means that the pane no longer holds the deleted id.
    EXPECT_EQ(shown_id(beside()), -1);
}

TEST_F(TransListPanes, NoAnswerButYesDeletes) {
    host.click(second);
    // Button 2 is No. No update follows, as nothing was touched.
    answered([&] { host.list->delete_item(); }, {[](QWidget* box) {
                 QTest::mouseClick(hvguitest::box_button(box, 2), Qt::LeftButton);
             }});
    EXPECT_NE(finance().find_transaction(second), nullptr);
    EXPECT_EQ(host.updates, 0);
}

TEST_F(TransListPanes, TheDumpNamesTheListAndItsAccount) {
    std::ostringstream out;
    host.list->dump(out, 0);
    const std::string text = out.str();
    // Position 0 means the dump begins with this name, not just that it contains it.
    EXPECT_EQ(text.find("TransListQt"), 0u) << text;
    // The line end belongs to the search: without it an id of 1 would also be found in 12.
    EXPECT_NE(text.find(" id: " + std::to_string(bank) + "\n"), std::string::npos) << text;
    EXPECT_LT(text.find(" id: "), text.find("Base Class")) << text;
}

}  // namespace
