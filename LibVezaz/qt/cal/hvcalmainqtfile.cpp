// The calorie main window's file commands, quit, the tab change, about,
// manual, feedback and quick notes.
#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QTabWidget>

namespace {
std::string filter_for(const std::string& extension) { return "*" + extension; }
}  // namespace

void HVCalMainQt::new_selected() {
    const int severity = show_step(
        [this] {
            return select_new_file("New Calorie Vezaz", filter_for(m_fileExtension), database_path("Calorie"), true);
        },
        HV_LOCATION);
    if (severity < 2) update_display();
}

void HVCalMainQt::open_selected() {
    const int severity = show_step(
        [this] { return select_open_file("Open Calorie Vezaz", filter_for(m_fileExtension), true); }, HV_LOCATION);
    if (severity < 2) update_display();
}

// The path comes from the action's data: desktop themes put accelerators into
// menu texts.
void HVCalMainQt::recent_seleted() {
    const std::string path = recent_file_of(sender());
    if (path.empty()) return;
    const int status =
        guarded_step([this, &path] { return load_database(path, m_vezaz->file_name(), false, true); }, HV_LOCATION);
    display_error_status(status, 2);
    if (status == HVErrC_ok) update_display();
}

void HVCalMainQt::import_selected() {
    const int severity = show_step(
        [this] {
            return start_import("Calorie Vezaz to import", filter_for(m_fileExtension), m_vezaz->file_name(), true,
                                false);
        },
        HV_LOCATION);
    if (severity < 2) update_display();
}

void HVCalMainQt::save_selected() { show_save(); }

// The chooser is modal here: the file name is the new one when it returns.
void HVCalMainQt::saveas_selected() {
    if (show_step([this] { return select_save_as(); }, HV_LOCATION) < 2)
        setWindowTitle(QString::fromStdString(m_vezaz->file_name()));
}

void HVCalMainQt::export_selected() {
    show_step(
        [this] {
            std::string errors;
            return select_export(std::string(), errors);
        },
        HV_LOCATION);
}

// The food-table loader is waited for on a timer, so that the window keeps
// drawing; a load that was never started is not waited for.
void HVCalMainQt::quit_selected() {
    if (impl->m_quitWaiting) return;
    if (HVNuttab::instance()->loader_running()) {
        impl->m_quitWaiting = true;
        impl->m_loaderPoll.start();
        return;
    }
    finish_quit();
}

void HVCalMainQt::finish_quit() {
    impl->m_quitWaiting = false;
    if (show_step([this] { return quit_application(this, false); }, HV_LOCATION) < 2) update_display();
}

void HVCalMainQt::poll_loader() {
    HVNuttab* table = HVNuttab::instance();
    if (table->loader_running()) return;
    impl->m_loaderPoll.stop();
    // A failed load is told once, here.
    show_step([table] { return table->load_status(); }, HV_LOCATION);
    if (impl->m_quitWaiting) {
        finish_quit();
        return;
    }
    if (impl->m_loadPending) start_pending_load();
}

void HVCalMainQt::on_tabWidget_currentChanged(int /*index*/) {
    if (!m_vezaz->is_loaded()) return;
    if (show_step([this] { return update_commands(); }, HV_LOCATION) >= 2) return;
    if (show_step([this] { return HVWindowQt::save_selected_tab(tabWidget); }, HV_LOCATION) >= 2) return;
    impl->m_displayTimer.start();
}

void HVCalMainQt::about_selected() { show_step([this] { return HVAboutBoxQt::open(this); }, HV_LOCATION); }

// A manual that cannot be shown is told, not left on the error stack.
void HVCalMainQt::manual_selected() {
    show_step([this] { return HVHelp::instance()->show(std::string(), this); }, HV_LOCATION);
}

void HVCalMainQt::get_feedback() {
    show_step([this] { return HVFeedbackQt::check_feedback(this, false); }, HV_LOCATION);
}

void HVCalMainQt::export_view() {}

void HVCalMainQt::quick_note() { m_notesToolbar->add_note(this); }

// A note done becomes a record: its text goes into the chooser's search field.
void HVCalMainQt::note_done(int noteId) {
    const HVDBNote* note = m_vezaz->queries_and_notes()->find_note(noteId);
    const std::string text = note != nullptr ? note->text() : std::string();
    m_notesToolbar->delete_pressed();
    const int inputId = impl->m_selectedFoods.size() > 0 ? impl->m_selectedFoods.first_id() : -1;
    show_step([&] { return start_record(inputId, -1, false, false, 0, text); }, HV_LOCATION);
}
