// The compact date entry: day, month and year fields in the user's order, their parsing
// and the picker they open.
#include "LibGui/qt/widget/hvdateselectqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QString translated(const char* text) { return QCoreApplication::translate("HVDateSelectQt", text); }

int field_value(const HVLineEditQt* field) { return text_to_int(field->get_text(), 0); }

}  // namespace

// The date order is read from the locale once, here, so a later change of style does not reach an
// existing widget. The field pointers stay null until form() has made the widgets.
HVDateSelectQt::HVDateSelectQt(QWidget* parent)
    : QWidget(parent),
      m_dayField(nullptr),
      m_daySep(nullptr),
      m_monthField(nullptr),
      m_monthSep(nullptr),
      m_yearField(nullptr),
      m_expandButton(nullptr),
      m_dateOrder(HVLocale::instance()->date_style()) {
    form();
}

HVDateSelectQt::~HVDateSelectQt() = default;

HVLineEditQt* HVDateSelectQt::add_field(const char* name) {
    auto* field = new HVLineEditQt(this);
    // The object name is what ties the field to its slot: "dayField" leads to
    // on_dayField_textChanged(). Renaming one without the other cuts the connection.
    field->setObjectName(name);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    field->setMaximumSize(QSize(30, 16777215));
    // This only suggests a keypad to on-screen keyboards; letters from a real keyboard still get
    // in.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMaxLength(2);
    layout()->addWidget(field);
    return field;
}

QLabel* HVDateSelectQt::add_separator(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setText(translated("/"));
    layout()->addWidget(label);
    return label;
}

