// The date and time picker: the calendar, the clock-face keypad, "Now" and the blank date.
#include "LibGui/qt/widget/hvdatetimeselectqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Shows a modal picker in which a calendar holds the day and a time field holds the time of day.
// The keypad keeps no time of its own: each press reads the time field, changes hour or minute,
// writes it back and relabels the buttons from it. m_date seeds both parts, and is read back from
// them only when OK is pressed. A flag makes the redraw select m_date on the calendar once, so
// later redraws leave the user's choice alone. OK and the blank date emit the text first, then the
// date, then close; cancelling emits neither.
const int kKeypadSize = 12;

// The context string is the lookup key for translations, so it has to match the one in the
// translation files; Qt returns the text itself when it finds none.
QString translated(const char* text) { return QCoreApplication::translate("HVDateTimeSelectQt", text); }

}  // namespace

// The controls must exist before the time is set, so form and set_up_controls come first. The
// calendar does not get m_date here but in the first update_display, because m_dateShown starts
// false.
HVDateTimeSelectQt::HVDateTimeSelectQt(const HVDate& initial, bool editTime, QWidget* parent)
    : HVDialogQt(parent),
      m_dateShown(false),
      m_editTime(editTime),
      m_minuteMode(false),
      m_mButtonBox(nullptr),
      m_calendarWidget(nullptr),
      m_timeGroup(nullptr),
      m_numberButtons(),
      m_amButton(nullptr),
      m_pmButton(nullptr),
      m_backButton(nullptr),
      m_timeEdit(nullptr),
      m_nowButton(nullptr),
      m_buttonBox(nullptr) {
    form();
    set_up_controls(false);
    m_date = initial;
    // An invalid initial date, such as that of a field not filled in yet, opens the picker at the
    // current time.
    if (!m_date.is_valid()) m_date = HVDate::now();
    if (m_editTime) {
        m_timeEdit->set_time(m_date);
        m_timeEdit->set_show_seconds(true);
    } else {
        // Without a time to edit, the time field and keypad still exist but are hidden, so
        // update_display needs no null checks.
        m_timeEdit->hide();
        m_timeGroup->hide();
    }
}

// The widgets are children of the dialog or of its group box, so Qt deletes them with it.
HVDateTimeSelectQt::~HVDateTimeSelectQt() = default;

// Needs m_timeGroup with its grid already installed, since the layout is cast to QGridLayout
// unchecked.
QPushButton* HVDateTimeSelectQt::add_keypad_button(const char* name, int row, int column) {
    auto* button = new QPushButton(m_timeGroup);
    button->setObjectName(name);
    // This is Qt's own upper limit for a widget's size, so the button may grow with its grid cell.
    button->setMaximumSize(QSize(16777215, 16777215));
    button->setFlat(true);
    static_cast<QGridLayout*>(m_timeGroup->layout())->addWidget(button, row, column);
    return button;
}

void HVDateTimeSelectQt::form() {
    if (objectName().isEmpty()) setObjectName("HVDateTimeSelectQt");
    resize(320, 432);
    setMinimumSize(QSize(0, 0));
    setStyleSheet("QDialog\n{\nbackground: white;\n}");
    setModal(true);
    QVBoxLayout* vertical = new_tight_layout(this, "verticalLayout");

    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    vertical->addWidget(m_mButtonBox);

    m_calendarWidget = new QCalendarWidget(this);
    m_calendarWidget->setObjectName("calendarWidget");
    m_calendarWidget->setGridVisible(true);
    m_calendarWidget->setDateEditEnabled(true);
    vertical->addWidget(m_calendarWidget, 1);

    m_timeGroup = new QGroupBox(this);
    m_timeGroup->setObjectName("timeGroup");
    m_timeGroup->setMinimumSize(QSize(0, 0));
    QFont font;
    font.setPointSize(10);
    m_timeGroup->setFont(font);
    m_timeGroup->setStyleSheet("background: white;");
    m_timeGroup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_timeGroup->setFlat(false);
    // Constructing the grid with the group box as parent installs it as that box's layout, which
    // add_keypad_button relies on.
    auto* grid = new QGridLayout(m_timeGroup);
    grid->setObjectName("gridLayout");
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    static const char* const names[kKeypadSize] = {"button1", "button2", "button3",  "button4",
                                                   "button5", "button6", "button7",  "button8",
                                                   "button9", "button10", "button11", "button12"};
    for (int i = 0; i < kKeypadSize; ++i) {
        // Column 0 is left for AM, PM and Back, so the numbers fill columns 1 to 3. Index 4 lands
        // in row 1, column 2. The array index, not the label, later gives the hour or minute.
        m_numberButtons[i] = add_keypad_button(names[i], i / 3, i % 3 + 1);
        m_numberButtons[i]->setText(i == 0 ? QString("12") : QString::number(i));
    }
    m_amButton = add_keypad_button("amButton", 1, 0);
    m_pmButton = add_keypad_button("pmButton", 2, 0);
    for (QPushButton* button : {m_amButton, m_pmButton}) {
        button->setCheckable(true);
        // Auto-exclusive buttons with the same parent form one group: checking AM unchecks PM, and
        // a click on the checked one leaves it checked.
        button->setAutoExclusive(true);
    }
    m_amButton->setChecked(true);
    m_backButton = add_keypad_button("backButton", 3, 0);
    m_backButton->setIcon(QIcon(":/LibGui/images/32/Back.png"));
    vertical->addWidget(m_timeGroup, 1);

    auto* horizontal = new QHBoxLayout();
    horizontal->setObjectName("horizontalLayout");
    horizontal->setSpacing(0);
    // A negative margin leaves that side at the layout's default.
    const int defaultTop = -1;
    horizontal->setContentsMargins(10, defaultTop, 10, 5);
    m_timeEdit = new HVTimeSelectQt(this);
    m_timeEdit->setObjectName("timeEdit");
    m_timeEdit->setMinimumSize(QSize(0, 25));
    horizontal->addWidget(m_timeEdit, 1);
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_nowButton = new QPushButton(this);
    m_nowButton->setObjectName("nowButton");
    horizontal->addWidget(m_nowButton);
    vertical->addLayout(horizontal);

    m_buttonBox = new_raised_button_box(this, "buttonBox");
    vertical->addWidget(m_buttonBox);

    setWindowTitle(translated("Select Date/Time"));
    m_timeGroup->setTitle(translated("Hour"));
    m_amButton->setText(translated("AM"));
    m_pmButton->setText(translated("PM"));
    m_nowButton->setText(translated("Now"));
}

