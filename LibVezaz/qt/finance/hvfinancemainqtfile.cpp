// The finance main window's file commands, undo and redo, quit, the help
// commands, the settings dialog, the application page and quick notes.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/hvdbsettingsformqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDate/qt/hvlocaleqt.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/qt/finance/hvfinsettingsqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <memory>

namespace {
// Carries out the finance window's commands by passing each on to the database manager class or to
// a helper. New, open and import give their work to redraw_after as a lambda returning a status;
// save as, export, quit, the settings and the application page give theirs to show_step. Opening a
// recent file instead guards, reports and refreshes by itself. The application page leads back
// here, since its entries name slots of this same window.
std::string filter_for(const std::string& extension) { return "*" + extension; }
}  // namespace

void HVFinanceMainQt::new_selected() {
    redraw_after([this] {
        // The filter is a star plus the extension, so m_fileExtension has to bring its own dot:
        // ".hvfinance" gives "*.hvfinance".
        return select_new_file("New Finance Database", filter_for(m_fileExtension), database_path("Finance"), true);
    });
}

void HVFinanceMainQt::open_selected() {
    redraw_after([this] { return select_open_file("Open Finance Database", filter_for(m_fileExtension), true); });
}

// The path comes from the action's data: desktop themes put accelerators into
// menu texts.
void HVFinanceMainQt::recent_seleted() {
    const std::string path = recent_file_of(sender());
    // An action without a path ends the command quietly, before anything is loaded or reported.
    if (path.empty()) return;
    const int status =
        guarded_step([this, &path] { return load_database(path, m_vezaz->file_name(), false, true); }, HV_LOCATION);
    display_error_status(status, 2);
    // The refresh needs exactly HVErrC_ok; after any other status the window is left as it was
    // drawn.
    if (status == HVErrC_ok) do_refresh();
}

void HVFinanceMainQt::import_selected() {
    redraw_after([this] {
        return start_import("Finance Database to import", filter_for(m_fileExtension), m_vezaz->file_name(), true,
                            false);
    });
}

void HVFinanceMainQt::save_selected() { show_save(); }

void HVFinanceMainQt::saveas_selected() { show_step([this] { return select_save_as(); }, HV_LOCATION); }

void HVFinanceMainQt::export_selected() {
    show_step(
        [this] {
            std::string errors;
            return select_export(std::string(), errors);
        },
        HV_LOCATION);
}

// Without a question, but never while an open edit holds a record.
void HVFinanceMainQt::undo_selected() { run_history_step("Undo", &HVDBSession::undo); }

void HVFinanceMainQt::redo_selected() { run_history_step("Redo", &HVDBSession::redo); }

void HVFinanceMainQt::quit_selected() { show_step([this] { return quit_application(this, false); }, HV_LOCATION); }

// The class name in front is needed: without it the slot would call itself without end. The same
// holds for the other forwarding slots below.
void HVFinanceMainQt::about_selected() { HVDBManagerQt::about_selected(); }

void HVFinanceMainQt::manual_selected() { HVDBManagerQt::manual_selected(); }

void HVFinanceMainQt::on_actionNewFeatures_triggered() { HVDBManagerQt::features_selected(); }

void HVFinanceMainQt::quick_note() { HVDBManagerQt::quick_note(); }

void HVFinanceMainQt::preferences_selected() {
    show_step(
        [this] {
            // Owned here until it runs: the dialog deletes itself once shown.
            std::unique_ptr<HVSettingsQt> settings(new HVSettingsQt(this));
            settings->add_form(new HVFinSettingsQt(m_vezaz, this), ":/HVVezazImages/images/32/HarvoltFinance.png");
            settings->add_form(new HVLocaleQt(this), ":/LibGui/images/32/Clock.png");
            settings->add_notify_settings(notify_list());
            HV_CHECK(HVDBSettingsFormQt::add_pages(settings.get(), m_vezaz, this, true));
            settings->set_help_page("fin_settings.html");
            // release() gives up ownership just before the dialog takes over its own deletion; a
            // pointer still held here would delete it a second time. If a step above leaves early,
            // the dialog is still owned and is freed.
            return settings.release()->show_settings(1);
        },
        HV_LOCATION);
}

std::vector<HVAppPageItem> HVFinanceMainQt::app_page_items() {
    // The leading "1" is the mark Qt's SLOT() macro puts before a slot's signature. The names are
    // plain text which the compiler doesn't check, so renaming a slot means changing its string
    // here too.
    const auto entry = [this](const char* text, const char* slot) { return HVAppPageItem(text, "", this, slot); };
    return {entry("Create Account", "1on_actionAccountCreate_triggered( )"),
            entry("Create Budget", "1on_actionBudgetCreate_triggered( )"),
            entry("Summary", "1on_actionSummary_triggered( )"), HVAppPageItem::separator(),
            HVAppPageItem("Quick Note", ":/LibGui/images/32/Jot.png", this, "1quick_note( )")};
}

void HVFinanceMainQt::appButton_pressed() {
    show_step(
        [this] {
            // The items are built anew on each press, and the settings command travels apart from
            // them as a slot name of its own.
            return HVAppPageQt::open("1preferences_selected( )", app_page_items(), m_appMenu, this, std::string(),
                                     this);
        },
        HV_LOCATION);
}
