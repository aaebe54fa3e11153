// The target editor's form: its fields, their texts and tab order.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the editor's widget tree in one pass and stores the widgets in the dialog's members,
// which the rest of the class reads. setupUi stacks a button box, a scroll area and a second
// button box; build_content fills the scroll area and hands the amounts and categories groups to
// their own builders. Texts and tab order come after that, because both steps dereference widgets
// the builders create. Connecting slots by object name comes last, so the name given to a widget
// is part of its wiring and not just a label for debugging.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDCalTargetEditQt", text); }

// A label before its field on a new row of the grid; the field is returned.
template <typename Field>
Field* add_row(QGridLayout* grid, QLabel*& label, const char* labelName, Field* field, const char* fieldName) {
    // An empty QGridLayout already reports one row, so the first pair goes into row 1 and row 0
    // stays empty. In the top grid, value, units and label therefore take rows 1, 2 and 3. The
    // number is read once, before the label is added, because adding the label makes the count
    // grow and would put the field one row lower.
    const int row = grid->rowCount();
    // The label takes its parent from the field, so the field has to be constructed with its
    // parent before it is passed in.
    label = named(new QLabel(field->parentWidget()), labelName);
    grid->addWidget(label, row, 0);
    grid->addWidget(named(field, fieldName), row, 1);
    return field;
}

// The input hint steers on-screen keyboards towards digits; it does not stop other text from being
// typed or pasted, so whoever reads the field still has to parse it.
HVLineEditQt* number_field(QWidget* parent, const char* name) {
    return new_hinted_field(parent, name, Qt::ImhFormattedNumbersOnly);
}

}  // namespace

void HVDCalTargetEditQt::setupUi(QDialog* dialog) {
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDCalTargetEditQt");
    dialog->resize(278, 703);
    dialog->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    scrollArea = named(new HVScrollAreaQt(dialog), "scrollArea");
    scrollArea->setWidgetResizable(true);
    // The content arrives with its layout already set, as QScrollArea expects of a widget passed
    // to setWidget. From here on the scroll area owns it.
    scrollArea->setWidget(build_content(scrollArea));
    // The stretch of 1 gives spare height to the scroll area, while the two button boxes stay at
    // their own height.
    verticalLayout->addWidget(scrollArea, 1);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    retranslate_ui();
    set_tab_order();
    // Qt links slots named on_<object name>_<signal> to the children that exist at this moment.
    // "valueCombo", for example, is matched with on_valueCombo_currentIndexChanged. A widget
    // created later, or renamed without its slot, would stay unconnected and the compiler would
    // not notice.
    QMetaObject::connectSlotsByName(dialog);
}

QWidget* HVDCalTargetEditQt::build_content(QWidget* parent) {
    scrollWidget = named(new QWidget(parent), "scrollWidget");
    // The selector names this one widget, so the white background does not spread to the fields
    // inside it. It depends on the object name set just above.
    scrollWidget->setStyleSheet("QWidget#scrollWidget\n{\nbackground: white;\n}");
    auto* column = new QVBoxLayout(scrollWidget);
    auto* top = new QGridLayout();
    valueCombo = add_row(top, valueLabel, "valueLabel", new HVComboBoxQt(scrollWidget), "valueCombo");
    unitsCombo = add_row(top, unitsLabel, "unitsLabel", new HVComboBoxQt(scrollWidget), "unitsCombo");
    labelField = add_row(top, labelLabel, "labelLabel", new HVLineEditQt(scrollWidget), "labelField");
    column->addLayout(top);
    build_amounts(scrollWidget, column);
    auto* type = new QGridLayout();
    typeCombo = add_row(type, typeLabel, "typeLabel", new HVComboBoxQt(scrollWidget), "typeCombo");
    column->addLayout(type);
    build_categories(scrollWidget, column);
    auto* related = new QGridLayout();
    relatedCombo = add_row(related, relatedLabel, "relatedLabel", new HVComboBoxQt(scrollWidget), "relatedCombo");
    column->addLayout(related);
    // Takes up the height left over when the window is taller than the content, so the rows stay
    // together at the top.
    column->addStretch(1);
    return scrollWidget;
}

// Lays the group out as a table of three columns: row labels in column 0, daily fields in column 1
// and total fields in column 2. Row 0 holds the checkbox across the full width, row 1 the column
// headings, rows 2 and 3 the minimum and maximum, and row 4 the period.
void HVDCalTargetEditQt::build_amounts(QWidget* parent, QVBoxLayout* column) {
    amountGroup = named(new QGroupBox(parent), "amountGroup");
    auto* grid = new QGridLayout(amountGroup);
    rdiCheckbox = named(new QCheckBox(amountGroup), "rdiCheckbox");
    grid->addWidget(rdiCheckbox, 0, 0, 1, 3);
    // Despite their names, this label and maximumTotalLabel are the headings of the daily and
    // total columns; the minimum and maximum rows are labelled by minimumDailyLabel and
    // maximumDailyLabel.
    minimumTotalLabel = named(new QLabel(amountGroup), "minimumTotalLabel");
    grid->addWidget(minimumTotalLabel, 1, 1);
    maximumTotalLabel = named(new QLabel(amountGroup), "maximumTotalLabel");
    grid->addWidget(maximumTotalLabel, 1, 2);
    minimumDailyLabel = named(new QLabel(amountGroup), "minimumDailyLabel");
    grid->addWidget(minimumDailyLabel, 2, 0);
    minimumDailyField = number_field(amountGroup, "minimumDailyField");
    grid->addWidget(minimumDailyField, 2, 1);
    minimumTotalField = named(new HVLineEditQt(amountGroup), "minimumTotalField");
    grid->addWidget(minimumTotalField, 2, 2);
    maximumDailyLabel = named(new QLabel(amountGroup), "maximumDailyLabel");
    grid->addWidget(maximumDailyLabel, 3, 0);
    maximumDailyField = number_field(amountGroup, "maximumDailyField");
    grid->addWidget(maximumDailyField, 3, 1);
    maximumTotalField = named(new HVLineEditQt(amountGroup), "maximumTotalField");
    grid->addWidget(maximumTotalField, 3, 2);
    periodLabel = named(new QLabel(amountGroup), "periodLabel");
    grid->addWidget(periodLabel, 4, 0);
    periodCombo = named(new HVComboBoxQt(amountGroup), "periodCombo");
    grid->addWidget(periodCombo, 4, 1, 1, 2);
    column->addWidget(amountGroup);
}

