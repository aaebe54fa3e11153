// The widget set of the repeat-rule form, built as the form compiler builds
// a designer form, its texts and its wiring.
#include "LibDate/qt/hvdaterepeatformqt.h"

#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdurationqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both icons are Qt resource paths (the ":/" prefix), read from resources built into the program.
// QIcon reports no error for a path it cannot find: the flat button would simply show no picture.
const char* const kExpandIcon = ":/LibGui/images/32/Expand.png";
const char* const kAddIcon = ":/LibGui/images/32/Add.png";

// The translation context must stay equal to the name used in the translation catalogue, or
// lookups miss. When no translation is found Qt returns the source text itself, so the English
// strings serve as keys and rewording one detaches its translation.
QString tr_form(const char* text) { return QCoreApplication::translate("HVDateRepeatFormQt", text); }

// The parent given here owns the frame; the caller still has to put it into a layout to have it
// placed.
QFrame* raised_frame(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The page is created without a parent because addWidget hands it to the stack, which then owns
// it. Pages are appended, so the order of these calls decides the page indexes.
QWidget* page(QStackedWidget* stack, const char* name) {
    auto* widget = new QWidget();
    widget->setObjectName(name);
    stack->addWidget(widget);
    return widget;
}

// Passing the parent to the constructor installs the layout on that widget, and a widget accepts
// one such layout only. Use this once per frame or page and sub_layout for anything nested. A
// negative spacing keeps the style's default, while 0 really sets no gap.
template <class Layout>
Layout* layout_in(QWidget* parent, const char* name, int spacing = -1) {
    auto* layout = new Layout(parent);
    layout->setObjectName(name);
    if (spacing >= 0) layout->setSpacing(spacing);
    return layout;
}

// Builds a layout with no owner. It has to be handed to another layout with addLayout, which takes
// ownership and gives it geometry; until then it places nothing. Spacing follows the same rule as
// in layout_in.
template <class Layout>
Layout* sub_layout(const char* name, int spacing = -1) {
    auto* layout = new Layout();
    layout->setObjectName(name);
    if (spacing >= 0) layout->setSpacing(spacing);
    return layout;
}

// The object name is more than a label: connectSlotsByName, called at the end of setup_ui, matches
// slots by it. Keep it equal to the member's name when renaming.
template <class Widget>
Widget* named(QWidget* parent, const char* name) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The three spacers differ in which direction may grow. This one swallows spare width,
// vertical_spacer swallows spare height, and indent keeps a fixed 40 pixels of width. The layout
// that receives the item owns it.
QSpacerItem* horizontal_spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
QSpacerItem* vertical_spacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }
QSpacerItem* indent() { return new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum); }

QPushButton* icon_button(QWidget* parent, const char* name, const char* icon) {
    auto* button = named<QPushButton>(parent, name);
    button->setIcon(QIcon(icon));
    button->setFlat(true);
    return button;
}

// A "Done" row: an expanding spacer, then the button.
QPushButton* done_row(QWidget* parent, QBoxLayout* into, QHBoxLayout* row, const char* name) {
    // The row may already hold buttons. Whatever was added before this spacer stays at the left,
    // and Done is pushed to the right edge, as with the two exclude buttons on the exclude page.
    row->addItem(horizontal_spacer());
    auto* button = named<QPushButton>(parent, name);
    row->addWidget(button);
    // The row goes in at the current end of the outer layout, so call this after the page's other
    // content has been added. The row must not have a parent yet, since Qt refuses a layout that
    // already has one.
    into->addLayout(row);
    return button;
}

}  // namespace

// Builds the widgets first, because the tab order and the texts reach into all the pages through
// member pointers. Signals are not wired here beyond the name-based ones: connect_widgets does
// that and needs the widgets made here, so it must run afterwards.
void HVDateRepeatFormQt::setup_ui(QWidget* form) {
    // A name the caller has already given to the form is kept.
    if (form->objectName().isEmpty()) form->setObjectName("HVDateRepeatFormQt");
    form->resize(468, 504);
    verticalLayout_2 = layout_in<QVBoxLayout>(form, "verticalLayout_2");
    stackedWidget = named<QStackedWidget>(form, "stackedWidget");
    verticalLayout_2->addWidget(stackedWidget);
    // The summary page has to be built first: it gets index 0, which setCurrentIndex(0) below
    // relies on. The order of the other pages sets their indexes too.
    setup_summary_page();
    setup_at_page();
    setup_days_page();
    setup_workdays_page();
    setup_exclude_page();
    setup_offset_page();
    setup_list_page();
    setup_tab_order();
    retranslate_ui(form);
    stackedWidget->setCurrentIndex(0);
    // A default button is the one Qt presses on Enter inside a dialog; outside a QDialog the
    // setting does not give it that key.
    excludeDone->setDefault(true);
    // Runs after the widgets have their names, since Qt looks for slots called on_<object
    // name>_<signal> among the form's children. A slot that follows this pattern and is also
    // connected by hand would run twice.
    QMetaObject::connectSlotsByName(form);
}

