// The scripts of one record, added, edited and deleted, and those of its spec for viewing.
#include "LibDatabase/qt/hvscriptlistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/qt/hvscripteditqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows two lists of scripts, one that can be changed and one from the spec for viewing. A script
// is known by its index throughout: filling stores it in the row's id, and activating, editing or
// deleting a row hands it on to the script editor or to the removal. Since an index is valid for
// the present order alone, both lists are filled again after an edit or a delete. Deleting goes
// through a question whose answer comes back in a callback, so the conditions are checked again
// there.
const char* const kBusyText = "Finish or cancel the open edit first.";

HVTreeWidgetQt* new_script_list(QWidget* parent, const char* name, const QString& tip) {
    auto* list = new HVTreeWidgetQt(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({QWidget::tr("Name"), QWidget::tr("Shortcut")});
    list->setToolTip(tip);
    return list;
}

// The name given here matters beyond styling: the button's slot is found by it when the slots are
// connected.
QPushButton* new_list_button(QWidget* parent, const char* name, const char* icon, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

// One row per script, keyed by its index.
void fill_scripts(HVTreeWidgetQt* list, const HVDBObject* owner) {
    // The rows are added between begin_fill and end_fill. A null owner still passes through both,
    // so a record without a spec gets an empty list.
    list->begin_fill();
    for (int i = 0; owner && i < owner->script_count(); ++i) {
        const HVDBScript* script = owner->script_at(i);
        list->add_item(HVId(i, -1, -1), script->name(), script->shortcut());
    }
    list->end_fill();
}

}  // namespace

HVScriptListQt::HVScriptListQt(HVDatabase* database, HVDBObject* owner, QWidget* parent)
    : HVWidgetQt(parent),
      m_scriptList(nullptr),
      m_specScriptList(nullptr),
      m_addButton(nullptr),
      m_editButton(nullptr),
      m_deleteButton(nullptr),
      m_database(database),
      m_owner(owner) {
    // The lists must exist before update_display fills them.
    setup_ui();
    display_error_status(update_display(), 2);
}

HVScriptListQt::~HVScriptListQt() = default;

void HVScriptListQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVScriptListQt");
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_scriptList = new_script_list(this, "scriptList", tr("The scripts of this record."));
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName("buttonLayout");
    m_addButton = new_list_button(this, "addScriptButton", ":/LibGui/images/32/Add.png", tr("Add a script."));
    m_editButton = new_list_button(this, "editScriptButton", ":/LibGui/images/32/Edit.png",
                                   tr("Edit the selected script."));
    m_deleteButton = new_list_button(this, "deleteScriptButton", ":/LibGui/images/32/Delete.png",
                                     tr("Delete the selected script."));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    auto* specLabel = new QLabel(tr("Scripts of the record's spec:"), this);
    specLabel->setObjectName("specScriptLabel");
    m_specScriptList = new_script_list(this, "specScriptList", tr("The scripts that the record's spec gives it."));
    layout->addWidget(m_scriptList);
    layout->addLayout(buttons);
    layout->addWidget(specLabel);
    layout->addWidget(m_specScriptList);
    // These slots do not follow the on_name_signal pattern, so they are connected by hand.
    connect(m_scriptList, &QTreeWidget::itemActivated, this, &HVScriptListQt::user_row_activated);
    connect(m_specScriptList, &QTreeWidget::itemActivated, this, &HVScriptListQt::spec_row_activated);
    // Connects the on_..._pressed slots by object name, so it has to run after the buttons are
    // made and named. Renaming "addScriptButton" without its slot would leave the button dead.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVScriptListQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVScriptListQt", &out, indent);
    d.add("m_owner", m_owner ? std::to_string(m_owner->id()) : std::string("null"));
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVScriptListQt::update_display() {
    fill_scripts(m_scriptList, m_owner);
    // The spec is looked up by id at each refresh and not kept, so a changed spec id shows at the
    // next one. It is passed on as a record, since a spec holds its scripts the same way.
    const HVObjectSpec* spec = m_database && m_owner ? m_database->find_object_spec(m_owner->spec_id()) : nullptr;
    fill_scripts(m_specScriptList, spec);
    return HVErrC_ok;
}

int HVScriptListQt::selected_index() const {
    // The selection is checked against the present script count: a selected index 2 with two
    // scripts left gives -1, and the callers then do nothing.
    const int index = m_scriptList->m_selectedIds.first_id();
    return m_owner && index >= 0 && index < m_owner->script_count() ? index : -1;
}

// A delete would change a record that another edit holds, and that edit's
// Cancel would undo it (the script editor refuses the same way).
bool HVScriptListQt::owner_free() {
    if (!m_owner->is_locked()) return true;
    HVMessageBoxQt::show_message("Scripts", kBusyText, this);
    return false;
}

// The editor itself refuses to edit a record that another edit holds.
int HVScriptListQt::open_editor(HVDBObject* owner, int index, bool editable) {
    const int status = HVScriptEditQt::open(m_database, owner, index, editable, parentWidget());
    if (is_error(status)) trace_error(HV_LOCATION);
    // A result of 2 or more returns at once with the lists as they were. Otherwise both are filled
    // again, so that a new script or a changed name shows.
    if (display_error_status(status, 2) >= 2) return status;
    return update_display();
}

void HVScriptListQt::on_addScriptButton_pressed() {
    // The index -1 asks the editor for a new script.
    if (m_database && m_owner) display_error_status(open_editor(m_owner, -1, true), 2);
}

void HVScriptListQt::on_editScriptButton_pressed() {
    if (!m_database || !m_owner) return;
    const int index = selected_index();
    if (index >= 0) display_error_status(open_editor(m_owner, index, true), 2);
}

void HVScriptListQt::user_id_activated(int index) {
    if (m_database && m_owner) display_error_status(open_editor(m_owner, index, true), 2);
}

void HVScriptListQt::spec_id_activated(int index) {
    // This index counts within the spec's scripts, not the record's own; passing false for
    // editable makes the editor look there.
    if (m_database && m_owner) display_error_status(open_editor(m_owner, index, false), 2);
}

// The script index is the first part of the row's id: the third script has HVId(2, -1, -1), which
// gives 2.
void HVScriptListQt::user_row_activated(QTreeWidgetItem* row) { user_id_activated(m_scriptList->item_id(row).m_id); }

void HVScriptListQt::spec_row_activated(QTreeWidgetItem* row) {
    spec_id_activated(m_specScriptList->item_id(row).m_id);
}

void HVScriptListQt::on_deleteScriptButton_pressed() {
    if (!m_database || !m_owner) return;
    const int index = selected_index();
    // Checked before the question, so that the user is not asked about a delete that cannot be
    // done now.
    if (index < 0 || !owner_free()) return;
    // The index travels inside the id and comes back to delete_confirmed with the answer.
    HVMessageBoxQt::ask_id(HVId(index, -1, -1), this, &HVScriptListQt::delete_confirmed, "Delete Script",
                           "Are you sure you want to delete this script.", HVMessageBox::ButtonYes,
                           HVMessageBox::ButtonNo, this);
}

// Saved as its own step, as the script editor saves its changes.
int HVScriptListQt::delete_script(int index) {
    // The record may have lost scripts while the question was open. An index now past the end
    // deletes nothing, saves no step and counts as success.
    if (index < 0 || index >= m_owner->script_count()) return HVErrC_ok;
    if (is_error(m_owner->remove_script_at(index))) return trace_error(HV_LOCATION);
    // Marked after the removal and before the save, so that the save finds the record changed. A
    // failed removal returns earlier and saves nothing.
    m_owner->mark_modified(HV_LOCATION, true);
    if (is_error(m_database->save_changes("Delete Script"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVScriptListQt::delete_confirmed(string button, HVId id) {
    // The lock is tested a second time, because another edit may have taken the record between the
    // question and the answer.
    if (button != HVMessageBox::ButtonYes || !m_database || !m_owner || !owner_free()) return;
    const int status = delete_script(id.m_id);
    if (display_error_status(status, 2) >= 2) return;
    // Renumbers the rows: after deleting index 0 of three, the former 1 and 2 become 0 and 1. Old
    // row ids would point at the wrong scripts.
    display_error_status(update_display(), 2);
}
