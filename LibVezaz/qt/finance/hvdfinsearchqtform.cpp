// The transaction search's form, its bar and its account choices.
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The records' entries in name order, ids breaking ties; a closed one ends in " X".
template <class Record, class Count, class At>
void add_choices(HVIdString& names, Count count, At at) {
    // The tuple's field order is the sort order: name first, then id, so two records called "Cash"
    // with ids 7 and 3 come out as 3, then 7. Names compare byte by byte, which puts "Zoo" before
    // "apple".
    std::vector<std::tuple<std::string, int, bool>> found;
    // The index i is a position, not an id. A position that yields no record is skipped, so the
    // list can be shorter than count() says.
    for (int i = 0; i < count(); ++i)
        if (const Record* record = at(i)) found.emplace_back(record->name(), record->id(), record->is_closed());
    std::sort(found.begin(), found.end());
    // The " X" is added only after sorting, so closing a record changes its text but not its
    // place. The name without the suffix is what was compared.
    for (const auto& each : found)
        names.add(HVId(std::get<1>(each), -1, -1), std::get<0>(each) + (std::get<2>(each) ? " X" : ""));
}

}  // namespace

// Creates the widgets that setup_window then fills and connects, so it has to run first. Each
// widget gets its Qt parent here, and the parent deletes it; the members are plain pointers that
// own nothing. The buttons and the search text field are not made here but in add_buttons.
void HVDFinSearchQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinSearchQt");
    resize(333, 703);
    setWindowTitle("Dialog");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    verticalLayout = new_tight_layout(mainFrame, "verticalLayout");
    searchFrame = new_raised_frame(mainFrame, "searchFrame");
    verticalLayout_3 = named(new QVBoxLayout(searchFrame), "verticalLayout_3");
    verticalLayout_3->setSpacing(5);
    verticalLayout_3->setContentsMargins(5, 5, 5, 5);
    // This layout starts without a parent; addLayout below hands it to verticalLayout_3, which
    // owns it from then on.
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    accountCombo = named(new HVComboBoxQt(searchFrame), "accountCombo");
    accountCombo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    accountCombo->setMaximumSize(400, 16777215);
    // The combo has the row's only stretch factor, so it is favoured for spare width until it
    // reaches its maximum of 400; the expanding spacer takes up what is left.
    horizontalLayout->addWidget(accountCombo, 3);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout);
    lockCheckbox = named(new QCheckBox("Show Locked", searchFrame), "lockCheckbox");
    lockCheckbox->setChecked(true);
    verticalLayout_3->addWidget(lockCheckbox);
    caseCheckBox = named(new QCheckBox("Match Case", searchFrame), "caseCheckBox");
    verticalLayout_3->addWidget(caseCheckBox);
    lineCheckBox = named(new QCheckBox("Match Whole Line", searchFrame), "lineCheckBox");
    verticalLayout_3->addWidget(lineCheckBox);
    verticalLayout->addWidget(searchFrame);
    transactionList = named(new HVDTransListQt(mainFrame), "transactionList");
    // With the only stretch factor in this column, the list receives the spare height while the
    // search controls keep their own.
    verticalLayout->addWidget(transactionList, 1);
    verticalLayout_2->addWidget(mainFrame);
}

// Relies on the widgets from setup_ui: the buttons go into buttonBox, and the connections need the
// list and the combo. The accounts can be filled after connecting because fill_accounts silences
// the combo while it works.
void HVDFinSearchQt::setup_window(bool again) {
    if (again) initialise_dialog();
    add_buttons();
    connect_controls();
    fill_accounts();
}

void HVDFinSearchQt::connect_controls() {
    connect(transactionList, &HVDTransListQt::do_update_display, this, &HVDFinSearchQt::update_needed);
    connect(transactionList, &HVDTransListQt::do_update_toolbar, this, &HVDFinSearchQt::toolbar_update_needed);
    connect(this, &HVDialogQt::finish_opening, this, &HVDFinSearchQt::search_opened);
    // The combo reports a whole HVId while account_selected takes an int, so the lambda passes on
    // the m_id part alone.
    connect(accountCombo, &HVComboBoxQt::idSelected, this, [this](HVId id) { account_selected(id.m_id); });
    // The signal clicked comes from the user's action and not from setChecked, so code may set
    // these boxes without starting a search.
    for (QCheckBox* box : {lockCheckbox, lineCheckBox, caseCheckBox})
        connect(box, &QCheckBox::clicked, this, &HVDFinSearchQt::search_pressed);
}

