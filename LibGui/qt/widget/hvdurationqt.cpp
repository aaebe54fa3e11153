// The hours, minutes and seconds fields of a duration, read on every keystroke.
#include "LibGui/qt/widget/hvdurationqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>

namespace {

// Room for the hours of long durations; 99999 hours still fit the seconds count.
const int kHoursLength = 5;

// Strings of this widget are looked up under its own context name, and come back unchanged when no
// translation is found.
QString translated(const char* text) { return QCoreApplication::translate("HVDurationQt", text); }

int field_value(const HVLineEditQt* field) { return text_to_int(field->get_text(), 0); }

}  // namespace

// The fields start blank, showing their placeholders, and the duration keeps its default value
// until set_duration or a keystroke.
HVDurationQt::HVDurationQt(QWidget* parent)
    : QWidget(parent),
      m_hoursField(nullptr),
      m_hoursSeparator(nullptr),
      m_minutesField(nullptr),
      m_minutesSeparator(nullptr),
      m_secondsField(nullptr),
      m_secondsSeparator(nullptr) {
    form();
    for (HVLineEditQt* field : {m_hoursField, m_minutesField, m_secondsField}) field->set_select_on_focus(true);
}

HVDurationQt::~HVDurationQt() = default;

// Appends to the widget's layout, so the calls in form fix the order from left to right and the
// layout must exist first. The two-character limit suits minutes and seconds; form widens it for
// hours.
HVLineEditQt* HVDurationQt::add_field(const char* name, const char* placeholder) {
    auto* field = new HVLineEditQt(this);
    field->setObjectName(name);
    field->setMinimumSize(QSize(40, 0));
    field->setMaximumSize(QSize(50, 16777215));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMaxLength(2);
    field->setPlaceholderText(translated(placeholder));
    layout()->addWidget(field);
    return field;
}

QLabel* HVDurationQt::add_separator(const char* name, const char* text) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    // An empty text skips the translation lookup and leaves the label blank.
    label->setText(*text ? translated(text) : QString());
    layout()->addWidget(label);
    return label;
}

void HVDurationQt::form() {
    if (objectName().isEmpty()) setObjectName("HVDurationQt");
    resize(212, 32);
    setWindowTitle(translated("Form"));
    auto* horizontal = new QHBoxLayout(this);
    horizontal->setObjectName("horizontalLayout");
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    m_hoursField = add_field("hoursField", "HH");
    m_hoursField->setMaxLength(kHoursLength);
    m_hoursSeparator = add_separator("hoursSeparator", ":");
    m_minutesField = add_field("minutesField", "MM");
    m_minutesSeparator = add_separator("minutesSeparator", ":");
    m_secondsField = add_field("secondsField", "SS");
    m_secondsSeparator = add_separator("secondsSeparator", "");
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Connects the on_..._textChanged slots by the children's object names, so it must come after
    // the fields are created and named. Renaming a field without its slot drops the connection.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVDurationQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDurationQt", &out, indent);
    return d.flush();
}

int HVDurationQt::set_duration(const HVDuration& duration) {
    m_duration = duration;
    return refresh();
}

// Shows m_duration without changing it. Microseconds are split off but not shown; they stay in
// m_duration until a keystroke rebuilds it from the fields.
int HVDurationQt::refresh() {
    int days = 0, hours = 0, minutes = 0, seconds = 0, micro = 0;
    m_duration.split(&days, &hours, &minutes, &seconds, &micro);
    for (HVLineEditQt* field : {m_hoursField, m_minutesField, m_secondsField}) field->set_menu_enabled(false);
    m_hoursField->set_display_only(false);
    // More than two characters, so that 120 hours stay 120 when a later keystroke rebuilds the duration.
    m_hoursField->setMaxLength(kHoursLength);
    m_hoursField->setMaximumWidth(50);
    for (QWidget* w : std::initializer_list<QWidget*>{m_minutesField, m_hoursSeparator, m_minutesSeparator,
                                                      m_secondsSeparator})
        w->show();
    // Days are folded into the hours field: 1 day, 2 hours and 5 minutes show as 26, 5 and 0.
    const int values[3] = {days * 24 + hours, minutes, seconds};
    HVLineEditQt* const fields[3] = {m_hoursField, m_minutesField, m_secondsField};
    for (int i = 0; i < 3; ++i) {
        // Unblocked, the new hours would trigger read_fields while minutes and seconds still held
        // old text, overwriting m_duration and moving the focus. The earlier blocking state is put
        // back afterwards.
        const bool blocked = fields[i]->blockSignals(true);
        fields[i]->setText(QString::number(values[i]));
        fields[i]->blockSignals(blocked);
    }
    return HVErrC_ok;
}

// Rebuilds m_duration from all three fields. Empty hours reset the whole duration to its default,
// whatever minutes and seconds hold.
void HVDurationQt::read_fields() {
    if (m_hoursField->text().isEmpty()) {
        m_duration = HVDuration();
        return;
    }
    const int hours = std::max(0, field_value(m_hoursField));
    int minutes = field_value(m_minutesField);
    int seconds = field_value(m_secondsField);
    // Out-of-range values count as zero instead of being clamped or carried over: 2 hours and 75
    // minutes is read as 2 hours.
    if (minutes < 0 || minutes > 59) minutes = 0;
    if (seconds < 0 || seconds > 59) seconds = 0;
    // Hours 1, minutes 30 and seconds 15 give 3600 + 1800 + 15 = 5415 seconds.
    m_duration.set(0, hours * 3600 + minutes * 60 + seconds, 0);
}

// The duration is updated before the signal goes out, so receivers calling get_duration see the
// new value. Focus moves on after two characters, or after one digit of at least threshold.
void HVDurationQt::field_edited(const QString& text, int threshold, HVLineEditQt* next) {
    read_fields();
    if (text.size() >= 2 || (text.size() == 1 && text.toInt() >= threshold)) {
        next->setFocus(Qt::OtherFocusReason);
        next->selectAll();
    }
    emit value_changed(QString());
}

// With threshold 3, a 2 waits for a possible second digit, while a 3 moves straight on to minutes.
void HVDurationQt::on_hoursField_textChanged(QString text) { field_edited(text, 3, m_minutesField); }

// No minute from 0 to 59 has two digits starting with 6 or more, so such a digit completes the
// field.
void HVDurationQt::on_minutesField_textChanged(QString text) { field_edited(text, 6, m_secondsField); }

// The last field has nowhere to pass the focus, so it only updates the duration and reports the
// change.
void HVDurationQt::on_secondsField_textChanged(QString) {
    read_fields();
    emit value_changed(QString());
}