void HVDateSelectQt::form() {
    if (objectName().isEmpty()) setObjectName("HVDateSelectQt");
    resize(262, 33);
    // The layout must be made first, since add_field() and add_separator() append to layout().
    auto* horizontal = new QHBoxLayout(this);
    horizontal->setObjectName("horizontalLayout");
    horizontal->setSpacing(1);
    horizontal->setContentsMargins(0, 0, 5, 0);
    m_dayField = add_field("dayField");
    m_daySep = add_separator("daySep");
    m_monthField = add_field("monthField");
    m_monthSep = add_separator("monthSep");
    m_yearField = add_field("yearField");
    m_yearField->setMaximumSize(QSize(60, 16777215));
    m_yearField->setMaxLength(4);
    horizontal->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_expandButton = new QPushButton(this);
    m_expandButton->setObjectName("expandButton");
    m_expandButton->setFixedSize(25, 25);
    m_expandButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    horizontal->addWidget(m_expandButton);
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 7 is the last spacer, after three fields, two separators, a spacer and the button (0 to
    // 6). It takes the spare width and keeps the rest at the left; adding an item before it shifts
    // this index.
    horizontal->setStretch(7, 10);
    setWindowTitle(translated("Form"));
    m_dayField->setPlaceholderText(translated("DD"));
    m_monthField->setPlaceholderText(translated("MM"));
    m_yearField->setPlaceholderText(translated("YYYY"));
    // Has to come after all children are made and named, because it looks them up by name.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVDateSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDateSelectQt", &out, indent);
    return d.flush();
}

// The members are named for their place, not their content: m_dayField is the first field,
// m_monthField the second and m_yearField the third. Order 0 reads them as month, day, year, order
// 2 as year, month, day, and other values as day, month, year. Code that wants a certain part of
// the date must go through these three getters.
HVLineEditQt* HVDateSelectQt::year_field() const { return m_dateOrder == 2 ? m_dayField : m_yearField; }

HVLineEditQt* HVDateSelectQt::month_field() const { return m_dateOrder == 0 ? m_dayField : m_monthField; }

HVLineEditQt* HVDateSelectQt::day_field() const {
    if (m_dateOrder == 0) return m_monthField;
    return m_dateOrder == 2 ? m_yearField : m_dayField;
}

// Emits no changed(), so a caller can load a date without hearing its own change back.
int HVDateSelectQt::set_date(const HVDate& date) {
    m_date = date;
    refresh_fields();
    return HVErrC_ok;
}

HVDate HVDateSelectQt::get_date() const { return m_date; }

// Runs on each edit of a field. Once no field is empty, a year being typed as 2024 passes through
// 2, 20 and 202, and listeners of changed() see those steps too.
void HVDateSelectQt::parse_fields() {
    // A half-typed date is no date: without this, an emptied field would give the year 0.
    for (const HVLineEditQt* field : {m_dayField, m_monthField, m_yearField})
        if (field->text().isEmpty()) {
            m_date = HVDate();
            return;
        }
    HVDateDetails details;
    details.m_year = field_value(year_field());
    // Months and days count from 0 in the details: 15/03/2024 in day-first order gives month 2 and
    // day 14.
    details.m_month = field_value(month_field()) - 1;
    details.m_dayMonth = field_value(day_field()) - 1;
    // The fields hold no time of day, so noon is used.
    details.m_hour = 12;
    details.m_minute = 0;
    details.m_second = 0;
    m_date = details.to_date(HVZoneKeep);
}

void HVDateSelectQt::advance_if(bool advance, HVLineEditQt* next) {
    if (!advance) return;
    next->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the next digit replaces it instead of being added to it.
    next->selectAll();
}

void HVDateSelectQt::on_dayField_textChanged(QString text) {
    // The date is parsed before changed() goes out, so a listener calling get_date() gets the new
    // one.
    parse_fields();
    // The focus moves on when no further digit can follow. A year needs four. A month of 2 or more
    // is complete with one digit, while 1 may become 10 to 12; a day is complete from 4, while 3
    // may become 30 or 31. A leading 0 waits for its second digit.
    const int n = text.size();
    const int v = text.toInt();
    if (m_dateOrder == 2)
        advance_if(n == 4, m_monthField);
    else
        advance_if(n >= 2 || (n == 1 && v >= (m_dateOrder == 0 ? 2 : 4)), m_monthField);
    emit changed();
}

void HVDateSelectQt::on_monthField_textChanged(QString text) {
    parse_fields();
    const int n = text.size();
    const int v = text.toInt();
    // The second field is the day in order 0, hence the limit 4, and the month in the other
    // orders, hence 2.
    advance_if(n >= 2 || (n == 1 && v >= (m_dateOrder == 0 ? 4 : 2)), m_yearField);
    emit changed();
}

void HVDateSelectQt::on_yearField_textChanged(QString) {
    parse_fields();
    emit changed();
}

void HVDateSelectQt::on_expandButton_clicked() {
    try {
        // The choice arrives through date_selected(), not as a result of this call. The present
        // date is handed over with it.
        if (is_error(HVDateTimeSelectQt::pick_date_text(this, &HVDateSelectQt::date_selected, false, m_date, this)))
            trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

void HVDateSelectQt::date_selected(string text) {
    m_date.set_from_expression(text, nullptr, nullptr);
    refresh_fields();
    // Sent by hand, because refresh_fields() keeps the fields' own signals blocked.
    emit changed();
}

// Writes m_date into the fields, and sets lengths, widths and hints anew by date order, since the
// year may stand first or last.
void HVDateSelectQt::refresh_fields() {
    for (HVLineEditQt* field : {m_dayField, m_monthField, m_yearField}) {
        field->set_menu_enabled(false);
        // Unblocked, the first text written would run parse_fields() while other fields may still
        // be empty, and that would clear m_date before the rest is written.
        field->blockSignals(true);
    }
    m_dayField->set_display_only(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_daySep, m_monthSep, m_monthField, m_yearField}) w->show();
    for (HVLineEditQt* field : {day_field(), month_field()}) {
        field->setMaxLength(2);
        field->setMaximumWidth(30);
    }
    // The limit is set before the text: a first field still held to 2 characters would cut 2024 to
    // 20.
    year_field()->setMaxLength(4);
    year_field()->setMaximumWidth(60);
    day_field()->setPlaceholderText(translated("DD"));
    month_field()->setPlaceholderText(translated("MM"));
    year_field()->setPlaceholderText(translated("YYYY"));
    // An invalid date empties the fields, so their placeholders show.
    const bool valid = m_date.is_valid();
    day_field()->set_text(valid ? m_date.format("%d") : std::string(), true, false);
    month_field()->set_text(valid ? m_date.format("%m") : std::string(), true, false);
    year_field()->set_text(valid ? m_date.format("%Y") : std::string(), true, false);
    // Signals are switched on whatever their state was before, so a block set by a caller on these
    // fields does not outlast this call.
    for (HVLineEditQt* field : {m_dayField, m_monthField, m_yearField}) field->blockSignals(false);
}