// Lays the rule out as a grid: column 0 holds the row labels, column 1 only the info button of the
// first row, and column 2 the editors. The page is wrapped in two nested frames, and the grid
// belongs to the inner one.
void HVDateRepeatFormQt::setup_summary_page() {
    summaryPage = page(stackedWidget, "summaryPage");
    verticalLayout_6 = layout_in<QVBoxLayout>(summaryPage, "verticalLayout_6", 0);
    summaryFrame = raised_frame(summaryPage, "summaryFrame");
    verticalLayout_7 = layout_in<QVBoxLayout>(summaryFrame, "verticalLayout_7", 0);
    frame = raised_frame(summaryFrame, "frame");
    gridLayout = layout_in<QGridLayout>(frame, "gridLayout");
    // This local helper hides the member called label, which setup_list_page fills, for the rest
    // of this function. It uses frame and gridLayout, so both must exist before its first call.
    auto label = [this](const char* name, int row) {
        auto* l = named<QLabel>(frame, name);
        gridLayout->addWidget(l, row, 0);
        return l;
    };
    // Puts the editor in column 2. The row passed must match the one given to the label helper, as
    // nothing else ties the two together.
    auto edit = [this](const char* name, int row) {
        auto* e = named<HVLineEditQt>(frame, name);
        gridLayout->addWidget(e, row, 2);
        return e;
    };
    repeatLabel = label("repeatLabel", 0);
    infoButton = icon_button(frame, "infoButton", kExpandIcon);
    // A 16 pixel icon in a 24 pixel button leaves 4 pixels on each side. The zero padding in the
    // style sheet keeps a style's own padding from eating into that room.
    infoButton->setFixedSize(24, 24);
    infoButton->setStyleSheet("padding: 0;");
    infoButton->setIconSize(QSize(16, 16));
    gridLayout->addWidget(infoButton, 0, 1);
    repeatCombo = named<HVComboBoxQt>(frame, "repeatCombo");
    gridLayout->addWidget(repeatCombo, 0, 2);
    everyLabel = label("everyLabel", 1);
    // The interval row shares one grid cell between the duration editor and the number editor with
    // its unit, hence the nested layout. Both are added here, without choosing between them.
    horizontalLayout_6 = sub_layout<QHBoxLayout>("horizontalLayout_6");
    hmsField = named<HVDurationQt>(frame, "hmsField");
    horizontalLayout_6->addWidget(hmsField);
    everyField = named<HVLineEditQt>(frame, "everyField");
    everyField->setMaximumWidth(60);
    horizontalLayout_6->addWidget(everyField);
    everyUnit = named<QLabel>(frame, "everyUnit");
    horizontalLayout_6->addWidget(everyUnit);
    gridLayout->addLayout(horizontalLayout_6, 1, 2);
    onLabel = label("onLabel", 2);
    onField = edit("onField", 2);
    atLabel = label("atLabel", 3);
    atField = edit("atField", 3);
    forLabel = label("forLabel", 4);
    forField = edit("forField", 4);
    openLabel = label("openLabel", 5);
    openField = edit("openField", 5);
    repStartLabel = label("repStartLabel", 6);
    repStartField = edit("repStartField", 6);
    repDueLabel = label("repDueLabel", 7);
    repDueField = edit("repDueField", 7);
    startRepLabel = label("startRepLabel", 8);
    startRepField = edit("startRepField", 8);
    endRepLabel = label("endRepLabel", 9);
    endRepField = edit("endRepField", 9);
    excludeLabel = label("excludeLabel", 10);
    excludeField = edit("excludeField", 10);
    // The stretching spacer takes the spare height, so the rows above stay packed at the top and
    // the sequence button stays at the bottom. Row 11 holds nothing and takes up no height of its
    // own.
    gridLayout->addItem(vertical_spacer(), 12, 2);
    horizontalLayout_15 = sub_layout<QHBoxLayout>("horizontalLayout_15");
    horizontalLayout_15->addItem(horizontal_spacer());
    sequenceButton = named<QPushButton>(frame, "sequenceButton");
    horizontalLayout_15->addWidget(sequenceButton);
    // Spans one row and all three columns, so the button lines up with the right edge of the whole
    // grid and not with a single column.
    gridLayout->addLayout(horizontalLayout_15, 13, 0, 1, 3);
    verticalLayout_7->addWidget(frame);
    verticalLayout_6->addWidget(summaryFrame);
}

