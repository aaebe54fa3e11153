// The compact time entry: hours, minutes, seconds and AM/PM fields, their parsing and the
// display-only form.
#include "LibGui/qt/widget/hvtimeselectqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>

namespace {

const int kSecondsPerDay = 86400;
// One hour past the longest duration that set_time_of_day accepts, so the value time_of_day
// returns for "no time" leads back to "no time" when it is handed in again.
const int kNoTimeSeconds = 90000;

// A field's number; text that is no number, or one outside 0..highest, is 0.
int field_value(const QString& text, int highest) {
    // toInt gives 0 for text it cannot read, and a number out of range is dropped rather than
    // clamped: "75" minutes count as 0, not 59.
    const int value = text.toInt();
    return value < 0 || value > highest ? 0 : value;
}

QString translated(const char* text) {
    return QCoreApplication::translate("HVTimeSelectQt", text);
}

}  // namespace

// The time starts as now, but the fields stay empty: they are first filled by set_time,
// set_time_of_day or set_display_only.
HVTimeSelectQt::HVTimeSelectQt(QWidget* parent)
    : QWidget(parent),
      m_showSeconds(false),
      m_24hourClock(HVLocale::instance()->is_24_hour_clock()),
      m_time(HVDate::now()),
      m_displayOnly(false) {
    setup_ui();
    for (HVLineEditQt* field : {m_hoursField, m_minutesField, m_secondsField}) field->set_select_on_focus(true);
}

HVTimeSelectQt::~HVTimeSelectQt() {}

std::ostream& HVTimeSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTimeSelectQt", &out, indent);
    d.add("m_showSeconds", dump_text(m_showSeconds));
    d.add("m_24hourClock", dump_text(m_24hourClock));
    d.add("m_time", dump_text(m_time));
    d.add("m_displayOnly", dump_text(m_displayOnly));
    return d.flush();
}

// The object name is more than a label: connectSlotsByName pairs "hoursField" with
// on_hoursField_textChanged by it, so renaming a field cuts off its slot.
HVLineEditQt* HVTimeSelectQt::add_field(const char* name) {
    auto* field = new HVLineEditQt(this);
    field->setObjectName(name);
    field->setMinimumSize(QSize(40, 0));
    field->setMaximumSize(QSize(50, 16777215));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMaxLength(2);
    m_horizontalLayout->addWidget(field);
    return field;
}

QLabel* HVTimeSelectQt::add_separator(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    m_horizontalLayout->addWidget(label);
    return label;
}

void HVTimeSelectQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVTimeSelectQt");
    resize(212, 32);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_hoursField = add_field("hoursField");
    m_hoursSeparator = add_separator("hoursSeparator");
    m_minutesField = add_field("minutesField");
    m_minutesSeparator = add_separator("minutesSeparator");
    m_secondsField = add_field("secondsField");
    m_secondsSeparator = add_separator("secondsSeparator");
    m_ampmCombo = new HVComboBoxQt(this);
    // Both entries are added without text; retranslate_ui labels them by index, 0 for AM and 1 for
    // PM.
    m_ampmCombo->addItem(QString());
    m_ampmCombo->addItem(QString());
    m_ampmCombo->setObjectName("ampmCombo");
    m_ampmCombo->setMinimumSize(QSize(60, 0));
    m_ampmCombo->setMaximumSize(QSize(70, 16777215));
    m_ampmCombo->setFocusPolicy(Qt::StrongFocus);
    m_horizontalLayout->addWidget(m_ampmCombo);
    m_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_horizontalLayout->addItem(m_spacer);
    retranslate_ui();
    // Connected last: adding the first combo entry changes the current index, and with the slot
    // already connected parse_fields would find the hours empty and turn the initial time into the
    // end of time.
    QMetaObject::connectSlotsByName(this);
}

void HVTimeSelectQt::retranslate_ui() {
    setWindowTitle(translated("Form"));
    m_hoursField->setPlaceholderText(translated("HH"));
    m_hoursSeparator->setText(translated(":"));
    m_minutesField->setPlaceholderText(translated("MM"));
    m_minutesSeparator->setText(translated(":"));
    m_secondsField->setPlaceholderText(translated("SS"));
    m_secondsSeparator->setText(QString());
    m_ampmCombo->setItemText(0, translated("AM"));
    m_ampmCombo->setItemText(1, translated("PM"));
}

HVDate HVTimeSelectQt::get_time() const {
    return m_time;
}

int HVTimeSelectQt::set_time(const HVDate& time) {
    m_time = time;
    refresh_fields();
    return HVErrC_ok;
}

HVDuration HVTimeSelectQt::time_of_day() const {
    if (!m_time.is_valid()) return HVDuration::from_seconds(kNoTimeSeconds);
    return m_time.duration_since(m_time.start_of_day());
}

// The date becomes today's, whatever it was before: 52200 s gives 14:30 today. Exactly 86400 s is
// still accepted and, on a day of 24 hours, gives the start of tomorrow, for which time_of_day
// returns 0.
int HVTimeSelectQt::set_time_of_day(const HVDuration& duration) {
    if (duration.less_than_seconds(0) || duration.greater_than_seconds(kSecondsPerDay)) m_time.set_end_of_time();
    else m_time = HVDate::now().start_of_day() + duration;
    refresh_fields();
    return HVErrC_ok;
}

// The seconds field appears or disappears only when the fields are refreshed, so this is called
// before set_time or set_display_only. Parsing reads the flag at once.
void HVTimeSelectQt::set_show_seconds(bool show) {
    m_showSeconds = show;
}

int HVTimeSelectQt::set_display_only(bool displayOnly) {
    m_displayOnly = displayOnly;
    refresh_fields();
    return HVErrC_ok;
}

