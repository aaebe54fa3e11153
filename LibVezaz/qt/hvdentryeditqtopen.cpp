// The openers of the entry edit dialog: each finds or creates its entry, then
// one path locks it, builds the dialog and shows it.
#include "LibVezaz/qt/hvdentryeditqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdprayertypewaitqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QPointer>

namespace {

// Each opener gets its entry from a manager or the database, by id or newly made, and passes it to
// open_dialog. There the edit begins first, then the dialog is built, the caller's callback is
// connected to its closing, and it is shown embedded or through run_dialog. A failure after the
// edit has begun releases the edit again. Errors travel back as status codes, traced at each
// level. With no prayer types yet, the prayer opener starts the type editor instead and leaves the
// prayer to a waiting object.
int missing(const char* text) { return report_error(HVErrC_Assert, HV_LOCATION, "%s", text); }

// The object the new entry is filed under: the record parentId when positive, else the database.
HVDBObject* filing_parent(HVVezaz* database, int parentId) {
    return parentId > 0 ? database->find_object(parentId) : nullptr;
}

// The edit of a record whose dialog did not open, released again.
void release_edit(HVDatabase* database, int id) {
    // The record is looked up again by id and its lock tested, so nothing is cancelled when the
    // record is gone or its edit has already ended.
    const HVDBObject* record = database->find_object(id);
    if (record != nullptr && record->is_locked()) database->cancel_edit(id);
}

}  // namespace

// The entry must not be null, which the openers check before calling. The id is read once at the
// start, so the failure path works without touching the entry again.
int HVDEntryEditQt::open_dialog(HVVezaz* database, HVDEntry* entry, bool creating, const std::string& text, bool embed,
                                const HVSlotQt& callback, QWidget* parent) {
    const int id = entry->id();
    if (is_error(database->begin_edit(id, creating, -1))) {
        // The status is taken before the delete, so the caller gets the failure of begin_edit and
        // not the outcome of the clean-up.
        const int status = trace_error(HV_LOCATION);
        // A record made for this edit is not left behind when its edit cannot begin.
        if (creating) database->delete_object(id, "Cancel object creation");
        return status;
    }
    // Set only once the edit has begun, and kept even when the dialog then fails to open.
    s_lastEditedId = id;
    // A QPointer turns null when its dialog is deleted, so the clean-up below cannot touch a
    // dialog that is already gone. It also stays null when the constructor throws.
    QPointer<HVDEntryEditQt> dialog;
    int status = HVErrC_ok;
    try {
        dialog = new HVDEntryEditQt(database, entry, creating, text, parent);
        // The leading 2 is the code Qt's SIGNAL macro puts before a signature. Connecting before
        // the dialog is shown lets the callback hear even a close that follows at once.
        status = callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection);
        if (!is_error(status)) status = embed ? HVWidgetMgrQt::open_widget(dialog, false, false) : run_dialog(dialog);
    } catch (const HVErrDetails&) {
        // A thrown HVErrDetails becomes a status here, so it takes the same clean-up path as a
        // returned error.
        status = current_error_status();
    }
    if (!is_error(status)) return HVErrC_ok;
    status = trace_error(HV_LOCATION);
    // No record stays locked, and no dialog stays behind, after a failed opening.
    release_edit(database, id);
    // The deletion is left to the event loop, so a dialog with calls still on the stack is not
    // destroyed beneath them.
    if (dialog) dialog->deleteLater();
    return status;
}

