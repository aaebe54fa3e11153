// The database tab of the settings: its widgets, what it shows and what Ok writes.
#include "LibDatabase/qt/hvdbsettingsformqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvcloudsettingsformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <charconv>

namespace {

// Builds the database tab, fills it from the open database and writes back what was typed. The
// constructor creates the widgets first, then sets their texts and connects them, because both
// later steps use the widget pointers that the first one fills in. update_display copies the
// stored values into the widgets and apply_settings copies them back; both return early while no
// database is set. The buttons and the session radio do not wait for apply_settings: their signals
// lead straight to slots of this class.
QString tr_page(const char* text) { return QCoreApplication::translate("HVDBSettingsFormQt", text); }

QLabel* new_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* new_button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

HVDBSettingsFormQt::HVDBSettingsFormQt(QWidget* parent) : HVSettingsFormQt(parent), m_database(nullptr) {
    build_widgets();
    build_texts();
    connect_widgets();
}

HVDBSettingsFormQt::~HVDBSettingsFormQt() = default;

// Stops at the first step that fails and returns its error, so the database page may already be in
// the dialog when the cloud page fails. The database is set before add_form, so the page already
// has its data when the dialog receives it.
int HVDBSettingsFormQt::add_pages(HVSettingsQt* settings, HVDatabase* database, HVDBManagerQt* window,
                                  bool withCloud) {
    auto* page = new HVDBSettingsFormQt(settings);
    page->set_database(database);
    if (is_error(settings->add_form(page, ":/LibGui/images/32/DB.png"))) return trace_error(HV_LOCATION);
    if (!withCloud) return HVErrC_ok;
    auto* cloud = new HVCloudSettingsFormQt(settings);
    if (is_error(cloud->set_context(database, window))) {
        // The cloud page has not been handed to add_form yet, so it is deleted here rather than
        // left as a stray child of the dialog.
        delete cloud;
        return trace_error(HV_LOCATION);
    }
    if (is_error(settings->add_form(cloud, ":/LibGui/images/32/Cloud.png"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Stacks the four buttons in column 1 of a nested grid, rows 0 to 3, while the expanding spacer in
// column 0 pushes them to the right. The nested grid has no parent until addLayout puts it into
// row 2, column 1 of the page's grid, which then owns it.
void HVDBSettingsFormQt::build_snapshot_buttons(QGridLayout* grid) {
    auto* inner = new QGridLayout();
    inner->setObjectName("gridLayout_2");
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    // The object name is part of the wiring: connectSlotsByName splits
    // on_takeSnapshotButton_pressed into the child name "takeSnapshotButton" and the signal
    // "pressed". If the name changes without the slot, the code still compiles but the button does
    // nothing. The restore button follows the same rule.
    m_takeSnapshotButton = new_button(this, "takeSnapshotButton");
    m_restoreSnapshotButton = new_button(this, "restoreSnapshotButton");
    m_cleanButton = new_button(this, "cleanButton");
    m_errorLogButton = new_button(this, "errorLogButton");
    int row = 0;
    for (QPushButton* button : {m_takeSnapshotButton, m_restoreSnapshotButton, m_cleanButton, m_errorLogButton})
        inner->addWidget(button, row++, 1);
    grid->addLayout(inner, 2, 1);
}

void HVDBSettingsFormQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVDBSettingsFormQt");
    resize(322, 430);
    // Passing the page as parent installs this grid as its layout. Labels go in column 0 and
    // fields in column 1; row 2 is left for build_snapshot_buttons.
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    m_autosaveLabel = new_label(this, "autosaveLabel");
    grid->addWidget(m_autosaveLabel, 0, 0);
    m_autosaveCheckbox = new QCheckBox(this);
    m_autosaveCheckbox->setObjectName("autosaveCheckbox");
    grid->addWidget(m_autosaveCheckbox, 0, 1);
    m_backupsLabel = new_label(this, "backupsLabel");
    m_backupsLabel->setWordWrap(true);
    grid->addWidget(m_backupsLabel, 1, 0);
    m_backupsField = new HVLineEditQt(this);
    m_backupsField->setObjectName("backupsField");
    // This is only a hint for on-screen keyboards and does not filter what is typed or pasted, so
    // backups_value must still check the text.
    m_backupsField->setInputMethodHints(Qt::ImhDigitsOnly);
    grid->addWidget(m_backupsField, 1, 1);
    build_snapshot_buttons(grid);
    m_filenameLabel = new_label(this, "filenameLabel");
    grid->addWidget(m_filenameLabel, 3, 0);
    m_filenameField = new HVTextBrowserQt(this);
    m_filenameField->setObjectName("filenameField");
    m_filenameField->setReadOnly(true);
    grid->addWidget(m_filenameField, 3, 1);
    m_noteLabel = new_label(this, "noteLabel");
    grid->addWidget(m_noteLabel, 4, 0);
    m_noteField = new HVLineEditQt(this);
    m_noteField->setObjectName("noteField");
    grid->addWidget(m_noteField, 4, 1);
    m_sessionGroup = new QGroupBox(this);
    m_sessionGroup->setObjectName("sessionGroup");
    auto* column = new QVBoxLayout(m_sessionGroup);
    // Both radios share the group box as parent, which makes Qt treat them as exclusive: checking
    // one unchecks the other.
    m_lastFilesRadio = new QRadioButton(m_sessionGroup);
    m_lastFilesRadio->setObjectName("lastFilesRadio");
    column->addWidget(m_lastFilesRadio);
    m_sessionRadio = new QRadioButton(m_sessionGroup);
    m_sessionRadio->setObjectName("sessionRadio");
    column->addWidget(m_sessionRadio);
    grid->addWidget(m_sessionGroup, 5, 0, 1, 2);
    // The last row takes up spare height, so the rows above stay together at the top when the
    // dialog grows.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 1);
}

void HVDBSettingsFormQt::build_texts() {
    setWindowTitle(tr_page("Form"));
    // Its tab shows an icon only: this is what a screen reader calls it.
    setAccessibleName(tr_page("Database"));
    m_autosaveLabel->setText(tr_page("Auto Save"));
    m_autosaveCheckbox->setText(tr_page("Save automatically"));
    m_autosaveCheckbox->setToolTip(tr_page("Save the file automatically after making changes and when quitting."));
    m_backupsLabel->setText(tr_page("Snapshots to Keep"));
    m_backupsField->setToolTip(
        tr_page("The system can automatically keep backups of this file.   How many do you want to keep?"));
    m_takeSnapshotButton->setText(tr_page("Take Snapshot"));
    m_takeSnapshotButton->setToolTip(tr_page("Take a snapshot of the database right now."));
    m_restoreSnapshotButton->setText(tr_page("Restore Snapshot"));
    m_restoreSnapshotButton->setToolTip(tr_page("Restore the database to a saved version."));
    m_cleanButton->setText(tr_page("Clean File"));
    m_errorLogButton->setText(tr_page("Error Log"));
    m_filenameLabel->setText(tr_page("File Name"));
    m_filenameField->setToolTip(tr_page("The name that the file is saved to."));
    m_noteLabel->setText(tr_page("Notes URL"));
    // Qt shows this tip as rich text, so the angle brackets of $<Note> and the ampersand in the
    // address must be written as entities, or they would be read as markup.
    m_noteField->setToolTip(tr_page("<html><head/><body><p>URL to send quick notes to.</p>"
                                    "<p>The note text is in the variable $&lt;Note&gt;</p>"
                                    "<p>Example: mailto:notes@example.com?subject=Reminder&amp;body=$&lt;Note&gt;"
                                    "</p></body></html>"));
    m_sessionGroup->setTitle(tr_page("Open Files at Startup"));
    m_lastFilesRadio->setText(tr_page("Re-open last open files"));
    m_sessionRadio->setText(tr_page("Always re-open current files"));
}

void HVDBSettingsFormQt::connect_widgets() {
    connect(m_cleanButton, &QPushButton::clicked, this, &HVDBSettingsFormQt::clean_pressed);
    // The signal toggled comes both when the radio is checked and when it is unchecked, so this
    // one connection covers both choices; save_session reads the radio to see which was made.
    connect(m_sessionRadio, &QRadioButton::toggled, this, &HVDBSettingsFormQt::save_session);
    connect(m_errorLogButton, &QPushButton::clicked, this, &HVDBSettingsFormQt::show_error_log);
    // The two snapshot slots follow their buttons by name.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVDBSettingsFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBSettingsFormQt", &out, indent);
    d.write_line("Base Class");
    return HVSettingsFormQt::dump(out, indent + 1);
}

// Shortens the path only when it lies under the data folder. The slash added to the folder keeps a
// sibling out: with "/home/u/data", the path "/home/u/data/a.db" is shortened but
// "/home/u/data2/a.db" is shown in full. It needs a database, which update_display has checked.
std::string HVDBSettingsFormQt::shown_file_name() const {
    const std::string& path = m_database->file_name();
    const std::string folder = HVApplication::app_data_dir() + "/";
    return path.compare(0, folder.size(), folder) == 0 ? file_name_part(path) : path;
}

int HVDBSettingsFormQt::update_display() {
    if (!m_database) return HVErrC_ok;
    m_filenameField->setPlainText(QString::fromStdString(shown_file_name()));
    m_backupsField->set_text(std::to_string(m_database->files()->backup_count()), false, false);
    m_autosaveCheckbox->setChecked(m_database->files()->auto_save());
    m_noteField->set_text(m_database->queries_and_notes()->note_url(), false, false);
    // The stored setting: clearing the session empties it, not the list in memory.
    const bool session = !HVParam::instance()->system_value("LastSession", "").empty();
    const QSignalBlocker lastBlocker(m_lastFilesRadio);
    // Checking either radio below can toggle this one, and its signal would run save_session, so
    // merely showing the page would rewrite or clear the stored session. The blockers last until
    // the method returns.
    const QSignalBlocker sessionBlocker(m_sessionRadio);
    (session ? m_sessionRadio : m_lastFilesRadio)->setChecked(true);
    return HVErrC_ok;
}

bool HVDBSettingsFormQt::backups_value(int& count) const {
    const std::string text = m_backupsField->get_text();
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and stops at the first character that does not fit, so the end
    // pointer has to be compared too. "12" gives 12; "12a" stops early, " 5" does not start, and a
    // number too large for int sets an error. "-1" is parsed but fails the test for 0 or more. As
    // count may be changed even when the result is false, callers must look at the result first.
    const auto result = std::from_chars(text.data(), end, count);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && count >= 0;
}

// A count that is not a whole number keeps the old one: a typo must not switch
// the snapshots off.
int HVDBSettingsFormQt::apply_settings() {
    if (!m_database) return HVErrC_ok;
    int count = 0;
    // The check result is kept and reported at the end, so a bad count does not stop auto-save and
    // the notes address from being stored.
    const bool countValid = backups_value(count);
    if (countValid) m_database->set_backup_count(count);
    m_database->files()->set_auto_save(m_autosaveCheckbox->isChecked());
    m_database->queries_and_notes()->set_note_url(m_noteField->get_text());
    if (!countValid)
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "Snapshots to Keep must be a whole number.");
    return HVErrC_ok;
}