// Stacks the list of times, a row for entering a new time, and the Done row. The button's click is
// wired to add_at_pressed in connect_widgets.
void HVDateRepeatFormQt::setup_at_page() {
    atPage = page(stackedWidget, "atPage");
    verticalLayout_5 = layout_in<QVBoxLayout>(atPage, "verticalLayout_5", 3);
    atFrame = raised_frame(atPage, "atFrame");
    verticalLayout_4 = layout_in<QVBoxLayout>(atFrame, "verticalLayout_4");
    atSelectList = named<HVSelectListQt>(atFrame, "atSelectList");
    atSelectList->setColumnCount(2);
    verticalLayout_4->addWidget(atSelectList);
    horizontalLayout_11 = sub_layout<QHBoxLayout>("horizontalLayout_11");
    atTimeField = named<HVTimeSelectQt>(atFrame, "atTimeField");
    // Stretch 1 against the button's 0 gives the spare width to the time editor.
    horizontalLayout_11->addWidget(atTimeField, 1);
    atAddButton = icon_button(atFrame, "atAddButton", kAddIcon);
    // The button carries only a picture, so assistive tools need this name to announce it.
    atAddButton->setAccessibleName(tr_form("Add the time"));
    horizontalLayout_11->addWidget(atAddButton);
    verticalLayout_4->addLayout(horizontalLayout_11);
    horizontalLayout_10 = sub_layout<QHBoxLayout>("horizontalLayout_10");
    atDoneButton = done_row(atFrame, verticalLayout_4, horizontalLayout_10, "atDoneButton");
    verticalLayout_5->addWidget(atFrame);
}

// Shows a month chooser above three day lists side by side, then the buttons that add further
// days. The three lists are built alike so that they can be treated as one group, as
// connect_widgets does when it sets their modes.
void HVDateRepeatFormQt::setup_days_page() {
    onDaysPage = page(stackedWidget, "onDaysPage");
    verticalLayout_8 = layout_in<QVBoxLayout>(onDaysPage, "verticalLayout_8");
    // Built by hand because raised_frame would give it a raised shadow, and this frame is meant to
    // be plain.
    monthFrame = named<QFrame>(onDaysPage, "monthFrame");
    monthFrame->setFrameShape(QFrame::StyledPanel);
    monthFrame->setFrameShadow(QFrame::Plain);
    horizontalLayout_14 = layout_in<QHBoxLayout>(monthFrame, "horizontalLayout_14", 10);
    horizontalLayout_14->setContentsMargins(5, 5, 5, 5);
    onDaysLabel = named<QLabel>(monthFrame, "onDaysLabel");
    onDaysLabel->setLineWidth(0);
    horizontalLayout_14->addWidget(onDaysLabel);
    monthCombo = named<HVComboBoxQt>(monthFrame, "monthCombo");
    monthCombo->setAccessibleName(tr_form("Month"));
    horizontalLayout_14->addWidget(monthCombo, 1);
    verticalLayout_8->addWidget(monthFrame);
    horizontalLayout_7 = sub_layout<QHBoxLayout>("horizontalLayout_7", 3);
    // The array holds addresses of the member pointers, so the loop can assign the members
    // themselves. It runs in step with the names array: entry i of one must belong to entry i of
    // the other.
    HVTreeWidgetQt** lists[] = {&onDaysList1, &onDaysList2, &onDaysList3};
    const char* names[] = {"onDaysList1", "onDaysList2", "onDaysList3"};
    for (int i = 0; i < 3; ++i) {
        *lists[i] = named<HVTreeWidgetQt>(onDaysPage, names[i]);
        (*lists[i])->setColumnCount(2);
        (*lists[i])->setHeaderLabels({QString(), QString()});
        (*lists[i])->setHeaderHidden(true);
        // No stretch is given, so none of the lists is favoured over the others when the row is
        // laid out.
        horizontalLayout_7->addWidget(*lists[i]);
    }
    verticalLayout_8->addLayout(horizontalLayout_7);
    horizontalLayout_8 = sub_layout<QHBoxLayout>("horizontalLayout_8", 3);
    onAddButton = icon_button(onDaysPage, "onAddButton", kAddIcon);
    onAddButton->setAccessibleName(tr_form("Add a date"));
    onAddButton->setMaximumWidth(32);
    horizontalLayout_8->addWidget(onAddButton);
    addMonthDay = named<QPushButton>(onDaysPage, "addMonthDay");
    horizontalLayout_8->addWidget(addMonthDay);
    addWeekDay = named<QPushButton>(onDaysPage, "addWeekDay");
    horizontalLayout_8->addWidget(addWeekDay);
    // The three add buttons are already in the row, so they keep to the left and Done ends up at
    // the right.
    onDoneButton = done_row(onDaysPage, verticalLayout_8, horizontalLayout_8, "onDoneButton");
}

