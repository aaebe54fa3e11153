// The weight goal page's form: its fields, the step list, the buttons and their wiring.
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The first argument is the translation context; texts are looked up under it, so it must match
// the context used in the translation files.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDWeightGoalQt", text); }

// Buttons join the row in the order of the calls, which therefore fixes their order on screen.
// They carry no text; retranslate_ui supplies the tooltip and the shortcut.
QPushButton* new_icon_button(QWidget* parent, const char* name, const char* icon, QHBoxLayout* row) {
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    row->addWidget(button);
    return button;
}

}  // namespace

// Builds the page from top to bottom: each part is appended to verticalLayout when it is made, so
// the order of the calls is the order on screen. Connections are left to wire.
void HVDWeightGoalQt::setupUi() {
    setObjectName("HVDWeightGoalQt");
    resize(381, 377);
    setStyleSheet("background: white;");
    // Giving the layout this page as its parent installs it as the page's own layout. It must
    // exist before build_grid and build_buttons, which both add to it.
    verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    verticalLayout->setSpacing(5);
    goalCheckbox = named(new QCheckBox(this), "goalCheckbox");
    verticalLayout->addWidget(goalCheckbox);
    build_grid();
    stepsLabel = named(new QLabel(this), "stepsLabel");
    stepsLabel->setWordWrap(true);
    verticalLayout->addWidget(stepsLabel);
    goalList = named(new HVTreeWidgetQt(this), "goalList");
    // The steps form a flat list, so the tree's branch marks and expanding are switched off. A
    // double click is then free to mean editing the step.
    goalList->setRootIsDecorated(false);
    goalList->setItemsExpandable(false);
    goalList->setExpandsOnDoubleClick(false);
    // Must agree with the header labels in retranslate_ui and with the six texts that
    // fill_step_list passes for each row.
    goalList->setColumnCount(6);
    verticalLayout->addWidget(goalList);
    build_buttons();
    // Has to follow the build calls, because it writes to widgets from all of them.
    retranslate_ui();
    // Each call places its second widget right after its first, so the chain must be set from
    // front to back; swapping calls would change the resulting order.
    QWidget::setTabOrder(goalCheckbox, targetField);
    QWidget::setTabOrder(targetField, goalList);
    QWidget::setTabOrder(goalList, resetButton);
    QWidget::setTabOrder(resetButton, addButton);
    QWidget::setTabOrder(addButton, editButton);
    QWidget::setTabOrder(editButton, removeButton);
    QMetaObject::connectSlotsByName(this);
}

// Column 0 holds the captions and columns 1 and 2 the fields. The final weight, the energy and the
// slider span both field columns, while the two weekly rates stand side by side with their own
// captions underneath.
void HVDWeightGoalQt::build_grid() {
    // Created without a parent, so the grid manages nothing until addLayout at the end hands it to
    // verticalLayout. The widgets therefore name this page as their parent themselves.
    gridLayout = named(new QGridLayout(), "gridLayout");
    goalLabel = named(new QLabel(this), "goalLabel");
    gridLayout->addWidget(goalLabel, 0, 0);
    goalField = named(new HVLineEditQt(this), "goalField");
    gridLayout->addWidget(goalField, 0, 1, 1, 2);
    targetLabel = named(new QLabel(this), "targetLabel");
    gridLayout->addWidget(targetLabel, 1, 0);
    targetField = named(new HVLineEditQt(this), "targetField");
    gridLayout->addWidget(targetField, 1, 1);
    maxField = named(new HVLineEditQt(this), "maxField");
    gridLayout->addWidget(maxField, 1, 2);
    minLabel = named(new QLabel(this), "minLabel");
    gridLayout->addWidget(minLabel, 2, 1);
    maxLabel = named(new QLabel(this), "maxLabel");
    gridLayout->addWidget(maxLabel, 2, 2);
    energyLabel = named(new QLabel(this), "energyLabel");
    gridLayout->addWidget(energyLabel, 3, 0);
    energyField = named(new HVLineEditQt(this), "energyField");
    gridLayout->addWidget(energyField, 3, 1, 1, 2);
    reactionLabel = named(new QLabel(this), "reactionLabel");
    gridLayout->addWidget(reactionLabel, 4, 0);
    reactionSlider = named(new QSlider(Qt::Horizontal, this), "reactionSlider");
    // apply and the slider's connection hand this value to the goal unchanged, so the range also
    // bounds the reaction a user can choose.
    reactionSlider->setRange(1, 10);
    // Qt's default page step of 10 would jump from one end of this range to the other; 1 makes a
    // click beside the handle move a single tick.
    reactionSlider->setPageStep(1);
    reactionSlider->setValue(5);
    reactionSlider->setTickPosition(QSlider::TicksBelow);
    reactionSlider->setTickInterval(1);
    gridLayout->addWidget(reactionSlider, 4, 1, 1, 2);
    fastLabel = named(new QLabel(this), "fastLabel");
    gridLayout->addWidget(fastLabel, 5, 1);
    slowLabel = named(new QLabel(this), "slowLabel");
    // Right alignment puts this caption under the high end of the slider, as fastLabel sits under
    // the low end: a small number means a quick response.
    slowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(slowLabel, 5, 2);
    verticalLayout->addLayout(gridLayout);
}