// Buttons put at the start stand left of those put before them.
void HVDFinSearchQt::add_buttons() {
    // The list adds its own selection buttons to the same box, ahead of the dialog's.
    transactionList->add_selection_buttons(buttonBox);
    buttonBox->add_close_button_connected(this, &HVDFinSearchQt::close_pressed, "Close this window.", false);
    // Each call places its button in front of the earlier ones, so the row reads in the reverse of
    // the code: Find, expand, Edit, Delete, Clear, Un-Clear. To move a button, move its call.
    const auto left = [this](const char* icon, const char* tip, const char* shortcut,
                             void (HVDFinSearchQt::*slot)()) {
        return buttonBox->add_button_connected(icon, tip, true, false, this, slot, shortcut);
    };
    m_unclear = left(":/HVVezazImages/images/32/Unclear.png", "Un-Clear the transaction.", "Alt+U",
                     &HVDFinSearchQt::unclear_pressed);
    m_clear = left(":/HVVezazImages/images/32/Clear.png", "Clear the transaction.", "Alt+C",
                   &HVDFinSearchQt::clear_pressed);
    m_delete = left(":/LibGui/images/32/Delete.png", "Delete this transaction.", "Del", &HVDFinSearchQt::delete_pressed);
    m_edit = left(":/LibGui/images/32/Edit.png", "Edit this transaction.", "Ctrl+E", &HVDFinSearchQt::edit_pressed);
    m_expand = left(":/LibGui/images/32/Collapse.png", "Show the search controls.", "", &HVDFinSearchQt::expand_pressed);
    m_search = left(":/LibGui/images/32/Find.png", "Search for transactions.", "", &HVDFinSearchQt::search_pressed);
    // The slot is named by text, in the form Qt's SLOT macro gives, and is looked up at run time.
    // Renaming search_pressed therefore means changing this string as well, and no build error
    // would point to it. The cast is unchecked and relies on the box returning an HVLineEditQt.
    m_searchEdit = static_cast<HVLineEditQt*>(buttonBox->add_line_edit("Search for transactions", true, false,
                                                                       std::string(), std::string(),
                                                                       "1search_pressed( )", this));
    m_searchEdit->setMinimumWidth(100);
    m_searchEdit->setMaximumWidth(200);
    m_searchEdit->add_clear_button();
    m_searchEdit->setFocusPolicy(Qt::StrongFocus);
    buttonBox->add_help_button(this, "fin_search.html", "Allows you to search your transactions.");
}

// Any account or budget first, then the accounts, then the budgets.
void HVDFinSearchQt::fill_accounts() {
    HVFinanceMgr* finance = m_database->finance_mgr();
    HVIdString names;
    // The id -1 stands for a search over everything and is a normal choice in the combo, so a
    // dialog made with accountId -1 starts on this entry.
    names.add(HVId(-1, -1, -1), "<Any Account/Budget>");
    add_choices<HVDAccount>(names, [finance] { return finance->account_count(); },
                            [finance](int i) { return finance->account_at(i); });
    // Accounts and budgets are sorted apart, so a budget "Auto" still follows an account "Zed".
    // Both go into one list under their own ids, and m_accountId may therefore name either kind.
    add_choices<HVDBudget>(names, [finance] { return finance->budget_count(); },
                           [finance](int i) { return finance->budget_at(i); });
    // Selecting the current entry would otherwise emit the combo's signal and reach
    // account_selected as if the user had chosen it. The block lasts until the function ends.
    const QSignalBlocker blocker(accountCombo);
    accountCombo->fill_choices(names, HVId(m_accountId, -1, -1));
}
