// The person page's form.
#include "LibVezaz/qt/hvdpersonviewqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names, addresses and group names are stored data: shown as text, never as markup.
HVLabelQt* new_label(QWidget* parent, const char* name, const char* text) {
    auto* label = named(new HVLabelQt(parent), name);
    // QLabel starts in Qt::AutoText, which guesses from the text whether it is rich text. Setting
    // the format once here also covers the stored values that later redraws put into the label.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A flat icon button of the reminder row, exactly 30 by 25, with the name a
// screen reader reads for its icon.
QPushButton* new_row_button(QWidget* parent, const char* name, const char* icon, const char* key, const char* says) {
    auto* button = named(new QPushButton(parent), name);
    button->setAccessibleName(says);
    button->setFlat(true);
    button->setFixedSize(30, 25);
    button->setIcon(QIcon(icon));
    button->setShortcut(QKeySequence(key));
    return button;
}

HVTreeWidgetQt* new_list(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = named(new HVTreeWidgetQt(parent), name);
    // The headers decide the number of columns: Date and Event give two, while Pray, Type and
    // Prayer give three.
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    // Only the header's visibility is off; the labels stay set, and fill_events turns the header
    // on for the event list.
    list->setHeaderHidden(true);
    return list;
}

}  // namespace

// The form stacks a button box, the grid and a second button box. Grid rows 0 to 6 hold the name,
// e-mail, contact, reminder, groups, events and prayers. The label texts are placeholders that
// update_display replaces or hides.
void HVDPersonViewQt::build_form() {
    setObjectName("HVDPersonViewQt");
    resize(313, 447);
    setStyleSheet("QDialog\n{\n  background: white\n}");
    setWindowTitle("Person Details");
    m_ui.verticalLayout = new_tight_layout(this, "verticalLayout");
    m_ui.mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_ui.verticalLayout->addWidget(m_ui.mButtonBox);
    // The grid is made without a parent; addLayout below hands it to the vertical layout, which
    // then owns it.
    m_ui.gridLayout = named(new QGridLayout(), "gridLayout");
    m_ui.gridLayout->setSpacing(10);
    m_ui.gridLayout->setContentsMargins(12, 12, 12, 12);
    // Only the value column takes up spare width, so the captions in column 0 stay as narrow as
    // their text allows.
    m_ui.gridLayout->setColumnStretch(1, 1);
    m_ui.verticalLayout->addLayout(m_ui.gridLayout);
    m_ui.buttonBox = new_raised_button_box(this, "buttonBox");
    m_ui.verticalLayout->addWidget(m_ui.buttonBox);

    m_ui.nameField = new_label(this, "nameField", "Name Value");
    // font() gives no way to change the label's font in place, so a copy is altered and set back.
    QFont nameFont = m_ui.nameField->font();
    nameFont.setPointSize(16);
    nameFont.setWeight(75);
    m_ui.nameField->setFont(nameFont);
    // The last two numbers are the row and column spans: the name has no caption and runs across
    // both columns, as do the e-mail and the two lists.
    m_ui.gridLayout->addWidget(m_ui.nameField, 0, 0, 1, 2);
    m_ui.emailLabel = new_label(this, "emailLabel", "Email");
    m_ui.gridLayout->addWidget(m_ui.emailLabel, 1, 0, 1, 2);
    m_ui.encLabel = new_label(this, "encLabel", "Contact");
    m_ui.gridLayout->addWidget(m_ui.encLabel, 2, 0);
    m_ui.encField = new_label(this, "encField", "TextLabel");
    m_ui.gridLayout->addWidget(m_ui.encField, 2, 1);
    // Row 3 is built at this point so that its buttons are created before the lists, since Qt's
    // default tab order follows the order of creation.
    build_reminder_row();
    m_ui.groupLabel = new_label(this, "groupLabel", "Group");
    m_ui.gridLayout->addWidget(m_ui.groupLabel, 4, 0);
    m_ui.groupField = new_label(this, "groupField", "Group Value");
    m_ui.groupField->setWordWrap(true);
    m_ui.gridLayout->addWidget(m_ui.groupField, 4, 1);

    m_ui.eventList = new_list(this, "eventList", {"Date", "Event"});
    m_ui.eventList->setItemsExpandable(false);
    m_ui.gridLayout->addWidget(m_ui.eventList, 5, 0, 1, 2);
    m_ui.prayerList = new_list(this, "prayerList", {"Pray", "Type", "Prayer"});
    // Sorting is on for the prayers only. The event list has to keep the order in which
    // fill_events adds its rows, latest first.
    m_ui.prayerList->setSortingEnabled(true);
    m_ui.prayerList->setAllColumnsShowFocus(true);
    m_ui.prayerList->setToolTip("<html><head/><body><p>A list of all prayers for this person.</p></body></html>");
    m_ui.gridLayout->addWidget(m_ui.prayerList, 6, 0, 1, 2);
}

void HVDPersonViewQt::build_reminder_row() {
    m_ui.reminderLabel = named(new QLabel("Reminder", this), "reminderLabel");
    m_ui.gridLayout->addWidget(m_ui.reminderLabel, 3, 0);
    // The date and its buttons share one frame, so show_contact can show or hide them all with a
    // single call.
    m_ui.reminderGroup = named(new QFrame(this), "reminderGroup");
    m_ui.reminderGroup->setFrameShape(QFrame::NoFrame);
    // Giving the frame to the layout's constructor installs the layout on it, so no separate
    // setLayout call is needed.
    m_ui.horizontalLayout = named(new QHBoxLayout(m_ui.reminderGroup), "horizontalLayout");
    m_ui.horizontalLayout->setSpacing(0);
    m_ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.reminderField = new_label(m_ui.reminderGroup, "reminderField", "TextLabel");
    m_ui.horizontalLayout->addWidget(m_ui.reminderField);
    m_ui.contactedButton =
        new_row_button(m_ui.reminderGroup, "contactedButton", ":/LibGui/images/32/Tick.png", "Shift+C",
                       "Contacted: set the next reminder");
    m_ui.timeButton = new_row_button(m_ui.reminderGroup, "timeButton", ":/LibGui/images/32/Clock.png", "F6",
                                     "Set the next contact time");
    // The comma makes this a sequence of two strokes, Shift+U and then R, where the other two
    // buttons need just one.
    m_ui.urlButton = new_row_button(m_ui.reminderGroup, "urlButton", ":/LibGui/images/32/SendURL.png", "Shift+U, R",
                                    "Open the person's contact link");
    // The order in this list is the order on screen, from left to right after the date.
    for (QPushButton* button : {m_ui.contactedButton, m_ui.timeButton, m_ui.urlButton})
        m_ui.horizontalLayout->addWidget(button);
    m_ui.gridLayout->addWidget(m_ui.reminderGroup, 3, 1);
}
