// Undo and redo, forced recalculation, notification targets and the help menu.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/qt/hvdbmanagerqtimpl.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDatabase/qt/hvscripteditqt.h"
#include "LibDatabase/qt/hvspeclistqt.h"
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/help/hvreleasenoteqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace {

// Notifications the window answers itself (first numbers).
const int kSpecErrorId = -100;
const int kSpecOrQueryErrorId = -101;
const int kScriptErrorId = -102;
const int kQuickNoteId = -1001;

const char* const kSchemaChanged = "2schema_changed( )";

bool is_yes(const std::string& answer) { return answer == HVMessageBox::ButtonYes; }

bool has_first(const HVIdList& ids, int first) { return ids.contains(HVId(first)); }

void show_status(int status) { display_error_status(status, 2); }

}  // namespace

// Undo and redo reload the whole database, which replaces every record:
// refused while a record is held by an open edit.
bool HVDBManagerQt::history_refused(const std::string& title) {
    HVDatabase* db = database();
    if (db == nullptr || !db->any_object_locked()) return false;
    HVMessageBoxQt::show_message(title, "Finish or cancel the open edit first.", this);
    return true;
}

// The embedded windows hold records that the reload replaces.
void HVDBManagerQt::close_embedded_windows() {
    if (widget_mgr() != nullptr) show_status(guarded_step([this] { return widget_mgr()->close_all(); }, HV_LOCATION));
}

void HVDBManagerQt::run_history_step(const std::string& title, int (HVDBSession::*step)()) {
    HVDatabase* db = database();
    if (db == nullptr || history_refused(title)) return;
    close_embedded_windows();
    const int status = guarded_step([db, step] { return (db->session()->*step)(); }, HV_LOCATION);
    if (!db->is_loaded()) {
        display_error_status(status, 3);
        read_again_after(title);
        return;
    }
    if (display_error_status(status, 2) >= 2) return;
    show_status(guarded_step([this] { return update_display(); }, HV_LOCATION));
}

// A step that failed while it read the database again left nothing loaded:
// the file is read again as it is on disk (its main file and session), so
// that no command meets an unloaded database. Should that fail too, the
// file is opened as at the start, whose questions lead to a loaded file or
// to the program's end.
void HVDBManagerQt::read_again_after(const std::string& title) {
    HVDatabase* db = database();
    const std::string file = db->file_name();
    const int status = guarded_step(
        [db, &file] {
            if (is_error(db->unload())) return trace_error(HV_LOCATION);
            return db->open(file, false, std::string(), true, db->session()->has_session_file(file), false);
        },
        HV_LOCATION);
    if (is_error(status)) {
        display_error_status(status, 3);
        show_status(guarded_step([this, &file] { return load_database(file, std::string(), false, false); },
                                 HV_LOCATION));
        return;
    }
    HVMessageBoxQt::show_message(
        title, title + " could not be completed: " + file + " was read again as it is on disk.", this);
    show_status(guarded_step([this] { return update_display(); }, HV_LOCATION));
}

