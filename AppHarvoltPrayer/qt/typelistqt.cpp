// The list of prayer types: its form, showing a type and adding one.
#include "AppHarvoltPrayer/qt/typelistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QVBoxLayout>

// Builds the widgets only. The buttons and the rows come from setup(), which open() calls, so a
// dialog constructed directly has an empty list and no buttons in its boxes.
TypeListQt::TypeListQt(HVVezaz* database, QWidget* parent) : HVDialogQt(parent), m_database(database) {
    setup_ui(this);
}

TypeListQt::~TypeListQt() {}

// Checks the database before anything is built, because setup() reads the types through it at
// once. Setup comes before open_widget, so the dialog is already filled when it is handed over.
// Failures come back as error codes, while exceptions are rethrown with this location added.
int TypeListQt::open(HVVezaz* database, QWidget* parent) {
    try {
        if (!database) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new TypeListQt(database, parent);
        if (is_error(dialog->setup())) return trace_error(HV_LOCATION);
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void TypeListQt::setup_ui(QDialog* dialog) {
    // A name given earlier is kept; the class name is only the fallback.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("TypeListQt");
    dialog->resize(271, 350);
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    typeList = new HVTreeWidgetQt(dialog);
    typeList->setObjectName("typeList");
    typeList->setColumnCount(1);
    typeList->setRootIsDecorated(false);
    verticalLayout->addWidget(typeList);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    dialog->setWindowTitle(QCoreApplication::translate("TypeListQt", "Prayer Types"));
    typeList->setHeaderLabels({QCoreApplication::translate("TypeListQt", "Prayer Types")});
    typeList->setToolTip(QCoreApplication::translate(
        "TypeListQt",
        "<html><head/><body><p>A list of all the different type of prayer to choose from.</p></body></html>"));
    // Connects on_typeList_idSelected to the idSelected signal of the child named "typeList". It
    // has to come after the children have their object names, and renaming the child or the slot
    // would break the link without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

int TypeListQt::setup() {
    buttonBox->set_linked_box(mButtonBox);
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature. The text is matched at
    // run time, so it must be kept in step with the slot's name.
    buttonBox->add_close_button("1close_pressed( )", std::string(), true, this);
    buttonBox->add_add_button("1add_pressed( )", "Add a new prayer type.", false, this);
    buttonBox->add_help_button(this, "prayer_types.html", "This page lists all of the available prayer types.");
    typeList->header()->show();
    return update_display();
}

std::ostream& TypeListQt::dump(std::ostream& out, int indent) const {
    HVDump d("TypeListQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Refills the list from the prayer manager's current types. It serves the first fill in setup()
// and the refresh after each editor call.
int TypeListQt::update_display() {
    if (is_error(typeList->fill_from_id_names(m_database->prayer_mgr()->type_choice_list(std::string()))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void TypeListQt::close_pressed() {
    // A slot returns nothing to its caller, so the lambda's error code goes to guard_slot instead.
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void TypeListQt::add_pressed() {
    guard_slot(
        [this] {
            // The id -1 with true asks for a new type; on_typeList_idSelected passes a real id
            // with false. The list is refilled only when the call reports no error.
            if (is_error(HVDPrayerTypeEditQt::open(m_database, -1, true, this))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

void TypeListQt::on_typeList_idSelected() {
    // A click on no row selects nothing.
    if (typeList->m_selectedIds.size() == 0) return;
    // Only the first selected id is used. It is copied to a local so that the lambda does not
    // depend on the selection, which belongs to the list being refilled.
    const int typeId = typeList->m_selectedIds.first_id();
    guard_slot(
        [this, typeId] {
            if (is_error(HVDPrayerTypeEditQt::open(m_database, typeId, false, this))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}
