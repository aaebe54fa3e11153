// The pictures of the prayer shortcuts and the sequence dialog: a prayer
// type with its shortcuts beside the editor of one of them, and the dialog
// that turns a repeating event into a sequence.
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentrysequenceqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// A type "Family" listing two shortcuts; the id of the first.
int fill_shortcuts(HVVezaz& database, int& typeId) {
    // Gives -1 on failure, which the caller tells from an id by its sign. The type's id goes out
    // through typeId as soon as the type exists, so it may be set even when -1 comes back.
    if (is_error(database.create(std::string(), false))) return -1;
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return -1;
    type->set_name("Family");
    typeId = type->id();
    int first = -1;
    // Both shortcuts are added to the type, but the id of the first alone is kept: first is -1 on
    // the first round and takes the id, and on the second it is no longer negative and stays.
    for (const char* name : {"Pray again soon", "Answered"}) {
        HVDPrayerShortcut* shortcut = nullptr;
        if (is_error(prayers->new_shortcut(shortcut)) || shortcut == nullptr) return -1;
        shortcut->set_name(name);
        type->add_shortcut(shortcut->id());
        if (first < 0) first = shortcut->id();
    }
    // The first shortcut is the one the editor will show, so it gets settings worth a picture: a
    // function that adds urgency, the amount 3, the step to the next prayer and a description. The
    // second has a name and nothing more.
    HVDPrayerShortcut* soon = prayers->find_shortcut(first);
    soon->set_mod_function(HVDPrayerShortcut::AddUrgency);
    soon->edit_schedule().set_urgency(3);
    soon->set_go_next(true);
    soon->set_description("Raises the urgency and moves on.");
    return first;
}

// Stacks two dialogs in one window: the type editor opens first, then the shortcut editor with the
// type editor as its parent. The picture is of the whole window and so takes in both.
bool draw_shortcut_editor(const std::string& folder) {
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    int typeId = -1;
    const int shortcutId = fill_shortcuts(*database, typeId);
    if (shortcutId < 0) {
        std::cerr << "pshort: no shortcuts to show\n";
        return false;
    }
    HVDBManagerQt window(database.get());
    window.setWindowTitle("Harvolt Prayer");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(760, 680);
    if (!shown_and_exposed(&window)) return false;
    if (is_error(HVDPrayerTypeEditQt::open(database.get(), typeId, false, &window))) return false;
    HVDialogQt* typeEditor = manager->stack_top_dialog();
    // The type editor must have come to rest before the second dialog is opened on top of it; the
    // pointer is also needed as that dialog's parent.
    if (typeEditor == nullptr || !wait_until([typeEditor] { return !typeEditor->is_moving(); })) return false;
    if (is_error(HVDPrayerShortcutEditQt::open(database.get(), shortcutId, std::string(), typeEditor))) return false;
    // After the second open the top of the stack is a different dialog, so it is asked for again.
    // Any other class gives null and ends the attempt.
    auto* editor = qobject_cast<HVDPrayerShortcutEditQt*>(manager->stack_top_dialog());
    if (editor == nullptr || !wait_until([editor] { return editor->isVisible() && !editor->is_moving(); }))
        return false;
    QCoreApplication::processEvents();
    const bool saved = save_picture(window.grab(), folder, "prayer-shortcut-edit.png");
    manager->close_all();
    // Closing the editor can leave an object locked for editing. The edit of the shortcut is then
    // given up, so that the database is not destroyed in the middle of it.
    if (database->any_object_locked()) database->cancel_edit(shortcutId);
    return saved;
}

// Needs no main window: the dialog is modal and is pictured on its own by grab_modal(). The event
// lives in a database of its own, apart from the one with the shortcuts.
bool draw_sequence(const std::string& folder) {
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    if (is_error(database->create(std::string(), false))) return false;
    HVDBObject* made = nullptr;
    if (is_error(database->event_mgr()->new_event(nullptr, &made))) return false;
    // new_event() hands back the general object type, so the cast is needed to reach the repeat
    // rule, and it also catches a null or an object of another class.
    auto* event = dynamic_cast<HVDEvent*>(made);
    if (event == nullptr) return false;
    event->set_summary("Home group #1");
    // The rule is read from its stored text form; a text that cannot be read ends here and not in
    // an empty dialog.
    if (is_error(event->repeat().read_text("T=3@N=1@D=3@A=68400;"))) return false;
    QPixmap picture;
    // The opening call does not return until the dialog is closed, which grab_modal() does after
    // its grab. The database and the event are captured by reference and stay alive throughout.
    return grab_modal([&] { HVDEntrySequenceQt::open(database.get(), event, 0, HVSlotQt(), nullptr); }, picture) &&
           save_picture(picture, folder, "entry-sequence.png");
}

}  // namespace

// The sequence dialog is drawn if the shortcut picture was saved, and not otherwise.
bool draw_pshort(const std::string& folder) { return draw_shortcut_editor(folder) && draw_sequence(folder); }

}  // namespace hvshots
