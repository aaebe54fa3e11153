// The finance main window's making, its account and budget list and the page it shows for
// the selection.
#include "LibVezaz/qt/finance/hvfinancemainqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/sync/hvdatabuffer.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdbudgetqt.h"
#include "LibVezaz/qt/finance/hvdfinoverviewqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

// Builds the finance main window, fills its list of accounts and budgets and shows the page for
// the selected row. A redraw refills the list and then calls show_selected, which in a wide window
// shows one of three embedded pages and in a narrow one opens a separate page when asked to. The
// selection in accountList drives all this: its first id is looked up as an account, then as a
// budget, and otherwise leads to the overview. Setup has a fixed order: the actions come before
// the bar and menus that use them, and the connections come last.
const char* const HVFinanceMainQt::kBufferName = "HarvoltFinanceBuffer";

namespace {

// One account or budget as the list shows it.
struct ListRecord {
    // This id goes into the record's row, so selecting the row gives back the account or budget.
    int id;
    std::string name;
    double balance;
};

// Plain string order, in which ASCII capitals come before small letters: "Zoo" stands before
// "apple".
bool by_name(const ListRecord& a, const ListRecord& b) { return a.name < b.name; }

// The text of a name up to and with its first character that is no letter or
// digit; empty when it has none.
std::string group_prefix(const std::string& name) {
    // "Bank:Savings" gives "Bank:", and "Bank Savings" gives "Bank " with the space. The cast is
    // needed because isalnum is undefined for negative values, which a plain char may hold.
    for (size_t i = 0; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return name.substr(0, i + 1);
    return std::string();
}

std::string money(double value) { return HVLocale::instance()->format_money(value, std::string(), std::string()); }

// The records under their parent row; with the tree on, those that share a
// group prefix go under a row of it (ids of no record, one per group).
void add_records(HVTreeWidgetQt* list, int parentId, const char* title, std::vector<ListRecord> records, bool tree) {
    // The records are passed by value, so the sort leaves the caller's list as it was.
    std::sort(records.begin(), records.end(), by_name);
    QTreeWidgetItem* parent = list->new_branch(HVId(parentId, -1, -1), title);
    // Prefixes are counted in a pass of their own, because the first record of a group must
    // already know whether another one follows.
    std::map<std::string, int> shared;
    if (tree)
        for (const ListRecord& record : records) ++shared[group_prefix(record.name)];
    std::map<std::string, QTreeWidgetItem*> groups;
    for (const ListRecord& record : records) {
        const std::string prefix = tree ? group_prefix(record.name) : std::string();
        QTreeWidgetItem* under = parent;
        // With "Bank:A", "Bank:B" and "Card:C", the first two go under a "Bank:" row, while
        // "Card:C" stays directly under the title since its prefix occurs once. Names without a
        // prefix share the empty one and are kept out by the first test.
        if (!prefix.empty() && shared[prefix] > 1) {
            // The reference inserts an empty slot before the size is read below, so the first
            // group gets number 1, the next 2. Assigning through it also stores the new row for
            // later records.
            QTreeWidgetItem*& group = groups[prefix];
            if (group == nullptr)
                group = list->add_child_item(parent, HVId(parentId, static_cast<int>(groups.size()), -1), prefix);
            under = group;
        }
        list->add_child_item(under, HVId(record.id, -1, -1), record.name, money(record.balance));
    }
    // The branch is handed to the list after all its rows are in place.
    list->add_branch(parent);
}

}  // namespace

HVFinanceMainQt::HVFinanceMainQt(HVVezaz* vezaz, const std::string& fileExtension)
    : HVDBManagerQt(vezaz),
      m_vezaz(vezaz),
      m_fileExtension(fileExtension),
      m_topButtons(nullptr),
      m_bottomButtons(nullptr),
      m_notifyBar(nullptr),
      m_appMenu(nullptr),
      searchPosition(-1),
      m_noteId(-1) {
    // Widgets first: connect_widgets uses the list, pages, toolbar and search field that setup_ui
    // creates.
    setup_ui();
    connect_widgets();
}

HVFinanceMainQt::~HVFinanceMainQt() {
    // The widgets go with the bases, after this part: their last signals must not reach it.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // The window unloads the database but does not delete the object. A database that is already
    // unloaded is left alone.
    if (m_vezaz != nullptr && m_vezaz->is_loaded()) m_vezaz->unload();
}

void HVFinanceMainQt::setup_ui() {
    setObjectName("HVFinanceMainQt");
    setWindowTitle("Harvolt Finance");
    setWindowIcon(QIcon(":/HVVezazImages/images/32/HarvoltFinance.png"));
    resize(1100, 700);
    // Has to come before build_command_bar and build_menus, which place these actions on buttons
    // and in menus.
    create_actions();
    centralwidget = new HVWidgetMgrQt(this);
    centralwidget->setObjectName("centralwidget");
    auto* holder = new QHBoxLayout(centralwidget);
    holder->setSpacing(0);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* mainWidget = new HVWidgetQt(centralwidget);
    mainWidget->setObjectName("mainWidget");
    holder->addWidget(mainWidget);
    QVBoxLayout* column = new_tight_layout(mainWidget, "verticalLayout");
    build_command_bar(mainWidget);
    m_notesToolbar = new HVNotesToolbarQt(mainWidget);
    m_notesToolbar->setObjectName("notesBar");
    m_notifyBar = new HVNotifyBarQt(mainWidget);
    m_notifyBar->setObjectName("notifyBar");
    auto* pages = new QWidget(mainWidget);
    pages->setObjectName("pagesWidget");
    auto* row = new QHBoxLayout(pages);
    row->setContentsMargins(0, 0, 0, 0);
    build_list_panel(pages);
    row->addWidget(listPanel);
    accountPage = new HVDAccountQt(pages);
    accountPage->setObjectName("accountPage");
    budgetPage = new HVDBudgetQt(pages);
    budgetPage->setObjectName("budgetPage");
    overviewPage = new HVDFinOverviewQt(pages);
    overviewPage->setObjectName("overviewPage");
    // The pages get a stretch of 1 and the list panel none, so spare width goes to the page that
    // is visible.
    for (QWidget* page : embedded_pages()) row->addWidget(page, 1);
    // All pages start hidden; show_selected shows the right one once there is a loaded database.
    for (QWidget* page : embedded_pages()) page->hide();
    for (QWidget* part : std::initializer_list<QWidget*>{commandBar, m_notesToolbar, m_notifyBar, pages})
        column->addWidget(part);
    // Index 3 is the pages widget, counted from 0 after the command bar, notes toolbar and notify
    // bar. A part added before it in the list above would shift this number.
    column->setStretch(3, 1);
    setCentralWidget(centralwidget);
    build_menus();
    // Qt matches slots named after a child and its signal, so this must run when the actions and
    // widgets exist and have their object names.
    QMetaObject::connectSlotsByName(this);
}

// Object names equal the member names. Renaming one can cut the link that connectSlotsByName makes
// from an action to its slot, without any error at compile time.
void HVFinanceMainQt::create_actions() {
    actionAccountCreate = new_action(this, "actionAccountCreate", "New Account");
    actionAccountClose = new_action(this, "actionAccountClose", "Close");
    actionBudgetCreate = new_action(this, "actionBudgetCreate", "New Budget");
    actionBudgetClose = new_action(this, "actionBudgetClose", "Close");
    actionTransactionExpense = new_action(this, "actionTransactionExpense", "Expense", "Ctrl+E");
    actionTransactionIncome = new_action(this, "actionTransactionIncome", "Income", "Ctrl+I");
    actionTransactionAccount = new_action(this, "actionTransactionAccount", "Account Transfer");
    actionTransactionBudget = new_action(this, "actionTransactionBudget", "Budget Transfer");
    actionEdit = new_action(this, "actionEdit", "Edit");
    actionDelete = new_action(this, "actionDelete", "Delete", "Del");
    actionClear = new_action(this, "actionClear", "Clear");
    actionUnClear = new_action(this, "actionUnClear", "Un-Clear");
    actionBalance = new_action(this, "actionBalance", "Balance");
    actionStatement = new_action(this, "actionStatement", "Statement");
    actionSummary = new_action(this, "actionSummary", "Summary");
    actionFind = new_action(this, "actionFind", "Find", "Ctrl+F");
    actionImportBuffer = new_action(this, "actionImportBuffer", "Data Buffer");
    actionExportBuffer = new_action(this, "actionExportBuffer", "Data Buffer");
    actionNewFeatures = new_action(this, "actionNewFeatures", "New Features");
    displayAction = new_action(this, "displayAction", "Show");
    selectionAction = new_action(this, "selectionAction", "Edit Account or Budget");
    actionTransactionExpense->setIcon(QIcon(":/HVVezazImages/images/32/Expense.png"));
    actionTransactionIncome->setIcon(QIcon(":/HVVezazImages/images/32/Income.png"));
    actionTransactionAccount->setIcon(QIcon(":/HVVezazImages/images/32/Account.png"));
    actionTransactionBudget->setIcon(QIcon(":/HVVezazImages/images/32/Budget.png"));
    // There is no buffer shared between programs here unless one is installed.
    if (!HVDataBuffer::available())
        for (QAction* action : {actionImportBuffer, actionExportBuffer})
            HVWindowQt::disable_action(action, HVDataBuffer::kMissingText);
}

// The list sits in a panel of its own so that layout_changed can limit the width of the whole
// column.
void HVFinanceMainQt::build_list_panel(QWidget* parent) {
    listPanel = new QWidget(parent);
    listPanel->setObjectName("listPanel");
    QVBoxLayout* column = new_tight_layout(listPanel, "listLayout");
    accountList = new HVTreeWidgetQt(listPanel);
    accountList->setObjectName("accountList");
    accountList->setHeaderLabels({"Name", "Balance"});
    // The names and balances set the column widths; left to the list's
    // defaults the names would stay in a column a few pixels wide.
    accountList->m_columnSpec.set_mode(1);
    column->addWidget(accountList);
}

void HVFinanceMainQt::build_command_bar(QWidget* parent) {
    commandBar = new QWidget(parent);
    commandBar->setObjectName("commandBar");
    auto* row = new QHBoxLayout(commandBar);
    row->setContentsMargins(0, 0, 0, 0);
    m_topButtons = new HVButtonBoxQt(commandBar);
    m_topButtons->setObjectName("topButtons");
    m_bottomButtons = new HVButtonBoxQt(commandBar);
    m_bottomButtons->setObjectName("bottomButtons");
    // Equal stretch gives the two button boxes the same share of the bar.
    row->addWidget(m_topButtons, 1);
    row->addWidget(m_bottomButtons, 1);
    for (QAction* action :
         {actionTransactionExpense, actionTransactionIncome, actionTransactionAccount, actionTransactionBudget})
        m_topButtons->add_action_button(action, false, true, false, true);
    // The search field is placed in the top box like a button, between the transaction actions and
    // the menu button, in the order of the calls.
    searchField = new HVLineEditQt(m_topButtons);
    searchField->setObjectName("searchField");
    searchField->setPlaceholderText("Search");
    m_topButtons->place_button(searchField, "Search the transactions.", false, false);
    // The slot is given as text with the leading 1 of Qt's SLOT macro, so the compiler does not
    // notice if appButton_pressed is renamed.
    m_topButtons->add_button("", ":/LibGui/images/32/Menu.png",
                             "The Harvolt Finance utility menu.\n(Settings, Create Account, Create Budget, Summary)",
                             false, false, "1appButton_pressed( )", "=", this);
    for (QAction* action : {actionEdit, actionDelete, actionClear, actionUnClear, actionBalance, actionStatement})
        m_bottomButtons->add_action_button(action, false, false, false, false);
}

void HVFinanceMainQt::build_menus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menubar");
    setMenuBar(bar);
    QMenu* imports = nullptr;
    QMenu* exports = nullptr;
    // add_file_menu has to set both pointers, which start out null and are used right after it.
    add_file_menu(imports, exports);
    imports->addAction(actionImportBuffer);
    exports->addAction(actionExportBuffer);
    QMenu* edit = add_menu(nullptr, "menuEdit", "Edit");
    add_command(edit, "actionUndo", "Undo", SLOT(undo_selected()), "Ctrl+Z");
    add_command(edit, "actionRedo", "Redo", SLOT(redo_selected()), "Ctrl+Y");
    edit->addSeparator();
    // The same action objects serve the menu and the button bar, so disabling one affects both
    // places.
    for (QAction* action : {actionEdit, actionDelete, actionFind}) edit->addAction(action);
    edit->addSeparator();
    add_command(edit, "actionPreferences", "Preferences", SLOT(preferences_selected()));
    add_command(edit, "actionQuickNote", "Quick Note", SLOT(quick_note()));
    QMenu* accounts = add_menu(nullptr, "menuAccounts", "Accounts");
    for (QAction* action : {actionAccountCreate, actionAccountClose, actionBudgetCreate, actionBudgetClose,
                            selectionAction, displayAction, actionStatement, actionSummary})
        accounts->addAction(action);
    QMenu* transactions = add_menu(nullptr, "menuTransactions", "Transactions");
    for (QAction* action : {actionTransactionExpense, actionTransactionIncome, actionTransactionAccount,
                            actionTransactionBudget, actionClear, actionUnClear, actionBalance})
        transactions->addAction(action);
    QMenu* help = add_menu(nullptr, "menuHelp", "Help");
    add_command(help, "actionAbout", "About", SLOT(about_selected()));
    add_help_menu(this, nullptr, help);
    // The help menu's own entry lists the new features; the command stays reachable by name.
    addAction(actionNewFeatures);
    // This menu is not part of the menu bar; it is kept in a member and owned by the window.
    m_appMenu = new QMenu("Commands", this);
    m_appMenu->setObjectName("applicationMenu");
    for (QAction* action : {actionAccountCreate, actionBudgetCreate, actionSummary}) m_appMenu->addAction(action);
}