void HVDateTimeSelectQt::set_up_controls(bool again) {
    if (again) initialise_dialog();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Use a blank date.", true, true, this,
                                      &HVDateTimeSelectQt::blank_date, "Ctrl+B");
    m_buttonBox->add_button_connected(":/LibGui/images/32/Today.png", "Go to today.", true, true, this,
                                      &HVDateTimeSelectQt::go_today, "Ctrl+T");
    m_buttonBox->add_ok_cancel_connected(this, &HVDateTimeSelectQt::ok_pressed, this,
                                         &HVDateTimeSelectQt::cancel_pressed);
    connect(m_calendarWidget, &QCalendarWidget::currentPageChanged, this, &HVDateTimeSelectQt::do_update);
    const int firstDay = HVLocale::instance()->first_day();
    // Qt numbers the days from Monday as 1 to Sunday as 7 and has no day 0, so the locale's 0 is
    // mapped to Sunday and other values pass unchanged.
    m_calendarWidget->setFirstDayOfWeek(firstDay == 0 ? Qt::Sunday : static_cast<Qt::DayOfWeek>(firstDay));
    m_minuteMode = false;
    connect(m_amButton, &QPushButton::clicked, this, &HVDateTimeSelectQt::ampm_pressed);
    connect(m_pmButton, &QPushButton::clicked, this, &HVDateTimeSelectQt::ampm_pressed);
    connect(m_backButton, &QPushButton::clicked, this, &HVDateTimeSelectQt::back_pressed);
    for (QPushButton* button : m_numberButtons)
        connect(button, &QPushButton::clicked, this, &HVDateTimeSelectQt::number_pressed);
    connect(m_nowButton, &QPushButton::clicked, this, &HVDateTimeSelectQt::now_pressed);
}