void HVDBManagerQt::undo_selected() {
    HVDatabase* db = database();
    if (db == nullptr || history_refused("Undo")) return;
    HVMessageBoxQt::ask(this, &HVDBManagerQt::confirm_undo, "Undo", "Undo " + db->undo_label() + "?",
                        HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
}

void HVDBManagerQt::confirm_undo(string answer) {
    if (is_yes(answer)) run_history_step("Undo", &HVDBSession::undo);
}

void HVDBManagerQt::redo_selected() {
    HVDatabase* db = database();
    if (db == nullptr || history_refused("Redo")) return;
    HVMessageBoxQt::ask(this, &HVDBManagerQt::confirm_redo, "Redo", "Redo " + db->redo_label() + "?",
                        HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
}

void HVDBManagerQt::confirm_redo(string answer) {
    if (is_yes(answer)) run_history_step("Redo", &HVDBSession::redo);
}

void HVDBManagerQt::force_recalculate() {
    if (m_recalcAction != nullptr && m_recalcButton != nullptr) {
        m_recalcAction->setIcon(m_busyIcon);
        m_recalcButton->setIcon(m_busyIcon);
        m_recalcButton->repaint();
    }
    m_fullUpdatePending = true;
    // Lets the busy icon show before the pass.
    QCoreApplication::processEvents();
    show_status(guarded_step([this] { return recalculate(); }, HV_LOCATION));
}

void HVDBManagerQt::object_specs_applied() {
    show_status(guarded_step([this] { return recalculate(); }, HV_LOCATION));
}

void HVDBManagerQt::quick_note() {
    if (m_notesToolbar != nullptr) m_notesToolbar->add_note(this);
}

bool HVDBManagerQt::first_script_error(HVDBScript*& script, int& objectId, int& specId) const {
    objectId = -1;
    specId = -1;
    HVDatabase* db = database();
    script = db != nullptr ? db->scripts()->next_script(nullptr, objectId, specId) : nullptr;
    return script != nullptr;
}

int HVDBManagerQt::open_spec_list(int specId) {
    if (is_error(HVSpecListQt::open(database(), specId, HVSlotQt(this, kSchemaChanged), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::select_notified(HVIdList ids) {
    ids.remove(HVId(kSpecErrorId));
    ids.remove(HVId(kSpecOrQueryErrorId));
    if (has_first(ids, kScriptErrorId)) {
        HVDBScript* script = nullptr;
        int objectId = -1;
        int specId = -1;
        if (first_script_error(script, objectId, specId)) {
            if (objectId >= 0) {
                ids.append(HVId(objectId));
            } else if (specId > 0 && is_error(open_spec_list(specId))) {
                return trace_error(HV_LOCATION);
            }
        }
        ids.remove(HVId(kScriptErrorId));
    } else if (has_first(ids, kQuickNoteId) && m_notesToolbar != nullptr) {
        for (const HVId& id : ids)
            if (id.has_id(kQuickNoteId) && is_error(m_notesToolbar->go_to_note(id.m_seq)))
                return trace_error(HV_LOCATION);
    }
    if (is_error(open_notified(ids))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBManagerQt::notify_selected(HVIdList ids) {
    show_status(guarded_step([this, &ids] { return select_notified(ids); }, HV_LOCATION));
}

int HVDBManagerQt::open_script_error() {
    HVDBScript* script = nullptr;
    int objectId = -1;
    int specId = -1;
    if (!first_script_error(script, objectId, specId)) return HVErrC_ok;
    if (specId >= 0) {
        impl->m_checkSpecs = true;
        impl->m_checkQueries = true;
        return open_spec_list(specId);
    }
    if (objectId < 0) return HVErrC_ok;
    HVDBObject* object = database()->find_object(objectId);
    if (object == nullptr) return HVErrC_ok;
    HVIdList ids;
    ids.append(HVId(objectId));
    if (display_error_status(guarded_step([this, &ids] { return open_notified(ids); }, HV_LOCATION), 2) >= 2)
        return HVErrC_ok;
    const int result = HVDialogQt::run_dialog(new HVScriptEditQt(database(), object, script, true, this));
    return is_error(result) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVDBManagerQt::trigger_notified(const HVId& id) {
    if (id.has_id(kSpecOrQueryErrorId)) {
        HVDatabase* db = database();
        if (db != nullptr && db->changes()->changed_since_full_write()) {
            HVMessageBoxQt::ask(this, &HVDBManagerQt::start_spec_confirm, "Spec Edit",
                                "Do you want to save a copy of your data before you modify the specs?",
                                HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
        } else {
            start_spec_confirm(HVMessageBox::ButtonNo);
        }
        return HVErrC_ok;
    }
    if (id.has_id(kScriptErrorId)) return open_script_error();
    if (id.has_id(kQuickNoteId)) {
        if (m_notesToolbar != nullptr && is_error(m_notesToolbar->go_to_note(id.m_seq))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (is_error(notification_action(id))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBManagerQt::notify_triggered(HVId id) {
    show_status(guarded_step([this, &id] { return trigger_notified(id); }, HV_LOCATION));
}

void HVDBManagerQt::notify_context(QPoint pos, HVId id) {
    show_status(guarded_step([this, &pos, &id] { return notification_context(pos, id); }, HV_LOCATION));
}

// A copy that the disk or the file refused is told in words and the program
// goes on with the edits in the journal; the specs wait until a copy is made.
void HVDBManagerQt::start_spec_confirm(string answer) {
    const int status = guarded_step(
        [this, &answer] {
            if (is_yes(answer) && show_save() >= 2) return static_cast<int>(HVErrC_ok);
            impl->m_checkSpecs = true;
            impl->m_checkQueries = true;
            return open_spec_list(-1);
        },
        HV_LOCATION);
    show_status(status);
}

int HVDBManagerQt::add_help_menu(QObject* receiver, QMenu* /*toolsMenu*/, QMenu* helpMenu) {
    if (helpMenu == nullptr) return HVErrC_ok;
    struct Entry {
        const char* text;
        const char* tip;
        const char* shortcut;
        const char* slot;
    };
    static const Entry entries[] = {
        {"User Manual", "Open the user manual for ", "F1", SLOT(manual_selected())},
        {"New Features", "List new features in ", "", SLOT(features_selected())},
        {"Feedback", "Supply feedback for ", "", SLOT(feedback_selected())},
    };
    const HVApplication* app = HVApplication::instance();
    const std::string name = app != nullptr ? app->application_name() : std::string();
    helpMenu->addSeparator();
    for (const Entry& entry : entries) {
        QAction* action = helpMenu->addAction(QString::fromUtf8(entry.text));
        const QString tip = QString::fromStdString(entry.tip + name);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        if (*entry.shortcut != '\0') action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
        QObject::connect(action, SIGNAL(triggered()), receiver, entry.slot);
    }
    return HVErrC_ok;
}

void HVDBManagerQt::about_selected() {
    show_status(guarded_step([this] { return HVAboutBoxQt::open(this); }, HV_LOCATION));
}

void HVDBManagerQt::manual_selected() {
    show_status(guarded_step([this] { return HVHelp::instance()->show(std::string(), this); }, HV_LOCATION));
}

void HVDBManagerQt::features_selected() {
    show_status(guarded_step([this] { return HVReleaseNoteQt::open(this); }, HV_LOCATION));
}

void HVDBManagerQt::feedback_selected() {
    show_status(guarded_step([this] { return HVFeedbackQt::open(this); }, HV_LOCATION));
}
