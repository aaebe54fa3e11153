// The prayer type dialog's form: its grid, the shortcut list and their texts.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds the prayer type dialog's widgets and gives them their texts. The outer layout stacks a
// button box, the title, a scroll area and a second button box, with the form grid inside the
// scroll area. Widgets are created first, then retranslate_ui sets the texts, and connecting slots
// by name comes last because it needs the finished, named children. Texts pass through this
// helper, which looks them up under the dialog's class name, so translations must be filed under
// that same context.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDPrayerTypeEditQt", text); }

// Puts a named label in column 0 of the given row; the caller puts the matching field in column 1.
// The text is left for retranslate_ui.
QLabel* new_label(QWidget* parent, const char* name, QGridLayout* grid, int row) {
    auto* label = named(new QLabel(parent), name);
    grid->addWidget(label, row, 0);
    return label;
}

}  // namespace

void HVDPrayerTypeEditQt::setup_ui(QDialog* dialog) {
    // A name already set from outside is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDPrayerTypeEditQt");
    dialog->resize(334, 490);
    dialog->setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_2 = named(new QVBoxLayout(dialog), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    titleLabel = named(new QLabel(dialog), "titleLabel");
    QFont font = titleLabel->font();
    // The label's own font is copied and only its size changed, so the family and style still
    // follow the application.
    font.setPointSize(15);
    titleLabel->setFont(font);
    titleLabel->setMargin(5);
    titleLabel->setIndent(13);
    verticalLayout_2->addWidget(titleLabel);
    scrollArea = named(new HVScrollAreaQt(dialog), "scrollArea");
    // Lets the contents follow the width of the scroll area, so the geometry given below is only a
    // starting size.
    scrollArea->setWidgetResizable(true);
    // Made without a parent, because setWidget below takes ownership of it.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 332, 559));
    verticalLayout = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Needs both the contents widget and its layout, which build_grid uses through the members. It
    // also comes before setWidget, as Qt expects the contents to have their layout by then.
    build_grid();
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_2->addWidget(scrollArea);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    // Every widget the texts go to must exist by now, those from build_grid and build_shortcuts
    // included.
    retranslate_ui(dialog);
    // Links on_scheduleButton_pressed, on_addButton_pressed and on_shortcutList_idSelected by
    // object name. A child renamed without its slot would silently lose its handler.
    QMetaObject::connectSlotsByName(dialog);
}

void HVDPrayerTypeEditQt::build_grid() {
    QWidget* contents = scrollAreaWidgetContents;
    // Created without a parent; it joins the form when added to verticalLayout at the end. The
    // widgets take the contents as parent, so they do not depend on that step for ownership.
    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->setSpacing(15);
    gridLayout->setContentsMargins(12, 12, 12, 12);
    nameLabel = new_label(contents, "nameLabel", gridLayout, 0);
    nameField = new_hinted_field(contents, "nameField", Qt::ImhNone);
    gridLayout->addWidget(nameField, 0, 1);
    scheduleLabel = new_label(contents, "scheduleLabel", gridLayout, 1);
    // Row 1 needs two widgets in one cell, the schedule text and the button that opens its editor,
    // so they share a layout. In view mode the button is hidden and the text has the cell to
    // itself.
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    scheduleField = named(new QLabel(contents), "scheduleField");
    horizontalLayout->addWidget(scheduleField);
    scheduleButton = named(new QPushButton(contents), "scheduleButton");
    scheduleButton->setFixedSize(30, 30);
    scheduleButton->setIcon(QIcon(":/LibGui/images/64/Expand.png"));
    horizontalLayout->addWidget(scheduleButton);
    gridLayout->addLayout(horizontalLayout, 1, 1);
    reviewLabel = new_label(contents, "reviewLabel", gridLayout, 2);
    // The hint only steers an on-screen keyboard and does not stop other text being entered, so
    // reading the field still has to cope with it.
    reviewField = new_hinted_field(contents, "reviewField", Qt::ImhPreferNumbers);
    gridLayout->addWidget(reviewField, 2, 1);
    prayLabel = new_label(contents, "prayLabel", gridLayout, 3);
    prayField = new_hinted_field(contents, "prayField", Qt::ImhPreferNumbers);
    gridLayout->addWidget(prayField, 3, 1);
    focusCheckbox = named(new QCheckBox(contents), "focusCheckbox");
    // The tick carries its own text, so column 0 of row 4 stays empty.
    gridLayout->addWidget(focusCheckbox, 4, 1);
    countLabel = new_label(contents, "countLabel", gridLayout, 5);
    countLabel->setWordWrap(true);
    countField = new_hinted_field(contents, "countField", Qt::ImhNone);
    gridLayout->addWidget(countField, 5, 1);
    reminderLabel = new_label(contents, "reminderLabel", gridLayout, 6);
    reminderField = named(new HVTimeSelectQt(contents), "reminderField");
    gridLayout->addWidget(reminderField, 6, 1);
    maxScoreLabel = new_label(contents, "maxScoreLabel", gridLayout, 7);
    maxScoreField = new_hinted_field(contents, "maxScoreField", Qt::ImhDigitsOnly);
    gridLayout->addWidget(maxScoreField, 7, 1);
    // Fills row 8 of gridLayout, so it must follow the creation of that grid.
    build_shortcuts();
    verticalLayout->addLayout(gridLayout);
}

void HVDPrayerTypeEditQt::build_shortcuts() {
    QWidget* contents = scrollAreaWidgetContents;
    gridLayout_2 = named(new QGridLayout(), "gridLayout_2");
    shortcutList = named(new HVTreeWidgetQt(contents), "shortcutList");
    shortcutList->setColumnCount(1);
    // The list takes both rows of column 0, beside the add button in row 0 and the spacer in row
    // 1.
    gridLayout_2->addWidget(shortcutList, 0, 0, 2, 1);
    addButton = named(new QPushButton(contents), "addButton");
    addButton->setIcon(QIcon(":/LibGui/images/64/Add.png"));
    gridLayout_2->addWidget(addButton, 0, 1);
    // The expanding height takes up the spare room under the add button, which keeps it at the top
    // beside a tall list.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout_2->addItem(verticalSpacer, 1, 1);
    // Row 8 spans both columns, so the shortcut list has the full width of the form instead of
    // just the field column.
    gridLayout->addLayout(gridLayout_2, 8, 0, 1, 2);
}

void HVDPrayerTypeEditQt::retranslate_ui(QDialog* dialog) {
    dialog->setWindowTitle(tr_text("Prayer Type Edit"));
    // This text and the schedule text below are only starting values. In edit mode update_display
    // puts in the title with the type's name, and fill_fields replaces "Score" with the schedule's
    // urgency text.
    titleLabel->setText(tr_text("Editing Prayer Type: "));
    nameLabel->setText(tr_text("Name"));
    scheduleLabel->setText(tr_text("Schedule"));
    scheduleField->setText(tr_text("Score"));
    scheduleButton->setShortcut(QKeySequence(tr_text("Ctrl+.")));
    reviewLabel->setText(tr_text("No to Review"));
    prayLabel->setText(tr_text("No to Pray"));
    focusCheckbox->setText(tr_text("Set as focus if selected."));
    countLabel->setText(tr_text("No of times to pray"));
    // The line breaks here and in the score label keep column 0 narrow and leave more width for
    // the fields.
    reminderLabel->setText(tr_text("Reminder\nTime"));
    maxScoreLabel->setText(tr_text("Always pray\nabove this\nscore"));
    shortcutList->setHeaderLabels({tr_text("Shortcut")});
    retranslate_tips();
}

void HVDPrayerTypeEditQt::retranslate_tips() {
    // A tip that serves both a label and its field is held in one variable, so the two cannot
    // drift apart and the text is looked up once. The schedule widgets, the tick, the list and the
    // add button each have a tip of their own.
    const QString nameTip = tr_text("<html><head/><body><p>The name of the prayer type.</p><p>This is shown on the "
                                    "main screen of the app.</p></body></html>");
    nameLabel->setToolTip(nameTip);
    nameField->setToolTip(nameTip);
    scheduleField->setToolTip(tr_text(
        "<html><head/><body><p>This shows the default urgency or schedule for this type of prayer.</p><p>Each "
        "time you create a new prayer, it will start off with this value.</p></body></html>"));
    scheduleButton->setToolTip(tr_text("<html><head/><body><p>Lets you edit the default urgency or schedule for "
                                       "this prayer type.</p></body></html>"));
    const QString reviewTip = tr_text("<html><head/><body><p>The number of this type of prayer you want to review "
                                      "(before you pray).</p><p>0 means don't review any.</p></body></html>");
    reviewLabel->setToolTip(reviewTip);
    reviewField->setToolTip(reviewTip);
    const QString prayTip = tr_text(
        "<html><head/><body><p>The number of this type of prayer you want to pray each day.</p><p>Set this to 0 "
        "if you don't want to pray any.</p><p>NOTE: The app may pray more that this number if there are lots of "
        "this type of prayer (to even things out).</p></body></html>");
    prayLabel->setToolTip(prayTip);
    prayField->setToolTip(prayTip);
    focusCheckbox->setToolTip(tr_text("If the prayer is automatically selected, also set this as a focus prayer."));
    const QString countTip =
        tr_text("If a prayer is auto-selected, then set the number of times to pray to this value.");
    countLabel->setToolTip(countTip);
    countField->setToolTip(countTip);
    const QString reminderTip = tr_text("<html><head/><body><p>The time to pop up a reminder</p><p>to pray this "
                                        "prayer type.</p><p>If set to blank, then there is no reminder.</p></body></html>");
    reminderLabel->setToolTip(reminderTip);
    reminderField->setToolTip(reminderTip);
    const QString scoreTip = tr_text(
        "<html><head/><body><p>When the score of this prayer gets above this number, then pray this prayer (even "
        "if it doesn't have the highest score).</p><p>Score is urgency + number of days since you last prayed "
        "this.</p></body></html>");
    maxScoreLabel->setToolTip(scoreTip);
    maxScoreField->setToolTip(scoreTip);
    shortcutList->setToolTip(tr_text("<html><head/><body><p>The list of shortcuts that will appear when you review "
                                     "these prayers.</p></body></html>"));
    addButton->setToolTip(
        tr_text("<html><head/><body><p>Add a new shortcut for this prayer type.</p></body></html>"));
}