int HVDEntryEditQt::edit_entry(HVVezaz* database, int id, bool embed, HVSlotQt callback, QWidget* parent) {
    // This opener cannot create, since an id alone does not tell which kind to make: 0 is looked
    // up, -1 is refused.
    if (id < 0) return missing("Assertion Failed: id >= 0");
    HVDEntry* entry = database->find_entry(id);
    if (entry == nullptr) return missing("Assertion Failed: entry != nullptr");
    if (is_error(open_dialog(database, entry, false, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_event(HVVezaz* database, int id, int parentId, bool embed, HVSlotQt callback,
                               QWidget* parent) {
    HVEventMgr* events = database->event_mgr();
    HVDEntry* event = nullptr;
    // An id of -1 with parentId 7 makes an event under object 7; with parentId 0 the manager is
    // given nullptr as the parent. An id of 0 or more is looked up.
    if (id < 0) {
        HVDBObject* made = nullptr;
        if (is_error(events->new_event(filing_parent(database, parentId), &made))) return trace_error(HV_LOCATION);
        // The cast gives null both when nothing was made and when the object is of another class;
        // the check below catches either case.
        event = dynamic_cast<HVDEvent*>(made);
    } else {
        event = events->find_event(id);
    }
    if (event == nullptr) return missing("Assertion Failed: event != nullptr");
    if (is_error(open_dialog(database, event, id < 0, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_group(HVVezaz* database, int& id, bool embed, HVSlotQt callback, QWidget* parent) {
    HVPersonMgr* people = database->person_mgr();
    HVDGroup* group = nullptr;
    // Must be read before id is overwritten: if -1 became 42 for the new group, a later test of id
    // < 0 would open it as an existing one.
    const bool creating = id < 0;
    if (creating) {
        if (is_error(people->new_group(group))) return trace_error(HV_LOCATION);
        // The reference hands the new group's id to the caller, even when the dialog fails to open
        // afterwards.
        if (group != nullptr) id = group->id();
    } else {
        group = people->find_group(id);
    }
    if (group == nullptr) return missing("Assertion Failed: group != nullptr");
    if (is_error(open_dialog(database, group, creating, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_journal(HVVezaz* database, int id, int parentId, bool embed, const std::string& text,
                                 HVSlotQt callback, QWidget* parent) {
    HVJournalMgr* journals = database->journal_mgr();
    HVDEntry* journal = nullptr;
    if (id < 0) {
        HVDBObject* made = nullptr;
        if (is_error(journals->new_journal(filing_parent(database, parentId), &made))) return trace_error(HV_LOCATION);
        journal = dynamic_cast<HVDJournal*>(made);
    } else {
        journal = journals->find_journal(id);
    }
    if (journal == nullptr) return missing("Assertion Failed: journal != nullptr");
    // The text goes to the dialog for a found journal as well as for a new one.
    if (is_error(open_dialog(database, journal, id < 0, text, embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_person(HVVezaz* database, int id, const std::string& typedName, const std::string& text,
                                bool embed, HVSlotQt callback, QWidget* parent) {
    HVPersonMgr* people = database->person_mgr();
    HVDPerson* person = nullptr;
    if (id < 0) {
        // The typed name is used only here; a person found by id keeps the stored name.
        if (is_error(people->new_person(person, typedName))) return trace_error(HV_LOCATION);
        const int groupId = HVDPrayer::current_prayer_group();
        // Only a new person joins the current prayer group, and a negative group id means no group
        // is added. This happens before the edit begins.
        if (person != nullptr && groupId >= 0) person->add_group(groupId);
    } else {
        person = people->find_person(id);
    }
    if (person == nullptr) return missing("Assertion Failed: person != nullptr");
    if (is_error(open_dialog(database, person, id < 0, text, embed, callback, parent))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_prayer(HVVezaz* database, int id, int prayerTypeId, int personId, bool embed,
                                HVSlotQt callback, QWidget* parent) {
    HVPrayerMgr* prayers = database->prayer_mgr();
    // This test comes before the id is looked at, so it holds for existing prayers too.
    if (prayers->type_count() == 0) {
        HVMessageBoxQt::show_message("No Prayer Types", "You will need to create a prayer type first.", parent);
        // The prayer follows only when the type editor closes with Ok.
        if (s_typeEditor == nullptr) return HVErrC_ok;
        auto* wait = new HVDPrayerTypeWaitQt(database, prayerTypeId, personId, embed, callback, parent);
        // The leading 1 is the code Qt's SLOT macro puts before a signature, so the editor reports
        // to the waiting object, which holds the arguments for the prayer.
        if (is_error(s_typeEditor(database, HVSlotQt(wait, "1type_editor_closed( int )"), parent))) {
            const int status = trace_error(HV_LOCATION);
            // An editor that failed to open will not report back, so the waiting object is deleted
            // here.
            delete wait;
            return status;
        }
        // Success here means only that the type editor was opened; no prayer has been made yet.
        return HVErrC_ok;
    }
    HVDPrayer* prayer = nullptr;
    // Only -1 creates here, while the event, group, journal and person openers take any negative
    // id. An id of -2 is looked up.
    if (id == -1) {
        if (is_error(prayers->new_prayer(prayer, prayerTypeId))) return trace_error(HV_LOCATION);
        // With a personId of -1 the new prayer keeps the person that new_prayer gave it.
        if (prayer != nullptr && personId >= 0) prayer->set_person_id(personId);
    } else {
        prayer = prayers->find_prayer(id);
    }
    if (prayer == nullptr) return missing("Assertion Failed: prayer != nullptr");
    if (is_error(open_dialog(database, prayer, id == -1, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
