// The Preferences page of the regional settings, shown from the locale and written back on Ok.
#include "LibDate/qt/hvlocaleqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvgeopoint.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdatestyle.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Builds the regional settings page in code and moves values between its widgets and a locale.
// fill_from() shows a locale and write_into() stores the page, so the two must treat each setting
// in the same way. The locale shown is the shared HVLocale::instance(), or m_defaults while that
// is set: "Use Default" puts a new locale there, and applying the page drops it. The page changes
// the shared locale only in apply_settings(), after check_numbers() has accepted the separators.
const int kLengthUnits = 3;
// The width is in pixels and the length below in characters, so a field accepts far more text than
// it can show at once.
const int kFieldWidth = 40;
const int kFieldLength = 100;

// The context name is part of the lookup key, so it must match the one in the translation files. A
// text without a translation comes back unchanged.
QString translated(const char* text) { return QCoreApplication::translate("HVLocaleQt", text); }

// The zones the locale accepts as its default: the ±12:00 entries with daylight
// saving have codes beyond a day and would be ignored on Ok.
HVIdString default_zone_choices() {
    const HVIdString all = HVLocale::zone_choices();
    HVIdString choices;
    for (int i = 0; i < all.size(); ++i) {
        const int code = all.id_at(i).m_id;
        // The system-local entry is accepted by its own test, beside the codes that
        // is_real_zone_code() passes. Ids and names are copied as they are, so a choice keeps its
        // id even though its row may shift.
        if (code == HVZoneSystemLocal || is_real_zone_code(code)) choices.add(all.id_at(i), all.name_at(i));
    }
    return choices;
}

// The spacer expands only vertically, so the rows that hold one take up the spare height of the
// page.
void add_spacer(QGridLayout* grid, int row) {
    grid->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 1);
}

}  // namespace

HVLocaleQt::HVLocaleQt(QWidget* parent)
    : HVSettingsFormQt(parent),
      m_gridLayout(nullptr),
      m_weekStartLabel(nullptr),
      m_weekStartCombo(nullptr),
      m_dateLabel(nullptr),
      m_dateCombo(nullptr),
      m_localCheckbox(nullptr),
      m_hour24Checkbox(nullptr),
      m_timezoneLabel(nullptr),
      m_timezoneCombo(nullptr),
      m_currencyLabel(nullptr),
      m_currencyField(nullptr),
      m_numberLabel(nullptr),
      m_numberField(nullptr),
      m_decimalLabel(nullptr),
      m_decimalField(nullptr),
      m_latLonLabel(nullptr),
      m_latLonCombo(nullptr),
      m_altLabel(nullptr),
      m_altCombo(nullptr),
      m_defaultButton(nullptr) {
    // form() must run before texts(), which sets captions through the widget pointers that are
    // null until then.
    form();
    texts();
    // Connects on_defaultButton_pressed() by its name, so the button's object name "defaultButton"
    // and the slot's name must change together. It runs after form() because the button must
    // already exist as a named child.
    QMetaObject::connectSlotsByName(this);
}

HVLocaleQt::~HVLocaleQt() = default;

QLabel* HVLocaleQt::add_label(const char* name, int row) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    m_gridLayout->addWidget(label, row, 0);
    return label;
}

HVComboBoxQt* HVLocaleQt::add_combo(const char* name, int row) {
    auto* combo = new HVComboBoxQt(this);
    combo->setObjectName(name);
    m_gridLayout->addWidget(combo, row, 1);
    return combo;
}

QCheckBox* HVLocaleQt::add_check(const char* name, int row) {
    auto* check = new QCheckBox(this);
    check->setObjectName(name);
    m_gridLayout->addWidget(check, row, 1);
    return check;
}

// The field sits in a row of its own with an expanding spacer behind it, which keeps the narrow
// field at the left of the column. The grid takes ownership of that inner layout when it is added.
HVLineEditQt* HVLocaleQt::add_field(const char* layoutName, const char* fieldName, int row) {
    auto* layout = new QHBoxLayout();
    layout->setObjectName(layoutName);
    auto* field = new HVLineEditQt(this);
    field->setObjectName(fieldName);
    field->setMaximumWidth(kFieldWidth);
    field->setMaxLength(kFieldLength);
    layout->addWidget(field);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_gridLayout->addLayout(layout, row, 1);
    return field;
}

