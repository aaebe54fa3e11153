// The prayer view's form: the shortcut row, the prayer's fields with their
// buttons, details and history, and the page's own bar.
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Used by new_small_button for checkable buttons. They are flat and show just an icon, so the
// green fill is what tells checked from unchecked.
const char kCheckedStyle[] = "QPushButton:Checked\n{\nbackground: lightgreen;\nborder: none;\n}";

// A translation is found by context and source text together. If the context changes here alone,
// the texts fall back to the untranslated English.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDPrayerViewQt", text); }

QFrame* new_plain_frame(QWidget* parent, const char* name) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Constructing the layout on the frame installs it there, so the frame must not have one yet. Zero
// margins keep the row from being indented against the plain fields in the same column.
QHBoxLayout* new_row_layout(QFrame* frame, const char* name, int spacing) {
    auto* layout = named(new QHBoxLayout(frame), name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// An iconSize of 0 keeps the style's default size. The icon path names a compiled-in resource; a
// wrong one raises no error and just leaves the button blank.
QPushButton* new_icon_button(QWidget* parent, const char* name, const char* icon, int iconSize) {
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    if (iconSize > 0) button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

// The 40 by 25 flat buttons beside the person and the count.
QPushButton* new_small_button(QWidget* parent, const char* name, const char* icon, bool checkable) {
    // The flag decides three things at once: a 24 pixel icon, the toggle behaviour and the green
    // checked style. contactButton and focusButton pass true; goPersonButton passes false and
    // stays a plain push button.
    QPushButton* button = new_icon_button(parent, name, icon, checkable ? 24 : 0);
    button->setFixedSize(40, 25);
    button->setCheckable(checkable);
    if (checkable) button->setStyleSheet(kCheckedStyle);
    return button;
}

// The green "-1" and "+1" beside the schedule.
QPushButton* new_step_button(QWidget* parent, const char* name) {
    auto* button = named(new QPushButton(parent), name);
    button->setFixedWidth(40);
    button->setMaximumHeight(25);
    QFont font = button->font();
    font.setPointSize(11);
    button->setFont(font);
    button->setStyleSheet("color: darkgreen");
    return button;
}

QLabel* new_grid_label(QWidget* parent, const char* name, QGridLayout* grid, int row) {
    auto* label = named(new QLabel(parent), name);
    grid->addWidget(label, row, 0);
    return label;
}

}  // namespace

// Builds the page from top to bottom: bar, framed grid, second bar. The order matters: the build
// methods use mainFrame and gridLayout, setTabOrder needs both of its widgets to exist, and
// retranslate_ui writes to widgets from every row, so it comes last.
void HVDPrayerViewQt::setup_ui() {
    setObjectName("HVDPrayerViewQt");
    resize(453, 477);
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setMinimumHeight(200);
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    gridLayout->setHorizontalSpacing(15);
    gridLayout->setVerticalSpacing(5);
    gridLayout->setContentsMargins(5, 5, 5, 5);
    summaryField = named(new HVLabelQt(mainFrame), "summaryField");
    QFont font = summaryField->font();
    font.setPointSize(18);
    font.setBold(true);
    summaryField->setFont(font);
    summaryField->setWordWrap(true);
    gridLayout->addWidget(summaryField, 0, 1);
    typeLabel = new_grid_label(mainFrame, "typeLabel", gridLayout, 1);
    typeField = named(new HVLabelQt(mainFrame), "typeField");
    gridLayout->addWidget(typeField, 1, 1);
    // Each of these four fills one grid row, 2 to 5, with the number fixed inside the method.
    // Adding a row in between means renumbering the later ones and creationLabel at row 6.
    build_person_row();
    build_schedule_row();
    build_pray_row();
    build_history_row();
    creationLabel = named(new HVLabelQt(mainFrame), "creationLabel");
    QFont small = creationLabel->font();
    small.setPointSize(10);
    creationLabel->setFont(small);
    gridLayout->addWidget(creationLabel, 6, 0, 1, 2);
    verticalLayout->addWidget(mainFrame);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Each call places its second widget right after its first, so the pairs must stay a chain in
    // this order. To insert a control, split a pair: addButton to the new one, then the new one to
    // prayCheckbox.
    setTabOrder(goPersonButton, contactButton);
    setTabOrder(contactButton, subtractButton);
    setTabOrder(subtractButton, addButton);
    setTabOrder(addButton, prayCheckbox);
    setTabOrder(prayCheckbox, countField);
    setTabOrder(countField, focusButton);
    setTabOrder(focusButton, historyList);
    setTabOrder(historyList, emailButton);
    setTabOrder(emailButton, addJournalButton);
    setTabOrder(addJournalButton, addEventButton);
    retranslate_ui();
}

void HVDPrayerViewQt::build_person_row() {
    personLabel = new_grid_label(mainFrame, "personLabel", gridLayout, 2);
    personFrame = new_plain_frame(mainFrame, "personFrame");
    horizontalLayout = new_row_layout(personFrame, "horizontalLayout", 0);
    personField = named(new HVLabelQt(personFrame), "personField");
    horizontalLayout->addWidget(personField, 1);
    goPersonButton = new_small_button(personFrame, "goPersonButton", ":/LibGui/images/32/Expand.png", false);
    horizontalLayout->addWidget(goPersonButton);
    contactButton = new_small_button(personFrame, "contactButton", ":/HVVezazImages/images/32/Contact.png", true);
    horizontalLayout->addWidget(contactButton);
    gridLayout->addWidget(personFrame, 2, 1);
}

void HVDPrayerViewQt::build_schedule_row() {
    scheduleLabel = new_grid_label(mainFrame, "scheduleLabel", gridLayout, 3);
    // A column is as wide as its widest cell asks for, so this one label keeps the whole label
    // column at 60 pixels or more.
    scheduleLabel->setFixedWidth(60);
    urgencyFrame = new_plain_frame(mainFrame, "urgencyFrame");
    horizontalLayout_4 = new_row_layout(urgencyFrame, "horizontalLayout_4", 15);
    scheduleField = named(new HVLabelQt(urgencyFrame), "scheduleField");
    horizontalLayout_4->addWidget(scheduleField);
    // The expanding spacer takes the free width and pushes the step buttons to the right edge; 40
    // by 20 is only its preferred size. The layout owns the item.
    horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    subtractButton = new_step_button(urgencyFrame, "subtractButton");
    horizontalLayout_4->addWidget(subtractButton);
    addButton = new_step_button(urgencyFrame, "addButton");
    horizontalLayout_4->addWidget(addButton);
    gridLayout->addWidget(urgencyFrame, 3, 1);
}

void HVDPrayerViewQt::build_pray_row() {
    prayLabel = new_grid_label(mainFrame, "prayLabel", gridLayout, 4);
    prayFrame = new_plain_frame(mainFrame, "prayFrame");
    horizontalLayout_2 = new_row_layout(prayFrame, "horizontalLayout_2", 3);
    prayCheckbox = named(new QCheckBox(prayFrame), "prayCheckbox");
    prayCheckbox->setFocusPolicy(Qt::StrongFocus);
    horizontalLayout_2->addWidget(prayCheckbox);
    countField = named(new HVLineEditQt(prayFrame), "countField");
    countField->setMaximumWidth(30);
    countField->setFocusPolicy(Qt::StrongFocus);
    // This only suggests a digit keyboard to input methods. The hint itself rejects no typed
    // character, so it doesn't guarantee that the text is a number.
    countField->setInputMethodHints(Qt::ImhDigitsOnly);
    horizontalLayout_2->addWidget(countField);
    countLabel = named(new QLabel(prayFrame), "countLabel");
    horizontalLayout_2->addWidget(countLabel);
    horizontalLayout_2->addItem(new QSpacerItem(18, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    focusButton = new_small_button(prayFrame, "focusButton", ":/LibGui/images/32/Bookmark.png", true);
    horizontalLayout_2->addWidget(focusButton);
    gridLayout->addWidget(prayFrame, 4, 1);
}

// Two nested layouts share one grid row: details above history on the left, a narrow column of
// buttons on the right. The widgets get mainFrame or historyArea as parent, since layouts position
// widgets but do not own them.
void HVDPrayerViewQt::build_history_row() {
    // Made without a parent because mainFrame already has gridLayout as its layout; addLayout at
    // the end takes over ownership. verticalLayout_3 is handled the same way.
    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    verticalLayout_3 = named(new QVBoxLayout(), "verticalLayout_3");
    detailsField = named(new HVTextBrowserQt(mainFrame), "detailsField");
    // Keeps Tab and clicks from moving the focus here, so the tab chain in setup_ui goes from
    // focusButton straight to historyList. The flags below still allow selecting with the mouse
    // and following links, but not editing.
    detailsField->setFocusPolicy(Qt::NoFocus);
    detailsField->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
    verticalLayout_3->addWidget(detailsField);
    historyList = named(new HVTreeWidgetQt(mainFrame), "historyList");
    historyList->setRootIsDecorated(false);
    historyList->setItemsExpandable(false);
    historyList->setHeaderHidden(true);
    historyList->setColumnCount(2);
    verticalLayout_3->addWidget(historyList);
    horizontalLayout_3->addLayout(verticalLayout_3);
    historyArea = named(new QFrame(mainFrame), "historyArea");
    historyArea->setFrameShape(QFrame::NoFrame);
    historyArea->setLineWidth(0);
    verticalLayout_2 = new_tight_layout(historyArea, "verticalLayout_2");
    urlButton = new_icon_button(historyArea, "urlButton", ":/LibGui/images/32/SendURL.png", 0);
    urlButton->setMaximumWidth(40);
    verticalLayout_2->addWidget(urlButton);
    emailButton = new_icon_button(historyArea, "emailButton", ":/LibGui/images/32/Email.png", 0);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter can then press
    // them; this keeps a stray Enter from pressing the email button.
    emailButton->setAutoDefault(false);
    emailButton->setFixedWidth(40);
    emailButton->setMinimumHeight(25);
    verticalLayout_2->addWidget(emailButton);
    addJournalButton = new_icon_button(historyArea, "addJournalButton", ":/HVVezazImages/images/32/AddJournal.png", 0);
    addJournalButton->setFixedWidth(40);
    addJournalButton->setStyleSheet("color: darkgreen");
    verticalLayout_2->addWidget(addJournalButton);
    addEventButton = new_icon_button(historyArea, "addEventButton", ":/HVVezazImages/images/32/AddAppointment.png", 0);
    addEventButton->setFixedWidth(40);
    verticalLayout_2->addWidget(addEventButton);
    verticalLayout_2->addStretch(1);
    horizontalLayout_3->addWidget(historyArea);
    gridLayout->addLayout(horizontalLayout_3, 5, 0, 1, 2);
}

// Sets texts, shortcuts and accessible names, so the widgets must exist. It also writes
// placeholders such as "Name of person" into the value fields: calling it while a prayer is shown
// overwrites the shown values until they are set again.
void HVDPrayerViewQt::retranslate_ui() {
    setWindowTitle(tr_text("Prayer Details"));
    summaryField->setText(tr_text("Summary of prayer"));
    typeLabel->setText(tr_text("Type"));
    typeField->setText(tr_text("Type of Prayer"));
    personLabel->setText(tr_text("Person"));
    personField->setText(tr_text("Name of person"));
    goPersonButton->setShortcut(QKeySequence(tr_text("Shift+V, P")));
    // The icon buttons and the count show no words: a screen reader reads these.
    goPersonButton->setAccessibleName(tr_text("Go to the person"));
    contactButton->setShortcut(QKeySequence(tr_text("Shift+O")));
    contactButton->setAccessibleName(tr_text("Remind me to contact the person"));
    scheduleLabel->setText(tr_text("Schedule"));
    scheduleField->setText(tr_text("Urgency"));
    subtractButton->setText(tr_text("-1"));
    subtractButton->setToolTip(tr_text("Drops the urgency of the prayer by 1.\n(-)"));
    // Must follow setText, which replaces the button's shortcut with the one marked by an
    // ampersand in the text and clears it when there is none, as with "-1".
    subtractButton->setShortcut(QKeySequence(tr_text("-")));
    addButton->setText(tr_text("+1"));
    addButton->setToolTip(tr_text("Increases the urgency of the prayer by 1.\n(+)"));
    addButton->setShortcut(QKeySequence(tr_text("+")));
    prayLabel->setText(tr_text("Pray?"));
    prayCheckbox->setText(tr_text("Not selected.  "));
    prayCheckbox->setToolTip(
        tr_text("<html><head/><body><p>Lets you select whether to pray this prayer today.</p><p>If it is ticked, "
                "then this will be prayed.</p><p>If it is not ticked, then this will NOT be prayed (or has already "
                "been prayed).</p></body></html>"));
    countLabel->setText(tr_text("times."));
    countField->setAccessibleName(tr_text("Times to pray today"));
    focusButton->setShortcut(QKeySequence(tr_text("Shift+F")));
    focusButton->setAccessibleName(tr_text("Focus on this prayer"));
    detailsField->setToolTip(tr_text("<html><head/><body><p>Shows the full details of the prayer.</p></body></html>"));
    historyList->headerItem()->setText(0, tr_text("Date"));
    historyList->headerItem()->setText(1, tr_text("Summary"));
    urlButton->setAccessibleName(tr_text("Open the person's contact link"));
    emailButton->setToolTip(tr_text("Send this prayer as an email.\n(Ctrl+Shift+E)"));
    emailButton->setShortcut(QKeySequence(tr_text("Shift+E")));
    addJournalButton->setToolTip(
        tr_text("<html><head/><body><p>Lets you see all updates ever logged for this prayer.</p></body></html>"));
    addJournalButton->setShortcut(QKeySequence(tr_text("Shift+I, J")));
    addEventButton->setShortcut(QKeySequence(tr_text("Shift+I, E")));
    addEventButton->setAccessibleName(tr_text("Add an event for this prayer"));
    creationLabel->setText(tr_text("Created:"));
}
