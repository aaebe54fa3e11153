// One shortcut of a prayer type shown, edited, or taken off the type.
#include "LibVezaz/qt/prayer/hvdprayershortcutviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shows one shortcut's name and description, and leads on to editing or deleting it. The static
// open looks up the record by id, and the dialog keeps a plain pointer to it together with the id
// of the prayer type it was opened from. Edit closes this dialog and opens the editor in its
// place, while delete first asks and then acts in confirm_delete. Handlers that close the dialog
// check is_closing first, so a second press during the close does nothing. This text is both the
// button offered in the question and the answer compared afterwards, so the two uses must stay
// identical.
const char kDeleteAnswer[] = "Delete#Shortcut:d";

}  // namespace

HVDPrayerShortcutViewQt::HVDPrayerShortcutViewQt(HVVezaz* database, HVDPrayerShortcut* shortcut, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_shortcut(shortcut), m_prayerType(-1) {
    setup_ui();
    setup_buttons();
}

HVDPrayerShortcutViewQt::~HVDPrayerShortcutViewQt() {}

int HVDPrayerShortcutViewQt::open(HVDatabase* database, int shortcutId, int prayerTypeId, QWidget* parent) {
    try {
        // A list with no row chosen can pass a negative id. That counts as success with nothing to
        // show, whereas an id of 0 or more that finds no record is reported as an error.
        if (shortcutId < 0) return HVErrC_ok;
        auto* vezaz = dynamic_cast<HVVezaz*>(database);
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        HVDPrayerShortcut* shortcut = vezaz->prayer_mgr()->find_shortcut(shortcutId);
        if (!shortcut) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: shortcut != nullptr");
        auto* dialog = new HVDPrayerShortcutViewQt(vezaz, shortcut, parent);
        // The type is set after construction but before the dialog opens. Until then it holds -1
        // from the constructor.
        dialog->m_prayerType = prayerTypeId;
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

QWidget* HVDPrayerShortcutViewQt::widget_below(HVDialogQt* dialog) {
    HVWidgetMgrQt* mgr = dialog->widget_mgr();
    // With no widget manager, no widget before this one, or the dialog itself returned, the result
    // falls back to the dialog's parent. That parent may itself be null, so callers get a null
    // pointer for a dialog without one.
    QWidget* below = mgr ? mgr->previous_widget(dialog) : nullptr;
    return below && below != dialog ? below : dialog->parentWidget();
}

void HVDPrayerShortcutViewQt::setup_ui() {
    setObjectName("HVDPrayerShortcutViewQt");
    resize(295, 371);
    setWindowTitle("Shortcut Details");
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    nameField = named(new QLabel(this), "nameField");
    nameField->setAlignment(Qt::AlignCenter);
    // The name is the user's own text, never markup.
    nameField->setTextFormat(Qt::PlainText);
    nameField->setText("Shortcut Name");
    verticalLayout->addWidget(nameField);
    detailsField = named(new HVTextBrowserQt(this), "detailsField");
    detailsField->setFocusPolicy(Qt::NoFocus);
    detailsField->setToolTip(
        "<html><head/><body><p>This tells you everything that applying a shortcut will do to a "
        "prayer.</p></body></html>");
    verticalLayout->addWidget(detailsField);
    verticalLayout_2->addLayout(verticalLayout);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
}

void HVDPrayerShortcutViewQt::setup_buttons() {
    // The two boxes from setup_ui are linked before any button is added, the same order the other
    // prayer dialogs use.
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_close_button("1close_pressed( )", std::string(), true, this);
    buttonBox->add_delete_button("1delete_pressed( )", "Delete this shortcut.", false, this);
    buttonBox->add_edit_button("1edit_pressed( )", "Edit this shortcut.", false, this);
    buttonBox->add_help_button(this, "prayer_shortcuts.html", "This shows the details of a shortcut.");
}

// Writes only the prayer type id and then the base class one indent deeper. The shortcut pointer
// is not followed, so a dump does not depend on the record.
std::ostream& HVDPrayerShortcutViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerShortcutDetailsQt", &out, indent);
    std::string type;
    d.add("m_prayerType", int_to_text(type, m_prayerType, std::string()));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDPrayerShortcutViewQt::update_display() {
    // After a delete the record may be gone while the close is under way.
    if (is_closing()) return HVErrC_ok;
    nameField->setText(QString::fromStdString(m_shortcut->name()));
    // The description goes in as plain text, so any markup characters in it are shown as they are,
    // just as for the name above.
    detailsField->setPlainText(
        QString::fromStdString(m_database->prayer_mgr()->shortcut_description(m_shortcut)));
    return HVErrC_ok;
}

void HVDPrayerShortcutViewQt::close_pressed() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

int HVDPrayerShortcutViewQt::edit_pressed() {
    if (is_closing()) return 0;
    // The place in the widget stack, the database and the shortcut id are all read before the
    // close. Afterwards neither the dialog nor its members are touched, which is why the lambda
    // does not capture this.
    QWidget* below = widget_below(this);
    HVVezaz* database = m_database;
    const int shortcutId = m_shortcut->id();
    // At once, without the slide: the next window opens in this one's place.
    close_dialog(HVErrC_ok, true);
    return guard_slot(
        [database, shortcutId, below] {
            return HVDPrayerShortcutEditQt::open(database, shortcutId, std::string(), below);
        },
        HV_LOCATION);
}

void HVDPrayerShortcutViewQt::delete_pressed() {
    // The answer comes to confirm_delete as the text of the chosen button, so nothing is deleted
    // here.
    HVMessageBoxQt::ask(this, &HVDPrayerShortcutViewQt::confirm_delete, "Delete Shortcut",
                        "Are you sure you want to delete \" " + m_shortcut->name() + "\"?", kDeleteAnswer,
                        "Cancel#Escape", this);
}

void HVDPrayerShortcutViewQt::confirm_delete(string answer) {
    // Any answer but the delete text leaves everything as it was. The closing check matters too,
    // because the dialog may have started to close while the question was up.
    if (answer != kDeleteAnswer || is_closing()) return;
    // The type id goes along with the shortcut id so that the manager knows which type's use is
    // being removed.
    const int severity = guard_slot(
        [this] { return m_database->prayer_mgr()->delete_shortcut(m_shortcut->id(), m_prayerType); }, HV_LOCATION);
    // Severity 2 and above counts as failure throughout these dialogs. On failure the dialog stays
    // open with its shortcut; below that it closes with a delete status, which sets it apart from
    // a plain close. For example, severity 1 still closes and severity 2 does not.
    if (severity < 2) guard_slot([this] { return close_dialog(HVErrC_okDelete, false); }, HV_LOCATION);
}
