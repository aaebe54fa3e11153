// The prayer main window's commands: praying and reviewing, the list clicks, the buttons,
// and the file, help and settings menus.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "AppHarvoltPrayer/qt/prayersettingsqt.h"
#include "AppHarvoltPrayer/qt/typelistqt.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/qt/hvdbsettingsformqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDate/qt/hvlocaleqt.h"
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <memory>

namespace {
// The pseudo type id that stands for the prayers in focus.
const int kFocusTypeId = -10;
// Shared by the New, Open and Import dialogs, so the three offer the same kind of file.
const char* const kFileFilter = "*.hvprayer";

// Brings zero and negative limits to the single value -1, which the praying code receives as "no
// maximum": 0 and -5 both become -1, while 3 stays 3.
int no_maximum(int max) { return max <= 0 ? -1 : max; }

// This and the tests below are plain functions because types_where takes a function pointer, which
// a lambda with captures could not supply.
bool has_reviews(const HVPrayerMgr& m, int id) { return m.type_has_reviews(id); }
// Together with due_prayers this splits the due types: a type with reviews passes here and fails
// there, so no type is in both lists at once.
bool due_reviews(const HVPrayerMgr& m, int id) { return m.type_has_reviews(id) && m.type_reminder_due(id); }
// A type that still has reviews is held back from praying, even when its reminder is due.
bool due_prayers(const HVPrayerMgr& m, int id) {
    return m.type_has_prayers(id, false, false, true) && !m.type_has_reviews(id) && m.type_reminder_due(id);
}
// Does not ask whether the reminder is due, so types outside today's lists can pass as well. Types
// with reviews are still left out.
bool all_prayers(const HVPrayerMgr& m, int id) {
    return m.type_has_prayers(id, true, true, false) && !m.type_has_reviews(id);
}
// Differs from all_prayers only in the last flag given to type_has_prayers.
bool focus_partners(const HVPrayerMgr& m, int id) {
    return m.type_has_prayers(id, true, true, true) && !m.type_has_reviews(id);
}
}  // namespace

// Keeps the order of types_sorted, so the ids come out in the order in which the types are sorted.
// When no type passes the test the result is empty, and the day commands hand that empty list on
// as it is.
std::vector<int> PrayerMainQt::types_where(TypeTest wanted) const {
    std::vector<int> ids;
    const HVPrayerMgr& manager = prayers();
    HVPtrArray<HVDPrayerType> sorted = manager.types_sorted();
    for (int i = 0; i < sorted.size(); ++i)
        if (wanted(manager, sorted.at(i)->id())) ids.push_back(sorted.at(i)->id());
    return ids;
}

// Only the first selected id counts. With nothing selected, ids and index are left untouched; with
// a selection that is not among the top-level rows, ids is filled but index is -1 and the result
// is false. Callers should therefore read both only after true.
bool PrayerMainQt::selected_row(const HVTreeWidgetQt& list, HVIdList& ids, int& index) {
    if (list.m_selectedIds.size() == 0) return false;
    ids = list.top_level_ids();
    // The row is looked up as a three-part id with -1 in the last two places, the same form that
    // view_selected builds.
    index = ids.index_of(HVId(list.m_selectedIds.first_id(), -1, -1));
    return index >= 0;
}

// Passes m_runningLink on, so praying started by a URL command is opened differently from praying
// started by a click. pray_prayers has no such argument. Both are virtual, so a derived window can
// take the ids instead of opening these screens.
int PrayerMainQt::pray_types(const std::vector<int>& typeIds, int max) {
    return HVDPrayerPrayQt::pray_types(m_database, typeIds, false, max, this, m_runningLink);
}

int PrayerMainQt::pray_prayers(const HVIdList& ids, int index, bool immediate, int max) {
    return HVDPrayerPrayQt::open(m_database, ids, index, immediate, max, this);
}

int PrayerMainQt::list_prayers(const std::vector<int>& typeIds, bool review) {
    return HVDPrayerListQt::open(m_database, typeIds, review, this);
}
int PrayerMainQt::view_entries(const HVIdList& ids, int index) {
    return HVDEntryViewDlgQt::view_entries(m_database, ids, index, true, HVSlotQt(), this);
}

// The types are tested anew on each call, so the command follows the present state of the manager
// and not the rows last drawn.
void PrayerMainQt::do_due_reviews() {
    show_step([this] { return list_prayers(types_where(&due_reviews), true); }, HV_LOCATION);
}

void PrayerMainQt::do_all_reviews() {
    show_step([this] { return list_prayers(types_where(&has_reviews), true); }, HV_LOCATION);
}

void PrayerMainQt::do_due_prayer(int max) {
    show_step([this, max] { return pray_types(types_where(&due_prayers), no_maximum(max)); }, HV_LOCATION);
}

