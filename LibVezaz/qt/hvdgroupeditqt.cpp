// The entry edit dialog's page for a prayer group: its form, its fields and their apply.
#include "LibVezaz/qt/hvdgroupeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds the form that edits a prayer group, fills it from the group and writes it back. A
// registration made at program start lets the entry edit dialog call build_group_pages, which
// creates the page and places it in the dialog. The constructor lays out the widgets, adds the
// buttons and then starts recording which fields the user touches in m_changedFields.
// update_display reads that set so that a redraw does not overwrite typed values, while apply
// copies the fields into the group and commits only when asked to.
const char kAppDefault[] = "<App Default>";

// The translation context is given by name because this is a free function; it has to stay equal
// to the context the texts are filed under, or they appear untranslated.
QString tr_group(const char* text) { return QCoreApplication::translate("HVDGroupEditQt", text); }

// The group kind's page in the entry edit dialog.
int build_group_pages(HVDEntryEditQt& dialog) {
    // An entry of another class gets no page, and that counts as success, not as an error.
    auto* group = dynamic_cast<HVDGroup*>(dialog.entry());
    if (group == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Group");
    auto* page = new HVDGroupEditQt(dialog.database(), group, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::GroupPage, page);
    dialog.place_in_stack(page);
    dialog.connect_own_buttons(page);
    dialog.apply_theme(page);
    return HVErrC_ok;
}

// The constant exists for the call that initialises it: it runs during static initialisation,
// before any dialog can ask for the pages of kind 'D'.
const bool s_registered = HVDEntryEditQt::register_pages('D', &build_group_pages);

}  // namespace

HVDGroupEditQt::HVDGroupEditQt(HVDatabase* database, HVDGroup* group, bool isNew, QWidget* parent)
    : HVDEntryEditPageQt(database, group, isNew, parent), m_groupDatabase(database), m_group(group) {
    // The order matters: set_up_buttons and track_changes work on a finished form, and
    // track_changes connects to widgets that setup_ui has to create first.
    setup_ui(this);
    set_up_buttons();
    track_changes();
}

HVDGroupEditQt::~HVDGroupEditQt() = default;

// Creates the widgets first and sets their texts afterwards. The object names are more than
// labels, since the automatic slot connection at the end finds the widgets by them.
void HVDGroupEditQt::setup_ui(QWidget* page) {
    if (page->objectName().isEmpty()) page->setObjectName("HVDGroupEditQt");
    page->resize(378, 563);
    page->setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout = new_tight_layout(page, "verticalLayout");
    scrollArea = named(new HVScrollAreaQt(page), "scrollArea");
    scrollArea->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it. With setWidgetResizable on, the size given here is only a starting value.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 376, 561);
    gridLayout = named(new QGridLayout(scrollAreaWidgetContents), "gridLayout");
    nameLabel = named(new QLabel(scrollAreaWidgetContents), "nameLabel");
    gridLayout->addWidget(nameLabel, 0, 0);
    nameField = named(new HVLineEditQt(scrollAreaWidgetContents), "nameField");
    gridLayout->addWidget(nameField, 0, 1);
    prayerTypeLabel = named(new QLabel(scrollAreaWidgetContents), "prayerTypeLabel");
    gridLayout->addWidget(prayerTypeLabel, 1, 0);
    prayerTypeCombo = named(new HVComboBoxQt(scrollAreaWidgetContents), "prayerTypeCombo");
    gridLayout->addWidget(prayerTypeCombo, 1, 1);
    scheduleLabel = named(new QLabel(scrollAreaWidgetContents), "scheduleLabel");
    gridLayout->addWidget(scheduleLabel, 2, 0);
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    scheduleField = named(new QLabel(scrollAreaWidgetContents), "scheduleField");
    horizontalLayout->addWidget(scheduleField);
    scheduleButton = named(new QPushButton(scrollAreaWidgetContents), "scheduleButton");
    // Only the width is limited, to 50 pixels; 16777215 is Qt's value for no maximum.
    scheduleButton->setMaximumSize(50, 16777215);
    scheduleButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    horizontalLayout->addWidget(scheduleButton);
    gridLayout->addLayout(horizontalLayout, 2, 1);
    applyCheckbox = named(new QCheckBox(scrollAreaWidgetContents), "applyCheckbox");
    gridLayout->addWidget(applyCheckbox, 3, 0, 1, 2);
    // The expanding spacer in the row below the fields takes the spare height, which keeps the
    // fields together at the top.
    gridLayout->addItem(new QSpacerItem(17, 376, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);

    page->setWindowTitle(tr_group("Group Edit"));
    nameLabel->setText(tr_group("Name"));
    nameField->setToolTip(tr_group("The name of the group."));
    nameField->setPlaceholderText(tr_group("Name of the new group..."));
    prayerTypeLabel->setText(tr_group("Default\nPrayer Type"));
    scheduleLabel->setText(tr_group("Default\nSchedule"));
    // This text stands only until update_display puts the urgency of the group's schedule in its
    // place.
    scheduleField->setText(tr_group("Schedule"));
    scheduleField->setToolTip(tr_group(
        "<html><head/><body><p>When you add a prayer for someone in this group, then set the urgency of the "
        "prayer to this value by default.</p><p>This is only used if you are using the group prayer "
        "function.</p></body></html>"));
    scheduleButton->setToolTip(tr_group(
        "<html><head/><body><p>Lets you edit the default schedule or urgency for the prayer.</p></body></html>"));
    scheduleButton->setShortcut(QKeySequence(tr_group("F6")));
    applyCheckbox->setText(tr_group("Apply Default Schedule to Prayers"));
    applyCheckbox->setToolTip(tr_group(
        "<html><head/><body><p>Lets you choose whether to apply the schedule above to new prayers when you are "
        "in this group.</p><p>If this is NOT ticked, then the default schedule for each type of prayer is "
        "used.</p></body></html>"));
    // Connects on_scheduleButton_pressed to the pressed signal of the child named
    // "scheduleButton". Renaming the slot or the widget breaks the link without a compile error,
    // and it must run after the children exist.
    QMetaObject::connectSlotsByName(page);
}

