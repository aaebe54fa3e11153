// The transaction list: its rows with amounts and running balance, colours, filtering and
// multiple selection.
#include "LibVezaz/qt/finance/hvdtranslistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/finance/hvdtranseditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The numbers are positions in the tree. The column specs, the header labels and the texts given
// to new_branch() follow the same order by position alone, so a new column has to be added in all
// of them at the same place.
enum Column { TickColumn, StateColumn, DateColumn, DetailsColumn, DebitColumn, CreditColumn, BalanceColumn,
              RouteColumn, LastColumn, ColumnCount };

// Days from now beyond which no row counts as near.
const double kFarDays = 10000;

std::string money(double value) { return HVLocale::instance()->format_money(value, std::string(), std::string()); }

// Both first and last are coloured.
void colour_cells(QTreeWidgetItem* row, int first, int last, const QBrush& brush) {
    for (int column = first; column <= last; ++column) row->setBackground(column, brush);
}

void align_amounts(QTreeWidgetItem* row) {
    for (int column : {DebitColumn, CreditColumn, BalanceColumn})
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

// Starts with no database and id -1, so a fill before set_data() gives an empty list.
HVDTransListQt::HVDTransListQt(QWidget* parent)
    : HVWidgetQt(parent),
      m_database(nullptr),
      m_id(-1),
      m_openingBalance(0),
      m_newestFirst(false),
      m_showBalance(true),
      m_showAccount(false),
      m_noAutoDetails(false),
      m_idChanged(false) {
    // Must come first, because the calls below use the list and panes it creates.
    setup_ui();
    set_up_columns();
    transactionList->enable_list_menu(true, true, false);
    connect_form();
    update_details(false);
    transactionList->set_mode(0, 0);
}

HVDTransListQt::~HVDTransListQt() = default;

void HVDTransListQt::setup_ui() {
    setObjectName("HVDTransListQt");
    setWindowTitle("Form");
    resize(517, 491);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(5);
    horizontalLayout->setContentsMargins(5, 5, 5, 5);
    // Holds the list with the first pane below it, while the second pane sits to the right of
    // both. It has no parent until addLayout() puts it into the outer layout.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    transactionList = new HVTreeWidgetQt(this);
    transactionList->setObjectName("transactionList");
    transactionList->setContextMenuPolicy(Qt::CustomContextMenu);
    transactionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    transactionList->setAllColumnsShowFocus(true);
    transactionList->setColumnCount(ColumnCount);
    verticalLayout->addWidget(transactionList);
    details1 = new HVDEntryViewQt(this);
    details1->setObjectName("details1");
    verticalLayout->addWidget(details1);
    horizontalLayout->addLayout(verticalLayout);
    details2 = new HVDEntryViewQt(this);
    details2->setObjectName("details2");
    horizontalLayout->addWidget(details2);
}

// Every column follows its contents; the last one stretches.
void HVDTransListQt::set_up_columns() {
    // The specs are appended in the order of the Column enum, because fill() later fetches the
    // balance and route columns by that number to hide or show them.
    HVColumnSpec& spec = transactionList->m_columnSpec;
    spec.reset();
    spec.set_mode(1);
    spec.add_column(true, false, 50, 50);
    spec.add_column(true, false, 30, 30);
    for (int column = DateColumn; column < LastColumn; ++column) spec.add_column(true, false, 0, 10000);
    spec.add_column(true, false, 1, 1);
    transactionList->setHeaderLabels({"", "", "Date", "Details", "Debit", "Credit", "Balance", "Account/Budget", ""});
}

void HVDTransListQt::connect_form() {
    connect(transactionList, &HVTreeWidgetQt::idSelected, this, &HVDTransListQt::item_selected);
    for (HVDEntryViewQt* pane : {details1, details2}) {
        connect(pane, &HVWidgetQt::widget_closed, this, &HVDTransListQt::details_closed);
        connect(pane, &HVDEntryViewQt::do_update_display, this, &HVDTransListQt::do_update_display);
    }
    // One switch of mode in the list has three effects here: two signals are passed on to whoever
    // uses this widget, and do_mode_change() puts the panes away.
    connect(transactionList, &HVTreeWidgetQt::mode_changed, this, &HVDTransListQt::do_update_toolbar);
    connect(transactionList, &HVTreeWidgetQt::mode_changed, this, &HVDTransListQt::mode_changed);
    connect(transactionList, &HVTreeWidgetQt::mode_changed, this, &HVDTransListQt::do_mode_change);
    connect(transactionList, &HVTreeWidgetQt::tick_changed, this, &HVDTransListQt::do_update_toolbar);
    connect(transactionList, &HVTreeWidgetQt::menu_item, this, &HVDTransListQt::add_menu_items);
    connect(transactionList, &HVTreeWidgetQt::edit_item, this, &HVDTransListQt::edit_selected);
    connect(transactionList, &HVTreeWidgetQt::delete_item, this, &HVDTransListQt::delete_item);
    // The list reports a whole HVId, of which just the record number is passed on. Naming this as
    // the context ends the connection when the widget is destroyed.
    connect(transactionList, &HVTreeWidgetQt::idActivated, this,
            [this](const HVId& id) { transaction_edited(id.m_id); });
    connect(transactionList, &HVTreeWidgetQt::displaySelected, this, &HVDTransListQt::display_details);
}

std::ostream& HVDTransListQt::dump(std::ostream& out, int indent) const {
    HVDump d("TransListQt", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

// Only stores what to show; the rows change at the next update_display(). The ids should come
// oldest first, since the balance runs through them in that order and newestFirst merely turns the
// finished rows round.
int HVDTransListQt::set_data(HVVezaz* database, int id, const std::vector<int>& ids, double openingBalance,
                             bool newestFirst, bool showBalance, bool showAccount, bool noAutoDetails,
                             const std::string& filter) {
    // Compared before m_id is overwritten below. The flag lets fill() scroll to the rows near
    // today for another account or budget, yet keep out of the scroll position when the same one
    // is refreshed. It holds until the next set_data().
    m_idChanged = id != m_id;
    if (m_idChanged) hide_details();
    m_database = database;
    m_id = id;
    m_ids = ids;
    m_openingBalance = openingBalance;
    m_newestFirst = newestFirst;
    m_showBalance = showBalance;
    m_showAccount = showAccount;
    m_noAutoDetails = noAutoDetails;
    m_filter = filter;
    return HVErrC_ok;
}

// ---------------------------------------------------------------- fill

int HVDTransListQt::update_display() {
    try {
        // The rows come first, then the panes; if the fill fails, the panes are not redrawn.
        if (is_error(fill())) return trace_error(HV_LOCATION);
        if (is_error(redraw_panes())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDTransListQt::fill() {
    // Taken once, so that all rows of a fill are measured against the same moment.
    const HVDate now = HVDate::now();
    const HVDateSlot endOfToday = HVDateSlot::from_date(now.end_of_day());
    double balance = m_openingBalance;
    // Set on each fill, since set_data() can switch either column on or off.
    transactionList->m_columnSpec.get_column(BalanceColumn)->m_hidden = !m_showBalance;
    transactionList->m_columnSpec.get_column(RouteColumn)->m_hidden = !m_showAccount;
    if (is_error(transactionList->begin_fill())) return trace_error(HV_LOCATION);
    // Built outside the list and put in at once: a row added to the list on
    // its own costs the list a notice for each of its cells.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<int>(m_ids.size()) + 1);
    // A NaN opening balance is not 0 either.
    if (!(m_openingBalance == 0)) rows.append(carried_over_row());
    // Without a database no id can be found, and the loop below skips them all.
    HVFinanceMgr* finance = m_database != nullptr ? m_database->finance_mgr() : nullptr;
    double nearestDays = kFarDays;
    int nearest = -1;
    for (int id : m_ids) {
        const HVDTransaction* t = finance != nullptr ? finance->find_transaction(id) : nullptr;
        // An id whose transaction no longer exists is passed over and leaves the balance as it is.
        if (t == nullptr) continue;
        // Done before the filter, so that hidden transactions still count in the balance. With an
        // opening balance of 100, a hidden 30 coming in and a shown 20 going out, the shown row
        // reads 110, not 80.
        const Amounts amounts = take_amount(*t, balance);
        if (filtered_out(*t)) continue;
        QTreeWidgetItem* row = new_row(*t, amounts, balance);
        const double days = std::fabs(t->when().duration_since(now).to_days());
        // Past and future count alike. Of two rows equally near, the earlier one in m_ids stays,
        // as the comparison is strict.
        if (days < nearestDays) {
            nearestDays = days;
            // The index this row is about to get, read before it is appended; a carried over row
            // is already counted in it.
            nearest = rows.size();
        }
        colour_row(row, *t, endOfToday);
        rows.append(row);
    }
    // Measured where the row is shown, so that newest first scrolls to it too.
    if (m_newestFirst) {
        std::reverse(rows.begin(), rows.end());
        // Turns the index round with the rows: of 5 rows, index 3 becomes 5 - 1 - 3 = 1. The -1
        // for no near row has to stay as it is.
        if (nearest >= 0) nearest = rows.size() - 1 - nearest;
    }
    transactionList->add_branches(rows);
    if (is_error(transactionList->end_fill())) return trace_error(HV_LOCATION);
    if (m_idChanged && !m_ids.empty()) {
        // The position as a share of the list: with 10 ids and index 4 it is 5 / 10, half way
        // down. No near row gives 0, the top. A carried over row can push the share just above 1,
        // and the scroll bar then stops at its maximum. The test for empty ids above keeps the
        // divisor from being 0.
        const double fraction = nearest < 0 ? 0 : (nearest + 1.0) / m_ids.size();
        // Item views put off their layout, so it is forced here; otherwise the scroll bar's
        // maximum would still belong to the old rows.
        transactionList->doItemsLayout();
        QScrollBar* bar = transactionList->verticalScrollBar();
        bar->setValue(static_cast<int>(bar->maximum() * fraction));
    }
    return HVErrC_ok;
}

namespace {

// Shown where the transaction rows show their state, so that the row is as
// tall as theirs and the list's rows can all be taken to measure alike.
const QIcon& blank_state_icon() {
    // Built on the first call and kept. A pixmap needs the running GUI application, so this can
    // not be a constant set up at program start.
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        return QIcon(pixmap);
    }();
    return icon;
}

}  // namespace

// The opening balance under Credit; the row can not be selected.
QTreeWidgetItem* HVDTransListQt::carried_over_row() {
    // The texts fill the columns from the left, so "Carried Over" stands under Date and the sum,
    // as the sixth, under Credit. The id of -1 names no record.
    QTreeWidgetItem* row = transactionList->new_branch(HVId(-1, -1, -1), " ", " ", "Carried Over", "", "",
                                                       money(m_openingBalance));
    row->setData(TickColumn, Qt::DecorationRole, QVariant());
    row->setIcon(StateColumn, blank_state_icon());
    row->setTextAlignment(CreditColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Replaces the default flags; leaving out ItemIsSelectable is what keeps the row from being
    // selected.
    row->setFlags(Qt::ItemIsEnabled);
    return row;
}

// The amount as it stands, sign and all, under the column of its direction
// from this list's account or budget; the balance follows it.
HVDTransListQt::Amounts HVDTransListQt::take_amount(const HVDTransaction& t, double& balance) const {
    Amounts amounts;
    const double amount = t.amount();
    // m_id may be an account or a budget, so it is compared with both kinds of side.
    const bool toOwner = t.to_account() == m_id || t.to_budget() == m_id;
    const bool fromOwner = t.from_account() == m_id || t.from_budget() == m_id;
    // Direction and sign together choose the column, so that it agrees with the balance. Coming
    // in, 50 is a credit and -50 a debit; going out, 50 is a debit and -50 a credit. The figure
    // keeps its minus sign in either column.
    bool incoming = false;
    // Has to be tested first: a side that is not set is negative too and could equal an m_id of
    // -1. With no owner, any receiving side makes the amount incoming, and the balance does not
    // move.
    if (m_id < 0) {
        incoming = t.to_account() >= 0 || t.to_budget() >= 0;
    } else if (toOwner && fromOwner) {
        // Money moved from the account to itself: shown both ways, no change.
        amounts.debit = amounts.credit = money(amount);
        return amounts;
    } else if (toOwner) {
        balance += amount;
        incoming = true;
    } else if (fromOwner) {
        balance -= amount;
    } else {
        // The transaction does not touch the owner: its row still appears, with debit and credit
        // empty and the balance unchanged.
        return amounts;
    }
    (incoming == (amount >= 0) ? amounts.credit : amounts.debit) = money(amount);
    return amounts;
}

bool HVDTransListQt::filtered_out(const HVDTransaction& t) const {
    // Hidden only if both the summary and the organisation fail to match. An empty filter hides
    // nothing.
    return !m_filter.empty() && find_ignore_case(m_filter, t.summary()) == std::string::npos &&
           find_ignore_case(m_filter, t.organisation()) == std::string::npos;
}

QTreeWidgetItem* HVDTransListQt::new_row(const HVDTransaction& t, const Amounts& amounts, double balance) {
    // One text per column, in the order of the enum. The balance passed in already includes this
    // transaction.
    QTreeWidgetItem* row = transactionList->new_branch(
        t.make_id(-1), " ", " ", t.time().to_text("%D"), t.details_text(), amounts.debit, amounts.credit,
        money(balance), HVFinanceData::transaction_route_text(m_database, &t), std::string());
    row->setIcon(StateColumn, HVDTransEditQt::state_icon(t.state_for(m_id), t.is_paid()));
    align_amounts(row);
    return row;
}

// Future dates light blue; due ones yellow; cleared or locked amounts grey.
void HVDTransListQt::colour_row(QTreeWidgetItem* row, const HVDTransaction& t, const HVDateSlot& endOfToday) {
    // Goes first, because the yellow of a due row covers the date cell as well and replaces the
    // blue. The grey starts at the debit column and leaves a blue date visible.
    if (t.time() > endOfToday) row->setBackground(DateColumn, QBrush(QColor(220, 220, 255)));
    if (t.is_due())
        colour_cells(row, TickColumn, BalanceColumn, QBrush(QColor(255, 255, 100)));
    else if (!t.is_uncleared())
        colour_cells(row, DebitColumn, BalanceColumn, QBrush(QColor(230, 230, 230)));
}

// ---------------------------------------------------------------- selection and modes

HVIdList& HVDTransListQt::selected_ids() {
    // Gives out the list's own object, not a copy, and which one depends on the mode. Ask again
    // after a change of mode instead of keeping the reference.
    return is_multi() ? transactionList->m_tickedIds : transactionList->m_selectedIds;
}

// Reads the selected ids in both modes, whereas selected_ids() turns to the ticked ones in
// multiple mode.
bool HVDTransListQt::has_selection() const { return transactionList->m_selectedIds.first_id() >= 0; }

bool HVDTransListQt::is_multi() const { return transactionList->mode() == 1; }

void HVDTransListQt::enter_multi() {
    // The mode is switched before the signals go out, so a receiver that asks is_multi() gets the
    // new answer. leave_multi() keeps to the same order.
    transactionList->set_mode(1, 0);
    emit do_update_toolbar();
    emit mode_changed();
}

void HVDTransListQt::leave_multi() {
    transactionList->set_mode(0, 0);
    emit do_update_toolbar();
    emit mode_changed();
}

void HVDTransListQt::clear_selection() {
    // In multiple mode, clearing means going back to single mode, which also tells the toolbar.
    if (is_multi())
        leave_multi();
    else
        transactionList->clear_selection();
}

int HVDTransListQt::add_selection_buttons(HVButtonBoxQt* box) {
    if (is_error(transactionList->add_selection_buttons(box))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDTransListQt::do_mode_change() {
    // Acts on entering multiple mode only; leaving it does not bring the panes back.
    if (is_multi()) hide_details();
}

int HVDTransListQt::columns_width() const {
    int width = 0;
    // Stops before the last column: that one stretches to fill the list, so its width says nothing
    // about what the contents need.
    for (int column = 0; column + 1 < transactionList->columnCount(); ++column)
        width += transactionList->columnWidth(column);
    return width;
}

void HVDTransListQt::scroll_to_bottom() {
    // With newest first this end holds the oldest rows, because fill() has reversed them.
    transactionList->verticalScrollBar()->setValue(transactionList->verticalScrollBar()->maximum());
}