// The radio buttons exclude one another only because they share workdaysPage as parent, which is
// Qt's default grouping. Moving one into a frame of its own would let two be checked at once.
void HVDateRepeatFormQt::setup_workdays_page() {
    workdaysPage = page(stackedWidget, "workdaysPage");
    verticalLayout_9 = layout_in<QVBoxLayout>(workdaysPage, "verticalLayout_9", 10);
    // Same pattern as the day lists: addresses of members and object names in matching order. A
    // new choice needs an entry in both arrays, a higher loop count and a text in retranslate_ui.
    QRadioButton** radios[] = {&workdayAnyRadio, &workdayNextRadio, &workdayDuringRadio, &workdayFixedRadio};
    const char* names[] = {"workdayAnyRadio", "workdayNextRadio", "workdayDuringRadio", "workdayFixedRadio"};
    for (int i = 0; i < 4; ++i) {
        *radios[i] = named<QRadioButton>(workdaysPage, names[i]);
        verticalLayout_9->addWidget(*radios[i]);
    }
    timeTypeList = named<HVTreeWidgetQt>(workdaysPage, "timeTypeList");
    timeTypeList->setColumnCount(1);
    verticalLayout_9->addWidget(timeTypeList);
    horizontalLayout = sub_layout<QHBoxLayout>("horizontalLayout");
    workDoneButton = done_row(workdaysPage, verticalLayout_9, horizontalLayout, "workDoneButton");
}

// The list of excluded dates fills the page, with the two picker buttons and Done in a single row
// beneath it. connect_widgets ties the buttons to exclude_day and exclude_range.
void HVDateRepeatFormQt::setup_exclude_page() {
    excludePage = page(stackedWidget, "excludePage");
    verticalLayout_10 = layout_in<QVBoxLayout>(excludePage, "verticalLayout_10");
    excludeList = named<HVSelectListQt>(excludePage, "excludeList");
    excludeList->setColumnCount(2);
    verticalLayout_10->addWidget(excludeList);
    horizontalLayout_2 = sub_layout<QHBoxLayout>("horizontalLayout_2");
    excludeDayButton = named<QPushButton>(excludePage, "excludeDayButton");
    horizontalLayout_2->addWidget(excludeDayButton);
    excludeRangeButton = named<QPushButton>(excludePage, "excludeRangeButton");
    horizontalLayout_2->addWidget(excludeRangeButton);
    excludeDone = done_row(excludePage, verticalLayout_10, horizontalLayout_2, "excludeDone");
}

