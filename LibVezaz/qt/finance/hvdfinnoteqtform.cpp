// The quick finance note's form, its buttons and its wiring.
#include "LibVezaz/qt/finance/hvdfinnoteqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

// Builds the note dialog's widgets and wires them to the slots. setup_ui() runs first: it makes
// both button boxes and fills m_rows through add_field_row(), and add_buttons() and connect_rows()
// then work on those pointers. The four rows are alike and are reached by their Field value, so
// one add slot and one up slot serve them all.
void HVDFinNoteQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinNoteQt");
    resize(400, 540);
    setWindowTitle("Finance Note");
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame { background-color: white; }");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    gridLayout->setSpacing(8);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    wordList = named(new HVTreeWidgetQt(mainFrame), "wordList");
    wordList->setHeaderLabel("Add to the transaction details...");
    // The list spans columns 0 to 4 of row 0; the field rows below leave column 0 empty.
    gridLayout->addWidget(wordList, 0, 0, 1, 5);
    add_field_row(DetailsField, "details", "Details");
    add_field_row(OrganisationField, "org", "Organisation");
    add_field_row(DateField, "date", "Date");
    add_field_row(AmountField, "amount", "Amount");
    retainCheck = named(new QCheckBox("Retain note", mainFrame), "retainCheck");
    // Row 5 is the first one free: AmountField is 3 and so takes row 4. Column 3 puts the box
    // under the edits.
    gridLayout->addWidget(retainCheck, 5, 3);
    verticalLayout->addWidget(mainFrame);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // setTabOrder() links one pair at a time, so the 14 widgets are listed first and chained by 13
    // calls. Tab thus goes through the list and the four edits before it reaches a button.
    std::vector<QWidget*> tabOrder{wordList};
    for (const FieldRow& row : m_rows) tabOrder.push_back(row.m_edit);
    for (const FieldRow& row : m_rows) tabOrder.push_back(row.m_addButton);
    for (const FieldRow& row : m_rows) tabOrder.push_back(row.m_upButton);
    tabOrder.push_back(retainCheck);
    for (size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// Row field + 1 of the grid: label, up button, edit and add button in columns 1 to 4.
void HVDFinNoteQt::add_field_row(int field, const char* name, const char* text) {
    // The prefix keeps the object names apart: "org" gives orgLabel, orgUpButton, orgField and
    // orgAddButton.
    const std::string prefix(name);
    FieldRow& row = m_rows[field];
    row.m_label = named(new QLabel(text, mainFrame), (prefix + "Label").c_str());
    row.m_upButton = new_row_button(prefix + "UpButton", ":/LibGui/images/32/Up.png");
    row.m_edit = named(new HVLineEditQt(mainFrame), (prefix + "Field").c_str());
    row.m_addButton = new_row_button(prefix + "AddButton", ":/LibGui/images/32/Add.png");
    // Row 0 belongs to the word list, hence the shift by one: DetailsField (0) lands in row 1.
    const int line = field + 1;
    gridLayout->addWidget(row.m_label, line, 1);
    gridLayout->addWidget(row.m_upButton, line, 2);
    gridLayout->addWidget(row.m_edit, line, 3);
    gridLayout->addWidget(row.m_addButton, line, 4);
}

// The button belongs to mainFrame from the start; the caller still has to place it in the grid.
QPushButton* HVDFinNoteQt::new_row_button(const std::string& name, const char* icon) {
    auto* button = named(new QPushButton(mainFrame), name.c_str());
    button->setMaximumSize(25, 20);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    return button;
}

// The top box stays hidden on the desktop: the bottom one is linked to it.
void HVDFinNoteQt::add_buttons() {
    // Every button goes into the bottom box only; the top box gets none of its own here.
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_close_button_connected(this, &HVDFinNoteQt::close_pressed, "Close this window", false);
    buttonBox->add_button_connected(":/HVVezazImages/images/32/Budget.png", "Add a budget to budget transfer.", true,
                                    false, this, &HVDFinNoteQt::budget_transaction, "B");
    buttonBox->add_button_connected(":/HVVezazImages/images/32/Account.png", "Add an account to account transfer.",
                                    true, false, this, &HVDFinNoteQt::account_transaction, "A");
    buttonBox->add_button_connected(":/HVVezazImages/images/32/Expense.png", "Add an expense transaction.", true, false,
                                    this, &HVDFinNoteQt::expense_transaction, "E");
    buttonBox->add_button_connected(":/HVVezazImages/images/32/Income.png", "Add an income transaction.", true, false,
                                    this, &HVDFinNoteQt::income_transaction, "I");
}

// All rows share two slots, which tell the rows apart by the button that sent the click (see
// sender_field()). Call this once: Qt keeps repeated connections, so a second call would make each
// click run its slot twice.
void HVDFinNoteQt::connect_rows() {
    for (FieldRow& row : m_rows) {
        connect(row.m_addButton, &QPushButton::clicked, this, &HVDFinNoteQt::add_pressed);
        connect(row.m_upButton, &QPushButton::clicked, this, &HVDFinNoteQt::remove_pressed);
        row.m_edit->add_clear_button();
    }
}
