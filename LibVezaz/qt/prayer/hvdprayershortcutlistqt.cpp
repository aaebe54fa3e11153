// The list a prayer type's editor picks or adds shortcuts from.
#include "LibVezaz/qt/prayer/hvdprayershortcutlistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutviewqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QLabel>
#include <QVBoxLayout>

// Lists the database's shortcuts for a caller to pick from and reports the chosen id through a
// signal. The static open checks the database, ties shortcut_selected to the caller's slot text
// and only then hands the dialog to the widget manager. Picking a row emits the id and closes the
// list. Add closes the list as well, but passes the saved slot text on to the shortcut editor, so
// the caller need not know which route was taken. The constructor builds the widgets before the
// buttons, because the button setup uses both boxes.
HVDPrayerShortcutListQt::HVDPrayerShortcutListQt(HVVezaz* database, const std::string& slot, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_slot(slot) {
    setup_ui();
    setup_buttons();
}

HVDPrayerShortcutListQt::~HVDPrayerShortcutListQt() {}

int HVDPrayerShortcutListQt::open(HVDatabase* database, const std::string& slot, QWidget* parent) {
    try {
        auto* vezaz = dynamic_cast<HVVezaz*>(database);
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDPrayerShortcutListQt(vezaz, slot, parent);
        // The leading 2 and 1 in these texts are Qt's own marks for a signal and a slot, as its
        // SIGNAL and SLOT macros write them. Connecting comes before opening, so no selection can
        // be missed. If it fails, the dialog has not yet gone to the widget manager and is deleted
        // here.
        if (is_error(HVSlotQt(parent, slot).connect(dialog, "2shortcut_selected( int )", Qt::AutoConnection))) {
            const int status = trace_error(HV_LOCATION);
            delete dialog;
            return status;
        }
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDPrayerShortcutListQt::setup_ui() {
    setObjectName("HVDPrayerShortcutListQt");
    resize(271, 428);
    setWindowTitle("Shortcut List");
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    shortcutLabel = named(new QLabel(this), "shortcutLabel");
    shortcutLabel->setWordWrap(true);
    shortcutLabel->setMargin(10);
    shortcutLabel->setText("Select a shortcut to add, or + to create a new one.");
    verticalLayout->addWidget(shortcutLabel);
    shortcutList = named(new HVTreeWidgetQt(this), "shortcutList");
    shortcutList->setHeaderLabels({"Shortcut"});
    shortcutList->setToolTip(
        "<html><head/><body><p>The list of all shortcuts set for the system.</p><p>Press &quot;+&quot; to add a "
        "new shortcut.</p></body></html>");
    verticalLayout->addWidget(shortcutList);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Qt matches on_shortcutList_idSelected to the child by its object name, so this must run
    // after the list is created and named. Renaming either one breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void HVDPrayerShortcutListQt::setup_buttons() {
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_close_button("1close_pressed( )", std::string(), true, this);
    buttonBox->add_add_button("1add_pressed( )", "Add a new shortcut to this prayer type.", false, this);
    buttonBox->add_help_button(this, "prayer_shortcut_list.html", "This lists the shortcuts for a prayer type.");
}

std::ostream& HVDPrayerShortcutListQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerShortcutListQt", &out, indent);
    d.add("m_slot", m_slot);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDPrayerShortcutListQt::update_display() {
    // An id of -1 stands for no particular type and asks for the whole set; the type editor passes
    // its own type id to the same call.
    if (is_error(shortcutList->fill_from_id_names(m_database->prayer_mgr()->type_shortcuts(-1))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerShortcutListQt::close_pressed() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

int HVDPrayerShortcutListQt::add_pressed() {
    if (is_closing()) return 0;
    // All that the next window needs is copied to locals before the close, and the lambda below
    // captures only those, so it does not depend on this dialog still existing.
    QWidget* below = HVDPrayerShortcutViewQt::widget_below(this);
    const std::string slot = m_slot;
    HVVezaz* database = m_database;
    // At once, without the slide: the next window opens in this one's place.
    close_dialog(HVErrC_ok, true);
    return guard_slot([database, slot, below] { return HVDPrayerShortcutEditQt::open(database, -1, slot, below); },
                      HV_LOCATION);
}

void HVDPrayerShortcutListQt::on_shortcutList_idSelected() {
    if (is_closing()) return;
    emit shortcut_selected(shortcutList->m_selectedIds.first_id());
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}
