// The "Your Details" form: its tabs, their fields and texts, and the tab order.
#include "LibCore/application/hvapplication.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdateselectqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/hvdcaluserqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The helpers below are free functions without the class's own tr(), so this names the translation
// context for them. The form's texts thereby share the one context HVDCalUserQt.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDCalUserQt", text); }

// One row of the activity tab. The radio string is the button's object name and also yields the
// name of its description label. The colour is style sheet text, used for both the button and the
// description. Text and description are kept untranslated and go through tr_text when the tab is
// built.
struct ActivityLevel {
    const char* radio;
    const char* text;
    const char* description;
    const char* colour;
};

// In screen order; the index is the code stored for the level.
const ActivityLevel kLevels[] = {
    {"inactiveRadio", "Inactive", "Confined to bed or chair.\nOccupation: Not working.\nExercise: None.",
     "rgb(200,0,0)"},
    {"sedentaryRadio", "Sedentary",
     "Spend most of the day sitting down.\nOccupation: Office Worker.\nExercise: No regular exercise.\nNOTE: Use "
     "this setting if you intend to record your exercise.",
     "rgb(200,150,100)"},
    {"lightRadio", "Lightly Active",
     "Some requirement for walking during the day.\nOccupation: Students, drivers, factory workers.\nExercise: Light "
     "exercise/sport 1-3 times a week.",
     "rgb(200, 200, 10)"},
    {"moderateRadio", "Moderately Active",
     "Standing most of the day.\nOccupation: Housewives, salespeople, waiters.\nExercise: Moderate exercise/sport 3-5 "
     "days a week.",
     "rgb(64, 128, 2)"},
    {"heavyRadio", "Heavily Active",
     "Heavy work or very active leisure.\nOccupation: Construction workers, farmers, miners.\nExercise: Hard "
     "exercise/sport 6-7 days a week.",
     "rgb(0, 0, 255)"},
};

QLabel* new_label(QWidget* parent, const char* name, const char* text) {
    auto* label = named(new QLabel(parent), name);
    label->setText(tr_text(text));
    return label;
}

// A null tip leaves the field without a tooltip. The calorie fields use this, because their tips
// need a number filled in first.
HVLineEditQt* new_field(QWidget* parent, const char* name, const char* tip) {
    auto* field = named(new HVLineEditQt(parent), name);
    if (tip) field->setToolTip(tr_text(tip));
    return field;
}

// A label in the grid's first column and its field in the second.
HVLineEditQt* add_labelled_field(QGridLayout* grid, int row, QWidget* parent, const char* labelName,
                                 const char* labelText, const char* fieldName, const char* tip) {
    grid->addWidget(new_label(parent, labelName, labelText), row, 0);
    HVLineEditQt* field = new_field(parent, fieldName, tip);
    grid->addWidget(field, row, 1);
    return field;
}

QCheckBox* new_check_box(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* box = named(new QCheckBox(parent), name);
    box->setText(tr_text(text));
    box->setToolTip(tr_text(tip));
    return box;
}

// The list starts empty, as nothing in the building of the form adds units to it. The width limit
// keeps the box narrow, leaving the room in the row to the entry field.
QComboBox* new_units_combo(QWidget* parent, const char* name, const char* tip) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setMaximumWidth(70);
    if (tip) combo->setToolTip(tr_text(tip));
    return combo;
}

QPushButton* new_warning_button(QWidget* parent, const char* name, const char* colour, const char* tip) {
    auto* button = named(new QPushButton(parent), name);
    button->setText(tr_text("Please Read"));
    button->setToolTip(tr_text(tip));
    // The colour is put in place of %1, so rgb(255,13,13) gives "font-weight: bold; color:
    // rgb(255,13,13);".
    button->setStyleSheet(QString("font-weight: bold; color: %1;").arg(colour));
    return button;
}

// The style has no selector, so in Qt it also reaches the widgets inside the frame. The dialog's
// own style names QDialog and so stays off its child widgets.
QFrame* new_white_frame(QWidget* parent, const char* name) {
    auto* frame = named(new QFrame(parent), name);
    frame->setStyleSheet("background: white;");
    return frame;
}

}  // namespace

