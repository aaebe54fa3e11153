// Statement mode's form, its buttons and the wiring of its two lists.
#include "LibVezaz/qt/finance/hvdstatementqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

// Builds the dialog in stages. setup_ui creates the two button boxes, the frame, the balance field
// and the two lists; setup_window then fills the boxes and connects the signals. The later stages
// use those widgets through their member pointers without a null check, so setup_ui has to run
// first. Afterwards control arrives through slots: buttons call theirs directly, and both lists
// share the same slots except for their mode changes.
void HVDStatementQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDStatementQt");
    resize(722, 689);
    setWindowTitle("Dialog");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    auxButtonBox = new_raised_button_box(this, "auxButtonBox");
    verticalLayout_2->addWidget(auxButtonBox);
    frame = new_raised_frame(this, "frame");
    verticalLayout = new_tight_layout(frame, "verticalLayout");
    verticalLayout->setSpacing(3);
    balanceField = named(new HVTextBrowserQt(frame), "balanceField");
    // 16777215 is Qt's own upper limit for a widget dimension, so the width stays unrestricted
    // while the height is capped at 50 pixels, leaving the rest of the frame to the lists.
    balanceField->setMaximumSize(16777215, 50);
    verticalLayout->addWidget(balanceField);
    unClearList = named(new HVDTransListQt(frame), "unClearList");
    verticalLayout->addWidget(unClearList);
    clearList = named(new HVDTransListQt(frame), "clearList");
    verticalLayout->addWidget(clearList);
    verticalLayout_2->addWidget(frame);
}

// On a repeated call the base dialog is initialised again before the buttons are added.
// add_buttons reassigns the button members each time, so a button pointer copied earlier must not
// be relied on afterwards.
void HVDStatementQt::setup_window(bool again) {
    if (again) initialise_dialog();
    add_buttons();
    connect_lists();
}

// Buttons put at the start stand left of those put before them.
void HVDStatementQt::add_buttons() {
    unClearList->add_selection_buttons(buttonBox);
    m_close = buttonBox->add_close_button_connected(this, &HVDStatementQt::close_pressed, "Close this window.", false);
    // Because each call puts its button at the start, the code order is the reverse of the screen
    // order: Details is added before Balance, Un-Clear and Clear, so these four read Clear,
    // Un-Clear, Balance, Details from left to right.
    const auto left = [](HVButtonBoxQt* box, const char* icon, const char* tip, const char* shortcut,
                         HVDStatementQt* receiver, void (HVDStatementQt::*slot)()) {
        return box->add_button_connected(icon, tip, true, false, receiver, slot, shortcut);
    };
    m_details = left(buttonBox, ":/LibGui/images/32/Forward.png", "Display transaction details.", "", this,
                     &HVDStatementQt::transaction_pressed);
    m_balance = left(buttonBox, ":/HVVezazImages/images/32/Balance.png", "Balance the account/budget.", "Y", this,
                     &HVDStatementQt::balance_pressed);
    m_unclear = left(buttonBox, ":/HVVezazImages/images/32/Unclear.png", "Un-Clear a transaction.", "U", this,
                     &HVDStatementQt::unclear_pressed);
    m_clear = left(buttonBox, ":/HVVezazImages/images/32/Clear.png", "Clear a transaction.", "C", this,
                   &HVDStatementQt::clear_pressed);
    // The add buttons join the top bar while they fit, else they make a second row.
    buttonBox->add_sub_box(auxButtonBox, true, false);
    m_budget = left(auxButtonBox, ":/HVVezazImages/images/32/Budget.png", "Add a budget to budget transfer.", "", this,
                    &HVDStatementQt::budget_pressed);
    m_account = left(auxButtonBox, ":/HVVezazImages/images/32/Account.png", "Add an account to account transfer.", "",
                     this, &HVDStatementQt::account_pressed);
    m_income = left(auxButtonBox, ":/HVVezazImages/images/32/Income.png", "Add an income transaction.", "", this,
                    &HVDStatementQt::income_pressed);
    m_expense = left(auxButtonBox, ":/HVVezazImages/images/32/Expense.png", "Add an expense transaction.", "", this,
                     &HVDStatementQt::expense_pressed);
    m_delete = left(buttonBox, ":/LibGui/images/32/Delete.png", "Delete this transaction.", "Del", this,
                    &HVDStatementQt::delete_pressed);
    m_edit = left(buttonBox, ":/LibGui/images/32/Edit.png", "Edit this transaction.", "Ctrl+E", this,
                  &HVDStatementQt::edit_pressed);
    buttonBox->add_help_button(this, "fin_balance.html",
                               "Statement mode lets you balance your account against a bank statement.");
}

void HVDStatementQt::connect_lists() {
    for (HVDTransListQt* list : {unClearList, clearList}) {
        connect(list, &HVDTransListQt::selection_changed, this, &HVDStatementQt::list_selected);
        // A burst of list changes updates the buttons once, after the current event.
        connect(list, &HVDTransListQt::do_update_toolbar, this, &HVDStatementQt::toolbar_update_needed,
                Qt::QueuedConnection);
        // This connection is not queued, so with sender and receiver in one thread update_needed
        // runs inside the list's emit, before the emitting code continues.
        connect(list, &HVDTransListQt::do_update_display, this, &HVDStatementQt::update_needed);
    }
    // Each list gets its own mode slot, so the slot that runs already tells which list changed
    // mode.
    connect(unClearList, &HVDTransListQt::mode_changed, this, &HVDStatementQt::multi_mode);
    connect(clearList, &HVDTransListQt::mode_changed, this, &HVDStatementQt::multi_mode_c);
    connect(this, &HVDialogQt::finish_opening, this, &HVDStatementQt::form_opened);
}
