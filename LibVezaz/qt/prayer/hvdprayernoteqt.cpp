// The dialog that turns a quick note into a new prayer or an update of one.
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The kinds an open note is meant for: a prayer, a prayer's update, any.
const int kPrayerTarget = 'Y';
const int kUpdateTarget = 'J';
const int kAnyTarget = -1;

}  // namespace

// The dialog keeps the note's id and not a pointer, because the note can be deleted while the
// window is open. setup_form has to run before setup_buttons, which connects the widgets it
// creates.
HVDPrayerNoteQt::HVDPrayerNoteQt(HVVezaz* database, int noteId, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_noteId(noteId),
      m_verticalLayout2(nullptr),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_verticalLayout(nullptr),
      m_pasteLabel(nullptr),
      m_updateButton(nullptr),
      m_prayerButton(nullptr),
      m_prayerUpdateButton(nullptr),
      m_keepCheck(nullptr),
      m_noteField(nullptr),
      m_buttonBox(nullptr) {
    setup_form();
    setup_buttons();
}

HVDPrayerNoteQt::~HVDPrayerNoteQt() {}

void HVDPrayerNoteQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVDPrayerNoteQt");
    resize(374, 545);
    setWindowTitle("Note...");
    m_verticalLayout2 = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    // The outer layout stacks three parts in the order they are added: the upper button box, the
    // framed contents and the lower button box.
    m_verticalLayout2->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_mainFrame->setStyleSheet(QString());
    m_verticalLayout = new QVBoxLayout(m_mainFrame);
    m_verticalLayout->setObjectName("verticalLayout");
    m_verticalLayout->setSpacing(8);
    m_verticalLayout->setContentsMargins(3, 3, 3, 3);
    m_pasteLabel = named(new QLabel("This text is now available to paste...", m_mainFrame), "pasteLabel");
    m_updateButton = named(new QPushButton("Update Existing Prayer", m_mainFrame), "updateButton");
    m_prayerButton = named(new QPushButton("Create New Prayer", m_mainFrame), "prayerButton");
    m_prayerUpdateButton = named(new QPushButton("Create New Prayer with Update", m_mainFrame), "prayerUpdateButton");
    m_keepCheck = named(new QCheckBox("Keep this note (otherwise delete)", m_mainFrame), "keepCheck");
    m_noteField = named(new HVTextEditQt(m_mainFrame), "noteField");
    // The order of this list is the order on screen from top to bottom. A new widget has to be
    // added here as well, since being a child of the frame does not place it in the layout.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pasteLabel, m_updateButton, m_prayerButton,
                                                           m_prayerUpdateButton, m_keepCheck, m_noteField})
        m_verticalLayout->addWidget(widget);
    m_verticalLayout2->addWidget(m_mainFrame);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_verticalLayout2->addWidget(m_buttonBox);
}

void HVDPrayerNoteQt::setup_buttons() {
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVDPrayerNoteQt::close_pressed, "Close this window", true);
    m_buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this note.", true, true, this,
                                      &HVDPrayerNoteQt::delete_pressed, "Del");
    // These three buttons sit in the form itself, so they are connected directly and not through
    // the button box.
    connect(m_updateButton, &QPushButton::clicked, this, &HVDPrayerNoteQt::add_update);
    connect(m_prayerButton, &QPushButton::clicked, this, &HVDPrayerNoteQt::add_prayer);
    connect(m_prayerUpdateButton, &QPushButton::clicked, this, &HVDPrayerNoteQt::add_prayer_update);
}

std::ostream& HVDPrayerNoteQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDPrayerNoteQt", &out, indent);
    d.write_line("Base Class");
    // The base class writes its part one level deeper, below the heading just written.
    return HVDialogQt::dump(out, indent + 1);
}

HVDBNote* HVDPrayerNoteQt::note() const { return m_database->queries_and_notes()->find_note(m_noteId); }

