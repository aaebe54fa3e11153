// The food and exercise editor's form: its fields, their texts and tab order.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the widgets of the food and exercise editor, gives them their texts and sets the order in
// which Tab visits them. setupUi drives the rest: it lays out the upper buttons, the guide, the
// grid of fields and the lower buttons from top to bottom, and then fills in texts and tab order,
// which need the finished widgets. Connecting slots by object name comes last. The fields get no
// input data here; the dialog fills them later.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDInputEditQt", text); }

// Labels go in column 0 of the grid, and the matching field is added in column 1 of the same row
// by the caller.
QLabel* new_label(QWidget* parent, const char* name, QGridLayout* grid, int row) {
    auto* label = named(new QLabel(parent), name);
    grid->addWidget(label, row, 0);
    return label;
}

}  // namespace

void HVDInputEditQt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDInputEditQt");
    dialog->resize(856, 653);
    dialog->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    guideForm = named(new HVGuideFormQt(dialog), "guideForm");
    guideForm->setMaximumHeight(120);
    verticalLayout->addWidget(guideForm);
    build_fields(dialog);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    retranslate_ui();
    set_tab_order();
    // Qt pairs slots named on_<object>_<signal> with child objects by name, so the names must be
    // set before this call. The child "nameField" and its textChanged signal reach
    // on_nameField_textChanged; renaming the object or the slot alone breaks that link without a
    // compile error.
    QMetaObject::connectSlotsByName(dialog);
}

// Fills grid rows 0 to 6 and puts the grid between the guide and the lower button box.
// verticalLayout must exist already, because the grid is added to it at the end.
void HVDInputEditQt::build_fields(QWidget* parent) {
    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->setContentsMargins(9, 9, 9, 9);
    nameLabel = new_label(parent, "nameLabel", gridLayout, 0);
    nameLayout = named(new QHBoxLayout(), "nameLayout");
    nameField = named(new HVLineEditQt(parent), "nameField");
    nameLayout->addWidget(nameField);
    favouriteButton = named(new QPushButton(parent), "favouriteButton");
    favouriteButton->setCheckable(true);
    favouriteButton->setFlat(true);
    // Keeps Return in a field from pressing this button, which a dialog may otherwise treat as its
    // default.
    favouriteButton->setAutoDefault(false);
    favouriteButton->setMaximumSize(30, 25);
    favouriteButton->setIcon(QIcon(":/LibGui/images/32/Heart.png"));
    // The button is flat and shows just an icon, so the green background is what tells the user
    // that it is checked.
    favouriteButton->setStyleSheet("QPushButton:Checked\n{\nbackground: lightgreen;\nborder: none;\n}");
    nameLayout->addWidget(favouriteButton);
    gridLayout->addLayout(nameLayout, 0, 1);
    categoryLabel = new_label(parent, "categoryLabel", gridLayout, 1);
    categoryField = named(new HVLineEditQt(parent), "categoryField");
    gridLayout->addWidget(categoryField, 1, 1);
    servingNameLabel = new_label(parent, "servingNameLabel", gridLayout, 2);
    servingNameField = named(new HVLineEditQt(parent), "servingNameField");
    gridLayout->addWidget(servingNameField, 2, 1);
    tableLayout = named(new QHBoxLayout(), "tableLayout");
    table = named(new HVTableWidgetQt(parent), "table");
    // The table itself takes focus by Tab and not by a click, while the edit triggers let a click
    // or a key press start editing a cell.
    table->setFocusPolicy(Qt::TabFocus);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    tableLayout->addWidget(table, 1);
    webTextField = named(new HVTextEditQt(parent), "webTextField");
    tableLayout->addWidget(webTextField);
    // Row 3 spans both columns, as the table and the web text have no label. The table has the
    // stretch factor, so it takes the spare width.
    gridLayout->addLayout(tableLayout, 3, 0, 1, 2);
    editLabel = new_label(parent, "editLabel", gridLayout, 4);
    editCombo = named(new HVComboBoxQt(parent), "editCombo");
    gridLayout->addWidget(editCombo, 4, 1);
    metsLabel = new_label(parent, "metsLabel", gridLayout, 5);
    metsField = named(new HVLineEditQt(parent), "metsField");
    gridLayout->addWidget(metsField, 5, 1);
    bmrCheckbox = named(new QCheckBox(parent), "bmrCheckbox");
    gridLayout->addWidget(bmrCheckbox, 6, 1);
    // The factor 1 gives the grid the spare height, so a taller dialog enlarges the table area and
    // not the button boxes.
    verticalLayout->addLayout(gridLayout, 1);
    for (HVLineEditQt* field : {nameField, categoryField, servingNameField}) field->add_clear_button();
    categoryField->add_completer_button();
    categoryField->m_completer.set_show_all(true);
}

// Some texts are only starting values: the constructor replaces the window title, and
// update_display changes the serving label to "Session Name" for an exercise.
void HVDInputEditQt::retranslate_ui() {
    setWindowTitle(tr_text("Food"));
    nameLabel->setText(tr_text("Name"));
    nameField->setToolTip(tr_text("The name that will appear in the food/exercise list"));
    nameField->setPlaceholderText(tr_text("The name of the food/exercise."));
    favouriteButton->setToolTip(tr_text("Mark this as a favourite."));
    categoryLabel->setText(tr_text("Category"));
    servingNameLabel->setText(tr_text("Serving Name"));
    servingNameField->setToolTip(
        tr_text("The name to give to a standard serving of this food (or session for exercise)"));
    servingNameField->setPlaceholderText(tr_text("i.e. Grams, Litres, Bowl, Cup, Handful"));
    table->setToolTip(tr_text("The list of target values for this food/exercise."));
    const QString webTip = tr_text("Copy any text from the web page into here so you can copy the target values "
                                   "without flipping between screens...");
    webTextField->setToolTip(webTip);
    webTextField->setPlaceholderText(webTip);
    editLabel->setText(tr_text("Edit Values"));
    const QString editTip = tr_text("Lets you say whether the user can edit the values for this food/exercise "
                                    "each time they use it - useful for recording exercise.");
    editCombo->setToolTip(editTip);
    editCombo->setStatusTip(editTip);
    metsLabel->setText(tr_text("METs"));
    metsField->setPlaceholderText(tr_text("Metabolic Units"));
    bmrCheckbox->setText(tr_text("Exercise calories include BMR"));
    bmrCheckbox->setToolTip(tr_text(
        "Do the exercise calories include Basal Metabolic Rate (BMR)?\nIf it includes BMR, then the calories "
        "records the total energy that you used during the exercise session.\nIf it does not include BMR, then "
        "the calories records the EXTRA energy that you used above what you would use while resting."));
}

void HVDInputEditQt::set_tab_order() {
    QWidget* order[] = {nameField, categoryField, servingNameField, table, webTextField,
                        editCombo, metsField,     bmrCheckbox};
    // setTabOrder links two widgets at a time, so the loop starts at 1 and makes 7 calls for the 8
    // entries: first name to category, last METs to the BMR box. A new field has to be put in the
    // array at its place, or Tab will not reach it in the visual order.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