// Builds the whole form once, from the constructor. The widget pointers have no value before this
// runs, so nothing may read them earlier. The tab widget has to exist before the tabs, because the
// functions that build them add their tab to it themselves.
void HVDCalUserQt::setupUi() {
    setObjectName("HVDCalUserQt");
    setWindowTitle(tr_text("Your Details"));
    setModal(true);
    resize(479, 652);
    setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    setStyleSheet("QDialog\n{\nbackground: white;\n}");
    verticalLayout = new_tight_layout(this, "verticalLayout");
    // The dialog has two button boxes: this one sits above the tabs and buttonBox below them. Only
    // the tab widget between them has a stretch factor, so it takes the spare height when the
    // dialog grows.
    mButtonBox = named(new HVButtonBoxQt(this), "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    tabWidget = named(new QTabWidget(this), "tabWidget");
    verticalLayout->addWidget(tabWidget, 1);
    buttonBox = named(new HVButtonBoxQt(this), "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // The order of these calls is the order of the tabs: Age is index 0, Sex 1, Active 2, Weight
    // 3, Goal 4, Tracker 5, Daily 6 and Fast 7. Moving a call moves its tab.
    infoTab = build_age_tab();
    sexTab = build_sex_tab();
    activityTab = build_activity_tab();
    weightTab = build_weight_tab();
    // The four pages are made without a parent; add_page_tab puts each into a tab, which then owns
    // it.
    goalWidget = named(new HVDWeightGoalQt(nullptr), "goalWidget");
    goalTab = add_page_tab("goalTab", "Goal", goalWidget);
    trackerWidget = named(new HVDTrackerQt(nullptr), "trackerWidget");
    trackerTab = add_page_tab("trackerTab", "Tracker", trackerWidget);
    dailyWidget = named(new HVDCalDailyQt(nullptr), "dailyWidget");
    dailyTab = add_page_tab("dailyTab", "Daily", dailyWidget);
    fastWidget = named(new HVDCalFastQt(nullptr), "fastWidget");
    fastTab = add_page_tab("fastTab", "Fast", fastWidget);
    tabWidget->setCurrentIndex(0);
    // This has to wait until the tabs are built: it reads the field pointers and the list of
    // activity buttons, and Qt links two widgets only if they are in the same window.
    set_tab_order();
    // Qt connects slots named on_object_signal to child objects by object name, here
    // on_maleRadio_toggled, on_weightWarningButton_pressed and on_calorieWarningButton_pressed. It
    // sees only children that exist already, so it comes last. Changing one of those object names
    // without its slot drops the connection, and the compiler does not notice.
    QMetaObject::connectSlotsByName(this);
}

// Wraps a finished page in a plain tab. Adding the page to the tab's layout makes the tab its
// parent, and addTab passes the tab on to the tab widget, so neither needs deleting by hand. The
// wrapper is returned, not the page.
QWidget* HVDCalUserQt::add_page_tab(const char* tabName, const char* title, QWidget* page) {
    auto* tab = named(new QWidget(), tabName);
    new_tight_layout(tab, "")->addWidget(page);
    tabWidget->addTab(tab, tr_text(title));
    return tab;
}

// The welcome text has the only stretch, so it takes the spare height and the two entry rows stay
// together beneath it. The tab is called infoTab in the code but is titled "Age" on screen.
QWidget* HVDCalUserQt::build_age_tab() {
    auto* tab = named(new QWidget(), "infoTab");
    auto* layout = new QVBoxLayout(tab);
    welcomeLabel = named(new HVTextBrowserQt(tab), "welcomeLabel");
    welcomeLabel->setToolTip(tr_text("Introduction and privacy statement."));
    layout->addWidget(welcomeLabel, 1);
    auto* grid = new QGridLayout();
    nameField = add_labelled_field(grid, 0, tab, "nameLabel", "Name", "nameField", "Your full name.");
    grid->addWidget(new_label(tab, "birthdateLabel", "Birthdate"), 1, 0);
    birthdayField = named(new HVDateSelectQt(tab), "birthdayField");
    birthdayField->setToolTip(tr_text("Your birthday is used to calculate your age, and your calorie range."));
    grid->addWidget(birthdayField, 1, 1);
    layout->addLayout(grid);
    // The text goes into welcomeLabel, so that has to be made first.
    set_welcome_text();
    tabWidget->addTab(tab, tr_text("Age"));
    return tab;
}

// The sentences are translated one by one and the markup is joined on around them, so translators
// do not handle the tags. The application name is escaped because it lands inside HTML; an
// ampersand or angle bracket in it would otherwise be read as markup. The spaces at the end of
// "press the " and the start of " button." keep the words clear of the icon between them.
void HVDCalUserQt::set_welcome_text() {
    const QString app = QString::fromStdString(HVApplication::instance()->application_name()).toHtmlEscaped();
    welcomeLabel->setHtml(
        "<html><body><p><img src=\":/images/128/HarvoltNibbla.png\" width=\"128\" height=\"128\"/></p>"
        "<p><span style=\"font-size:18pt; color:#ff0ec7;\">" +
        tr_text("Welcome to %1").arg(app) + "</span></p><p>" +
        tr_text("We just need a couple of details about you to help us give you a target calorie range.") +
        "</p><p>" +
        tr_text("We do ask a few personal questions, such as birthdate (to get your age), weight, sex, height, and "
                "even whether you are pregnant.   The information is all needed to calculate the amount of energy "
                "you need from your food.   ") +
        "<span style=\"text-decoration: underline;\">" +
        tr_text("This information stays in this app only and is never sent to anybody else.") + "</span></p><p>" +
        tr_text("If you aren't sure what to do at any time, press the ") +
        "<img src=\":/LibGui/images/32/Help.png\"/>" + tr_text(" button.") + "</p></body></html>");
}

// Both radio buttons have sexGroup as parent, which in Qt makes them exclusive: checking one
// clears the other. One slot on maleRadio therefore hears a change in either direction. Neither is
// checked here, so the form starts without a choice until it is filled.
QWidget* HVDCalUserQt::build_sex_tab() {
    auto* tab = named(new QWidget(), "sexTab");
    auto* tabLayout = new QVBoxLayout(tab);
    QFrame* frame = new_white_frame(tab, "genderFrame");
    tabLayout->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    auto* sexGroup = named(new QGroupBox(frame), "sexGroup");
    sexGroup->setTitle(tr_text("Sex"));
    sexGroup->setToolTip(tr_text("Your biological gender."));
    auto* sexLayout = new QVBoxLayout(sexGroup);
    femaleRadio = named(new QRadioButton(sexGroup), "femaleRadio");
    femaleRadio->setText(tr_text("Female"));
    femaleRadio->setToolTip(tr_text("Well, are you female or not?  I am a computer and can't tell."));
    sexLayout->addWidget(femaleRadio);
    maleRadio = named(new QRadioButton(sexGroup), "maleRadio");
    maleRadio->setText(tr_text("Male"));
    maleRadio->setToolTip(tr_text("This ought to be obvious - If not, then have a guess."));
    sexLayout->addWidget(maleRadio);
    sexLayout->addWidget(new_label(
        sexGroup, "genderEnergyLabel", "(We ask this, because males and females need different amounts of energy)"));
    layout->addWidget(sexGroup);
    pregnantGroup = named(new QGroupBox(frame), "pregnantGroup");
    pregnantGroup->setTitle(tr_text("Pregnancy"));
    auto* pregnantLayout = new QVBoxLayout(pregnantGroup);
    pregnantLayout->addWidget(
        new_label(pregnantGroup, "pregnantLabel", "Enter due date if pregnant (leave blank for not pregnant)."));
    // There is no separate yes or no for pregnancy: a blank date means not pregnant, as the label
    // above tells the user.
    pregnantDue = named(new HVDateSelectQt(pregnantGroup), "pregnantDue");
    pregnantLayout->addWidget(pregnantDue);
    pregnantLayout->addWidget(new_label(pregnantGroup, "pregnantEnergyLabel",
                                        "(We ask this, because being pregnant requires more energy than normal)"));
    layout->addWidget(pregnantGroup);
    // The stretch takes the height left over, which keeps both groups at the top of the frame.
    layout->addStretch(1);
    tabWidget->addTab(tab, tr_text("Sex"));
    return tab;
}

// Makes one row for each entry of kLevels. The buttons share one parent, so only one can be
// checked at a time. The function appends to m_activityRadios without clearing it, so it must run
// only once for a dialog.
QWidget* HVDCalUserQt::build_activity_tab() {
    auto* tab = named(new QWidget(), "activityTab");
    auto* tabLayout = new QVBoxLayout(tab);
    auto* group = named(new QGroupBox(tab), "activityGroup");
    group->setTitle(tr_text("Activity Level"));
    tabLayout->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    scrollArea = named(new HVScrollAreaQt(group), "scrollArea");
    groupLayout->addWidget(scrollArea);
    auto* contents = named(new QWidget(), "scrollAreaWidgetContents");
    auto* grid = new QGridLayout(contents);
    grid->setVerticalSpacing(20);
    QLabel* note = new_label(contents, "exerciseNoteLabel",
                             "NOTE: If you are going to record your exercise each day, then only take occupation "
                             "into account for activity level.");
    note->setWordWrap(true);
    grid->addWidget(note, 0, 0, 1, 2);
    // Row 0 holds the note across both columns, so the levels begin at row 1. A level's grid row
    // is its code plus one: Sedentary has code 1 and sits in row 2.
    int row = 1;
    for (const ActivityLevel& level : kLevels) {
        auto* radio = named(new QRadioButton(contents), level.radio);
        radio->setText(tr_text(level.text));
        radio->setToolTip(tr_text("Pick the option that matches the best."));
        const QString style = QString("color: %1;").arg(level.colour);
        radio->setStyleSheet(style);
        QLabel* description = new_label(contents, "", level.description);
        // The label's name is worked out from the button's, so "lightRadio" gives "lightLabel".
        // That is why new_label is called with an empty name above.
        description->setObjectName(QString(level.radio).replace("Radio", "Label"));
        description->setWordWrap(true);
        description->setStyleSheet(style);
        grid->addWidget(radio, row, 0);
        grid->addWidget(description, row, 1);
        // The position in this list matches the index in kLevels, which is the stored code:
        // Moderately Active is entry 3 in both. Reordering the table would change what stored
        // codes mean.
        m_activityRadios.push_back(radio);
        ++row;
    }
    // The contents get their layout before they are handed over, as Qt requires for them to show.
    // The scroll area then owns them. Being resizable, they follow the width of the view, so the
    // long descriptions wrap to it.
    scrollArea->setWidget(contents);
    scrollArea->setWidgetResizable(true);
    tabWidget->addTab(tab, tr_text("Active"));
    return tab;
}

// The grid has three columns: label, field and units. The two groups below span all three. They
// are built with the frame as parent, so they also take its white background.
QWidget* HVDCalUserQt::build_weight_tab() {
    auto* tab = named(new QWidget(), "weightTab");
    auto* tabLayout = new QVBoxLayout(tab);
    QFrame* frame = new_white_frame(tab, "weightFrame");
    tabLayout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new_label(frame, "heightLabel", "Height"), 0, 0);
    // The same tip serves the field and its units box, since the two are read as one entry.
    const char* heightTip = "Enter your height in the units chosen in the box to the right (for example 160 cm).";
    heightField = new_field(frame, "heightField", heightTip);
    grid->addWidget(heightField, 0, 1);
    heightUnitsCombo = new_units_combo(frame, "heightUnitsCombo", heightTip);
    grid->addWidget(heightUnitsCombo, 0, 2);
    grid->addWidget(new_label(frame, "weightLabel", "Weight"), 1, 0);
    const char* weightTip = "Enter your weight in the units chosen in the box to the right (for example 70 kg).";
    weightField = new_field(frame, "weightField", weightTip);
    grid->addWidget(weightField, 1, 1);
    weightUnitsCombo = new_units_combo(frame, "weightUnitsCombo", weightTip);
    grid->addWidget(weightUnitsCombo, 1, 2);
    grid->addWidget(build_weight_group(frame), 2, 0, 1, 3);
    grid->addWidget(build_calorie_group(frame), 3, 0, 1, 3);
    // Row 4 is empty and takes the spare height, so the rows above it are not pulled apart.
    grid->setRowStretch(4, 1);
    tabWidget->addTab(tab, tr_text("Weight"));
    return tab;
}

// Sets the weight range members and returns the group for the caller to place. The two limits have
// no units box of their own: they are read in the unit chosen for the weight above, as their tips
// say, so a change of that unit concerns them too.
QGroupBox* HVDCalUserQt::build_weight_group(QWidget* parent) {
    weightGroup = named(new QGroupBox(parent), "weightGroup");
    weightGroup->setTitle(tr_text("Weight Range"));
    auto* grid = new QGridLayout(weightGroup);
    weightCheckbox = new_check_box(weightGroup, "weightCheckbox", "Calculate weight range automatically",
                                   "Would you like the computer to tell you your suggested weight range (based on "
                                   "your height).");
    grid->addWidget(weightCheckbox, 0, 0, 1, 2);
    weightWarningButton = new_warning_button(weightGroup, "weightWarningButton", "rgb(255,13,13)",
                                             "Some important information on how vague weight ranges can be.");
    grid->addWidget(weightWarningButton, 1, 0, 1, 2);
    minimumWeightField = add_labelled_field(grid, 2, weightGroup, "minimumWeightLabel", "Minimum", "minimumWeightField",
                                            "Uses the units selected for weight above.   If entering a range, enter "
                                            "the lower number here.");
    maximumWeightField = add_labelled_field(grid, 3, weightGroup, "maximumWeightLabel", "Maximum", "maximumWeightField",
                                            "Uses the units selected for weight above.   If entering a range, enter "
                                            "the higher number here.");
    return weightGroup;
}

// Sets the calorie members and returns the group for the caller to place. The group's object name
// is groupBox_2, unlike its member name, so a style sheet or a search by name has to use
// groupBox_2. Unlike the weight limits, the calorie limits have a units box within the group.
QGroupBox* HVDCalUserQt::build_calorie_group(QWidget* parent) {
    calorieGroup = named(new QGroupBox(parent), "groupBox_2");
    calorieGroup->setTitle(tr_text("Calorie In/Out"));
    auto* grid = new QGridLayout(calorieGroup);
    calorieCheckbox = new_check_box(calorieGroup, "calorieCheckbox", "Calculate calorie intake automatically",
                                    "Would you like the computer to tell you your suggested calorie intake (based on "
                                    "your height, weight, age and sex).");
    grid->addWidget(calorieCheckbox, 0, 0, 1, 2);
    calorieWarningButton = new_warning_button(calorieGroup, "calorieWarningButton", "rgb(255,3,0)",
                                              "Some important information about calorie ranges.");
    grid->addWidget(calorieWarningButton, 1, 0);
    bmrMethodCombo = named(new HVComboBoxQt(calorieGroup), "bmrMethodCombo");
    grid->addWidget(bmrMethodCombo, 1, 1);
    grid->addWidget(new_label(calorieGroup, "label_7", "Units"), 2, 0);
    calorieUnitsCombo = new_units_combo(calorieGroup, "calorieUnitsCombo", nullptr);
    grid->addWidget(calorieUnitsCombo, 2, 1);
    // One text serves both limits. It is translated first and the number put in afterwards, so the
    // minimum field ends with "enter 1500 here" and the maximum field with "enter 2000 here". The
    // fields are made with a null tip so that a raw %1 is never set.
    const char* rangeTip = "If you want to enter a calorie range (for example) between 1500 and 2000, enter %1 here.";
    minimumCalorieField = add_labelled_field(grid, 3, calorieGroup, "minimumCalorieLabel", "Minimum",
                                             "minimumCalorieField", nullptr);
    minimumCalorieField->setToolTip(tr_text(rangeTip).arg(1500));
    maximumCalorieField = add_labelled_field(grid, 4, calorieGroup, "maximumCalorieLabel", "Maximum",
                                             "maximumCalorieField", nullptr);
    maximumCalorieField->setToolTip(tr_text(rangeTip).arg(2000));
    exerciseField = add_labelled_field(grid, 5, calorieGroup, "exerciseLabel", "Exercise", "exerciseField", nullptr);
    return calorieGroup;
}

// The list is the order in which the Tab key moves through the form, with the activity buttons put
// in between the scroll area and the height field. A widget's place here need not match the
// screen: the welcome text stands above the name field but comes after the birth date.
void HVDCalUserQt::set_tab_order() {
    std::vector<QWidget*> order{nameField, birthdayField, welcomeLabel, femaleRadio, maleRadio, scrollArea};
    order.insert(order.end(), m_activityRadios.begin(), m_activityRadios.end());
    order.insert(order.end(), {heightField, heightUnitsCombo, weightField, weightUnitsCombo, weightCheckbox,
                               weightWarningButton, minimumWeightField, maximumWeightField, calorieCheckbox,
                               calorieWarningButton, calorieUnitsCombo, minimumCalorieField, maximumCalorieField,
                               exerciseField, tabWidget, buttonBox});
    // Qt moves the second widget to just behind the first, so the pairs are linked from front to
    // back: name to birth date, then birth date to welcome text. Linking them in another order
    // could undo earlier links. The loop starts at 1 because each step looks back at the widget
    // before.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