void HVLocaleQt::form() {
    if (objectName().isEmpty()) setObjectName("HVLocaleQt");
    resize(372, 401);
    // Passing the page as parent installs the grid as its layout. The add_ helpers place their
    // widgets through m_gridLayout, so it has to be created before the first of them is called.
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName("gridLayout");
    m_weekStartLabel = add_label("weekStartLabel", 0);
    m_weekStartCombo = add_combo("weekStartCombo", 0);
    m_dateLabel = add_label("dateLabel", 1);
    m_dateCombo = add_combo("dateCombo", 1);
    m_localCheckbox = add_check("localCheckbox", 2);
    m_hour24Checkbox = add_check("hour24Checkbox", 3);
    m_timezoneLabel = add_label("timezoneLabel", 4);
    m_timezoneCombo = add_combo("timezoneCombo", 4);
    // Rows are fixed numbers: 5 stays empty, and the spacers in 6 and 12 set off the block of
    // number, currency and unit settings between them. A new setting needs a free row, or it would
    // share a cell with another.
    add_spacer(m_gridLayout, 6);
    m_currencyLabel = add_label("currencyLabel", 7);
    m_currencyField = add_field("currencyLayout", "currencyField", 7);
    m_numberLabel = add_label("numberLabel", 8);
    m_numberField = add_field("numberLayout", "numberField", 8);
    m_decimalLabel = add_label("decimalLabel", 9);
    m_decimalField = add_field("decimalLayout", "decimalField", 9);
    m_latLonLabel = add_label("latLonLabel", 10);
    m_latLonCombo = add_combo("latLonCombo", 10);
    m_altLabel = add_label("altLabel", 11);
    m_altCombo = add_combo("altCombo", 11);
    add_spacer(m_gridLayout, 12);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName("horizontalLayout");
    m_defaultButton = new QPushButton(this);
    m_defaultButton->setObjectName("defaultButton");
    buttons->addWidget(m_defaultButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The button row spans both columns, so it starts under the labels instead of under the
    // fields.
    m_gridLayout->addLayout(buttons, 13, 0, 1, 2);
    // Comes last because it reads the widget members, which must all be set by now.
    set_tab_order();
}

void HVLocaleQt::set_tab_order() {
    QWidget* order[] = {m_weekStartCombo, m_dateCombo,    m_localCheckbox, m_hour24Checkbox,
                        m_timezoneCombo,  m_currencyField, m_numberField,  m_decimalField,
                        m_latLonCombo,    m_altCombo,      m_defaultButton};
    // Links each widget to the one before it, so 11 widgets need 10 calls. Qt expects such a chain
    // to be set from front to back, as pairs set out of order can undo earlier ones. The array
    // therefore follows the page from top to bottom, and a new input has to be inserted at its
    // place.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

void HVLocaleQt::texts() {
    setWindowTitle(translated("Form"));
    setAccessibleName(translated("Date and Time"));
    m_weekStartLabel->setText(translated("First Day of the Week"));
    m_dateLabel->setText(translated("Date Format"));
    m_localCheckbox->setText(translated("Local Day and Month names"));
    m_hour24Checkbox->setText(translated("24 Hour Clock"));
    m_timezoneLabel->setText(translated("Timezone"));
    m_currencyLabel->setText(translated("Currency"));
    m_numberLabel->setText(translated("Number Grouping"));
    m_decimalLabel->setText(translated("Decimal Point"));
    m_latLonLabel->setText(translated("Lat/Lon Format"));
    m_altLabel->setText(translated("Altitude Units"));
    m_defaultButton->setText(translated("Use Default"));
}

std::ostream& HVLocaleQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVLocaleQt", &out, indent);
    d.add("m_defaults", m_defaults ? "system values" : "none");
    d.write_line("Base Class");
    return HVSettingsFormQt::dump(out, indent + 1);
}

int HVLocaleQt::update_display() {
    try {
        // After "Use Default" the page keeps showing the system's values until Ok.
        return fill_from(m_defaults ? *m_defaults : *HVLocale::instance());
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Rebuilds the lists on each call, since the weekday names come from the locale being shown.
// Selections in the combos and check boxes that were not applied are replaced by that locale's
// values.
int HVLocaleQt::fill_from(const HVLocale& locale) {
    m_weekStartCombo->clear();
    // Days are added in order from 0 to 6, so a row equals its day number. That lets first_day()
    // be used as a row here and the current row be stored as the day in write_into().
    for (int day = 0; day < 7; ++day) m_weekStartCombo->add_item(HVId(day), locale.weekday_name(day, false));
    m_weekStartCombo->setCurrentIndex(locale.first_day());
    m_dateCombo->clear();
    const std::vector<HVDateStyle>& styles = HVDateStyle::table();
    for (size_t row = 0; row < styles.size(); ++row)
        m_dateCombo->add_item(HVId(static_cast<int>(row)), styles[row].label());
    // Rows follow HVDateStyle::table(), so the style index is also the row. Sorting or filtering
    // this list would break both this line and write_into().
    m_dateCombo->setCurrentIndex(locale.date_style_index());
    // Selected by id and not by row, because default_zone_choices() leaves out entries and its
    // rows need not match those of the full list.
    m_timezoneCombo->fill_choices(default_zone_choices(), HVId(locale.default_zone()));
    m_hour24Checkbox->setChecked(locale.is_24_hour_clock());
    // The check box asks for local names while the locale stores the opposite, so the value is
    // negated here and again in write_into().
    m_localCheckbox->setChecked(!locale.uses_default_names());
    // A field being typed in keeps what the user typed.
    m_currencyField->set_text(locale.currency(), true, true);
    m_decimalField->set_text(locale.decimal_point(), true, true);
    m_numberField->set_text(locale.group_separator(), true, true);
    m_latLonCombo->fill_choices(geo_format_choices(), HVId(locale.lat_lon_format()));
    m_altCombo->fill_choices(HVUnits::unit_choices(kLengthUnits), HVId(locale.alt_units()));
    return HVErrC_ok;
}

// Numbers are written and read with the decimal point: without one, or with
// one that is also the grouping, no number would read back as it was written.
int HVLocaleQt::check_numbers() const {
    // A decimal "." with grouping "," passes, and so does "." with an empty grouping. An empty
    // decimal point, or "," in both fields, is refused.
    const std::string decimal = m_decimalField->get_text();
    if (!decimal.empty() && decimal != m_numberField->get_text()) return HVErrC_ok;
    const char* message = "The decimal point must be given, and must differ from the number grouping.";
    // The message goes through "%s" so that its text is never read as a format string.
    const int status = report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", message);
    set_user_message("%s", message);
    return status;
}

// Mirrors fill_from(): the first day and the date style are stored by row, the zone, the position
// format and the altitude units by id. It only sets values; saving is left to apply_settings().
void HVLocaleQt::write_into(HVLocale& locale) const {
    locale.set_first_day(m_weekStartCombo->currentIndex());
    locale.set_date_style(m_dateCombo->currentIndex());
    locale.set_24_hour_clock(m_hour24Checkbox->isChecked());
    locale.set_uses_default_names(!m_localCheckbox->isChecked());
    locale.set_default_zone(m_timezoneCombo->current_id().m_id);
    locale.set_currency(m_currencyField->get_text());
    locale.set_decimal_point(m_decimalField->get_text());
    locale.set_group_separator(m_numberField->get_text());
    locale.set_lat_lon_format(m_latLonCombo->current_id().m_id);
    locale.set_alt_units(m_altCombo->current_id().m_id);
}

int HVLocaleQt::apply_settings() {
    try {
        // Checked before the locale is touched, so refused separators leave all its settings as
        // they were.
        if (is_error(check_numbers())) return trace_error(HV_LOCATION);
        HVLocale* locale = HVLocale::instance();
        write_into(*locale);
        // From here on update_display() shows the shared locale again, which now holds the page's
        // values. Dropping the defaults before the save keeps this true even when saving fails.
        m_defaults.reset();
        if (is_error(locale->save_settings())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// The system's values are only shown: the locale changes on Ok, so that Cancel
// leaves the formatting as it was.
void HVLocaleQt::on_defaultButton_pressed() {
    guard_slot(
        [this] {
            // Must be set before update_display(), which otherwise would show the shared locale.
            // Pressing the button again replaces the earlier object with a new one.
            m_defaults.reset(new HVLocale());
            return update_display();
        },
        HV_LOCATION);
}