void HVTimeSelectQt::focus_and_select(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    // Selected text is replaced by the next digit typed, which matters in a field limited to two
    // characters. The AM/PM box is no line edit and only takes the focus.
    if (auto* field = qobject_cast<HVLineEditQt*>(widget)) field->selectAll();
}

void HVTimeSelectQt::focus_hours() {
    focus_and_select(m_hoursField);
}

// Carries the fields into m_time, the opposite way to refresh_fields. Empty hours mean no time,
// even when minutes are filled in.
void HVTimeSelectQt::parse_fields() {
    if (m_hoursField->text().isEmpty()) {
        m_time.set_end_of_time();
        return;
    }
    int hour = field_value(m_hoursField->text(), 23);
    const int minute = field_value(m_minutesField->text(), 59);
    // Hidden seconds count as 0, so editing 10:20:45 without the seconds field drops the 45.
    const int second = m_showSeconds ? field_value(m_secondsField->text(), 59) : 0;
    if (!m_24hourClock) {
        // On the 12-hour clock 1 PM becomes 13, 12 PM stays 12 and 12 AM becomes 0. Hours of 13
        // and above are taken as typed under either setting.
        if (m_ampmCombo->currentText() == "PM") {
            if (hour < 12) hour += 12;
        } else if (hour == 12) {
            hour = 0;
        }
    }
    // A time that is not set would break down to the end of time (year 9999):
    // the hours typed then count from today.
    const HVDate day = m_time.is_valid() ? m_time : HVDate::now().start_of_day();
    HVDateDetails details = HVDateDetails::from_date(day, HVZoneKeep);
    // Only the time parts are replaced, so the entry keeps the date that set_time gave it.
    details.m_hour = hour;
    details.m_minute = minute;
    details.m_second = second;
    m_time = details.to_date(HVZoneKeep);
}

// The user's edit of one field: read every field, move on once the field is
// complete (two digits, or one that no second digit could follow), report it.
void HVTimeSelectQt::field_edited(const QString& text, int advanceFrom, QWidget* next) {
    parse_fields();
    // With advanceFrom 3 for hours, "3" moves on at once, while "2" waits because 20 to 23 may
    // follow. Minutes and seconds use 6, as no value up to 59 has two digits starting with 6 or
    // more.
    const bool complete = text.length() >= 2 || (text.length() == 1 && text.toInt() >= advanceFrom);
    if (complete && next != nullptr) focus_and_select(next);
    // Sent after parsing and without the time in it: a receiver reads the new value through
    // get_time.
    emit value_changed(QString());
}

void HVTimeSelectQt::on_hoursField_textChanged(QString text) {
    field_edited(text, 3, m_minutesField);
}

void HVTimeSelectQt::on_minutesField_textChanged(QString text) {
    QWidget* next = nullptr;
    if (m_showSeconds) next = m_secondsField;
    else if (!m_24hourClock) next = m_ampmCombo;
    field_edited(text, 6, next);
}

void HVTimeSelectQt::on_secondsField_textChanged(QString text) {
    field_edited(text, 6, m_24hourClock ? nullptr : m_ampmCombo);
}

void HVTimeSelectQt::on_ampmCombo_currentIndexChanged(int) {
    parse_fields();
    emit value_changed(QString());
}

void HVTimeSelectQt::refresh_fields() {
    for (HVLineEditQt* field : {m_hoursField, m_minutesField, m_secondsField}) field->set_menu_enabled(false);
    if (m_displayOnly) {
        m_hoursField->set_display_only(true);
        m_hoursField->show();
        // The hours field carries the whole formatted time here, so the limit of two characters is
        // lifted before the text is set; otherwise the text would be cut.
        m_hoursField->setMaxLength(100);
        m_hoursField->setMaximumWidth(300);
        m_hoursField->set_text(m_time.format("%t"), true, false);
        for (QWidget* w : std::initializer_list<QWidget*>{m_hoursSeparator, m_minutesField, m_minutesSeparator,
                                                          m_secondsField, m_secondsSeparator, m_ampmCombo})
            w->hide();
        return;
    }
    refresh_editable();
}

// Undoes what the display-only form changed, then writes m_time into the fields.
void HVTimeSelectQt::refresh_editable() {
    m_hoursField->set_display_only(false);
    {
        // Shortening the displayed text is no edit of the user's.
        const QSignalBlocker hoursBlocker(m_hoursField);
        // A longer text such as "14:05" is cut to "14" here; unblocked, that change would reach
        // parse_fields and overwrite m_time before it is shown.
        m_hoursField->setMaxLength(2);
    }
    m_hoursField->setMaximumWidth(50);
    m_minutesField->show();
    m_hoursSeparator->show();
    {
        // Unblocked, switching the box would parse the old fields: with 09:00 AM on show and 15:20
        // to be shown, the change to PM would turn m_time into 21:00.
        const QSignalBlocker comboBlocker(m_ampmCombo);
        // This separator stands before the AM/PM box, so it follows the clock setting and not
        // m_showSeconds.
        m_secondsSeparator->setVisible(!m_24hourClock);
        m_ampmCombo->setVisible(!m_24hourClock);
        if (!m_24hourClock) m_ampmCombo->setCurrentText(QString::fromStdString(m_time.format("%p")));
        m_hoursField->set_text(m_time.format(m_24hourClock ? "%H" : "%I"), true, false);
    }
    m_minutesSeparator->setVisible(m_showSeconds);
    m_secondsField->setVisible(m_showSeconds);
    if (m_showSeconds) m_secondsField->set_text(m_time.format("%S"), true, false);
    m_minutesField->set_text(m_time.format("%M"), true, false);
}