void HVFinanceMainQt::connect_widgets() {
    set_notes_toolbar(m_notesToolbar);
    attach_notify_bar(m_notifyBar, std::string(), std::string());
    // Selecting a row shows its page, while activating it opens the record for editing. The two
    // signals are connected apart for that reason.
    connect(accountList, &HVTreeWidgetQt::idSelected, this, &HVFinanceMainQt::account_selected);
    connect(accountList, &HVTreeWidgetQt::idActivated, this, [this](HVId id) { account_edited(id.m_id); });
    connect(displayAction, &QAction::triggered, this, &HVFinanceMainQt::account_display);
    connect(selectionAction, &QAction::triggered, this, [this] { account_edited(selection_id()); });
    // The account and budget pages share a base class, so one loop connects both. The overview
    // page is not of that class and has no place in it.
    for (HVDFinRegisterQt* page : std::initializer_list<HVDFinRegisterQt*>{accountPage, budgetPage}) {
        connect(page, &HVDFinRegisterQt::do_update_display, this, &HVFinanceMainQt::update_display_needed);
        connect(page, &HVDFinRegisterQt::do_update_toolbar, this, &HVFinanceMainQt::update_toolbar_needed);
    }
    connect(centralwidget, &HVWidgetMgrQt::widgetmgr_enabled, this, &HVFinanceMainQt::widgetmgr_enabled);
    connect(m_notesToolbar, &HVNotesToolbarQt::do_go_note, this, &HVFinanceMainQt::go_note);
    // Typing only resets the search position; the search itself waits for Enter.
    connect(searchField, &QLineEdit::textChanged, this, &HVFinanceMainQt::search_string_changed);
    connect(searchField, &QLineEdit::returnPressed, this, &HVFinanceMainQt::search_enter);
}

