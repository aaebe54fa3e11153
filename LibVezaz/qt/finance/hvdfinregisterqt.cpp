// The base of the account and budget registers: the form, bars and list, the summary and
// graph, and the commands on the register.
#include "LibVezaz/qt/finance/hvdfinregisterqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"
#include "LibVezaz/qt/finance/hvdfingraphqt.h"
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kEditTransactionTip[] = "Edit the transaction details.";
const char kSortTime[] = ":/HVVezazImages/images/32/SortTime.png";
const char kSortRTime[] = ":/HVVezazImages/images/32/SortRTime.png";
// Narrower pages ask for the summary in one column.
const int kNarrowWidth = 501;
const int kMaxSummaryHeight = 300;

int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }

}  // namespace

HVDFinRegisterQt::HVDFinRegisterQt(const Kind& kind, QWidget* parent)
    : HVWidgetQt(parent), m_kind(kind), m_vezaz(nullptr), m_id(-1) {
    setup_form();
}

HVDFinRegisterQt::~HVDFinRegisterQt() = default;

void HVDFinRegisterQt::setup_form() {
    if (objectName().isEmpty()) setObjectName(m_kind.objectName);
    resize(m_kind.width, m_kind.height);
    setWindowTitle("Form");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    buttonBox = new_raised_button_box(this, "buttonBox");
    addButtonBox = new_raised_button_box(this, "addButtonBox");
    searchButtonBox = new_raised_button_box(this, "searchButtonBox");
    mainFrame = new_raised_frame(this, "mainFrame");
    for (QWidget* each : std::vector<QWidget*>{buttonBox, addButtonBox, searchButtonBox, mainFrame})
        verticalLayout_2->addWidget(each);
    verticalLayout = new_tight_layout(mainFrame, "verticalLayout");
    verticalLayout->setSpacing(m_kind.frameSpacing);
    if (m_kind.plainDetails) {
        details = new QTextBrowser(mainFrame);
        details->setOpenLinks(false);
    } else {
        details = new HVTextBrowserQt(mainFrame);
    }
    details->setObjectName(m_kind.detailsName);
    verticalLayout->addWidget(details);
    transactionList = named(new HVDTransListQt(mainFrame), "transactionList");
    verticalLayout->addWidget(transactionList, m_kind.stretchList ? 1 : 0);
    graph = named(new HVDFinGraphQt(mainFrame), "graph");
    graph->setMaximumSize(16777215, 300);
    verticalLayout->addWidget(graph, m_kind.stretchList ? 1 : 0);
}

// The list's reports reach the host as the page's own and redraw the page.
void HVDFinRegisterQt::init_buttons() {
    QMetaObject::connectSlotsByName(this);
    connect(transactionList, &HVDTransListQt::do_update_display, this, &HVDFinRegisterQt::do_update_display);
    connect(transactionList, SIGNAL(do_update_display()), this, SLOT(update_needed()));
    connect(transactionList, &HVDTransListQt::do_update_toolbar, this, &HVDFinRegisterQt::do_update_toolbar);
    connect(transactionList, SIGNAL(do_update_toolbar()), this, SLOT(toolbar_update_needed()));
    add_main_buttons();
    add_add_bar();
    add_search_bar();
    if (m_kind.toolbarAtStart) update_toolbar();
    addButtonBox->hide();
    searchButtonBox->hide();
    if (m_kind.hideListAtStart) {
        transactionList->hide();
        graph->hide();
    }
}

QPushButton* HVDFinRegisterQt::add_icon(HVButtonBoxQt* bar, const char* icon, const char* tip, const char* slot,
                                        const char* shortcut) {
    return bar->add_button(std::string(), icon, tip, true, false, slot, shortcut, this);
}

