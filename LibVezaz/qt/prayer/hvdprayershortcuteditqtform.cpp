// The shortcut editor's form: its grid, checks, tips and tab order.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The context is this dialog's class name, separate from the schedule editor's, so equal texts in
// the two forms can be translated differently.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDPrayerShortcutEditQt", text); }

// Puts the label in column 0; grid_field() fills column 1 of the same row, so a matching pair must
// be given the same row number.
QLabel* grid_label(QWidget* parent, const char* name, const char* text, QGridLayout* grid, int row) {
    auto* label = named(new QLabel(parent), name);
    label->setText(tr_text(text));
    grid->addWidget(label, row, 0);
    return label;
}

// Returns the widget with its own type, so the result can go straight into a typed member without
// a cast. The caller creates the widget with its parent.
template <typename Widget>
Widget* grid_field(Widget* widget, const char* name, QGridLayout* grid, int row) {
    named(widget, name);
    grid->addWidget(widget, row, 1);
    return widget;
}

// A tick box carries its own text, so it sits in the field column and leaves column 0 of its row
// empty.
QCheckBox* grid_check(QWidget* parent, const char* name, const char* text, QGridLayout* grid, int row) {
    auto* check = grid_field(new QCheckBox(parent), name, grid, row);
    check->setText(tr_text(text));
    return check;
}

// Unlike grid_label(), this adds the label to no layout; the caller has to place it in its row.
QLabel* row_label(QWidget* parent, const char* name, const char* text) {
    auto* label = named(new QLabel(parent), name);
    label->setText(tr_text(text));
    return label;
}

}  // namespace

// Stacks a button box, a scroll area and a second button box, so the buttons stay in view while
// the fields scroll. The grid must exist before the two builders fill it, and the contents must be
// inside the scroll area before the tab order is set.
void HVDPrayerShortcutEditQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDPrayerShortcutEditQt");
    resize(374, 555);
    setMinimumSize(0, 0);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle(tr_text("Shortcut Edit"));
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    scrollArea = named(new HVScrollAreaQt(this), "scrollArea");
    // Lets the scroll area resize its contents to the available width; the geometry given to the
    // contents below is just a starting size.
    scrollArea->setWidgetResizable(true);
    // Has no parent yet: setWidget() below puts it into the scroll area, which then owns it.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 372, 626));
    verticalLayout = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout");
    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->setHorizontalSpacing(5);
    gridLayout->setVerticalSpacing(15);
    // Read first so that the bottom margin keeps its present value while the other three sides
    // become 10.
    const QMargins margins = gridLayout->contentsMargins();
    gridLayout->setContentsMargins(10, 10, 10, margins.bottom());
    build_grid();
    build_checks();
    verticalLayout->addLayout(gridLayout);
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_2->addWidget(scrollArea);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    retranslate_tips();
    // setTabOrder() needs both widgets in the same window. Until setWidget() has run, the contents
    // are a separate top-level widget, so this call can't move up to the builders.
    set_tab_order();
    // Connects on_modifyCombo_currentIndexChanged to the combo named "modifyCombo". No other code
    // makes that connection, so it depends on the object name given in build_grid().
    QMetaObject::connectSlotsByName(this);
}

// Fills grid rows 0 to 5, and build_checks() goes on from row 6, so inserting a row here means
// renumbering there. Rows 3 and 4 hold the alternatives for the modify choice:
// update_modify_fields() shows one of them or neither, and hidden widgets take no space.
void HVDPrayerShortcutEditQt::build_grid() {
    QWidget* contents = scrollAreaWidgetContents;
    nameLabel = grid_label(contents, "nameLabel", "Shortcut Name", gridLayout, 0);
    nameField = grid_field(new HVLineEditQt(contents), "nameField", gridLayout, 0);
    typeLabel = grid_label(contents, "typeLabel", "New Prayer\nType", gridLayout, 1);
    typeCombo = grid_field(new HVComboBoxQt(contents), "typeCombo", gridLayout, 1);
    modifyLabel = grid_label(contents, "modifyLabel", "Modify Urgency", gridLayout, 2);
    modifyCombo = grid_field(new HVComboBoxQt(contents), "modifyCombo", gridLayout, 2);
    // A layout has no visibility of its own, which is why the label and the button in it are shown
    // and hidden one by one.
    scoreGroup = named(new QHBoxLayout(), "scoreGroup");
    scoreGroup->setSpacing(0);
    urgencyField = named(new QLabel(contents), "urgencyField");
    // Initial text, replaced by the schedule's text when the function is to set the urgency.
    urgencyField->setText(tr_text("Score"));
    scoreGroup->addWidget(urgencyField);
    urgencyButton = named(new QPushButton(contents), "urgencyButton");
    urgencyButton->setMaximumSize(30, 30);
    urgencyButton->setFlat(false);
    urgencyButton->setText(">");
    scoreGroup->addWidget(urgencyButton);
    gridLayout->addLayout(scoreGroup, 3, 1);
    addGroup = named(new QHBoxLayout(), "addGroup");
    // Initial text as well; update_modify_fields() changes it to the add or subtract wording.
    addLabel = row_label(contents, "addLabel", "Amount to add");
    addGroup->addWidget(addLabel);
    addField = named(new QLineEdit(contents), "addField");
    addGroup->addWidget(addField);
    gridLayout->addLayout(addGroup, 4, 1);
    todayLabel = grid_label(contents, "todayLabel", "Pray Today", gridLayout, 5);
    todayCombo = grid_field(new HVComboBoxQt(contents), "todayCombo", gridLayout, 5);
}