int HVDPrayerNoteQt::open_note(HVVezaz* database, int noteId, QWidget* parent) {
    // The id is checked before a window is built, so a wrong one leaves nothing to clean up. The
    // note can still vanish later, which is why update_display and do_delete test for it again.
    if (database->queries_and_notes()->find_note(noteId) == nullptr)
        return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: note != nullptr");
    // A QPointer turns null by itself when its window is destroyed, so the failure path below can
    // tell whether there is still something to delete.
    QPointer<HVDPrayerNoteQt> window = new HVDPrayerNoteQt(database, noteId, parent);
    if (is_error(HVWidgetMgrQt::open_widget(window, false, false))) {
        // The failure is recorded before the clean-up, and that status is what the caller gets.
        const int status = trace_error(HV_LOCATION);
        // deleteLater leaves the destruction to the event loop, so the window is not destroyed in
        // the middle of this call.
        if (window) window->deleteLater();
        return status;
    }
    return HVErrC_ok;
}

// What the user typed stays: the stored text fills the field only while it
// is untouched.
int HVDPrayerNoteQt::update_display() {
    const HVDBNote* current = note();
    // When the note is gone the field keeps the text it has, so the user can still copy it.
    if (current == nullptr || m_noteField->document()->isModified()) return HVErrC_ok;
    m_noteField->set_text(current->text());
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDPrayerNoteQt::copy_text() {
    m_noteField->selectAll();
    // The text comes from the field and not from the stored note, so the clipboard includes
    // whatever the user has changed.
    QApplication::clipboard()->setText(QString::fromStdString(m_noteField->get_text()));
}

// The shared first steps of the conversions: the text to the clipboard, the
// note made the open note for that kind, and unless kept, this window closing
// with the editor opened on it.
int HVDPrayerNoteQt::activate(int target) {
    copy_text();
    // The box is read once, so the flag given to the note and the closing of the window agree.
    // Ticked passes 1 and leaves auto-close alone; unticked passes 0 and turns auto-close on.
    const bool keep = m_keepCheck->isChecked();
    // This call gets the id, the keep flag and the target but no text, so changes typed in the
    // field travel by the clipboard alone.
    m_database->queries_and_notes()->activate_note(m_noteId, keep ? 1 : 0, target);
    if (!keep) set_auto_close(true);
    return HVErrC_ok;
}

int HVDPrayerNoteQt::do_add_prayer(int target) {
    // The note has to be the open note before the editor appears, because the editor picks it up
    // from there. activate returns ok in every case, so its result is not tested.
    activate(target);
    // The type is -1 here, where the prayer list passes its own type when it adds a prayer.
    if (is_error(HVDEntryEditQt::edit_prayer(m_database, -1, -1, -1, true, HVSlotQt(), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerNoteQt::add_prayer() { guard_slot([this] { return do_add_prayer(kPrayerTarget); }, HV_LOCATION); }

void HVDPrayerNoteQt::add_prayer_update() {
    // This differs from add_prayer in the target alone. Both open the same editor, so the target
    // is what tells the two requests apart.
    guard_slot([this] { return do_add_prayer(kUpdateTarget); }, HV_LOCATION);
}

int HVDPrayerNoteQt::do_add_update() {
    // This path goes through the choice of a person before any prayer is reached, and it marks the
    // note with neither of the two specific kinds.
    activate(kAnyTarget);
    // This request is made whether or not the note is kept, unlike the auto-close in activate. It
    // comes before the person list opens, and is left out when this window has no widget manager.
    if (find_widget_mgr(this) != nullptr) HVWidgetMgrQt::request_auto_close();
    if (is_error(HVDPersonListQt::open(m_database, std::string(), "Select the person for the update.", std::string(),
                                       this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerNoteQt::add_update() { guard_slot([this] { return do_add_update(); }, HV_LOCATION); }

int HVDPrayerNoteQt::do_delete() {
    // Deleting overrides a ticked keep box.
    m_keepCheck->setChecked(false);
    // Copying first means the text can still be pasted after the note is gone.
    copy_text();
    // A note that has already been deleted is no failure, and the window simply closes. If the
    // deletion itself fails, the window stays open.
    if (note() != nullptr && is_error(m_database->delete_object(m_noteId, "Finished with note.")))
        return trace_error(HV_LOCATION);
    return close_dialog(HVErrC_ok, false);
}

void HVDPrayerNoteQt::delete_pressed() { guard_slot([this] { return do_delete(); }, HV_LOCATION); }

// Plain closing neither activates nor deletes the note.
void HVDPrayerNoteQt::close_pressed() { guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION); }