std::ostream& HVFinanceMainQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFinanceMainQt", &out, indent);
    d.add("m_fileExtension", m_fileExtension);
    d.add("searchPosition", std::to_string(searchPosition));
    d.add("m_noteId", std::to_string(m_noteId));
    d.write_line("Base Class");
    return HVDBManagerQt::dump(out, indent + 1);
}

// With several rows selected the first one counts. The id can also belong to a title or group row,
// or be negative with nothing selected, so callers must allow for an id that names no record.
int HVFinanceMainQt::selection_id() const { return accountList->m_selectedIds.first_id(); }

// The limit itself counts as wide.
bool HVFinanceMainQt::is_wide() const { return width() >= kWideWidth; }

std::vector<QWidget*> HVFinanceMainQt::embedded_pages() const { return {overviewPage, accountPage, budgetPage}; }

// Accounts are tried before budgets. Null is a normal result, for a title row or an empty
// selection, and stands for the overview page.
HVDFinRegisterQt* HVFinanceMainQt::register_of(int selection) const {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    if (finance->find_account(selection) != nullptr) return accountPage;
    if (finance->find_budget(selection) != nullptr) return budgetPage;
    return nullptr;
}

// A new page each time, owned by the widget manager once opened.
int HVFinanceMainQt::open_separate_page(int selection) {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    // Holds the page until it is opened, so a failure while the page is being filled deletes it
    // instead of leaving it behind as a child of this window.
    std::unique_ptr<HVWidgetQt> page;
    int status = HVErrC_ok;
    if (finance->find_account(selection) != nullptr) {
        auto* account = new HVDAccountQt(this);
        page.reset(account);
        status = account->set_account(m_vezaz, selection);
    } else if (finance->find_budget(selection) != nullptr) {
        auto* budget = new HVDBudgetQt(this);
        page.reset(budget);
        status = budget->set_budget(m_vezaz, selection);
    } else {
        auto* overview = new HVDFinOverviewQt(this);
        page.reset(overview);
        status = overview->set_database(m_vezaz);
    }
    // The second test runs only when the first finds no error, so release is not reached after a
    // failed setup. From the release on, the page belongs to open_widget.
    if (is_error(status) || is_error(HVWidgetContainerQt::open_widget("Overview", page.release(), true, true, true)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// isVisibleTo asks whether a page would show if this window did, so the answer is already right
// before the window itself is on screen.
bool HVFinanceMainQt::page_embedded() const {
    for (QWidget* page : embedded_pages())
        if (page->isVisibleTo(const_cast<HVFinanceMainQt*>(this))) return true;
    return false;
}

int HVFinanceMainQt::fill_account_list() {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    std::vector<ListRecord> accounts;
    // The loop tests for null, so a place in the manager's list without an account gives no row.
    for (int i = 0; i < finance->account_count(); ++i)
        if (const HVDAccount* account = finance->account_at(i))
            accounts.push_back({account->id(), account->name() + (account->is_closed() ? " X" : ""),
                                finance->balance(account->id(), -1, 0, 0, HVDateSlot())});
    // Built the same way as the accounts, with the budget's id in the second place of the balance
    // call and -1 in the first.
    std::vector<ListRecord> budgets;
    for (int i = 0; i < finance->budget_count(); ++i)
        if (const HVDBudget* budget = finance->budget_at(i))
            budgets.push_back({budget->id(), budget->name() + (budget->is_closed() ? " X" : ""),
                               finance->balance(-1, budget->id(), 0, 0, HVDateSlot())});
    // The list keeps only the selected ids of its top-level rows over a refill;
    // the records sit a level or two down.
    const HVIdList selected = accountList->m_selectedIds;
    // All rows are added between begin_fill and end_fill; the selection is put back after both,
    // once the new rows can be found.
    HV_CHECK(accountList->begin_fill());
    add_records(accountList, kAccountsRow, "Accounts", accounts, finance->account_tree());
    add_records(accountList, kBudgetsRow, "Budgets", budgets, finance->budget_tree());
    HV_CHECK(accountList->end_fill());
    // Ids are kept only if their row still exists, so an account deleted since the last fill drops
    // out of the selection. If it was the only one, show_selected falls back to the overview.
    accountList->m_selectedIds.clear();
    for (const HVId& id : selected)
        if (accountList->find_item(id) != nullptr) accountList->m_selectedIds.add_unique(id);
    // Every branch is opened again after a refill, including those the user had closed.
    accountList->expandAll();
    return HVErrC_ok;
}

// The list keeps its selection and scroll over the refill.
int HVFinanceMainQt::update_display() {
    HV_CHECK(HVDBManagerQt::update_display());
    // Without loaded data the list and page are left as they are, and this counts as success.
    if (!m_vezaz->is_loaded()) return HVErrC_ok;
    HV_CHECK(fill_account_list());
    // False because a plain redraw must not open a separate page in a narrow window.
    HV_CHECK(show_selected(false));
    // Comes after show_selected, because the widths depend on whether a page is now embedded.
    layout_changed();
    return HVErrC_ok;
}

int HVFinanceMainQt::show_selected(bool openPage) {
    if (!m_vezaz->is_loaded()) return HVErrC_ok;
    // The account page is set to no account first and gets the selected one again below, if an
    // account is to be shown. This way it does not hold on to the earlier account while another
    // page is visible.
    HV_CHECK(accountPage->set_account(m_vezaz, -1));
    const int selection = selection_id();
    HVDFinRegisterQt* shown = register_of(selection);
    // Hiding all pages before the choice is what keeps two from showing at once. In a narrow
    // window none is shown again, which also covers a window that was wide before.
    for (QWidget* page : embedded_pages()) page->hide();
    if (is_wide()) {
        // A page gets its record before it is shown, and a failure returns at once with all pages
        // still hidden.
        if (shown == accountPage && is_error(accountPage->set_account(m_vezaz, selection))) return trace_error(HV_LOCATION);
        if (shown == budgetPage && is_error(budgetPage->set_budget(m_vezaz, selection))) return trace_error(HV_LOCATION);
        if (shown == nullptr && is_error(overviewPage->set_database(m_vezaz))) return trace_error(HV_LOCATION);
        if (shown != nullptr) shown->show(); else overviewPage->show();
    } else if (openPage && is_error(open_separate_page(selection))) {
        return trace_error(HV_LOCATION);
    }
    // In a wide window this redraws the one page just shown; in a narrow one no page is visible
    // and the loop does nothing.
    for (QWidget* page : embedded_pages())
        if (page->isVisibleTo(this) && is_error(dynamic_cast<HVWindowQt*>(page)->update_display()))
            return trace_error(HV_LOCATION);
    // Runs last, when the selection and the visible page are settled.
    HV_CHECK(update_toolbar());
    return HVErrC_ok;
}

void HVFinanceMainQt::account_selected() {
    // In a narrow window a selection alone opens nothing, or moving through the list would open
    // one page after another; there the Show command does it.
    if (!is_wide()) return;
    show_step([this] { return show_selected(true); }, HV_LOCATION);
    layout_changed();
}

// Unlike a selection, this works at any width: it shows the embedded page in a wide window and
// opens a separate one in a narrow one.
void HVFinanceMainQt::account_display() {
    show_step([this] { return show_selected(true); }, HV_LOCATION);
    layout_changed();
}

void HVFinanceMainQt::layout_changed() {
    accountList->setMinimumHeight(0);
    HVTreeWidgetQt::set_touch_scroll_style(accountList);
    // Beside a page the list is kept as narrow as its columns allow, so that the page gets the
    // rest; alone, it may fill the window.
    if (page_embedded()) {
        accountList->m_columnSpec.set_sizing(true, true, true, 300, 10000, false, false, 30, 10000);
        accountList->fit_columns();
        // Read after fit_columns has run with the new sizing, so that the panel takes its limit
        // from the current columns.
        listPanel->setMaximumWidth(accountList->maximumWidth());
    } else {
        accountList->m_columnSpec.set_sizing(true, false, false, 300, 10000, false, false, 30, 10000);
        accountList->fit_columns();
        // A limit far beyond any screen lifts the one set while a page was embedded; without it
        // the panel would stay narrow.
        listPanel->setMaximumWidth(100000);
    }
}

void HVFinanceMainQt::widgetmgr_enabled(bool /*enabled*/, bool menusEnabled) {
    commandBar->setEnabled(menusEnabled);
    // Enabling the bar acts on its buttons as a group, so their single states are worked out again
    // afterwards. While the bar is disabled this is not needed.
    if (menusEnabled) update_toolbar();
}

// The account and budget pages send this after a change to their data, and a failure in the update
// is shown to the user.
void HVFinanceMainQt::update_display_needed() {
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVFinanceMainQt::update_toolbar_needed() {
    show_step([this] { return update_toolbar(); }, HV_LOCATION);
}

void HVFinanceMainQt::do_refresh() {
    show_step([this] { return update_display(); }, HV_LOCATION);
}

// -1 is also the value set at construction, so a changed text starts from the same state as a
// first search.
void HVFinanceMainQt::search_string_changed(QString /*text*/) { searchPosition = -1; }

// A severity of 2 or more leaves the display as it was; anything below, including a plain success,
// is followed by a full redraw of list and page.
void HVFinanceMainQt::redraw_after(const std::function<int()>& step) {
    if (show_step(step, HV_LOCATION) < 2) do_refresh();
}
