// The schedule editor's form: the urgency and schedule areas and their texts.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The class name passed here is the context under which translations are looked up, so it has to
// match the one in the translation files. When no translation is loaded, translate() hands back
// the English source text.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDPrayerScheduleEditQt", text); }

}  // namespace

// Works from top to bottom, since the order of the add calls is the order on screen. The outer
// layout has no margins, so both button boxes span the full width, while the inner one insets the
// controls by 10 pixels. The two area builders append their frames to verticalLayout themselves,
// so it must exist before they run, and each call has to stay right after the radio button it
// belongs to.
void HVDPrayerScheduleEditQt::setup_ui(QDialog* dialog) {
    // A name that was set beforehand is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDPrayerScheduleEditQt");
    dialog->resize(255, 470);
    // The QDialog selector gives the white background to the dialog and not to the labels and
    // fields inside it.
    dialog->setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_2 = named(new QVBoxLayout(dialog), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    // Created without a parent because the dialog already has verticalLayout_2 as its layout;
    // addLayout below nests this one and takes ownership of it.
    verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(15);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    titleLabel = named(new QLabel(dialog), "titleLabel");
    verticalLayout->addWidget(titleLabel);
    // The three radio buttons share the dialog as parent, and that is what makes Qt treat them as
    // one exclusive group. Moving one into an area frame would let two be selected at once.
    urgencyRadio = named(new QRadioButton(dialog), "urgencyRadio");
    verticalLayout->addWidget(urgencyRadio);
    build_urgency_area();
    scheduleRadio = named(new QRadioButton(dialog), "scheduleRadio");
    verticalLayout->addWidget(scheduleRadio);
    build_schedule_area();
    manualRadio = named(new QRadioButton(dialog), "manualRadio");
    verticalLayout->addWidget(manualRadio);
    // Takes up the spare height, so the controls stay packed at the top when the dialog grows.
    verticalSpacer = new QSpacerItem(20, 48, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    verticalLayout_2->addLayout(verticalLayout);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    // Each call places its second widget right after its first, so the pairs must run in chain
    // order. The result goes from urgencyField through the two amounts, scheduleRadio, editButton
    // and manualRadio to urgencyRadio.
    QWidget::setTabOrder(urgencyField, addField);
    QWidget::setTabOrder(addField, subtractField);
    QWidget::setTabOrder(subtractField, scheduleRadio);
    QWidget::setTabOrder(scheduleRadio, editButton);
    QWidget::setTabOrder(editButton, manualRadio);
    QWidget::setTabOrder(manualRadio, urgencyRadio);
    // Writes through the widget members, so it can't move above the builders.
    retranslate_ui(dialog);
    // Looks for slots named on_<object name>_<signal> and connects them to the child with that
    // name. It must therefore follow the creation of the children, and renaming an object would
    // silently drop such a connection.
    QMetaObject::connectSlotsByName(dialog);
}

// Lays out labels in column 0 and fields in column 1; the explanation and the event tick box span
// both. Row 2 holds nothing, and an empty grid row takes no height.
void HVDPrayerScheduleEditQt::build_urgency_area() {
    urgencyArea = new_raised_frame(this, "urgencyArea");
    gridLayout = named(new QGridLayout(urgencyArea), "gridLayout");
    explanationLabel = named(new QLabel(urgencyArea), "explanationLabel");
    // Changing a copy of the label's current font keeps its family and style and alters just the
    // size.
    QFont font = explanationLabel->font();
    font.setPointSize(11);
    explanationLabel->setFont(font);
    explanationLabel->setWordWrap(true);
    gridLayout->addWidget(explanationLabel, 0, 0, 1, 2);
    urgencyLabel = named(new QLabel(urgencyArea), "urgencyLabel");
    urgencyLabel->setWordWrap(true);
    gridLayout->addWidget(urgencyLabel, 1, 0);
    // The hint asks an on-screen keyboard for digits, decimal point and minus sign, so a fraction
    // such as 2.5 can be entered. It is a hint and doesn't check the text.
    urgencyField = new_hinted_field(urgencyArea, "urgencyField", Qt::ImhFormattedNumbersOnly);
    gridLayout->addWidget(urgencyField, 1, 1);
    addLabel = named(new QLabel(urgencyArea), "addLabel");
    gridLayout->addWidget(addLabel, 3, 0);
    addField = new_hinted_field(urgencyArea, "addField", Qt::ImhFormattedNumbersOnly);
    gridLayout->addWidget(addField, 3, 1);
    subtractLabel = named(new QLabel(urgencyArea), "subtractLabel");
    gridLayout->addWidget(subtractLabel, 4, 0);
    subtractField = new_hinted_field(urgencyArea, "subtractField", Qt::ImhFormattedNumbersOnly);
    gridLayout->addWidget(subtractField, 4, 1);
    eventCheck = named(new QCheckBox(urgencyArea), "eventCheck");
    gridLayout->addWidget(eventCheck, 5, 0, 1, 2);
    verticalLayout->addWidget(urgencyArea);
}

// Uses the same two columns as the urgency area. The schedule itself appears in a label, so it
// can't be typed over; editButton beside it is the way to change it.
void HVDPrayerScheduleEditQt::build_schedule_area() {
    scheduleArea = new_raised_frame(this, "scheduleArea");
    gridLayout_2 = named(new QGridLayout(scheduleArea), "gridLayout_2");
    scheduleField = named(new QLabel(scheduleArea), "scheduleField");
    gridLayout_2->addWidget(scheduleField, 0, 0);
    editButton = named(new QPushButton(scheduleArea), "editButton");
    // The cap leaves the rest of the row's width to the schedule text.
    editButton->setMaximumWidth(60);
    gridLayout_2->addWidget(editButton, 0, 1);
    addFreqLabel = named(new QLabel(scheduleArea), "addFreqLabel");
    addFreqLabel->setWordWrap(true);
    gridLayout_2->addWidget(addFreqLabel, 1, 0);
    // Digits without a decimal point or sign, unlike the urgency amounts, which ask for formatted
    // numbers.
    addFreqField = new_hinted_field(scheduleArea, "addFreqField", Qt::ImhDigitsOnly);
    gridLayout_2->addWidget(addFreqField, 1, 1);
    subtractFreqLabel = named(new QLabel(scheduleArea), "subtractFreqLabel");
    gridLayout_2->addWidget(subtractFreqLabel, 2, 0);
    subtractFreqField = new_hinted_field(scheduleArea, "subtractFreqField", Qt::ImhDigitsOnly);
    gridLayout_2->addWidget(subtractFreqField, 2, 1);
    verticalLayout->addWidget(scheduleArea);
}

// Creates nothing and just sets texts, so it can run again after a language change.
void HVDPrayerScheduleEditQt::retranslate_ui(QDialog* dialog) {
    dialog->setWindowTitle(tr_text("Schedule Edit"));
    titleLabel->setText(tr_text("How often to pray this prayer."));
    // Qt wraps rich text in a tooltip by itself, which is why these long tips are HTML; plain text
    // would stay on one long line.
    urgencyRadio->setToolTip(tr_text(
        "<html><head/><body><p>If this is selected, then use urgency to decide how often to pray a prayer.   "
        "Prayers with a higher urgency will be prayed more often.</p></body></html>"));
    urgencyRadio->setText(tr_text("Use urgency"));
    explanationLabel->setText(
        tr_text("Higher urgency is prayed more often.\nUrgency 10 = Most days.\nUrgency 1 = Occasionally."));
    urgencyLabel->setText(tr_text("Urgency"));
    urgencyField->setToolTip(tr_text("<html><head/><body><p>The urgency of the prayer.   Higher urgency values "
                                     "mean pray more often.</p></body></html>"));
    urgencyField->setPlaceholderText(tr_text("Larger = More Often"));
    addLabel->setText(tr_text("Add each time"));
    addField->setToolTip(tr_text(
        "<html><head/><body><p>This lets you add to the urgency each time you pray the prayer. This is the "
        "amount to add each time.</p><p>Setting this to 0 means don't change the urgency.</p></body></html>"));
    addField->setPlaceholderText(tr_text("More often"));
    subtractLabel->setText(tr_text("Subtract each time"));
    subtractField->setToolTip(tr_text(
        "<html><head/><body><p>This lets you lower the urgency each time you pray the prayer. This is the "
        "amount to lower it by.</p><p>Setting this to 0 means don't change the urgency.</p></body></html>"));
    subtractField->setPlaceholderText(tr_text("Less often"));
    eventCheck->setText(tr_text("Adjust to next event."));
    scheduleRadio->setToolTip(tr_text("<html><head/><body><p>If this is selected, then the prayer will always "
                                      "be prayed on certain days.</p></body></html>"));
    scheduleRadio->setText(tr_text("Pray on set days"));
    scheduleField->setToolTip(
        tr_text("<html><head/><body><p>This shows which days the prayer will be prayed on.</p></body></html>"));
    // A first text for the label; another run of this method would put it back over whatever is
    // shown there.
    scheduleField->setText(tr_text("Schedule"));
    editButton->setToolTip(
        tr_text("<html><head/><body><p>Select which days the prayer is prayed on.</p></body></html>"));
    editButton->setText(tr_text("Edit"));
    addFreqLabel->setText(tr_text("Add each time"));
    // These two hints are the reverse of the urgency area's. Adding to an urgency means praying
    // more often, while adding here means less often, so the texts must not be shared between the
    // areas.
    addFreqField->setPlaceholderText(tr_text("Less often"));
    subtractFreqLabel->setText(tr_text("Subtract each time"));
    subtractFreqField->setPlaceholderText(tr_text("More often"));
    manualRadio->setText(tr_text("Pray when I choose"));
}