// Each icon button goes in front of the one before: the bar reads help, add,
// show search, edit, settings, delete, clear, un-clear, statement, balance,
// details, then the list's selection buttons and Close on the right.
void HVDFinRegisterQt::add_main_buttons() {
    transactionList->add_selection_buttons(buttonBox);
    m_closeButton = buttonBox->add_close_button("1close_pressed( )", "Close this window.", false, this);
    m_detailsButton = add_icon(buttonBox, ":/LibGui/images/32/Forward.png", "Display transaction details.",
                               "1transaction_pressed( )");
    m_balanceButton = add_icon(buttonBox, ":/HVVezazImages/images/32/Balance.png", m_kind.balanceTip,
                               "1balance_pressed( )");
    m_statementButton = add_icon(buttonBox, ":/HVVezazImages/images/32/Statement.png", "Open the statement screen.",
                                 "1statement_pressed( )");
    m_unclearButton = add_icon(buttonBox, ":/HVVezazImages/images/32/Unclear.png", "Un-Clear the transaction.",
                               "1unclear_pressed( )");
    m_clearButton = add_icon(buttonBox, ":/HVVezazImages/images/32/Clear.png", "Clear the transaction.",
                             "1clear_pressed( )");
    m_deleteButton = add_icon(buttonBox, ":/LibGui/images/32/Delete.png", "Delete this transaction.",
                              "1delete_pressed( )", "Del");
    m_settingsButton = add_icon(buttonBox, ":/LibGui/images/32/Settings.png", m_kind.settingsTip,
                                "1settings_pressed( )");
    m_editButton = add_icon(buttonBox, ":/LibGui/images/32/Edit.png", "Edit this transaction.", "1edit_pressed( )",
                            "Ctrl+E");
    m_showSearchButton = add_icon(buttonBox, ":/LibGui/images/32/Grow.png", "Show the search toolbar.",
                                  "1expand_pressed( )");
    m_addButton = add_icon(buttonBox, ":/LibGui/images/32/Add.png", "Add a new transaction", "1add_pressed( )",
                           "Ctrl+I");
    buttonBox->add_help_button(this, m_kind.helpPage, m_kind.introText);
}

void HVDFinRegisterQt::add_add_bar() {
    addButtonBox->add_button(std::string(), ":/LibGui/images/32/Close.png", "Close this toolbar.", false, false,
                             "1close_add_pressed( )", "", this);
    add_icon(addButtonBox, ":/HVVezazImages/images/32/Budget.png", "Add a new budget transfer.", "1budget_pressed( )");
    add_icon(addButtonBox, ":/HVVezazImages/images/32/Account.png", "Add a new account transfer.",
             "1account_pressed( )");
    add_icon(addButtonBox, ":/HVVezazImages/images/32/Expense.png", "Add a new expense.", "1expense_pressed( )");
    add_icon(addButtonBox, ":/HVVezazImages/images/32/Income.png", "Add a new income.", "1income_pressed( )");
}

// Read left to right: the two range choosers, the sort toggle, the filter, the
// search button, then Close on the right.
void HVDFinRegisterQt::add_search_bar() {
    HVButtonBoxQt* bar = searchButtonBox;
    bar->add_button(std::string(), ":/LibGui/images/32/Close.png", "Close this toolbar.", false, false,
                    "1close_search_pressed( )", "", this);
    m_searchButton = add_icon(bar, ":/LibGui/images/32/Find.png", "Search for transactions.", "1search_pressed( )",
                              m_kind.searchShortcut);
    m_filterField = static_cast<HVLineEditQt*>(
        bar->add_line_edit("Filter the transactions", true, false, "", "1filter_modified( QString )", "", this));
    m_filterField->setObjectName("filterField");
    m_filterField->add_clear_button();
    m_filterField->setMinimumWidth(100);
    m_filterField->setMaximumWidth(200);
    m_sortButton = add_icon(bar, kSortTime, "Swap between oldest first and newest first.", m_kind.sortSlot);
    m_futureCombo = named(new HVComboBoxQt(bar), "futureCombo");
    bar->place_button(m_futureCombo, "Choose how many future transactions to show", true, false);
    m_lockCombo = named(new HVComboBoxQt(bar), "lockCombo");
    bar->place_button(m_lockCombo, "Choose how many locked transactions to show", true, false);
    for (HVComboBoxQt* combo : {m_lockCombo, m_futureCombo})
        connect(combo, SIGNAL(currentTextChanged(QString)), this, SLOT(combo_changed()));
}