void HVDCalTargetEditQt::build_categories(QWidget* parent, QVBoxLayout* column) {
    categoryGroup = named(new QGroupBox(parent), "categoryGroup");
    auto* grid = new QGridLayout(categoryGroup);
    categoryTree = named(new HVSelectListQt(categoryGroup), "categoryTree");
    // The categories form a flat list, so no space is kept for expand arrows.
    categoryTree->setRootIsDecorated(false);
    grid->addWidget(categoryTree, 0, 0, 1, 2);
    excludeCheckbox = named(new QCheckBox(categoryGroup), "excludeCheckbox");
    grid->addWidget(excludeCheckbox, 1, 0, 1, 2);
    categoryLabel = named(new QLabel(categoryGroup), "categoryLabel");
    categoryLabel->setWordWrap(true);
    grid->addWidget(categoryLabel, 2, 0);
    categoryButton = named(new QPushButton(categoryGroup), "categoryButton");
    categoryButton->setFlat(true);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a field could
    // then press this one.
    categoryButton->setAutoDefault(false);
    categoryButton->setIcon(QIcon(":/LibGui/images/32/Add.png"));
    categoryButton->setIconSize(QSize(24, 24));
    categoryButton->setMaximumSize(32, 32);
    grid->addWidget(categoryButton, 2, 1);
    column->addWidget(categoryGroup);
}

// Translations are looked up by class name and English source text together, so changing a text
// here, even its spelling, also drops its existing translation.
void HVDCalTargetEditQt::retranslate_ui() {
    setWindowTitle(tr_text("Target"));
    valueLabel->setText(tr_text("Value"));
    valueCombo->setToolTip(tr_text("The value that you are recording."));
    unitsLabel->setText(tr_text("Units"));
    unitsCombo->setToolTip(tr_text("What units do you want to record in."));
    labelLabel->setText(tr_text("Label"));
    labelField->setToolTip(tr_text("The label that will appear on the list."));
    amountGroup->setTitle(tr_text("Daily Amount"));
    rdiCheckbox->setText(tr_text("Calculate daily amount"));
    rdiCheckbox->setToolTip(
        tr_text("Do you want the system to calculate the minimum and maximum RDI automaticaly."));
    minimumTotalLabel->setText(tr_text("Daily"));
    maximumTotalLabel->setText(tr_text("Weekly"));
    minimumDailyLabel->setText(tr_text("Mininum"));
    minimumDailyField->setToolTip(tr_text("The minimum daily amount for this target."));
    minimumTotalField->setToolTip(tr_text("The minimum amount if your target is weekly/monthly/annual."));
    maximumDailyLabel->setText(tr_text("Maximum"));
    maximumDailyField->setToolTip(tr_text("The maximum daily amount for this target."));
    maximumTotalField->setToolTip(tr_text("The maximum amount if your target is weekly/monthly/annual."));
    periodLabel->setText(tr_text("Period"));
    periodCombo->setToolTip(
        tr_text("Lets you select between daily targets and targets that you want to adjust over a week/month."));
    typeLabel->setText(tr_text("Applies To"));
    typeCombo->setToolTip(tr_text("Does this target apply to food and or exercise?"));
    categoryGroup->setTitle(tr_text("Categories"));
    categoryTree->setHeaderLabels({tr_text("Include"), tr_text("Category")});
    excludeCheckbox->setText(tr_text("Exclude from\ncategories above"));
    excludeCheckbox->setToolTip(tr_text("<html><head/><body><p>Tick this if you want to exclude the target from "
                                        "the categories above.</p></body></html>"));
    categoryLabel->setText(
        tr_text("Press '+' to have this target only apply to certain food/exercise categories "));
    relatedLabel->setText(tr_text("Related Target"));
    relatedCombo->setToolTip(tr_text(
        "<html><head/><body><p>This allows you to group targets together when they are part of a measurement. "
        "An example is diastolic and systolic blood pressure. If these are set as related, then when you "
        "measure diastolic, then you will also be prompted for systolic.</p></body></html>"));
}

void HVDCalTargetEditQt::set_tab_order() {
    QWidget* order[] = {valueCombo,        unitsCombo,        labelField,   rdiCheckbox,
                        minimumDailyField, minimumTotalField, maximumDailyField, maximumTotalField,
                        periodCombo,       typeCombo,         excludeCheckbox,   relatedCombo,
                        scrollArea};
    // Links neighbouring pairs in array order, so the 13 entries give 12 calls. Starting at 1
    // keeps order[i - 1] inside the array. Within the amounts the focus runs along a row, from
    // daily to total, before it moves down from minimum to maximum.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
