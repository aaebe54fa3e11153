// The list of prayer groups: its form, and viewing, adding, editing and deleting a group.
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Serves both as the button that delete_pressed offers and as the answer that confirm_delete
// compares with, so the whole text, options included, has to match in both places or a confirmed
// deletion is skipped.
const char kYes[] = "Yes#Default#Shortcut:y";

// Looks the text up under the class's own translation context; Qt gives the text itself back when
// there is no translation.
QString tr_list(const char* text) { return QCoreApplication::translate("PrayerGroupListQt", text); }

}  // namespace

// Only builds the widgets. The buttons and the list's edit and delete signals come with setup(),
// so a dialog has to go through open() to be usable. An m_newGroupId of -1 means that no group has
// been added.
PrayerGroupListQt::PrayerGroupListQt(PrayerDB* database, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_newGroupId(-1) {
    setup_ui(this);
}

PrayerGroupListQt::~PrayerGroupListQt() {}

// Builds the dialog, wires it with setup() and only then passes it to the widget manager.
// HVErrC_ok means that the window was opened, and says nothing about what the user did in it.
int PrayerGroupListQt::open(PrayerDB* database, QWidget* parent) {
    try {
        if (!database) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new PrayerGroupListQt(database, parent);
        if (is_error(dialog->setup())) return trace_error(HV_LOCATION);
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void PrayerGroupListQt::setup_ui(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("PrayerGroupListQt");
    dialog->resize(267, 393);
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    guideForm = named(new HVGuideFormQt(dialog), "guideForm");
    verticalLayout->addWidget(guideForm);
    groupList = named(new HVTreeWidgetQt(dialog), "groupList");
    groupList->setColumnCount(1);
    groupList->setRootIsDecorated(false);
    verticalLayout->addWidget(groupList);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    dialog->setWindowTitle(tr_list("Group List"));
    groupList->setHeaderLabels({tr_list("Prayer Groups")});
    groupList->setToolTip(tr_list("<html><head/><body><p>The list of all prayer groups you have created.</p>"
                                  "<p>Press &quot;+&quot; to add new groups.</p></body></html>"));
    // Comes last because it finds children by object name: on_groupList_idSelected is bound to the
    // idSelected signal of the child named "groupList". Renaming that child or the slot breaks the
    // link without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

int PrayerGroupListQt::setup() {
    buttonBox->set_linked_box(mButtonBox);
    // The leading 1 is the mark that Qt's SLOT() macro puts before a slot's signature. The name is
    // plain text here, so renaming close_pressed or add_pressed means changing these strings too.
    buttonBox->add_close_button("1close_pressed( )", std::string(), true, this);
    buttonBox->add_add_button("1add_pressed( )", "Create a new prayer group.", false, this);
    buttonBox->add_help_button(this, "prayer_group_list.html", "This page shows the list of prayer groups.");
    groupList->enable_list_menu(true, true, false);
    groupList->header()->show();
    connect(groupList, &HVTreeWidgetQt::delete_item, this, &PrayerGroupListQt::delete_pressed, Qt::DirectConnection);
    connect(groupList, &HVTreeWidgetQt::edit_item, this, &PrayerGroupListQt::edit_pressed, Qt::DirectConnection);
    return HVErrC_ok;
}

// There is nothing to save in this list, so it just ends with HVErrC_ok as the dialog's result.
int PrayerGroupListQt::apply_and_close() {
    done(HVErrC_ok);
    return HVErrC_ok;
}

std::ostream& PrayerGroupListQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerGroupListQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Shows the guide page only while there are no groups, then refills the list in either case, so
// that deleting the last group leaves an empty list with the guide above it.
int PrayerGroupListQt::update_display() {
    HVPersonMgr* people = m_database->person_mgr();
    if (people->group_count() == 0) {
        guideForm->show();
        if (is_error(guideForm->set_page("prayer_guide_groups.html", false))) return trace_error(HV_LOCATION);
    } else {
        guideForm->hide();
    }
    if (is_error(groupList->fill_from_id_names(people->group_choice_list(false)))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Gives the first id when several rows are selected and -1 when none is. The callers look the id
// up with find_group before they act on it.
int PrayerGroupListQt::selected_id() const {
    return groupList->m_selectedIds.size() == 0 ? -1 : groupList->m_selectedIds.first_id();
}

int PrayerGroupListQt::view_group(int groupId) {
    // A group removed since (a cancelled add, a stale row) opens nothing.
    if (m_database->person_mgr()->find_group(groupId) == nullptr) return HVErrC_ok;
    // The group's id goes in the first part of the HVId, and the other two parts stay -1.
    if (is_error(HVDEntryViewDlgQt::view_entry(m_database, HVId(groupId, -1, -1), true,
                                               HVSlotQt(this, "1details_closed( int )"), dialog_parent(this))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void PrayerGroupListQt::close_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void PrayerGroupListQt::add_pressed() {
    guard_slot(
        [this] {
            // Cleared first so that the id of an earlier add cannot pass the check in edit_closed:
            // with 12 left over, a later Ok could open group 12 again.
            m_newGroupId = -1;
            // The view of the new group follows only an Ok: a cancelled add removed the group.
            if (is_error(HVDEntryEditQt::edit_group(m_database, m_newGroupId, true,
                                                    HVSlotQt(this, "1edit_closed( int )"), dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void PrayerGroupListQt::group_added() {
    guard_slot([this] { return view_group(m_newGroupId); }, HV_LOCATION);
}

// Needs both an Ok and a real id: 0 counts as a group, -1 does not.
void PrayerGroupListQt::edit_closed(int result) {
    if (result == HVErrC_ok && m_newGroupId >= 0) group_added();
}

void PrayerGroupListQt::on_groupList_idSelected() {
    const int groupId = selected_id();
    guard_slot([this, groupId] { return view_group(groupId); }, HV_LOCATION);
}

// Only HVErrC_okFinished closes the list along with the group's view; after any other result the
// list stays open.
void PrayerGroupListQt::details_closed(int result) {
    if (result != HVErrC_okFinished) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void PrayerGroupListQt::edit_pressed() {
    const int groupId = selected_id();
    if (m_database->person_mgr()->find_group(groupId) == nullptr) return;
    guard_slot(
        [this, groupId] {
            // The empty slot means that edit_closed is not named here as it is for an add, so no
            // view of the group follows from it.
            if (is_error(HVDEntryEditQt::edit_entry(m_database, groupId, true, HVSlotQt(), dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void PrayerGroupListQt::delete_pressed() {
    HVDGroup* group = m_database->person_mgr()->find_group(selected_id());
    if (group == nullptr) return;
    const std::string name = group->display_name();
    // A group with even one member is refused here, before any question is asked.
    if (m_database->person_mgr()->group_member_count(group->id()) > 0) {
        HVMessageBoxQt::show_message("Delete Group",
                                     name + " still has members.   You need to remove them before trying again.", this);
        return;
    }
    // The group's id travels with the question, so the answer applies to the group named in it
    // even if the selection has changed meanwhile.
    HVMessageBoxQt::ask_id(group->make_id(-1), this, &PrayerGroupListQt::confirm_delete, "Delete Group",
                           "Are you sure you want to delete \"" + name + "\"?", kYes, "No#Escape#Shortcut:n", this);
}

void PrayerGroupListQt::confirm_delete(string button, HVId id) {
    HVPersonMgr* people = m_database->person_mgr();
    // The group is looked up again because it may have gone while the question was open. Any
    // answer but Yes skips the deletion and goes on to the refresh.
    if (people->find_group(id.m_id) != nullptr && button == kYes) {
        const int severity = guard_slot(
            [people, id] {
                if (is_error(people->delete_group(id.m_id))) return trace_error(HV_LOCATION);
                return HVErrC_ok;
            },
            HV_LOCATION);
        // A failure of severity 2 or more leaves the list as it was; below that the rows are read
        // afresh.
        if (severity >= 2) return;
    }
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}