// With combined focus on, the focus pseudo type goes last: if types 3 and 7 pass the test, the ids
// are 3, 7, -10. do_all_focus puts it first.
void PrayerMainQt::do_all_prayer(int max) {
    show_step(
        [this, max] {
            std::vector<int> ids = types_where(&all_prayers);
            if (prayers().combine_focus()) ids.push_back(kFocusTypeId);
            return pray_types(ids, no_maximum(max));
        },
        HV_LOCATION);
}

// The mirror of do_all_prayer: the focus prayers lead and, with combined focus on, the other types
// follow, as in -10, 3, 7. Without it the list holds -10 alone.
void PrayerMainQt::do_all_focus(int max) {
    show_step(
        [this, max] {
            std::vector<int> ids{kFocusTypeId};
            if (prayers().combine_focus())
                for (int id : types_where(&focus_partners)) ids.push_back(id);
            return pray_types(ids, no_maximum(max));
        },
        HV_LOCATION);
}

void PrayerMainQt::do_skip_review() {
    const int severity = show_step([this] { return prayers().skip_reviews(-1); }, HV_LOCATION);
    // The lists are drawn again only when the severity is 1 or less; after anything worse they
    // stay as they were.
    if (severity <= 1) update_display();
}

// What a row's id means depends on show_prayer. With it off, the id is a type id and opens that
// type's review list; with it on, it is the id of a single prayer, which opens in the viewer. The
// rows have to be filled under the same setting for the click to fit.
void PrayerMainQt::on_reviewList_idSelected() {
    show_step(
        [this] {
            HVIdList ids;
            int index = -1;
            if (!prayers().show_prayer()) {
                if (m_ui.reviewList->m_selectedIds.size() == 0) return HVErrC_ok;
                return list_prayers({m_ui.reviewList->m_selectedIds.first_id()}, true);
            }
            // All top-level rows go along with the index of the selected one, so the viewer knows
            // the whole list and where to start. A click without a usable row ends quietly with
            // HVErrC_ok.
            return selected_row(*m_ui.reviewList, ids, index) ? view_entries(ids, index) : HVErrC_ok;
        },
        HV_LOCATION);
}

void PrayerMainQt::schema_triggered() {
    show_step([this] { return open_spec_list(-1); }, HV_LOCATION);
}

// Reads its rows the same way as the review list: type ids with show_prayer off, prayer ids with
// it on. Either way the limit is -1, the value no_maximum gives for no limit.
void PrayerMainQt::on_prayList_idSelected() {
    show_step(
        [this] {
            HVIdList ids;
            int index = -1;
            if (!prayers().show_prayer()) {
                if (m_ui.prayList->m_selectedIds.size() == 0) return HVErrC_ok;
                return pray_types({m_ui.prayList->m_selectedIds.first_id()}, -1);
            }
            return selected_row(*m_ui.prayList, ids, index) ? pray_prayers(ids, index, false, -1) : HVErrC_ok;
        },
        HV_LOCATION);
}

// With show_prayer off, a click on any row starts the whole focus. That call stands outside
// show_step because do_all_focus already runs a step of its own.
void PrayerMainQt::on_focusList_idSelected() {
    if (!prayers().show_prayer()) {
        do_all_focus(-1);
        return;
    }
    show_step(
        [this] {
            if (m_ui.focusList->m_selectedIds.size() == 0) return HVErrC_ok;
            // The ids come from the manager and not from the rows, so prayers that entered the
            // focus since the last redraw are included. The selected row only decides where to
            // start.
            const HVIdList focusIds = prayers().focus_list();
            const int index = focusIds.index_of(HVId(m_ui.focusList->m_selectedIds.first_id(), -1, -1));
            // A prayer that left the focus since the last redraw starts at the first.
            return pray_prayers(focusIds, index < 0 ? 0 : index, true, -1);
        },
        HV_LOCATION);
}

// The rows here are read as type ids whatever show_prayer says, unlike those of the review, pray
// and focus lists.
void PrayerMainQt::on_prayersList_idSelected() {
    show_step(
        [this] {
            if (m_ui.prayersList->m_selectedIds.size() == 0) return HVErrC_ok;
            return list_prayers({m_ui.prayersList->m_selectedIds.first_id()}, false);
        },
        HV_LOCATION);
}

void PrayerMainQt::on_todayList_idSelected() { view_selected(m_ui.todayList); }
void PrayerMainQt::on_tomorrowList_idSelected() { view_selected(m_ui.tomorrowList); }
void PrayerMainQt::on_contactList_idSelected() { view_selected(m_ui.contactList); }

