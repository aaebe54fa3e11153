// The weight goal step editor's form: the two step groups, the buttons and their wiring.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalstepqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Looks texts up under the class's name as context, so these free functions share the translations
// of the dialog class.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDWeightGoalStepQt", text); }

// One row of a step group: its label, its field and, when named, its refresh button.
struct StepRow {
    // Object names for label, field and button, which find_fields() later searches for; labelText
    // is the untranslated caption, translated in add_row(). A null button leaves the row without
    // one.
    const char* label;
    const char* labelText;
    const char* field;
    const char* button;
};

// Label goes in column 0, field in column 1 and refresh button in column 2. The widgets are not
// returned: the object names given here are the only way the dialog gets at them afterwards.
void add_row(QGroupBox* group, QGridLayout* grid, int row, const StepRow& names) {
    auto* label = named(new QLabel(group), names.label);
    label->setText(tr_text(names.labelText));
    grid->addWidget(label, row, 0);
    grid->addWidget(named(new HVLineEditQt(group), names.field), row, 1);
    if (!names.button) return;
    auto* button = named(new QPushButton(group), names.button);
    button->setFlat(true);
    button->setIcon(QIcon(":/LibGui/images/32/Refresh.png"));
    button->setMaximumWidth(30);
    grid->addWidget(button, row, 2);
}

// Taking the rows by reference to an array of exactly three lets the compiler reject a table of
// another length, which the fixed loop relies on.
QGroupBox* new_group(QWidget* parent, const char* name, const char* title, const char* style,
                     const StepRow (&rows)[3]) {
    auto* group = named(new QGroupBox(parent), name);
    group->setTitle(tr_text(title));
    group->setStyleSheet(style);
    auto* grid = new QGridLayout(group);
    for (int row = 0; row < 3; ++row) add_row(group, grid, row, rows[row]);
    return group;
}

}  // namespace

// Builds the widgets and layout but connects nothing; wire() uses the pointers set here, so it has
// to run afterwards.
void HVDWeightGoalStepQt::setupUi() {
    setObjectName("HVDWeightGoalStepQt");
    resize(361, 410);
    setStyleSheet("background: white");
    setModal(true);
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setStyleSheet("background: white;");
    // Stretch 1 gives the frame the spare height when the dialog grows, while the button boxes
    // above and below it keep theirs.
    verticalLayout->addWidget(mainFrame, 1);
    frameLayout = new QVBoxLayout(mainFrame);
    // The difference row has no button, so this group offers two refreshes and the next step's
    // group three.
    const StepRow thisRows[3] = {{"dateLabel", "Date", "dateField", "dateButton"},
                                 {"weightLabel", "Weight", "weightField", "weightButton"},
                                 {"diffLabel", "Difference", "diffField", nullptr}};
    thisGroup = new_group(mainFrame, "thisGroup", "This Step", "background-color:white;\n", thisRows);
    frameLayout->addWidget(thisGroup);
    const StepRow nextRows[3] = {{"nDateLabel", "Date", "nDateField", "nDateButton"},
                                 {"nWeightLabel", "Weight", "nWeightField", "nWeightButton"},
                                 {"nDifLabel", "Difference", "nDifField", "nDifButton"}};
    nextGroup = new_group(mainFrame, "nextGroup", "Next Step", "background-color: white;", nextRows);
    frameLayout->addWidget(nextGroup);
    // Takes up the spare height below the groups, keeping them together at the top of the frame.
    frameLayout->addItem(new QSpacerItem(20, 63, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Has to follow both new_group() calls, which create the widgets, and precede the tab order,
    // which uses the pointers.
    find_fields();
    setWindowTitle(tr_text("Weight Goal Step"));
    QWidget* order[] = {dateField, weightField, diffField, dateButton, weightButton};
    // Chains neighbours pairwise: five widgets make four calls, the first putting weightField
    // after dateField. The next step's widgets are not part of this chain.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// findChild() searches all descendants by type and name and gives null when nothing matches. A
// name changed in the row tables but not here still compiles, and wire() would then call through a
// null pointer. Names must also differ between the groups, hence the "n" forms.
void HVDWeightGoalStepQt::find_fields() {
    dateField = findChild<HVLineEditQt*>("dateField");
    dateButton = findChild<QPushButton*>("dateButton");
    weightField = findChild<HVLineEditQt*>("weightField");
    weightButton = findChild<QPushButton*>("weightButton");
    diffLabel = findChild<QLabel*>("diffLabel");
    diffField = findChild<HVLineEditQt*>("diffField");
    nDateField = findChild<HVLineEditQt*>("nDateField");
    nDateButton = findChild<QPushButton*>("nDateButton");
    nWeightField = findChild<HVLineEditQt*>("nWeightField");
    nWeightButton = findChild<QPushButton*>("nWeightButton");
    nDifField = findChild<HVLineEditQt*>("nDifField");
    nDifButton = findChild<QPushButton*>("nDifButton");
}

void HVDWeightGoalStepQt::wire() {
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_button_connected("Apply Steps", tr_text("Apply this to all steps from here.").toStdString(), true,
                                    false, this, &HVDWeightGoalStepQt::apply_steps, std::string());
    buttonBox->add_ok_cancel_connected(this, &HVDWeightGoalStepQt::ok_pressed, this,
                                       &HVDWeightGoalStepQt::cancel_pressed);
    buttonBox->add_help_button(this, "cal_weightgoal.html", "This lets you edit a step for your weight goals.");
    // The dialog's own accept and reject signals run the same slots as the Ok and Cancel buttons,
    // so both ways of closing behave alike.
    connect(this, &HVDialogQt::accept_dialog, this, &HVDWeightGoalStepQt::ok_pressed);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDWeightGoalStepQt::cancel_pressed);
    // Slots given as text in the form Qt's SLOT() macro makes, with its leading "1". They are
    // matched by name at run time, so renaming browse_date() or browse_ndate() brings no compile
    // error here.
    dateField->add_expand_button(this, "1browse_date( )");
    nDateField->add_expand_button(this, "1browse_ndate( )");
    connect(dateButton, &QPushButton::clicked, this, &HVDWeightGoalStepQt::refresh_date);
    connect(nDateButton, &QPushButton::clicked, this, &HVDWeightGoalStepQt::refresh_ndate);
    connect(weightButton, &QPushButton::clicked, this, &HVDWeightGoalStepQt::refresh_weight);
    connect(nWeightButton, &QPushButton::clicked, this, &HVDWeightGoalStepQt::refresh_nweight);
    connect(nDifButton, &QPushButton::clicked, this, &HVDWeightGoalStepQt::refresh_ndiff);
    // textChanged also fires when code sets the text, so a slot that writes another of these four
    // fields triggers that field's slot too, unless signals are blocked.
    connect(diffField, &QLineEdit::textChanged, this, &HVDWeightGoalStepQt::difference_edited);
    connect(weightField, &QLineEdit::textChanged, this, &HVDWeightGoalStepQt::weight_edited);
    connect(nDifField, &QLineEdit::textChanged, this, &HVDWeightGoalStepQt::ndifference_edited);
    connect(nWeightField, &QLineEdit::textChanged, this, &HVDWeightGoalStepQt::nweight_edited);
    // textEdited fires for the user's typing but not for setText(), so dates filled in by code do
    // not come back through dates_edited(). Both fields share the slot, which gets no argument
    // telling which one changed.
    for (HVLineEditQt* field : {dateField, nDateField})
        connect(field, &QLineEdit::textEdited, this, &HVDWeightGoalStepQt::dates_edited);
}
