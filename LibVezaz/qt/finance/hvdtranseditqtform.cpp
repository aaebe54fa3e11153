// The transaction page's form, its wiring and its registration as the entry
// editor's page for transactions.
#include "LibVezaz/qt/finance/hvdtranseditqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

const char kHomeIcon[] = ":/LibGui/images/32/Home.png";
const char kRepeatIcon[] = ":/LibGui/images/32/Repeat.png";
// The account's and the budget's cleared marks share this icon and the tip below, so a change here
// alters both.
const char kClearIcon[] = ":/HVVezazImages/images/32/Clear.png";
const char kClearTip[] = "Mark the transaction as cleared.";

// A transaction: this page as tab 0 and, unless it is an occurrence of a
// repeating one, the repeat page as tab 1.
int build_transaction_pages(HVDEntryEditQt& dialog) {
    // Both casts have to succeed before anything is built. When the entry is no transaction, or
    // the database no HVVezaz, the dialog is left without these pages and the result is still
    // HVErrC_ok, so the caller sees no error.
    auto* transaction = dynamic_cast<HVDTransaction*>(dialog.entry());
    auto* vezaz = dynamic_cast<HVVezaz*>(dialog.database());
    if (transaction == nullptr || vezaz == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Transaction");
    // The page gets the dialog as its parent, so Qt deletes it with the dialog. The dialog's
    // is_new() goes in as the int value of the constructor.
    auto* page = new HVDTransEditQt(vezaz, transaction, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::TransactionPage, page);
    dialog.add_tab(page, kHomeIcon, "Details");
    // A negative linked_repeat() means the transaction belongs to no repeating one. An occurrence,
    // with 0 or more, gets the details tab alone.
    if (transaction->linked_repeat() < 0) {
        auto* repeat = new HVDEntryEditRepeatQt(vezaz, transaction, dialog.is_new(), &dialog);
        dialog.set_page(HVDEntryEditQt::RepeatPage, repeat);
        dialog.add_tab(repeat, kRepeatIcon, "Repeat");
        // A failure here leaves before the buttons and the repeat signal below are connected, so
        // the dialog must not be used after an error.
        if (is_error(repeat->initialise(transaction, transaction->time(), true))) return trace_error(HV_LOCATION);
    }
    // Outside the branch above, because an occurrence without a repeat tab needs these connections
    // as well.
    dialog.connect_own_buttons(page);
    QObject::connect(page, &HVDTransEditQt::do_initialise_repeat, &dialog, &HVDEntryEditQt::initialise_repeat);
    return HVErrC_ok;
}

// The value is of no interest; initialising it makes the registration run during static
// initialisation, before any dialog can ask for pages. It therefore happens only in a program that
// links this object file.
const bool s_registered = HVDEntryEditQt::register_pages('N', &build_transaction_pages);

}  // namespace

