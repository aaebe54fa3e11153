// The prayer page of the settings dialog: its fields, filled from the database and saved back.
#include "AppHarvoltPrayer/qt/prayersettingsqt.h"

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>
#include <cstdlib>

namespace {
// The text's leading integer, 0 when it starts with no number.
int text_to_int(const std::string& text) {
    // Parsing stops at the first character that is not part of the number: "12abc" gives 12, while
    // "abc" and an empty text give 0.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // A long can be wider than an int, so the value is limited before the cast: "99999999999"
    // becomes 1000000000. Numbers too big even for a long are already cut to its limits by strtol.
    return static_cast<int>(std::max<long>(std::min<long>(value, 1000000000L), -1000000000L));
}
}  // namespace

// Both pointers stay null until set_database is called, and until then filling and saving the page
// do nothing.
PrayerSettingsQt::PrayerSettingsQt(QWidget* parent)
    : HVSettingsFormQt(parent), m_database(nullptr), m_mainWindow(nullptr) {
    setup_ui();
    // Must follow setup_ui, which creates the field and gives it a fixed tooltip that this one
    // replaces. Calling retranslate_ui again later would bring the fixed text back.
    m_urlField->setToolTip(QString::fromStdString(HVPersonData::contact_url_help()));
    set_help("prayer_settings.html", std::string());
}

// The widgets are children of this form, so Qt deletes them with it.
PrayerSettingsQt::~PrayerSettingsQt() = default;

// Labels go in column 0 and the add_check and add_line_edit fields in column 2 of the same row, so
// a new setting needs the same row number in both calls. The layout must exist before any of these
// helpers run.
QLabel* PrayerSettingsQt::add_label(const char* name, int row, bool wordWrap) {
    QLabel* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(wordWrap);
    m_gridLayout->addWidget(label, row, 0);
    return label;
}

QCheckBox* PrayerSettingsQt::add_check(const char* name, int row) {
    QCheckBox* check = new QCheckBox(this);
    check->setObjectName(name);
    m_gridLayout->addWidget(check, row, 2);
    return check;
}

HVLineEditQt* PrayerSettingsQt::add_line_edit(const char* name, int row) {
    HVLineEditQt* edit = new HVLineEditQt(this);
    edit->setObjectName(name);
    m_gridLayout->addWidget(edit, row, 2);
    return edit;
}

// Builds one row for each setting, creating the layout first because the helpers add to it. The
// texts come last, as retranslate_ui uses the labels and fields made here.
void PrayerSettingsQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("PrayerSettingsQt");
    resize(355, 300);
    setStyleSheet(QString());
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName("gridLayout");
    m_gridLayout->setHorizontalSpacing(3);
    m_gridLayout->setVerticalSpacing(5);
    m_gridLayout->setContentsMargins(5, 5, 5, 5);
    m_delayLabel = add_label("delayLabel", 0, false);
    m_delayField = add_line_edit("delayField", 0);
    m_defaultLabel = add_label("defaultLabel", 1, false);
    m_defaultCombo = new HVComboBoxQt(this);
    m_defaultCombo->setObjectName("defaultCombo");
    m_gridLayout->addWidget(m_defaultCombo, 1, 2);
    m_focusLabel = add_label("focusLabel", 2, false);
    m_focusField = add_line_edit("focusField", 2);
    m_showFocusLabel = add_label("showFocusLabel", 3, false);
    m_showAllCheck = add_check("showAllCheck", 3);
    m_combineLabel = add_label("combineLabel", 4, false);
    m_combineCheck = add_check("combineCheck", 4);
    // This label and the URL label wrap by themselves; the other long labels carry their line
    // breaks in the text.
    m_eventLabel = add_label("eventLabel", 5, true);
    m_eventCheck = add_check("eventCheck", 5);
    m_initialLabel = add_label("initialLabel", 6, false);
    m_initialCheckbox = add_check("initialCheckbox", 6);
    m_urlLabel = add_label("urlLabel", 7, true);
    m_urlField = add_line_edit("urlField", 7);
    // The expanding spacer below the last row takes up spare height, so the settings stay together
    // at the top. A new row has to go above it, which means moving it down.
    m_gridLayout->addItem(new QSpacerItem(20, 212, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 1);
    retranslate_ui();
}