std::ostream& HVDFinRegisterQt::dump(std::ostream& out, int indent) const {
    HVDump d(m_kind.dumpHeading, &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDFinRegisterQt::set_record(HVVezaz* vezaz, int id) {
    m_vezaz = vezaz;
    m_id = id;
    if (is_error(update_graph())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- redraw

int HVDFinRegisterQt::update_display() {
    try {
        if (m_vezaz == nullptr && !m_kind.noVezazRow) return HVErrC_ok;
        if (is_error(update_toolbar())) return trace_error(HV_LOCATION);
        if (m_vezaz == nullptr) return HVErrC_ok;
        if (m_kind.hideListAtStart && transactionList->isHidden()) {
            transactionList->hide_details();
            transactionList->show();
            graph->show();
        }
        View view;
        const bool found = read_view(view);
        if (!found && !m_kind.redrawMissing) {
            details->setHtml(QString());
            return HVErrC_ok;
        }
        // The summary first: it brings the record's transaction set up to date.
        const std::string summary = found ? summary_markup(width() < kNarrowWidth) : std::string();
        if (found && is_error(fill_list(view))) return trace_error(HV_LOCATION);
        show_summary(summary);
        if (is_error(transactionList->update_display())) return trace_error(HV_LOCATION);
        if (is_error(update_graph())) return trace_error(HV_LOCATION);
        if (found) show_view(view);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The listed period, the state threshold and the carried-over period come
// from the record's ranges; the locked sums before the period open the list.
int HVDFinRegisterQt::fill_list(const View& view) {
    HVDateSlot listed, carried;
    int threshold = 10;
    HVDTransactionSet::range_slots(view.lockRange, view.futureRange, listed, threshold, carried);
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    const std::vector<int> ids = finance->transaction_ids(m_id, 0, threshold, threshold, 20, listed, 0);
    const HVDateSlot before(carried);
    const double opening = m_kind.accounts ? finance->balance(m_id, -1, 20, 20, before)
                                           : finance->balance(-1, m_id, 20, 20, before);
    return traced(transactionList->set_data(m_vezaz, m_id, ids, opening, !view.order, true, false, false,
                                            m_filterField->get_text()),
                  HV_LOCATION);
}

void HVDFinRegisterQt::show_summary(const std::string& html) {
    details->setHtml(QString::fromStdString(html));
    const int fits = static_cast<int>(details->document()->size().height()) + 10;
    details->setMaximumHeight(std::min({fits, height() / 3, kMaxSummaryHeight}));
}

// The choosers are refilled silently: a redraw does not start another.
void HVDFinRegisterQt::show_view(const View& view) {
    m_sortButton->setIcon(QIcon(view.order ? kSortRTime : kSortTime));
    m_lockCombo->fill_strings(HVDTransactionSet::history_range_choices(view.lockRange),
                              HVDTransactionSet::history_range_name(view.lockRange));
    m_futureCombo->fill_strings(HVDTransactionSet::future_range_choices(view.futureRange),
                                HVDTransactionSet::future_range_name(view.futureRange));
}

int HVDFinRegisterQt::update_graph() {
    if (m_vezaz == nullptr || m_id < 0) return HVErrC_ok;
    HVQueryResult result;
    HVIdList rows;
    rows.add_unique_id(0, -1, -1);
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    if (is_error(finance->build_report_query(m_kind.accounts, m_id, m_kind.reportField,
                                             finance->default_report_period(), result)))
        return trace_error(HV_LOCATION);
    if (m_kind.graphRunningTotal && is_error(result.summarise(0, 0, "$$$$"))) return trace_error(HV_LOCATION);
    if (is_error(graph->update_graph(result, rows))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- bars and commands

int HVDFinRegisterQt::update_toolbar() {
    const bool multi = transactionList->is_multi();
    const bool bare = m_vezaz == nullptr && m_kind.noVezazRow;
    for (QPushButton* each : {m_balanceButton, m_statementButton, m_settingsButton}) each->setVisible(!bare && !multi);
    m_addButton->setVisible(!multi);
    for (QPushButton* each : {m_editButton, m_deleteButton, m_clearButton, m_unclearButton})
        each->setVisible(!bare && multi);
    std::string tip;
    if (multi) {
        HVFinanceData::transaction_action_text(EditAction, tip, m_vezaz, transactionList->selected_ids(), m_id);
        HVButtonQt::enable_with_tip(m_editButton, m_vezaz != nullptr, tip);
        const bool deletable = m_vezaz != nullptr && HVFinanceData::transaction_action_text(
                                                         DeleteAction, tip, m_vezaz, transactionList->selected_ids(), m_id);
        HVButtonQt::enable_with_tip(m_deleteButton, deletable, tip);
    } else {
        HVButtonQt::enable_with_tip(m_editButton, true,
                                    transactionList->has_selection() ? kEditTransactionTip : m_kind.editRecordTip);
        HVButtonQt::enable_with_tip(m_deleteButton, m_vezaz != nullptr && m_id >= 0 && record_unused(m_id),
                                    m_kind.deleteRecordTip);
    }
    for (QPushButton* each : {m_clearButton, m_unclearButton}) {
        const bool enabled = can_do(each == m_clearButton ? ClearAction : UnclearAction, tip);
        HVButtonQt::enable_with_tip(each, enabled, tip);
    }
    m_balanceButton->setVisible(can_do(BalanceAction, tip));
    show_bars();
    return HVErrC_ok;
}

// The host window has its own Close; a page in a container needs one. Esc
// is the open details pane's, not the page's.
void HVDFinRegisterQt::show_bars() {
    m_closeButton->setShortcut(QKeySequence(transactionList->details_visible() ? "" : "Esc"));
    const bool contained = is_contained();
    if (contained && m_kind.addBarInContainer) addButtonBox->show();
    m_closeButton->setVisible(contained);
    m_detailsButton->setVisible(contained && transactionList->has_selection() && !transactionList->details_visible());
}

bool HVDFinRegisterQt::can_do(int action, std::string& tip) {
    if (action == BalanceAction) {
        tip = m_kind.canBalanceTip;
        return m_vezaz != nullptr && m_id >= 0 && record_has_cleared();
    }
    const bool multi = transactionList->is_multi();
    if (!multi) {
        if (action == EditAction) {
            tip = transactionList->has_selection() ? kEditTransactionTip : m_kind.editRecordTip;
            return true;
        }
        if (action == DeleteAction) {
            tip = m_kind.deleteRecordTip;
            return m_vezaz != nullptr && m_id >= 0 && record_unused(m_id);
        }
        if ((action != ClearAction && action != UnclearAction) || !transactionList->has_selection()) return false;
    }
    if (m_vezaz == nullptr) return false;
    return HVFinanceData::transaction_action_text(action, tip, m_vezaz, transactionList->selected_ids(), m_id);
}

int HVDFinRegisterQt::do_action(int action) {
    try {
        if (m_vezaz == nullptr) return HVErrC_ok;
        if (action == BalanceAction && m_id >= 0) {
            HVMessageBoxQt::ask(this, &HVDFinRegisterQt::balance_confirmed, m_kind.balanceTitle,
                                m_kind.balanceQuestion, kYes, kNo, this);
            return HVErrC_ok;
        }
        HVIdList selected = transactionList->selected_ids();
        if (transactionList->is_multi()) {
            if ((action == ClearAction || action == UnclearAction) && is_error(act_on_selection(action)))
                return trace_error(HV_LOCATION);
            if (action == DeleteAction && is_error(transactionList->ask_delete(selected)))
                return trace_error(HV_LOCATION);
            if (action == EditAction && is_error(HVDFinBulkEditQt::open(m_vezaz, selected,
                                                                         HVSlotQt(this, "1update_needed( )"),
                                                                         dialog_parent(this))))
                return trace_error(HV_LOCATION);
            transactionList->leave_multi();
        } else if (m_id < 0 || transactionList->details_visible()) {
            if (is_error(transactionList->details_action(action))) return trace_error(HV_LOCATION);
        } else if (action == EditAction && selected.first_id() >= 0) {
            // A selected transaction is what the edit button's tip offers.
            if (is_error(HVDEntryEditQt::edit_entry(m_vezaz, selected.first_id(), false,
                                                    HVSlotQt(this, "1update_needed( )"), dialog_parent(this))))
                return trace_error(HV_LOCATION);
        } else if (action == EditAction) {
            if (is_error(edit_record(HVSlotQt(this, "1edit_completed( int )")))) return trace_error(HV_LOCATION);
            emit do_update_display();
        } else if (action == DeleteAction) {
            if (record_unused(m_id)) {
                HVMessageBoxQt::ask_id(HVId(m_id, -1, -1), this, &HVDFinRegisterQt::delete_confirmed,
                                       m_kind.deleteTitle, m_kind.deleteQuestion, kYes, kNo, this);
                return HVErrC_ok;
            }
        } else if (action == ClearAction || action == UnclearAction) {
            if (is_error(act_on_selection(action))) return trace_error(HV_LOCATION);
            transactionList->clear_selection();
        }
        if (is_error(update_display())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Clear and un-clear are each saved as a step of their own, so that Undo takes back just that.
int HVDFinRegisterQt::act_on_selection(int action) {
    if (m_id < 0) return HVErrC_ok;
    if (is_error(HVFinanceData::apply_transaction_action(m_vezaz, action, transactionList->selected_ids(), m_id)))
        return trace_error(HV_LOCATION);
    return save_step(action == ClearAction ? "Clear Transaction" : "Un-Clear Transaction");
}

int HVDFinRegisterQt::save_step(const char* label) { return traced(m_vezaz->save_changes(label), HV_LOCATION); }

// ---------------------------------------------------------------- slot steps

void HVDFinRegisterQt::redraw() { HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION); }

void HVDFinRegisterQt::close_page() { emit widget_closed(HVErrC_ok); }

void HVDFinRegisterQt::act(int action) {
    HVDialogQt::guard_slot([this, action] { return do_action(action); }, HV_LOCATION);
}

// A record deleted in its editor takes its page in a container with it.
void HVDFinRegisterQt::record_edited(int result) {
    if (result == HVErrC_okDelete && is_contained()) {
        emit widget_closed(HVErrC_ok);
        return;
    }
    redraw();
}

void HVDFinRegisterQt::edit_settings() {
    if (m_vezaz == nullptr || m_id < 0) return;
    if (HVDialogQt::guard_slot([this] { return edit_record(HVSlotQt(this, "1edit_completed( int )")); },
                               HV_LOCATION) < 2)
        emit do_update_display();
}

// The id asked about, not what the page shows by the time of the answer; a
// transaction added meanwhile keeps the record.
void HVDFinRegisterQt::delete_confirmed(const std::string& answer, const HVId& id) {
    if (answer != kYes || m_vezaz == nullptr || !record_exists(id.m_id) || !record_unused(id.m_id)) return;
    HVDialogQt::guard_slot([this, &id] { return m_vezaz->delete_object(id.m_id, m_kind.deleteLabel); }, HV_LOCATION);
}

void HVDFinRegisterQt::balance_confirmed(const std::string& answer) {
    if (answer != kYes || m_vezaz == nullptr) return;
    const auto lock = [this] {
        if (is_error(lock_record_cleared())) return trace_error(HV_LOCATION);
        return save_step(m_kind.balanceLabel);
    };
    if (HVDialogQt::guard_slot(lock, HV_LOCATION) >= 2) return;
    if (HVDialogQt::guard_slot([this] { return HVFeedbackQt::check_feedback(this, false); }, HV_LOCATION) >= 2) return;
    redraw();
}

void HVDFinRegisterQt::show_details() { transactionList->display_details(); }

// Without a vezaz there is nothing to open.
void HVDFinRegisterQt::open_statement() {
    if (m_vezaz == nullptr) return;
    HVDialogQt::guard_slot([this] { return HVDStatementQt::open(m_vezaz, m_id, owner_window()); }, HV_LOCATION);
}

void HVDFinRegisterQt::data_changed() {
    emit do_update_display();
    redraw();
}

void HVDFinRegisterQt::toolbar_changed() {
    if (HVDialogQt::guard_slot([this] { return update_toolbar(); }, HV_LOCATION) >= 2) return;
    if (m_kind.graphOnToolbarSignal) HVDialogQt::guard_slot([this] { return update_graph(); }, HV_LOCATION);
}

void HVDFinRegisterQt::toggle_add_bar() { addButtonBox->setVisible(addButtonBox->isHidden()); }

void HVDFinRegisterQt::add_transaction(int type) {
    if (m_vezaz == nullptr) return;
    const auto add = [this, type] {
        return HVDEntryEditQt::edit_transaction(m_vezaz, -1, type, m_id, false, nullptr,
                                                HVSlotQt(this, "1update_needed( )"), dialog_parent(this));
    };
    if (HVDialogQt::guard_slot(add, HV_LOCATION) >= 2) return;
    emit do_update_display();
    redraw();
}

void HVDFinRegisterQt::close_add_bar() { addButtonBox->hide(); }

void HVDFinRegisterQt::toggle_search_bar() { searchButtonBox->setVisible(searchButtonBox->isHidden()); }

void HVDFinRegisterQt::open_search() {
    if (m_vezaz == nullptr) return;
    const std::string text = m_filterField->get_text();
    HVDialogQt::guard_slot([this, &text] { return HVDFinSearchQt::open(m_vezaz, text, m_id, owner_window()); },
                           HV_LOCATION);
}

void HVDFinRegisterQt::flip_order() {
    View view;
    if (m_vezaz == nullptr || !read_view(view)) return;
    write_order(!view.order);
    if (HVDialogQt::guard_slot([this] { return save_step(m_kind.editLabel); }, HV_LOCATION) < 2) redraw();
}

void HVDFinRegisterQt::ranges_chosen() {
    View view;
    if (m_vezaz == nullptr || !read_view(view)) return;
    write_ranges(HVDTransactionSet::history_range_from_name(m_lockCombo->current_text()),
                 HVDTransactionSet::future_range_from_name(m_futureCombo->current_text()));
    if (HVDialogQt::guard_slot([this] { return save_step(m_kind.editLabel); }, HV_LOCATION) < 2) redraw();
}

void HVDFinRegisterQt::close_search() {
    searchButtonBox->hide();
    m_filterField->set_text(std::string(), false, false);
}
