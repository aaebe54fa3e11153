// The praying screen's bars and slots: marking, the chain of screens, and the
// prayer actions offered once the prayer is marked.
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCursor>
#include <QIcon>
#include <QMetaMethod>
#include <QPushButton>
#include <QRect>
#include <QShortcut>
#include <QToolTip>

namespace {

// Draws the button bars of the praying screen and carries out their actions. allow_timer_expired()
// marks the prayer, then sets m_allowNext; while that flag is false the bars lack Next and the
// actions, and do_next() does nothing. Review, focus and pray again lead on through do_next(),
// which opens the following index with this screen as parent or, at the end of the list, saves and
// closes through do_back(). The status given to close_dialog() decides how far the closing goes:
// recent_closed() stays open on HVErrC_ok and passes on other results.
const char kDueStyle[] = "\nQPushButton { background: lightgreen; border: none; }";
// The style applies just in the checked state, so the same sheet can stay on a focus or contact
// button whether its flag is on or off.
const char kCheckedStyle[] = "\nQPushButton:Checked { background: lightgreen; border: none; }";
const int kNarrowBarWidth = 500;
// The time a press that sets the focus leaves for a second press, which opens the date picker
// instead of moving on.
const int kFocusPressMs = 1500;

// Severity 2 or more ends an action. A lower severity lets it go on, even when the status is not
// plain HVErrC_ok.
bool stops(int status) { return status_severity(status) >= 2; }

}  // namespace

// ---------------------------------------------------------------- bars

int HVDPrayerPrayQt::draw_buttons(const HVDPrayer* prayer) {
    // The old shortcuts go first. If they stayed, scope_keys() would bind the same keys a second
    // time on this screen, and Qt does not emit activated for an ambiguous key.
    drop_keys();
    m_buttonBox->clear_buttons();
    m_xButtonBox->clear_buttons();
    // A bar of exactly 500 still counts as narrow: its actions go to the second bar, while at 501
    // they share the main one.
    const bool wide = m_buttonBox->width() > kNarrowBarWidth;
    m_xButtonBox->setVisible(m_allowNext && !wide);
    add_main_buttons(m_allowNext, wide);
    if (m_allowNext) add_action_buttons(wide ? m_buttonBox : m_xButtonBox, wide, prayer);
    add_end_buttons();
    // Runs after the last button is added, since a button added later would keep its shortcut for
    // the whole window.
    scope_keys(m_buttonBox);
    scope_keys(m_xButtonBox);
    return HVErrC_ok;
}

// Previous (and Next once allowed) in the left group: in the middle of the
// bar unless the actions share it.
void HVDPrayerPrayQt::add_main_buttons(bool allowed, bool wide) {
    if (allowed)
        m_buttonBox->add_button_connected(":/LibGui/images/32/Next.png", "Go to the next prayer.", true, false, this,
                                          &HVDPrayerPrayQt::next_pressed, "Right");
    m_buttonBox->add_button_connected(":/LibGui/images/32/Previous.png", "Go back to the last prayer.", true, false,
                                      this, &HVDPrayerPrayQt::prev_pressed, "Left");
    // The stretch is left out just when Next is allowed and the bar is wide, because the action
    // buttons then follow in the same bar.
    if (!allowed || !wide) m_buttonBox->add_stretch(true);
}

void HVDPrayerPrayQt::add_end_buttons() {
    m_buttonBox->add_close_button_connected(this, &HVDPrayerPrayQt::back_pressed, "Close and finish praying later.",
                                            false);
    m_buttonBox->add_help_button(this, "prayer_view.html", "This page views a prayer in prayer mode.");
}

// The left group is filled at the front (it reads Quick note, Expand, Edit,
// Review); Review stands apart from what is already there.
void HVDPrayerPrayQt::add_action_buttons(HVButtonBoxQt* bar, bool wide, const HVDPrayer* prayer) {
    bar->add_button_connected(":/HVVezazImages/images/32/Review.png",
                              "Review this prayer after you have finished praying.", true, wide, this,
                              &HVDPrayerPrayQt::review_pressed, "Shift+R");
    bar->add_edit_button("1edit_pressed()", "Edit this prayer.", false, this);
    bar->add_button_connected(":/LibGui/images/32/Forward.png", "Expand the details of this prayer.", true, false, this,
                              &HVDPrayerPrayQt::expand_pressed, "Shift+X");
    bar->add_button_connected(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                              &HVDPrayerPrayQt::quick_note, "J");
    QPushButton* again = bar->add_button_connected(":/HVVezazImages/images/32/Pray.png",
                                                   "Mark this prayer to pray again later.", false, false, this,
                                                   &HVDPrayerPrayQt::repray_pressed, "Shift+Y");
    // setStyleSheet() replaces the whole sheet, so the extra rule is appended to the one the
    // button already has.
    if (prayer->to_pray_now(false, true)) again->setStyleSheet(again->styleSheet() + kDueStyle);
    // The clock icon shows that the focus timer is still running, which is when another press
    // opens the date picker.
    const char* focusIcon = m_focusTimer->isActive() ? ":/LibGui/images/32/Clock.png" : ":/LibGui/images/32/Bookmark.png";
    QPushButton* focus = bar->add_button_connected(focusIcon, "Enable/disable focus for this prayer.", false, false,
                                                   this, &HVDPrayerPrayQt::focus_pressed, "Shift+F");
    focus->setCheckable(true);
    // Set from the prayer on each drawing, so the button follows the stored flag rather than the
    // clicks it received.
    focus->setChecked(prayer->in_focus());
    focus->setStyleSheet(focus->styleSheet() + kCheckedStyle);
    QPushButton* contact = bar->add_button_connected(":/HVVezazImages/images/32/Contact.png",
                                                     "Enable/disable person contact for this prayer.", false, false,
                                                     this, &HVDPrayerPrayQt::contact_pressed, "Shift+E");
    contact->setCheckable(true);
    contact->setChecked(prayer->has_contact_flag());
    contact->setStyleSheet(contact->styleSheet() + kCheckedStyle);
}