// Holds the fixed texts apart from the layout, so they can be set again without rebuilding the
// widgets.
void PrayerSettingsQt::retranslate_ui() {
    setWindowTitle("Form");
    setAccessibleName("Prayer");
    m_delayLabel->setText("Wait between prayers\n(in seconds)");
    m_delayField->setToolTip(
        "<html><head/><body><p>To stop you whizzing through the prayers without really praying, you can set a "
        "delay before the app will let you go to the next prayer.</p></body></html>");
    m_defaultLabel->setText("Default prayer type");
    m_defaultCombo->setToolTip("<html><head/><body><p>When you create a new prayer from the main screen, what "
                               "type of prayer should it be.</p></body></html>");
    m_focusLabel->setText("Days for Focus Prayers");
    m_focusField->setToolTip("The number of days that a Focus Prayer should stay after being marked.");
    m_showFocusLabel->setText("Show prayers on\nmain page");
    m_showAllCheck->setToolTip("Should we show the person/summary of the focus prayers on the main screen, or just "
                               "the number of focus prayers (to make them more private).");
    m_combineLabel->setText("Prayer session cover\nnormal and focus");
    m_combineCheck->setToolTip("When praying, pray both normal and focus prayers in one session.");
    m_eventLabel->setText("Contact reminders for events");
    m_initialLabel->setText("Initial update for\nnew prayers");
    m_initialCheckbox->setToolTip("If this is set, then prompt for an update as soon as the prayer is created.");
    m_urlLabel->setText("Default Contact URL");
    m_urlField->setToolTip(
        "The default URL to use for contact tasks. Can use the following variables:\n- $<FirstName> The persons "
        "first name.\n- $<LastName> The persons last name.\n- $<FullName> The full name of the person.\n- $<Email> "
        "The email address of the person.");
}

// Only keeps the pointers. The fields show the database's values after the next update_display.
int PrayerSettingsQt::set_database(PrayerDB* database, PrayerMainQt* mainWindow) {
    m_database = database;
    m_mainWindow = mainWindow;
    return HVErrC_ok;
}

// Copies the stored settings into the fields, overwriting edits not yet saved. Each field set here
// has its counterpart in apply_settings, and a new setting needs both.
int PrayerSettingsQt::update_display() {
    if (m_database == nullptr) return HVErrC_ok;
    const HVPrayerMgr& prayers = *m_database->prayer_mgr();
    m_delayField->set_text(std::to_string(prayers.delay()), true, true);
    // The saved default type is read back from the chosen entry's user data, so the entries must
    // carry the type ids there and not just the names.
    HVWindowQt::fill_id_combo(m_defaultCombo, prayers.type_choice_list(std::string()), prayers.default_type());
    m_focusField->set_text(std::to_string(prayers.focus_days()), true, true);
    m_showAllCheck->setChecked(prayers.show_prayer());
    m_combineCheck->setChecked(prayers.combine_focus());
    m_eventCheck->setChecked(prayers.event_contact());
    m_initialCheckbox->setChecked(prayers.initial_update());
    m_urlLabel->show();
    m_urlField->show();
    // The contact URL belongs to the person manager, unlike the other settings on this page, which
    // the prayer manager keeps.
    m_urlField->set_text(m_database->person_mgr()->contact_url_template(), true, true);
    return HVErrC_ok;
}

// Writes every field back, changed or not, so the page must have been filled by update_display
// first; otherwise blank fields would replace the stored values.
int PrayerSettingsQt::apply_settings() {
    if (m_database == nullptr) return HVErrC_ok;
    HVPrayerMgr& prayers = *m_database->prayer_mgr();
    // Stored as the praying screen arms it: a negative wait would never end.
    prayers.set_delay(HVDPrayerPrayQt::clamp_delay(text_to_int(m_delayField->get_text())));
    // With no entry chosen the data is an invalid QVariant, and toInt then gives 0.
    prayers.set_default_type(m_defaultCombo->currentData(Qt::UserRole).toInt());
    // Only the limits in text_to_int apply here: an empty field stores 0, and a negative number is
    // passed on as typed.
    prayers.set_focus_days(text_to_int(m_focusField->get_text()));
    prayers.set_event_contact(m_eventCheck->isChecked());
    // This setting decides whether the main window's review, pray and focus lists name single
    // prayers or show only types and a count.
    prayers.set_show_prayer(m_showAllCheck->isChecked());
    prayers.set_combine_focus(m_combineCheck->isChecked());
    prayers.set_initial_update(m_initialCheckbox->isChecked());
    m_database->person_mgr()->set_contact_url_template(m_urlField->get_text());
    return HVErrC_ok;
}

// Writes the base class's state one level deeper under its own heading; the values in this page's
// fields are not included.
std::ostream& PrayerSettingsQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerSettingsQt", &out, indent);
    d.write_line("Base Class");
    HVSettingsFormQt::dump(out, indent + 1);
    return out;
}
