// The prayer list's slots: viewing, adding, editing, marking, deleting and
// the review of a queue of prayer types.
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/hvmessageboxqt.h"
#include "LibGui/qt/hvslotqt.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

namespace {

// Carries out what the user does in the prayer list. Most slots hand a do_ method to guard_slot,
// and that method opens or changes something and then redraws the list. Deleting takes two steps:
// a question is asked, and the answer comes back to a confirm slot together with the ids.
// Reviewing opens a viewer that reports back through review_finished, which moves on to the next
// queued type or closes the dialog. Prayers are looked up by id when they are needed, and a
// missing one is passed over.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";

// A status below severity 2 lets the caller go on to its redraw. The same limit is written out as
// a number in confirm_delete_prayer.
bool stops(int status) { return status_severity(status) >= 2; }

}  // namespace

HVDPrayer* HVDPrayerListQt::selected_prayer() const {
    // With several rows selected the first one counts. The result is also null when the id no
    // longer names a prayer, so callers must test it.
    if (m_prayerList->m_selectedIds.size() == 0) return nullptr;
    return m_database->prayer_mgr()->find_prayer(m_prayerList->m_selectedIds.first_id());
}

void HVDPrayerListQt::leave_tick_mode() { m_prayerList->set_mode(0, 0); }

void HVDPrayerListQt::close_pressed() {
    // The button closes with okCancel, while a review that runs out of types closes with ok.
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

void HVDPrayerListQt::do_refresh() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// ---------------------------------------------------------------- view, add, edit

int HVDPrayerListQt::do_view_selected() {
    if (m_prayerList->m_selectedIds.size() == 0) return HVErrC_ok;
    const HVId id = m_prayerList->m_selectedIds.first();
    // The viewer gets all the top-level ids and the position of the selected one, so it has the
    // neighbouring prayers as well. The index must come from this same list.
    const HVIdList ids = m_prayerList->top_level_ids();
    const int index = ids.index_of(id);
    // A selected id that is not a top-level row has no position to start from, so nothing opens.
    if (index < 0) return HVErrC_ok;
    const int status = HVDEntryViewDlgQt::view_entries(m_database, ids, index, true, HVSlotQt(), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::on_prayerList_idSelected() { guard_slot([this] { return do_view_selected(); }, HV_LOCATION); }

int HVDPrayerListQt::do_add() {
    // The new prayer starts with this list's type. The slot is named by text, with the leading 1
    // that Qt's SLOT macro also writes, so renaming do_refresh would still compile but break the
    // connection.
    const int status =
        HVDEntryEditQt::edit_prayer(m_database, -1, m_typeId, -1, true, HVSlotQt(this, "1do_refresh( )"), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::add_pressed() { guard_slot([this] { return do_add(); }, HV_LOCATION); }

int HVDPrayerListQt::do_edit() {
    if (m_prayerList->m_selectedIds.size() == 0) return HVErrC_ok;
    const int status =
        HVDEntryEditQt::edit_entry(m_database, m_prayerList->m_selectedIds.first_id(), true, HVSlotQt(), this);
    if (stops(status)) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::edit_pressed() { guard_slot([this] { return do_edit(); }, HV_LOCATION); }

// ---------------------------------------------------------------- marking

// Every ticked prayer is selected to pray today; for review it is also
// asked to be reviewed, and the list turns into a review list.
int HVDPrayerListQt::do_mark(bool review) {
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    // The loop runs over its own copy, so it does not depend on what happens to the ticks in the
    // widget while prayers are being changed.
    const HVIdList ticked = m_prayerList->m_tickedIds;
    for (int i = 0; i < ticked.size(); ++i) {
        HVDPrayer* prayer = prayers->find_prayer(ticked.at(i).m_id);
        if (prayer == nullptr) continue;
        if (review) prayer->request_review();
        prayers->set_prayer_selection(1, prayer);
    }
    // Marking for prayer leaves this flag as it was, so a list already in review mode stays there.
    if (review) m_review = true;
    // The mode is reset before the redraw, so that the list is drawn in its normal mode.
    leave_tick_mode();
    return update_display();
}

void HVDPrayerListQt::mark_pray() { guard_slot([this] { return do_mark(false); }, HV_LOCATION); }

void HVDPrayerListQt::mark_review() { guard_slot([this] { return do_mark(true); }, HV_LOCATION); }

// ---------------------------------------------------------------- review

int HVDPrayerListQt::do_review() {
    HVIdList ids = m_database->prayer_mgr()->review_list(m_typeId);
    // Nothing to review in this type: the next one is drawn, and its review waits for another
    // press. The queue must be tested before next_type is called.
    if (ids.size() == 0) {
        if (m_typeQueue.empty()) return close_dialog(HVErrC_ok, false);
        next_type();
        return update_display();
    }
    // The marker goes in after the test for an empty list, which it would otherwise defeat. Three
    // prayers to review give the viewer four entries, the last being the marker.
    ids.append(HVDEntryViewQt::end_marker);
    const int status =
        HVDEntryViewDlgQt::view_entries(m_database, ids, 0, true, HVSlotQt(this, "1review_finished( )"), this);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // There is no redraw here, because review_finished does it when the viewer reports back.
    return HVErrC_ok;
}

void HVDPrayerListQt::review_pressed() { guard_slot([this] { return do_review(); }, HV_LOCATION); }

int HVDPrayerListQt::do_review_finished() {
    // The end of a paged review takes the same way out as a type with nothing to review.
    if (m_typeQueue.empty()) return close_dialog(HVErrC_ok, false);
    next_type();
    return update_display();
}

void HVDPrayerListQt::review_finished() { guard_slot([this] { return do_review_finished(); }, HV_LOCATION); }

// ---------------------------------------------------------------- deleting

void HVDPrayerListQt::delete_pressed() {
    const HVDPrayer* prayer = selected_prayer();
    if (prayer == nullptr) return;
    // The question carries the id and not the pointer, since the prayer could be gone by the time
    // the answer arrives. do_delete_one looks it up again.
    HVMessageBoxQt::ask_id(prayer->make_id(-1), this, &HVDPrayerListQt::confirm_delete, "Delete Prayer",
                           "Are you sure you want to delete \"" + prayer->display_name() + "\"?", kYes, kNo, this);
}

int HVDPrayerListQt::do_delete_one(const HVId& id) {
    HVDPrayer* prayer = m_database->prayer_mgr()->find_prayer(id.m_id);
    // A prayer that is already gone counts as deleted, and the list is not redrawn for it.
    if (prayer == nullptr) return HVErrC_ok;
    if (stops(m_database->prayer_mgr()->delete_prayer(prayer))) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerListQt::confirm_delete(string answer, HVId id) {
    // The answer is compared with the whole button text, including its #Default and #Shortcut
    // parts, so the question and this test must use the same constant.
    if (answer != kYes) return;
    guard_slot([this, id] { return do_delete_one(id); }, HV_LOCATION);
}

void HVDPrayerListQt::delete_multi() {
    const HVIdList& ticked = m_prayerList->m_tickedIds;
    HVMessageBoxQt::ask_id_list(ticked, this, &HVDPrayerListQt::confirm_delete_prayer, "Delete Prayer",
                                "Are you sure you want to delete " + std::to_string(ticked.size()) + " prayers?", kYes,
                                kNo, this);
}

// A failing deletion or redraw stops the loop, and the slot with it.
int HVDPrayerListQt::do_delete_many(const HVIdList& ids) {
    for (int i = 0; i < ids.size(); ++i) {
        if (m_database->prayer_mgr()->find_prayer(ids.at(i).m_id) == nullptr) continue;
        const int status = do_delete_one(ids.at(i));
        // If the third of five deletions fails, the first two stay done and the last two are not
        // tried.
        if (stops(status)) return status;
    }
    return HVErrC_ok;
}

void HVDPrayerListQt::confirm_delete_prayer(string answer, HVIdList ids) {
    // After a failed deletion the ticks and the tick mode are left alone. Any other answer than
    // yes also goes on to the lines below, so declining ends tick mode too.
    if (answer == kYes && guard_slot([this, ids] { return do_delete_many(ids); }, HV_LOCATION) >= 2) return;
    leave_tick_mode();
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}