// Uses rows 6 to 14. Where a row needs several widgets, a borderless frame with its own horizontal
// layout groups them, so that they fill a single grid cell.
void HVDPrayerShortcutEditQt::build_checks() {
    QWidget* contents = scrollAreaWidgetContents;
    editDetailsCheck = grid_check(contents, "editDetailsCheck", "Edit Prayer Details", gridLayout, 6);
    addUpdateCheck = grid_check(contents, "addUpdateCheck", "Add Update to Prayer", gridLayout, 7);
    goNextCheck = grid_check(contents, "goNextCheck", "Go to Next Prayer", gridLayout, 8);
    countFrame = grid_field(new QFrame(contents), "countFrame", gridLayout, 9);
    countFrame->setFrameShape(QFrame::NoFrame);
    countFrame->setMinimumHeight(40);
    horizontalLayout_2 = named(new QHBoxLayout(countFrame), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(3);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // The parent is the frame, not the scroll contents, because the frame's layout manages it.
    countCheck = named(new QCheckBox(countFrame), "countCheck");
    countCheck->setText(tr_text("Set prayer count to "));
    horizontalLayout_2->addWidget(countCheck);
    countField = named(new HVLineEditQt(countFrame), "countField");
    countField->setMaximumWidth(30);
    horizontalLayout_2->addWidget(countField);
    // Takes the spare width, so the count field stays next to its text instead of drifting to the
    // right edge.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer);
    focusCheck = grid_check(contents, "focusCheck", "Make Focus Prayer", gridLayout, 10);
    frame = grid_field(new QFrame(contents), "frame", gridLayout, 11);
    frame->setFrameShape(QFrame::NoFrame);
    horizontalLayout = named(new QHBoxLayout(frame), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The spaces inside the two label texts separate them from the field, since the layout's
    // spacing is 0. With 7 in the field the row reads "Focus for 7 days", so a translation should
    // keep those spaces.
    focusDaysLabel1 = row_label(frame, "focusDaysLabel1", "Focus for ");
    horizontalLayout->addWidget(focusDaysLabel1);
    daysField = named(new HVLineEditQt(frame), "daysField");
    horizontalLayout->addWidget(daysField);
    focusDaysLabel2 = row_label(frame, "focusDaysLabel2", " days");
    horizontalLayout->addWidget(focusDaysLabel2);
    contactCheck = grid_check(contents, "contactCheck", "Mark for Contact Ongoing", gridLayout, 12);
    contactOnceCheck = grid_check(contents, "contactOnceCheck", "Mark for Contact Once", gridLayout, 13);
    label = grid_label(contents, "label", "Description", gridLayout, 14);
    descriptionField = grid_field(new HVTextEditQt(contents), "descriptionField", gridLayout, 14);
}

// Sets the tips and one placeholder; the labels got their texts when they were built. It uses
// widgets from both builders and so has to run after them.
void HVDPrayerShortcutEditQt::retranslate_tips() {
    nameField->setToolTip(tr_text(
        "<html><head/><body><p>The name of the shortcut - This will appear on the toolbar at the bottom of the "
        "prayer details.   Don't make this name too long!</p></body></html>"));
    typeCombo->setToolTip(tr_text(
        "<html><head/><body><p>Should the shortcut change this prayer to a different type.   This should either "
        "show no change (which means it will not change type), or the type that it should change "
        "to.</p></body></html>"));
    modifyCombo->setToolTip(tr_text(
        "<html><head/><body><p>The shortcut can change the schedule of a prayer.</p><p>It can set the schedule "
        "to a particular value, or you can adjust the urgency of the prayer (by adding or subtracting "
        "some).</p></body></html>"));
    urgencyField->setToolTip(tr_text(
        "<html><head/><body><p>When you change the schedule, set it to this value.</p></body></html>"));
    urgencyButton->setToolTip(tr_text(
        "<html><head/><body><p>Change the value of the schedule this shortcut will set.</p></body></html>"));
    addField->setToolTip(tr_text(
        "<html><head/><body><p>If you are changing the urgency, the amount to add or subtract.</p></body></html>"));
    todayCombo->setToolTip(tr_text(
        "<html><head/><body><p>Lets you set whether this prayer will be prayed.   The options are:</p><p>- "
        "Pray this prayer today.</p><p>- Don't pray this prayer today.</p><p>- Leave the app to decide whether "
        "to pray this today.</p></body></html>"));
    editDetailsCheck->setToolTip(tr_text(
        "<html><head/><body><p>If this is set, then open up the prayer details so you can edit "
        "them.</p></body></html>"));
    addUpdateCheck->setToolTip(
        tr_text("<html><head/><body><p>If this is set, then add an update to the prayer.</p></body></html>"));
    goNextCheck->setToolTip(tr_text(
        "<html><head/><body><p>If this is set, then go straight to the next prayer (in review mode) when you "
        "pick this shortcut.</p></body></html>"));
    descriptionField->setToolTip(tr_text(
        "<html><head/><body><p>A description of the shortcut</p><p>that will appear as a "
        "tooltip.</p></body></html>"));
    // Repeats the tip as a hint inside the field, which Qt shows while the field is empty.
    descriptionField->setPlaceholderText(tr_text("A description of the shortcut that will appear as a tooltip."));
}

// Links neighbours in the list, so a new field is added by placing it where Tab should reach it.
void HVDPrayerShortcutEditQt::set_tab_order() {
    QWidget* const order[] = {nameField,        typeCombo,      modifyCombo, urgencyButton, addField, todayCombo,
                              editDetailsCheck, addUpdateCheck, goNextCheck, scrollArea};
    // Starts at 1 because each step looks back one entry: ten widgets give nine links, the first
    // from nameField to typeCombo and the last from goNextCheck to scrollArea. The count follows
    // from the array's size.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