// A button's own shortcut acts anywhere in its window; the screen's keys move
// to shortcuts bound to the screen, so another page beside it keeps its keys.
void HVDPrayerPrayQt::scope_keys(HVButtonBoxQt* bar) {
    for (QPushButton* button : bar->findChildren<QPushButton*>()) {
        const QKeySequence keys = button->shortcut();
        if (keys.isEmpty()) continue;
        // The key is taken from the button before the new shortcut gets it; with both in place the
        // same key would be claimed twice.
        button->setShortcut(QKeySequence());
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through click() makes a key press act like the mouse: it reaches the slot
        // connected to the button and does nothing while the button is disabled.
        connect(key, &QShortcut::activated, button, &QPushButton::click);
        m_keys.push_back(key);
    }
}

// The list is cleared along with the deletes, so that the next drop does not delete the same
// shortcuts again.
void HVDPrayerPrayQt::drop_keys() {
    for (QShortcut* key : m_keys) delete key;
    m_keys.clear();
}

// ---------------------------------------------------------------- marking

int HVDPrayerPrayQt::mark_prayer() {
    // Marks the current prayer inside one database edit. With no current prayer, or with a type
    // that is not found, it returns HVErrC_ok and marks nothing, since the maximum score comes
    // from the type.
    HVDPrayer* current = prayer();
    if (current == nullptr) return HVErrC_ok;
    HVPrayerMgr* prayers = m_database->prayer_mgr();
    const HVDPrayerType* type = prayers->find_prayer_type(current->type_id());
    if (type == nullptr) return HVErrC_ok;
    const int id = current->id();
    // The edit must be open before mark_prayed() changes the prayer; if it cannot be opened, the
    // prayer stays unmarked.
    if (is_error(m_database->begin_edit(id, false, -1))) return trace_error(HV_LOCATION);
    prayers->mark_prayed(type->max_score(), current);
    if (is_error(m_database->commit_edit(id, "Prayed"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A screen on its way out marks nothing: closed before its delay ended.
void HVDPrayerPrayQt::allow_timer_expired() {
    if (is_closing()) return;
    guard_slot([this] { return mark_prayer(); }, HV_LOCATION);
    // Set whatever status the marking gave, so the person can still go on. It must come before the
    // redraw, because draw_buttons() chooses the buttons by this flag.
    m_allowNext = true;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// ---------------------------------------------------------------- the chain

int HVDPrayerPrayQt::do_next() {
    if (!m_allowNext) return HVErrC_ok;
    // With list_end() at 5, index 3 opens index 4, while index 4 is the last and ends the chain
    // through do_back().
    if (m_index >= list_end() - 1) return do_back();
    if (is_error(open(m_database, m_ids, m_index + 1, m_immediate, m_maxCount, this))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDPrayerPrayQt::do_back() {
    // Saving comes before closing: if it fails with severity 2 or more, the screen stays open and
    // the error is passed up.
    const int status = m_database->save_changes("Prayed Prayer");
    if (stops(status)) return trace_error(HV_LOCATION);
    return close_dialog(HVErrC_okFinished, false);
}

void HVDPrayerPrayQt::next_pressed() { guard_slot([this] { return do_next(); }, HV_LOCATION); }

// HVErrC_ok is the result that recent_closed() ignores, so closing with it uncovers the screen
// before this one instead of ending the chain.
void HVDPrayerPrayQt::prev_pressed() { guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION); }

void HVDPrayerPrayQt::back_pressed() { guard_slot([this] { return do_back(); }, HV_LOCATION); }

void HVDPrayerPrayQt::recent_closed(int result) {
    if (result == HVErrC_ok) return;
    // A listener on finished_closing gets the result and this screen does not close itself here.
    // With no listener, nobody else would act on the result, so it closes directly.
    if (isSignalConnected(QMetaMethod::fromSignal(&HVDialogQt::finished_closing))) {
        emit finished_closing(result);
        return;
    }
    guard_slot([this] { return close_dialog(HVErrC_okCancel, true); }, HV_LOCATION);
}

// ---------------------------------------------------------------- actions

int HVDPrayerPrayQt::do_review() {
    HVDPrayer* current = prayer();
    if (current != nullptr) {
        const int id = current->id();
        int status = m_database->begin_edit(id, false, -1);
        if (stops(status)) return trace_error(HV_LOCATION);
        current->request_review();
        status = m_database->commit_edit(id, "Mark Review");
        if (stops(status)) return trace_error(HV_LOCATION);
        // sender() is a widget when a button's signal started the slot, also by way of its key. A
        // direct call from code has no sender and shows no tip.
        if (qobject_cast<QWidget*>(sender()) != nullptr)
            QToolTip::showText(QCursor::pos(), "Marked for review", nullptr, QRect(), 2000);
    }
    if (is_error(do_next())) return trace_error(HV_LOCATION);
    return update_display();
}

void HVDPrayerPrayQt::review_pressed() { guard_slot([this] { return do_review(); }, HV_LOCATION); }

// Has three cases. A prayer not in focus gets the default end date and starts the timer. A press
// at 1000 ms finds the timer running and opens the date picker. A press with the focus on and the
// timer stopped ends the focus and moves on.
int HVDPrayerPrayQt::do_focus() {
    HVDPrayer* current = prayer();
    if (current != nullptr) {
        if (!current->in_focus()) {
            current->set_focus(m_database->prayer_mgr()->focus_end_date(), false);
            m_focusTimer->start(kFocusPressMs);
        } else if (!m_focusTimer->isActive()) {
            current->end_focus();
            if (is_error(do_next())) return trace_error(HV_LOCATION);
        } else {
            // Stopped before the picker opens, or the timer could run out and move to the next
            // prayer while a date is being chosen.
            m_focusTimer->stop();
            const HVDate initial = HVDate::from_expression("Now +6Hours 23:59");
            if (is_error(HVDateTimeSelectQt::pick_date(this, &HVDPrayerPrayQt::focus_set, true, initial, this)))
                return trace_error(HV_LOCATION);
        }
    }
    return update_display();
}

void HVDPrayerPrayQt::focus_pressed() { guard_slot([this] { return do_focus(); }, HV_LOCATION); }

void HVDPrayerPrayQt::focus_timer() {
    guard_slot(
        [this] {
            if (is_error(update_display())) return trace_error(HV_LOCATION);
            return do_next();
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::focus_set(HVDate date) {
    guard_slot(
        [this, &date] {
            HVDPrayer* current = prayer();
            // Without a valid date the focus set by the first press stays as it is, and the screen
            // does not move on.
            if (current == nullptr || !date.is_valid()) return HVErrC_ok;
            current->set_focus(date, false);
            if (is_error(update_display())) return trace_error(HV_LOCATION);
            return do_next();
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::repray_pressed() {
    guard_slot(
        [this] {
            HVDPrayer* current = prayer();
            if (current != nullptr) current->set_manual_selection(1, 1, false);
            return do_next();
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::contact_pressed() {
    guard_slot(
        [this] {
            HVDPrayer* current = prayer();
            if (current == nullptr) return HVErrC_ok;
            // The new value is the opposite of the prayer's own flag, not the button's checked
            // state, which the click has already flipped.
            m_database->prayer_mgr()->set_contact_flag(!current->has_contact_flag(), current);
            return update_display();
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::edit_pressed() {
    guard_slot(
        [this] {
            const HVDPrayer* current = prayer();
            if (current == nullptr) return HVErrC_ok;
            return HVDEntryEditQt::edit_entry(m_database, current->id(), true, HVSlotQt(), this);
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::expand_pressed() {
    guard_slot(
        [this] {
            const HVDPrayer* current = prayer();
            if (current == nullptr) return HVErrC_ok;
            return HVDEntryViewDlgQt::view_entry(m_database, m_ids.at(m_index), true, HVSlotQt(), this);
        },
        HV_LOCATION);
}

void HVDPrayerPrayQt::quick_note() {
    HVApplicationQt* application = HVApplicationQt::instance();
    // The notes toolbar belongs to the window of this database. Without an application, such a
    // window or a toolbar, the press does nothing.
    HVDBManagerQt* window = application != nullptr ? application->find_window(m_database) : nullptr;
    if (window != nullptr && window->notes_toolbar() != nullptr) window->notes_toolbar()->add_note(dialog_parent(this));
}

void HVDPrayerPrayQt::cancel_pressed() {
    guard_slot(
        [this] {
            HVDPrayer* current = prayer();
            // With no current prayer there is no selection to set, so this just closes like
            // back_pressed().
            if (current == nullptr) return do_back();
            const int id = current->id();
            if (stops(m_database->begin_edit(id, false, -1))) return trace_error(HV_LOCATION);
            m_database->prayer_mgr()->set_prayer_selection(1, current);
            // The commit comes before do_back(), whose save_changes() is then called with the edit
            // already closed.
            const int status = m_database->commit_edit(id, "Prayed");
            if (stops(status)) return trace_error(HV_LOCATION);
            return do_back();
        },
        HV_LOCATION);
}