// Shared by the event and contact lists. It hands over a list of one id, so the index is 0 and the
// viewer is not given the neighbouring rows, as it is from the review list.
void PrayerMainQt::view_selected(HVTreeWidgetQt* list) {
    show_step(
        [this, list] {
            if (list->m_selectedIds.size() == 0) return HVErrC_ok;
            HVIdList one;
            one.append(HVId(list->m_selectedIds.first_id(), -1, -1));
            return view_entries(one, 0);
        },
        HV_LOCATION);
}

// The same pattern serves the people, types and groups buttons: open the screen, return at once on
// an error so that show_step deals with it, and otherwise let update_after_edit bring the window
// up to date. Its status then becomes the result of the step.
void PrayerMainQt::addButton_pressed() {
    show_step(
        [this] {
            const int status = HVDEntryEditQt::edit_prayer(m_database, -1, -1, -1, true, HVSlotQt(), this);
            if (is_error(status)) return status;
            return update_after_edit();
        },
        HV_LOCATION);
}

void PrayerMainQt::peopleButton_pressed() {
    show_step(
        [this] {
            const int status = HVDPersonListQt::open(m_database, std::string(), std::string(),
                                                     "Enter the name of the new person.", this);
            if (is_error(status)) return status;
            return update_after_edit();
        },
        HV_LOCATION);
}

// Reached in two ways: from the Tools menu through the connection in setup_window, and from the
// app page, which names this slot as text. A new name has to be changed in that text too, since
// the compiler does not check it.
void PrayerMainQt::typesButton_pressed() {
    show_step(
        [this] {
            const int status = TypeListQt::open(m_database, this);
            if (is_error(status)) return status;
            return update_after_edit();
        },
        HV_LOCATION);
}

void PrayerMainQt::groupsButton_pressed() {
    show_step(
        [this] {
            const int status = PrayerGroupListQt::open(m_database, this);
            if (is_error(status)) return status;
            return update_after_edit();
        },
        HV_LOCATION);
}

void PrayerMainQt::appButton_pressed() {
    show_step(
        [this] {
            // The slots are written as text with Qt's leading 1 and are looked up on this window
            // at run time, so they must match the declared slot names exactly.
            const std::vector<HVAppPageItem> items{
                HVAppPageItem("Prayer Types", std::string(), this, "1typesButton_pressed( )"),
                HVAppPageItem::separator(),
                HVAppPageItem("Quick Note", ":/LibGui/images/32/Jot.png", this, "1quick_note( )")};
            return HVAppPageQt::open("1on_actionPreferences_triggered( )", items, m_ui.menuFile, this,
                                     HarvoltPrayer_Buffer, this);
        },
        HV_LOCATION);
}

// Gives a review count to types that have prayers but no count yet, and leaves existing counts
// alone. A type with 12 prayers and a count of 0 gets 12 and is marked as reviewed; one with 12
// prayers and a count of 4 is skipped. The display is drawn once, after the loop.
void PrayerMainQt::set_review() {
    HVPrayerMgr& manager = prayers();
    for (int i = 0; i < manager.type_count(); ++i) {
        HVDPrayerType* type = manager.type_at(i);
        if (type == nullptr || type->prayer_count() <= 0 || type->review_count() > 0) continue;
        type->set_review_count(type->prayer_count());
        type->mark_reviewed();
    }
    update_display();
}

void PrayerMainQt::check_feedback() {
    show_step([this] { return HVFeedbackQt::check_feedback(this, false); }, HV_LOCATION);
}

void PrayerMainQt::quick_note() { m_ui.notesBar->add_note(this); }

// Called with the id that the notes bar sends through do_go_note, which setup_window connects to
// this slot.
void PrayerMainQt::go_note(int id) {
    show_step([this, id] { return HVDPrayerNoteQt::open_note(m_database, id, this); }, HV_LOCATION);
}

// Runs when the central widget manager sends trigger_update. It makes the layout work again by
// changing the size limit for a moment, and then has the data updated.
void PrayerMainQt::force_layout() {
    HVWidgetMgrQt* manager = m_ui.centralwidget;
    const QSize remembered = manager->maximumSize();
    // One pixel less than the window each way forces a real change of size: in a window of 817 by
    // 643 the limit becomes 816 by 642. Setting the present size would change nothing, and the
    // layout would not react.
    manager->setMaximumSize(width() - 1, height() - 1);
    // The earlier limit has to come back, or the central widget could not grow with the window any
    // more.
    manager->setMaximumSize(remembered);
    update_data_all(true);
}