void HVDWeightGoalQt::build_buttons() {
    adjustFrame = named(new QFrame(this), "adjustFrame");
    adjustFrame->setFrameShape(QFrame::NoFrame);
    horizontalLayout = named(new QHBoxLayout(adjustFrame), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    // The frame lies inside a layout that has its own margins; without zero margins here the
    // buttons would be indented a second time.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer takes up the spare width, which pushes the four buttons to the right
    // edge. The layout owns it.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    resetButton = new_icon_button(adjustFrame, "resetButton", ":/LibGui/images/32/Refresh.png", horizontalLayout);
    addButton = new_icon_button(adjustFrame, "addButton", ":/LibGui/images/32/Add.png", horizontalLayout);
    editButton = new_icon_button(adjustFrame, "editButton", ":/LibGui/images/32/Edit.png", horizontalLayout);
    removeButton = new_icon_button(adjustFrame, "removeButton", ":/LibGui/images/32/Delete.png", horizontalLayout);
    verticalLayout->addWidget(adjustFrame);
}

void HVDWeightGoalQt::retranslate_ui() {
    goalCheckbox->setText(tr_text("Set a weight goal"));
    goalLabel->setText(tr_text("Weight Goal"));
    goalField->setToolTip(tr_text("What your final weight goal is."));
    targetLabel->setText(tr_text("Weight/Week"));
    targetField->setToolTip(tr_text("How much you want to lose/gain each week."));
    maxField->setToolTip(tr_text("The maximum amount to lose/gain to catch up to your target."));
    minLabel->setText(tr_text("Minimum"));
    maxLabel->setText(tr_text("Maximum"));
    // A placeholder caption: show_energy_range replaces it with the minimum or maximum wording
    // once the goal's direction is known.
    energyLabel->setText(tr_text("Target Energy"));
    reactionLabel->setText(tr_text("Response Time"));
    reactionSlider->setToolTip(
        tr_text("<html><head/><body><p>How quickly the weight goal adjusts consumption if you are behind (small "
                "number means react quickly).</p></body></html>"));
    fastLabel->setText(tr_text("Fast"));
    slowLabel->setText(tr_text("Slow"));
    stepsLabel->setText(tr_text("The steps towards your goal..."));
    goalList->setToolTip(tr_text("The list of steps in the weight goal."));
    // The first "Change" is the planned step, the second the measured progress. The order must
    // follow the arguments of add_item in fill_step_list.
    goalList->setHeaderLabels({tr_text("Date"), tr_text("Weight"), tr_text("Change"), tr_text("Measured"),
                               tr_text("Change"), tr_text("Energy")});
    const struct {
        QPushButton* button;
        const char* tip;
        const char* shortcut;
    } buttons[] = {{resetButton, "Reset the weight goal.", "Ctrl+R"},
                   {addButton, "Add a step to the weight goal.", "Ctrl+I"},
                   {editButton, "Edit the step for the weight goal.", "Ctrl+E"},
                   {removeButton, "Remove a step from the weight goal.", "Del"}};
    for (const auto& b : buttons) {
        b.button->setToolTip(tr_text(b.tip));
        // The key text goes through translation as well, so a language can choose a different key.
        b.button->setShortcut(QKeySequence(tr_text(b.shortcut)));
    }
}

void HVDWeightGoalQt::wire() {
    // The signal carries the id given to the row in fill_step_list, that is, the step's index.
    connect(goalList, &HVTreeWidgetQt::idActivated, this, &HVDWeightGoalQt::list_edited);
    // toggled also fires when code changes the tick, which is why update_display blocks it.
    connect(goalCheckbox, &QCheckBox::toggled, this, &HVDWeightGoalQt::enable_goal);
    for (HVLineEditQt* field : {goalField, targetField, maxField})
        connect(field, &QLineEdit::textChanged, this, &HVDWeightGoalQt::rate_adjusted);
    // The weeks reach the working copy at once, as the figures do: a redraw shows them.
    connect(reactionSlider, &QSlider::valueChanged, this, [this](int weeks) { m_goal.set_reaction(weeks); });
    connect(resetButton, &QPushButton::clicked, this, &HVDWeightGoalQt::reset_pressed);
    connect(addButton, &QPushButton::clicked, this, &HVDWeightGoalQt::add_pressed);
    connect(editButton, &QPushButton::clicked, this, &HVDWeightGoalQt::edit_pressed);
    connect(removeButton, &QPushButton::clicked, this, &HVDWeightGoalQt::delete_pressed);
    // Qt calls slots in the order they were connected, so rate_adjusted has already copied all the
    // fields into m_goal when this slot rebuilds the plan. maxField has no such second connection:
    // a new maximum changes the energy range but not the steps.
    connect(goalField, &QLineEdit::textChanged, this, &HVDWeightGoalQt::goal_edited);
    connect(targetField, &QLineEdit::textChanged, this, &HVDWeightGoalQt::step_edited);
    goalList->m_columnSpec.set_mode(1);
}