void HVDGroupEditQt::set_up_buttons() {
    HVButtonBoxQt* box = dialog_button_box();
    // Without a button box from the dialog the page stays usable but gets no OK, Cancel or Help of
    // its own.
    if (box == nullptr) return;
    box->add_ok_cancel_connected(this, &HVDGroupEditQt::ok_pressed, this, &HVDGroupEditQt::cancel_pressed);
    box->add_help_button(this, "prayer_group_edit.html", "This page lets you edit the details of a prayer group.");
}

// The signals chosen are those that Qt sends for user actions only: textEdited, activated and
// clicked stay silent when code calls setText, setCurrentIndex or setChecked. With textChanged or
// toggled, filling the form would mark its own fields as changed and later redraws would skip
// them.
void HVDGroupEditQt::track_changes() {
    connect(nameField, &QLineEdit::textEdited, this, [this] { m_changedFields.insert(nameField); });
    connect(prayerTypeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { m_changedFields.insert(prayerTypeCombo); });
    connect(applyCheckbox, &QCheckBox::clicked, this, [this] { m_changedFields.insert(applyCheckbox); });
}

std::ostream& HVDGroupEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerGroupEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

int HVDGroupEditQt::update_display() {
    auto* vezaz = dynamic_cast<HVVezaz*>(m_groupDatabase);
    if (m_group == nullptr || vezaz == nullptr) return HVErrC_ok;
    if (!changed(nameField)) nameField->set_text(m_group->display_name(), false, true);
    // The schedule texts are rewritten without a changed check, because the schedule is edited
    // directly in the group and never typed into this form.
    const HVDPrayerSchedule& schedule = m_group->schedule();
    scheduleField->setText(QString::fromStdString(schedule.urgency_text()));
    scheduleLabel->setText(QString::fromStdString(schedule.urgency_label()));
    // The choices are refilled on each redraw, so the selection has to be carried over: if the
    // group holds type 2 and the user has picked 5, the list is refilled with 5 shown. An
    // untouched combo shows the group's own type.
    const HVId shownType = changed(prayerTypeCombo) ? prayerTypeCombo->current_id() : HVId(m_group->prayer_type(), -1, -1);
    if (is_error(prayerTypeCombo->fill_choices(vezaz->prayer_mgr()->type_choice_list(kAppDefault), shownType)))
        return trace_error(HV_LOCATION);
    if (!changed(applyCheckbox)) applyCheckbox->setChecked(m_group->use_schedule());
    return HVErrC_ok;
}

// Copies the fields into the group in either case. With ok false it stops there, leaving the
// values in the group but uncommitted, as ok_pressed and the schedule button need; with ok true it
// also commits the edit under the group's id.
int HVDGroupEditQt::apply(bool ok) {
    if (m_group == nullptr) return HVErrC_ok;
    m_group->set_summary(nameField->get_text());
    m_group->set_use_schedule(applyCheckbox->isChecked());
    m_group->set_prayer_type(prayerTypeCombo->current_id().m_id);
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_groupDatabase->commit_edit(m_group->id(), "Edit Group"))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDGroupEditQt::ok_pressed() {
    // A severity of 2 or more keeps the dialog open with the fields as they are; anything lower
    // goes on to the dialog's own OK handling.
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDGroupEditQt::cancel_pressed() { HVDEntryEditPageQt::cancel_pressed(); }

void HVDGroupEditQt::on_scheduleButton_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            if (m_group == nullptr) return HVErrC_ok;
            // The editor and the redraw after it see what was typed.
            if (status_severity(apply(false)) >= 2) return trace_error(HV_LOCATION);
            HVDate start = HVDate::now();
            // The editor receives a pointer to the group's own schedule, so its changes land in
            // the group and the following update_display can show them without copying anything
            // back.
            if (status_severity(HVDPrayerScheduleEditQt::open(&m_group->edit_schedule(), start, this)) >= 2)
                return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}