// Builds the widgets from the outside in: scroll area, inner widget, raised frame, then a grid
// with labels in column 0, fields in column 1 and marks in column 2. It has to run before
// connect_form(), which uses the fields and marks made here. Object names matter, as the slots
// named on_..._editingFinished are found through them at the end.
void HVDTransEditQt::setup_ui(QWidget* page) {
    if (page->objectName().isEmpty()) page->setObjectName("HVDTransEditQt");
    page->resize(361, 437);
    page->setWindowTitle("Transaction Details");
    page->setWindowIcon(QIcon(":/HVVezazImages/images/original/HarvoltFinance.png"));
    verticalLayout = new_tight_layout(page, "verticalLayout");
    scrollArea = named(new QScrollArea(page), "scrollArea");
    scrollArea->setWidgetResizable(true);
    // Made without a parent; setWidget() further down hands it to the scroll area, which then owns
    // it.
    scrollWidget = named(new QWidget(), "scrollWidget");
    scrollWidget->setGeometry(0, 0, 359, 435);
    verticalLayout_2 = new_tight_layout(scrollWidget, "verticalLayout_2");
    frame = new_raised_frame(scrollWidget, "frame");
    gridLayout = named(new QGridLayout(frame), "gridLayout");
    gridLayout->setSpacing(5);
    gridLayout->setContentsMargins(12, 12, 12, 12);
    detailsField = named(new HVLineEditQt(frame), "detailsField");
    detailsField->setToolTip("The details of the transaction (for example, what you bought).");
    // A span of 2 stretches the field over the mark column. Rows that have a mark use 1, otherwise
    // field and mark would lie in the same cell.
    add_row(0, detailsLabel, "detailsLabel", "Details", detailsField, 2);
    organisationField = named(new HVLineEditQt(frame), "organisationField");
    organisationField->setToolTip("The organisation for the transaction (for example, who you bought it from).");
    add_row(1, organisationLabel, "organisationLabel", "Organisation", organisationField, 2);
    dateField = named(new HVLineEditQt(frame), "dateField");
    const QString examples = "Examples: \"12-Jun\", \"Yesterday 4PM\", \"1-Jan-2012 3:00\"";
    dateField->setToolTip(examples);
    dateField->setStatusTip(examples);
    add_row(2, dateLabel, "dateLabel", "Date", dateField, 1);
    // add_mark() makes every mark checkable and up to 30 high. This one is a plain push button, so
    // checking is switched off again and its size fixed at 25 x 20.
    todoButton = add_mark(2, "todoButton", ":/HVVezazImages/images/32/TodoMark.png", nullptr, nullptr);
    todoButton->setMinimumSize(25, 20);
    todoButton->setMaximumSize(25, 20);
    todoButton->setCheckable(false);
    amountField = named(new HVLineEditQt(frame), "amountField");
    add_row(3, amountLabel, "amountLabel", "Amount", amountField, 1);
    estimateButton = add_mark(3, "estimateButton", ":/HVVezazImages/images/32/Estimate.png",
                              "Mark this transaction as being an estimate.", "Alt+E");
    estimateButton->setMaximumSize(25, 20);
    accountCombo = named(new HVComboBoxQt(frame), "accountCombo");
    // StrongFocus takes focus by Tab and by click but not by the mouse wheel, so scrolling the
    // form does not move the focus into a combo.
    accountCombo->setFocusPolicy(Qt::StrongFocus);
    add_row(4, accountLabel, "accountLabel", "Account", accountCombo, 1);
    accountClear = add_mark(4, "accountClear", kClearIcon, kClearTip, "Alt+A");
    budgetCombo = named(new HVComboBoxQt(frame), "budgetCombo");
    budgetCombo->setFocusPolicy(Qt::StrongFocus);
    add_row(5, budgetLabel, "budgetLabel", "Budget", budgetCombo, 1);
    budgetClear = add_mark(5, "budgetClear", kClearIcon, kClearTip, "Alt+B");
    notesField = named(new HVTextEditQt(frame), "notesField");
    // Text pasted into the notes loses its formatting and comes in as plain text.
    notesField->setAcceptRichText(false);
    notesField->setToolTip("General notes about the transaction.");
    add_row(6, notesLabel, "notesLabel", "Notes", notesField, 2);
    verticalLayout_2->addWidget(frame);
    // Comes after the inner widget has its layout, since Qt does not show a widget whose layout is
    // added after setWidget(). It also brings the fields into the page's window, which the tab
    // order below depends on.
    scrollArea->setWidget(scrollWidget);
    verticalLayout->addWidget(scrollArea);
    QWidget* const tabOrder[] = {detailsField, organisationField, dateField, amountField,
                                 accountCombo, budgetCombo,       notesField, scrollArea};
    // Links each widget to the one before it: eight entries give seven calls, from details to
    // organisation through notes to the scroll area. The calls must run in this order to form one
    // chain. A new field has to be put in the array at its place.
    for (size_t i = 1; i < sizeof tabOrder / sizeof tabOrder[0]; ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Looks among the page's children for the names in slots of the form on_<object
    // name>_<signal>, such as on_dateField_editingFinished. It has to come last, when the children
    // exist and are named; renaming a field without its slot drops the connection with no compile
    // error.
    QMetaObject::connectSlotsByName(page);
}

void HVDTransEditQt::add_row(int row, QLabel*& label, const char* name, const char* text, QWidget* field,
                             int span) {
    // The label is handed back through the reference into the caller's member. The frame and the
    // grid must exist already.
    label = named(new QLabel(text, frame), name);
    gridLayout->addWidget(label, row, 0);
    gridLayout->addWidget(field, row, 1, 1, span);
}

// A flat, checkable mark with an icon and no text in the third column; the
// cleared marks are 25 x 30 at most.
QPushButton* HVDTransEditQt::add_mark(int row, const char* name, const char* icon, const char* tip,
                                      const char* shortcut) {
    auto* mark = named(new QPushButton(frame), name);
    mark->setMaximumSize(25, 30);
    mark->setFlat(true);
    mark->setCheckable(true);
    mark->setIcon(QIcon(icon));
    if (tip != nullptr) mark->setToolTip(tip);
    if (shortcut != nullptr) mark->setShortcut(QKeySequence(shortcut));
    gridLayout->addWidget(mark, row, 2);
    return mark;
}

// Wires up the form that setup_ui() built: completers, dialog buttons, then the signals of fields
// and marks. Calling it twice on one page would connect each slot twice.
void HVDTransEditQt::connect_form(bool swipe) {
    if (swipe) enable_swipe(this, false);
    HVFinanceMgr* manager = m_vezaz->finance_mgr();
    std::vector<std::string> choices;
    manager->recent_descriptions(choices, std::string());
    detailsField->m_completer.set_choices(choices);
    choices.clear();
    manager->recent_organisations(choices, nullptr, std::string());
    organisationField->m_completer.set_choices(choices);
    // The page can stand without a button box; then no Ok, Cancel or Help is added and the rest is
    // wired all the same.
    if (HVButtonBoxQt* box = dialog_button_box()) {
        box->add_ok_cancel_connected(this, &HVDTransEditQt::ok_pressed, this, &HVDTransEditQt::cancel_pressed);
        box->add_help_button(this, "fin_transactions.html", "Lets you edit the details of a transaction.");
    }
    for (HVLineEditQt* edit : {detailsField, organisationField, dateField, amountField}) {
        // textChanged is also sent when code sets a text, not just when the user types, so a
        // redraw that alters a field reaches formChanged() too.
        connect(edit, &QLineEdit::textChanged, this, &HVDTransEditQt::formChanged);
        edit->set_select_on_focus(true);
    }
    connect(organisationField, &HVLineEditQt::completer_was_chosen, this, &HVDTransEditQt::completer_selected);
    for (HVComboBoxQt* combo : {accountCombo, budgetCombo}) {
        // Qt calls slots in the order they were connected. formChanged() therefore has the new
        // choice before update_form() touches the form; swapping the two lines would redraw first.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HVDTransEditQt::formChanged);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HVDTransEditQt::update_form);
    }
    connect(estimateButton, &QPushButton::toggled, this, &HVDTransEditQt::estimate_pressed);
    connect(accountClear, &QPushButton::toggled, this, &HVDTransEditQt::account_cleared);
    connect(budgetClear, &QPushButton::toggled, this, &HVDTransEditQt::budget_cleared);
    connect(todoButton, &QPushButton::clicked, this, &HVDTransEditQt::paid_pressed);
    // The slot is given as text in the form Qt's SLOT() macro produces, with a leading 1, and is
    // looked up at run time. Renaming date_browse() must be carried over here by hand, as the
    // compiler does not check it.
    dateField->add_inline_button(":/LibGui/images/32/Expand.png", "1date_browse( )", this)
        ->setAccessibleName(tr("Choose the date"));
}