// Offers five choices, with the editors of a choice indented under its radio button. The radio
// buttons all have offsetPage as parent, so they form one exclusive group although rows of editors
// lie between them; nested layouts are not widgets and do not split the group.
void HVDateRepeatFormQt::setup_offset_page() {
    offsetPage = page(stackedWidget, "offsetPage");
    verticalLayout_11 = layout_in<QVBoxLayout>(offsetPage, "verticalLayout_11", 15);
    offsetTypeLabel = named<QLabel>(offsetPage, "offsetTypeLabel");
    verticalLayout_11->addWidget(offsetTypeLabel);
    radioHours = named<QRadioButton>(offsetPage, "radioHours");
    verticalLayout_11->addWidget(radioHours);
    horizontalLayout_4 = sub_layout<QHBoxLayout>("horizontalLayout_4", 0);
    // The fixed 40 pixel indent sets the editors in from the radio button above, to show that they
    // belong to it.
    horizontalLayout_4->addItem(indent());
    gridLayout_2 = sub_layout<QGridLayout>("gridLayout_2");
    // The four arrays run in parallel and the index is also the grid column. For i = 2,
    // minutesLabel goes to row 0, column 2 and minutesField to row 1, column 2, directly beneath
    // it.
    QLabel** labels[] = {&daysLabel, &hoursLabel, &minutesLabel, &secondsLabel};
    HVLineEditQt** edits[] = {&daysField, &hoursField, &minutesField, &secondsField};
    const char* labelNames[] = {"daysLabel", "hoursLabel", "minutesLabel", "secondsLabel"};
    const char* editNames[] = {"daysField", "hoursField", "minutesField", "secondsField"};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = named<QLabel>(offsetPage, labelNames[i]);
        gridLayout_2->addWidget(*labels[i], 0, i);
        *edits[i] = named<HVLineEditQt>(offsetPage, editNames[i]);
        gridLayout_2->addWidget(*edits[i], 1, i);
    }
    horizontalLayout_4->addLayout(gridLayout_2);
    verticalLayout_11->addLayout(horizontalLayout_4);
    radioDays = named<QRadioButton>(offsetPage, "radioDays");
    verticalLayout_11->addWidget(radioDays);
    horizontalLayout_5 = sub_layout<QHBoxLayout>("horizontalLayout_5", 0);
    horizontalLayout_5->addItem(indent());
    horizontalLayout_3 = sub_layout<QHBoxLayout>("horizontalLayout_3");
    days2Field = named<HVLineEditQt>(offsetPage, "days2Field");
    horizontalLayout_3->addWidget(days2Field);
    days2Label = named<QLabel>(offsetPage, "days2Label");
    horizontalLayout_3->addWidget(days2Label);
    offsetTimeField = named<HVTimeSelectQt>(offsetPage, "offsetTimeField");
    // The time editor takes the spare width, while the day count and its label have no stretch.
    horizontalLayout_3->addWidget(offsetTimeField, 1);
    horizontalLayout_5->addLayout(horizontalLayout_3);
    verticalLayout_11->addLayout(horizontalLayout_5);
    radioEndLast = named<QRadioButton>(offsetPage, "radioEndLast");
    verticalLayout_11->addWidget(radioEndLast);
    radioBlank = named<QRadioButton>(offsetPage, "radioBlank");
    verticalLayout_11->addWidget(radioBlank);
    radioExpression = named<QRadioButton>(offsetPage, "radioExpression");
    verticalLayout_11->addWidget(radioExpression);
    horizontalLayout_13 = sub_layout<QHBoxLayout>("horizontalLayout_13", 0);
    horizontalLayout_13->addItem(indent());
    expressionField = named<HVLineEditQt>(offsetPage, "expressionField");
    // Shown under its choice and without a label of its own: named by the choice.
    expressionField->setAccessibleName(tr_form("Expression"));
    horizontalLayout_13->addWidget(expressionField);
    verticalLayout_11->addLayout(horizontalLayout_13);
    // Absorbs the spare height, keeping the choices together at the top and the Done row at the
    // bottom.
    verticalLayout_11->addItem(vertical_spacer());
    horizontalLayout_12 = sub_layout<QHBoxLayout>("horizontalLayout_12");
    // The same arrangement as done_row, written out because this spacer asks for a height of 18
    // rather than 20.
    horizontalLayout_12->addItem(new QSpacerItem(40, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    offsetDoneButton = named<QPushButton>(offsetPage, "offsetDoneButton");
    horizontalLayout_12->addWidget(offsetDoneButton);
    verticalLayout_11->addLayout(horizontalLayout_12);
}

// Shows the repeat in two short text views, each capped at 40 pixels of height, and leaves the
// rest of the page to the list of times.
void HVDateRepeatFormQt::setup_list_page() {
    listPage = page(stackedWidget, "listPage");
    verticalLayout_3 = layout_in<QVBoxLayout>(listPage, "verticalLayout_3", 0);
    listFrame = raised_frame(listPage, "listFrame");
    verticalLayout = layout_in<QVBoxLayout>(listFrame, "verticalLayout", 2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    label = named<QLabel>(listFrame, "label");
    verticalLayout->addWidget(label);
    naturalField = named<HVTextBrowserQt>(listFrame, "naturalField");
    naturalField->setMaximumHeight(40);
    verticalLayout->addWidget(naturalField);
    label_2 = named<QLabel>(listFrame, "label_2");
    verticalLayout->addWidget(label_2);
    expressionsField = named<HVTextBrowserQt>(listFrame, "expressionsField");
    expressionsField->setMaximumHeight(40);
    verticalLayout->addWidget(expressionsField);
    slotList = named<HVTreeWidgetQt>(listFrame, "slotList");
    slotList->setColumnCount(2);
    slotList->setHeaderLabels({QStringLiteral("Repeat Times"), QString()});
    // The other items in this layout have stretch 0, so spare height goes to this list.
    verticalLayout->addWidget(slotList, 3);
    horizontalLayout_9 = sub_layout<QHBoxLayout>("horizontalLayout_9");
    listDoneButton = done_row(listFrame, verticalLayout, horizontalLayout_9, "listDoneButton");
    verticalLayout_3->addWidget(listFrame);
}

// Reads the member pointers as it runs, so it may be called only after all the pages are built. A
// widget on a hidden page is passed over when tabbing, which lets one chain serve the whole stack.
void HVDateRepeatFormQt::setup_tab_order() {
    QWidget* order[] = {repeatCombo,     everyField,       onField,         atField,          forField,
                        openField,       repStartField,    repDueField,     startRepField,    endRepField,
                        excludeField,    infoButton,       sequenceButton,  atSelectList,     atAddButton,
                        atDoneButton,    monthCombo,       onDaysList1,     onDaysList2,      onDaysList3,
                        onAddButton,     addMonthDay,      addWeekDay,      onDoneButton,     workdayAnyRadio,
                        workdayNextRadio, workdayFixedRadio, timeTypeList,  workDoneButton,   excludeList,
                        excludeDayButton, excludeRangeButton, excludeDone,  radioHours,       daysField,
                        hoursField,      minutesField,     secondsField,    radioDays,        days2Field,
                        radioEndLast,    radioBlank,       radioExpression, expressionField,  offsetDoneButton,
                        naturalField,    expressionsField, slotList,        listDoneButton};
    const int count = static_cast<int>(sizeof(order) / sizeof(order[0]));
    // Links neighbours, starting at 1 because each call needs a predecessor: 0 to 1, then 1 to 2,
    // and so on. The calls must run in this sequence, as Qt inserts the second widget after the
    // first in the existing chain.
    for (int i = 1; i < count; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Only writes texts, shortcuts and headers to widgets that exist, so it can be run again after a
// language change. The tables hold the English keys; the lookup happens in the loops.
void HVDateRepeatFormQt::retranslate_ui(QWidget* form) {
    form->setWindowTitle(tr_form("Form"));
    // The unit label starts as "days". The trailing space in "days at " is part of the translation
    // key, so trimming it would lose the translation.
    const std::pair<QLabel*, const char*> labels[] = {
        {repeatLabel, "Repeat"},         {everyLabel, "Every"},
        {everyUnit, "days"},             {onLabel, "On"},
        {atLabel, "At"},                 {forLabel, "Only For"},
        {openLabel, "Open"},             {repStartLabel, "Repeat Start"},
        {repDueLabel, "Repeat Due"},     {startRepLabel, "Start Repeating"},
        {endRepLabel, "Repeat Until"},   {excludeLabel, "Exclude Dates"},
        {onDaysLabel, "Select the days to repeat on..."},
        {offsetTypeLabel, "Start After set to..."},
        {daysLabel, "Days"},             {hoursLabel, "Hours"},
        {minutesLabel, "Minutes"},       {secondsLabel, "Seconds"},
        {days2Label, "days at "},        {label, "Repeat details..."},
        {label_2, "Repeat expression..."}};
    for (const auto& entry : labels) entry.first->setText(tr_form(entry.second));
    // QAbstractButton is the common base of push and radio buttons, which lets one table hold
    // both. The two choices reading "Before the due date..." share a key and therefore a
    // translation.
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {sequenceButton, "Create Sequence"},
        {addMonthDay, "Add Month/Day"},
        {addWeekDay, "Add Week/Day"},
        {workdayAnyRadio, "Repeat on any day"},
        {workdayNextRadio, "Repeat on a work day or the next available day"},
        {workdayDuringRadio, "Repeat if that period contains a work day"},
        {workdayFixedRadio, "Repeat on a day ONLY if it is a work day"},
        {excludeDayButton, "Exclude Day"},
        {excludeRangeButton, "Exclude Range"},
        {radioHours, "Before the due date..."},
        {radioDays, "Before the due date..."},
        {radioEndLast, "End of last repeat"},
        {radioBlank, "Left blank"},
        {radioExpression, "(Advanced) expression"}};
    for (const auto& entry : buttons) entry.first->setText(tr_form(entry.second));
    for (QPushButton* done : {atDoneButton, onDoneButton, workDoneButton, excludeDone, offsetDoneButton,
                              listDoneButton}) {
        done->setText(tr_form("Done"));
        // Must follow setText, which resets a button's shortcut to the mnemonic in its text. Six
        // buttons can share Esc because only one page of the stack is visible at a time, and Qt
        // ignores shortcuts of hidden widgets.
        done->setShortcut(QKeySequence(tr_form("Esc")));
    }
    // Works only while the page of times is showing. Return is the main key; Qt treats Enter on
    // the keypad as a separate one.
    atAddButton->setShortcut(QKeySequence(tr_form("Return")));
    sequenceButton->setToolTip(
        tr_form("<html><head/><body><p>Convert the repeats into actual instances (which can be modified "
                "individually).</p><p>NOTE: You must define a &quot;Repeat Until&quot; date for the "
                "sequence.</p></body></html>"));
    atField->setPlaceholderText(tr_form("The time of day"));
    const std::pair<HVLineEditQt*, const char*> placeholders[] = {
        {daysField, "Days"}, {hoursField, "Hours"}, {minutesField, "Minutes"}, {secondsField, "Seconds"},
        {days2Field, "Days"}};
    for (const auto& entry : placeholders) entry.first->setPlaceholderText(tr_form(entry.second));
    // The number of labels matches the column counts set when the lists were built: two, one and
    // two. Change both places together.
    atSelectList->setHeaderLabels({tr_form("Un-tick to remove"), tr_form("Select the times during the day...")});
    timeTypeList->setHeaderLabels({tr_form("Work day where this time is available...")});
    excludeList->setHeaderLabels({tr_form("Un-tick to remove"), tr_form("Exclude these dates")});
}

// Leaves creating the button and connecting it to the edit, and returns the button so that the
// caller can name it or show it.
QPushButton* HVDateRepeatFormQt::add_expand_button(HVLineEditQt* edit, QObject* receiver, const char* member) {
    return edit->add_expand_button(receiver, member);
}

// Needs the widgets from setup_ui. It joins user input to the handlers, gives the browse rows
// their buttons, sets the list modes and ends on the summary page. Call it once per form: a second
// run would repeat the connections.
void HVDateRepeatFormQt::connect_widgets() {
    connect(repeatCombo, &HVComboBoxQt::idSelected, this, &HVDateRepeatFormQt::type_changed);
    // textChanged also fires when code sets the text, unlike textEdited, so filling these fields
    // from a rule reaches field_changed as well.
    for (HVLineEditQt* edit : {everyField, repStartField, repDueField, startRepField, endRepField})
        connect(edit, &QLineEdit::textChanged, this, &HVDateRepeatFormQt::field_changed);
    connect(hmsField, &HVDurationQt::value_changed, this, &HVDateRepeatFormQt::field_changed);
    // The table takes only handlers that return nothing and have no parameters; the checked flag
    // that clicked carries is dropped. A handler of another shape needs a lambda, as the pickers
    // below show.
    const std::pair<QPushButton*, void (HVDateRepeatFormQt::*)()> clicks[] = {
        {addMonthDay, &HVDateRepeatFormQt::add_yearday},
        {addWeekDay, &HVDateRepeatFormQt::add_yearweek},
        {atAddButton, &HVDateRepeatFormQt::add_at_pressed},
        {onDoneButton, &HVDateRepeatFormQt::done_onpage_pressed},
        {atDoneButton, &HVDateRepeatFormQt::done_atpage_pressed},
        {offsetDoneButton, &HVDateRepeatFormQt::done_offset_pressed},
        {listDoneButton, &HVDateRepeatFormQt::done_list_pressed},
        {excludeDone, &HVDateRepeatFormQt::done_exclude_pressed},
        {workDoneButton, &HVDateRepeatFormQt::done_workdays_pressed},
        {infoButton, &HVDateRepeatFormQt::details_pressed},
        {sequenceButton, &HVDateRepeatFormQt::create_sequence}};
    for (const auto& entry : clicks) connect(entry.first, &QPushButton::clicked, this, entry.second);
    // The slots that open a picker answer a status the button has no use for.
    connect(onAddButton, &QPushButton::clicked, this, [this] { add_set_time(); });
    connect(excludeDayButton, &QPushButton::clicked, this, [this] { exclude_day(); });
    connect(excludeRangeButton, &QPushButton::clicked, this, [this] { exclude_range(); });
    connect(atSelectList, &HVTreeWidgetQt::tick_changed, this, &HVDateRepeatFormQt::add_selection_updated);
    connect(timeTypeList, &HVTreeWidgetQt::idSelected, this, &HVDateRepeatFormQt::time_type_selected);
    // The editors under the first offset choice share one handler, while the day count and time
    // under the second share offset_days_edited.
    for (HVLineEditQt* edit : {daysField, hoursField, minutesField, secondsField})
        connect(edit, &QLineEdit::textChanged, this, &HVDateRepeatFormQt::offset_time_edited);
    connect(days2Field, &QLineEdit::textChanged, this, &HVDateRepeatFormQt::offset_days_edited);
    connect(offsetTimeField, &HVTimeSelectQt::value_changed, this, &HVDateRepeatFormQt::offset_days_edited);

    // Each expand button shows a picture only: it is named by its row.
    const struct {
        HVLineEditQt* field;
        // A slot in the string form that Qt's SLOT() macro yields: a leading 1, then the
        // signature. The compiler does not check it against the class, so renaming a slot means
        // changing its string here too.
        const char* slot;
        const char* name;
    } displayOnly[] = {{onField, "1expand_on_pressed( )", "Change the days to repeat on"},
                       {atField, "1expand_at_pressed( )", "Change the times to repeat at"},
                       {openField, "1expand_offset_pressed( )", "Change when it opens"},
                       {forField, "1expand_for_pressed( )", "Change the days it is only for"}};
    for (const auto& entry : displayOnly) {
        entry.field->set_display_only(true);
        QPushButton* expand = add_expand_button(entry.field, this, entry.slot);
        expand->setAccessibleName(tr_form(entry.name));
        expand->show();
        // Sends the field's events through eventFilter, which places the expand button whenever
        // the field is shown or resized.
        entry.field->installEventFilter(this);
    }
    // The start and end dates are not made display-only here, and they get no event filter; their
    // text changes go to field_changed.
    add_expand_button(startRepField, this, "1begin_browse_pressed( )")
        ->setAccessibleName(tr_form("Choose the date to start repeating"));
    add_expand_button(endRepField, this, "1end_browse_pressed( )")
        ->setAccessibleName(tr_form("Choose the date to repeat until"));
    excludeField->setReadOnly(true);
    add_expand_button(excludeField, this, "1exclude_browsed( )")
        ->setAccessibleName(tr_form("Change the dates to exclude"));
    // This field is read-only, so its button needs the same placing by eventFilter as the
    // display-only rows.
    excludeField->installEventFilter(this);

    atTimeField->set_show_seconds(true);
    offsetTimeField->set_show_seconds(true);
    for (HVTreeWidgetQt* list : {onDaysList1, onDaysList2, onDaysList3}) list->set_mode(2, 0);
    // The cast is needed because a braced list in a range-for must have one element type, and
    // excludeList is declared as the derived list class.
    for (HVTreeWidgetQt* list : {onDaysList1, onDaysList2, onDaysList3, static_cast<HVTreeWidgetQt*>(excludeList),
                                 slotList})
        list->m_columnSpec.set_mode(1);
    stackedWidget->setCurrentWidget(summaryPage);
}

// A read-only edit leaves its inline widget where it was made: the expand
// buttons of the display-only rows are kept at their right end here.
bool HVDateRepeatFormQt::eventFilter(QObject* watched, QEvent* event) {
    // Gives null for an object that is not an HVLineEditQt, and the event then goes straight to
    // the base class.
    auto* edit = qobject_cast<HVLineEditQt*>(watched);
    if (edit && edit->inline_widget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        QWidget* button = edit->inline_widget();
        // Leaves a gap of 2 pixels at the right: a field 200 wide with a button 24 wide puts the
        // button at x = 174. It must be computed again on each resize because no layout manages
        // the button.
        button->move(edit->width() - button->width() - 2, 0);
        // A field not yet laid out can have no height; the lower bound of 1 keeps the button's
        // limit above zero.
        button->setMaximumHeight(std::max(edit->height(), 1));
        button->show();
    }
    // The event is not swallowed here: the base class decides, so the field can still handle its
    // own resize or show.
    return HVWidgetQt::eventFilter(watched, event);
}