// Uses guarded_step and display_error_status in place of show_step, as opening and importing do. A
// severity above 1 skips the redraw.
void PrayerMainQt::on_actionNew_triggered() {
    const int severity = display_error_status(
        guarded_step([this] { return select_new_file("New Prayer File", kFileFilter,
                                                     database_path(HarvoltPrayer_DefaultDB), true); },
                     HV_LOCATION),
        2);
    if (severity <= 1) update_display();
}

void PrayerMainQt::on_actionOpen_triggered() {
    const int severity = display_error_status(
        guarded_step([this] { return select_open_file("Open Prayer File", kFileFilter, true); }, HV_LOCATION), 2);
    if (severity <= 1) update_display();
}

void PrayerMainQt::recentFileSelected() {
    // sender() is only valid while a signal is being delivered, so this slot works from an entry
    // of the Recent menu and not from a direct call. An entry that yields no path is ignored.
    const std::string path = recent_file_of(sender());
    if (path.empty()) return;
    // The path is captured by reference, which holds because guarded_step returns the status
    // before path goes out of scope.
    const int status = guarded_step([this, &path] { return load_database(path, m_database->file_name(), false, true); },
                                    HV_LOCATION);
    display_error_status(status, 2);
    // Stricter than New and Open: the redraw needs exactly HVErrC_ok, not merely a low severity.
    if (status == HVErrC_ok) update_display();
}

// The import's tidy-up of types runs when the import has finished
// (after_import), not when its wizard starts.
void PrayerMainQt::on_actionImport_triggered() {
    const int severity = display_error_status(
        guarded_step([this] { return start_import("Prayers to import", kFileFilter, m_database->file_name(), true,
                                                  false); },
                     HV_LOCATION),
        2);
    if (severity <= 1) update_display();
}

// The base class goes first, so that the tidy-up sees the types as the finished import left them.
// An error in the tidy-up is traced and returned; a milder status from it is turned into
// HVErrC_ok.
int PrayerMainQt::after_import(const std::string& fileName) {
    const int status = HVDBManagerQt::after_import(fileName);
    HV_CHECK(status);
    return is_error(prayers().tidy_after_import()) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// The clipboard buffer holds nothing on this platform: its actions only say so.
void PrayerMainQt::on_actionImportBuffer_triggered() {
    HVMessageBoxQt::show_message("Import", "Database import complete", this);
}

void PrayerMainQt::on_actionSave_triggered() { show_save(); }

void PrayerMainQt::on_actionSaveAs_triggered() {
    show_step([this] { return select_save_as(); }, HV_LOCATION);
}

void PrayerMainQt::on_actionExport_triggered() {
    show_step(
        [this] {
            std::string errors;
            return select_export(std::string(), errors);
        },
        HV_LOCATION);
}

void PrayerMainQt::on_actionExportBuffer_triggered() {
    HVMessageBoxQt::show_message(
            "Export", "Export to Harvolt Prayer complete.\nYou can now load this data into Harvolt Prayer", this);
}

void PrayerMainQt::on_actionQuit_triggered() {
    show_step(
        [this] {
            // The windows held by the central widget are closed before the program is asked to
            // quit. The status of quit_application is what the step reports.
            m_ui.centralwidget->close_all();
            return quit_application(this, false);
        },
        HV_LOCATION);
}

void PrayerMainQt::on_actionUserManual_triggered() { manual_selected(); }

void PrayerMainQt::on_actionAbout_triggered() {
    show_step([this] { return HVAboutBoxQt::open(this); }, HV_LOCATION);
}

// Builds the settings dialog page by page and shows it last. A return on an error before that
// point destroys the unfinished dialog through the unique_ptr, and nothing is shown.
void PrayerMainQt::on_actionPreferences_triggered() {
    show_step(
        [this] {
            // Owned here until it runs: the dialog deletes itself once shown.
            std::unique_ptr<HVSettingsQt> settings(new HVSettingsQt(this));
            PrayerSettingsQt* form = new PrayerSettingsQt(settings.get());
            // The form gets its database before it is added, so a failure here ends the step
            // before the dialog has any page.
            int status = form->set_database(m_database, this);
            if (is_error(status)) return status;
            settings->set_help_page("prayer_settings.html");
            settings->add_form(form, ":/HVVezazImages/images/32/HarvoltPrayer.png");
            // This is the list that add_notify_schemes filled, so the reminder and event schemes
            // are the ones offered here.
            settings->add_notify_settings(notify_list());
            settings->add_form(new HVLocaleQt(settings.get()), ":/LibGui/images/32/Clock.png");
            status = HVDBSettingsFormQt::add_pages(settings.get(), m_database, this, true);
            if (is_error(status)) return status;
            // release() empties the unique_ptr before show_settings runs. With get() in its place,
            // the dialog would be deleted a second time at the end of this step.
            return settings.release()->show_settings(1);
        },
        HV_LOCATION);
}