std::ostream& HVDateTimeSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDateTimeSelectQt", &out, indent);
    d.write_line("m_date");
    m_date.dump(out, indent + 1);
    d.add("m_editTime", m_editTime ? "1" : "0");
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDateTimeSelectQt::update_display() {
    try {
        // Only the first display, or the one after "Now", moves the calendar to m_date. Doing it
        // on every redraw would throw away a day the user clicked but has not confirmed.
        if (!m_dateShown) {
            QDate day;
            m_calendarWidget->setSelectedDate(qdate_from_hvdate(day, m_date));
            m_dateShown = true;
        }
        // Setting the time it holds rewrites the time field.
        m_timeEdit->set_time(m_timeEdit->get_time());
        if (is_error(refresh_keypad())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Derives the AM/PM state, button visibility, labels and title from the time field and
// m_minuteMode. Checking a button in code emits no clicked signal, so this does not call
// ampm_pressed again. The check must come before the loop, whose 24-hour labels depend on it.
int HVDateTimeSelectQt::refresh_keypad() {
    const HVDateDetails details = HVDateDetails::from_date(m_timeEdit->get_time(), HVZoneKeep);
    (details.m_hour > 11 ? m_pmButton : m_amButton)->setChecked(true);
    m_backButton->setVisible(m_minuteMode);
    m_amButton->setVisible(!m_minuteMode);
    m_pmButton->setVisible(!m_minuteMode);
    const bool clock24 = HVLocale::instance()->is_24_hour_clock();
    // Index 3 reads "15" in minute mode, "15" for a 24-hour afternoon and "3" otherwise. Index 0
    // reads "00", "12" for an afternoon or a 12-hour clock, and "0" for a 24-hour morning.
    for (int i = 0; i < kKeypadSize; ++i) {
        QString label;
        if (m_minuteMode)
            label = QString::asprintf("%02d", i * 5);
        else if (clock24 && m_pmButton->isChecked())
            label = QString::number(12 + i);
        else
            label = (i == 0 && !clock24) ? QString("12") : QString::number(i);
        m_numberButtons[i]->setText(label);
    }
    m_timeGroup->setTitle(m_minuteMode ? "Minute" : "Hour");
    return HVErrC_ok;
}

// An object that is not one of the number buttons counts as index 0.
int HVDateTimeSelectQt::keypad_index(QObject* button) const {
    for (int i = 0; i < kKeypadSize; ++i)
        if (m_numberButtons[i] == button) return i;
    return 0;
}

// The time field is written first because refresh_keypad reads the time back from it.
void HVDateTimeSelectQt::set_keypad_time(const HVDate& time) {
    m_timeEdit->set_time(time);
    refresh_keypad();
}

// The first press picks the hour and switches to minutes; further presses change the minute until
// Back is pressed. sender() is only meaningful while a signal is being delivered, so this must run
// as a slot.
void HVDateTimeSelectQt::number_pressed() {
    const int index = keypad_index(sender());
    HVDateDetails details = HVDateDetails::from_date(m_timeEdit->get_time(), HVZoneKeep);
    if (m_minuteMode) {
        // Index 7 gives minute 35; the keypad reaches only multiples of five.
        details.m_minute = 5 * index;
    } else {
        // Index 0, labelled 12 on a 12-hour clock, becomes hour 0 with AM and hour 12 with PM;
        // index 3 with PM becomes 15.
        details.m_hour = m_amButton->isChecked() ? index : index + 12;
        details.m_minute = 0;
        details.m_second = 0;
        m_minuteMode = true;
    }
    set_keypad_time(details.to_date(HVZoneKeep));
}

// Moves the hour by half a day only when it lies in the wrong half: 15 becomes 3 on AM, and 3
// stays 3. Pressing the button already checked therefore changes nothing, and minutes and seconds
// are kept.
void HVDateTimeSelectQt::ampm_pressed() {
    HVDateDetails details = HVDateDetails::from_date(m_timeEdit->get_time(), HVZoneKeep);
    if (m_amButton->isChecked() && details.m_hour > 11) details.m_hour -= 12;
    if (m_pmButton->isChecked() && details.m_hour < 12) details.m_hour += 12;
    set_keypad_time(details.to_date(HVZoneKeep));
}

void HVDateTimeSelectQt::back_pressed() {
    m_minuteMode = false;
    refresh_keypad();
}

// Moves only the calendar's selection; m_date and the time field stay as they were until OK.
void HVDateTimeSelectQt::go_today() {
    // The program's today, which may run on a clock of its own.
    QDate today;
    m_calendarWidget->setSelectedDate(qdate_from_hvdate(today, HVDate::now()));
    m_calendarWidget->update();
}

void HVDateTimeSelectQt::now_pressed() {
    guard_slot(
        [this] {
            m_date = HVDate::now();
            // Without this reset update_display would keep the old day selected and show only the
            // new time.
            m_dateShown = false;
            m_timeEdit->set_time(m_date);
            return update_display();
        },
        HV_LOCATION);
}

void HVDateTimeSelectQt::do_update() { m_calendarWidget->repaint(); }

// The day comes from the calendar and the time from the time field, so changes made in either are
// picked up here and not earlier.
void HVDateTimeSelectQt::ok_pressed() {
    const QDate day = m_calendarWidget->selectedDate();
    if (m_editTime)
        hvdate_from_qdate_keep_time(m_date, day, m_timeEdit->get_time());
    else
        hvdate_from_qdate(m_date, day);
    // "%E" already holds the time with seconds; a date alone is the day pattern.
    emit datestr_selected(m_date.format(m_editTime ? "%E" : "%D"));
    // Emitted before closing, so directly connected receivers have finished with the date by the
    // time the dialog closes.
    emit date_selected(m_date);
    close_dialog(HVErrC_ok, false);
}

// Leaves m_date untouched; the blank value exists only in the two signals.
void HVDateTimeSelectQt::blank_date() {
    emit datestr_selected(std::string());
    emit date_selected(HVDate::end_of_time());
    close_dialog(HVErrC_ok, false);
}

void HVDateTimeSelectQt::cancel_pressed() { close_dialog(HVErrC_okCancel, false); }
