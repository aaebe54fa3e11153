// The prayer view's commands: what its buttons, fields and shortcuts do to
// the prayer shown. Direct changes go through the domain's setters and are
// written by the database's next save; editors commit their own changes.
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// Carries out the page's commands on the prayer shown. A command first tests has_prayer, and work
// that may fail runs inside HVDEntryEditQt::show_step, whose severity decides whether the
// follow-up goes ahead. A shortcut runs as a chain: shortcut_triggered queues run_shortcut, which
// applies it and may open the editor; shortcut_update may then open a journal, and
// shortcut_go_next queues reviews and pages on or redraws. As the links are separated by open
// dialogs, the chain's state lives in m_lastShortcut, and each link checks the prayer again.
const int kFocusPressMs = 1500;

// Severities 0 and 1 let the follow-up go on; 2 and above end it.
bool stops(int severity) { return severity >= 2; }

}  // namespace

// ---------------------------------------------------------------- helpers

QWidget* HVDPrayerViewQt::editor_parent() const {
    // The search starts at the parent, so an editor opened while another dialog is up is placed on
    // that dialog. The const_cast is there because dialog_parent takes a non-const widget.
    QWidget* top = HVWidgetMgrQt::top_dialog(parentWidget());
    return top != nullptr ? top : dialog_parent(const_cast<HVDPrayerViewQt*>(this));
}

int HVDPrayerViewQt::redraw() {
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVDPrayerViewQt::update_prompt() const {
    return "Enter an update for \"" + m_prayer->display_name() + "\".";
}

// Shared by the journal button and the shortcut chain, which differ in the parent they pass.
int HVDPrayerViewQt::open_journal(const HVSlotQt& callback, QWidget* parent) {
    if (is_error(HVDEntryEditQt::edit_journal(vezaz(), -1, m_prayer->id(), true, update_prompt(), callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- editors

void HVDPrayerViewQt::edit_pressed() {
    if (!has_prayer()) return;
    const int severity = HVDEntryEditQt::show_step(
        [this] {
            if (is_error(HVDEntryEditQt::edit_entry(vezaz(), m_prayer->id(), true, HVSlotQt(), editor_parent())))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // Raised when the editor step comes back without stopping. The button turns red at the next
    // redraw, and only if the prayer has an e-mail list.
    if (!stops(severity)) m_emailDue = true;
}

void HVDPrayerViewQt::journal_pressed() {
    if (!has_prayer()) return;
    const int severity = HVDEntryEditQt::show_step(
        [this] {
            // Working on a prayer selects it just as ticking the pray checkbox does; this happens
            // before the editor opens and does not depend on what is done there.
            vezaz()->prayer_mgr()->set_prayer_selection(1, m_prayer);
            // The callback redraws the page, so a new update appears in the history.
            return open_journal(HVSlotQt(this, "1update_needed( )"), editor_parent());
        },
        HV_LOCATION);
    if (!stops(severity)) m_emailDue = true;
}

void HVDPrayerViewQt::event_pressed() {
    if (!has_prayer()) return;
    const int severity = HVDEntryEditQt::show_step(
        [this] {
            vezaz()->prayer_mgr()->set_prayer_selection(1, m_prayer);
            if (is_error(HVDEntryEditQt::edit_event(vezaz(), -1, m_prayer->id(), true,
                                                    HVSlotQt(this, "1update_needed( )"), editor_parent())))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    if (!stops(severity)) m_emailDue = true;
}

// Called back by the journal and event editors, by which time the page may have lost its prayer;
// hence the test.
int HVDPrayerViewQt::update_needed() {
    if (!has_prayer()) return 0;
    return HVDEntryEditQt::show_step([this] { return redraw(); }, HV_LOCATION);
}

// ---------------------------------------------------------------- e-mail and contact

int HVDPrayerViewQt::do_email() {
    // Copied into a member because the dialog gets its address and goes on using it after this
    // method has returned; email_closed then reads the people chosen from there.
    m_emailIds = m_prayer->email_list();
    // Never e-mailed before: the prayer's own person is the one to tell.
    if (m_emailIds.empty() && m_prayer->person_id() >= 0) m_emailIds.push_back(m_prayer->person_id());
    // The id is kept rather than the pointer, so email_closed can look the prayer up afresh and do
    // nothing if it is gone.
    m_emailPrayer = m_prayer->id();
    // Cleared on opening the dialog, not on sending, and drawn at once so that the red goes away
    // while the dialog is up.
    m_emailDue = false;
    draw_email_button();
    const std::string body = vezaz()->prayer_mgr()->share_text(m_prayer, false);
    // Opened on the page's dialog parent, so that it is embedded in the window
    // as the other windows are (the page itself holds no widget manager).
    if (is_error(HVDPrayerEmailQt::open(m_database, "Prayer Point", body, &m_emailIds,
                                        HVSlotQt(this, "1email_closed( int )"), dialog_parent(this))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerViewQt::email_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step([this] { return do_email(); }, HV_LOCATION);
}

// The people chosen belong to the prayer the dialog was opened for, even when
// the page has paged on meanwhile.
void HVDPrayerViewQt::email_closed(int result) {
    // Any result but HVErrC_ok leaves the prayer's own list as it was, even if m_emailIds was
    // changed in the dialog.
    if (result != HVErrC_ok || !has_prayer()) return;
    HVDPrayer* prayer = vezaz()->prayer_mgr()->find_prayer(m_emailPrayer);
    if (prayer != nullptr) prayer->set_email_list(m_emailIds);
}

int HVDPrayerViewQt::do_url() {
    if (vezaz()->person_mgr()->find_person(m_prayer->person_id()) == nullptr) return HVErrC_ok;
    int refused = HVErrC_ok;
    // Here the link is made with the prayer's name as its details, whereas draw_contact_link
    // passes an empty text and only asks whether there is a link.
    const std::string link = contact_link(m_prayer->display_name(), refused);
    // The warning is left on the error record and its status returned, so that show_step can tell
    // the user why nothing opened; draw_contact_link discards the same warning.
    if (refused != HVErrC_ok) return refused;
    if (!link.empty()) HVUrlOpener::open(QUrl(QString::fromStdString(link), QUrl::TolerantMode));
    return redraw();
}

void HVDPrayerViewQt::url_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step([this] { return do_url(); }, HV_LOCATION);
}

void HVDPrayerViewQt::contact_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step(
        [this] {
            // Qt flips a checkable button before it emits clicked, so isChecked is already the
            // state the user wants.
            vezaz()->prayer_mgr()->set_contact_flag(contactButton->isChecked(), m_prayer);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerViewQt::go_person_pressed() {
    if (!has_prayer()) return;
    emit go_id(HVId(m_prayer->person_id(), -1, -1), false);
}

void HVDPrayerViewQt::history_selected() {
    // The selection can be empty, and first() needs an entry.
    if (!has_prayer() || historyList->m_selectedIds.size() == 0) return;
    emit go_id(historyList->m_selectedIds.first(), false);
}

// ---------------------------------------------------------------- count, focus, schedule

void HVDPrayerViewQt::count_set(QString text) {
    // Runs at each change of the text. Only the label is refreshed, because a full redraw would
    // set the count field again under the user's typing.
    if (!has_prayer()) return;
    m_prayer->set_remaining_count(text_to_int(text.toStdString(), 1));
    show_count_label();
}

// One button with three meanings, told apart by the focus state and the timer. The first press
// starts the focus and a window of 1500 ms. A press 1 second later finds the timer running and
// offers a date for the end; a press 2 seconds later finds it stopped and ends the focus.
int HVDPrayerViewQt::do_focus() {
    if (!m_prayer->in_focus()) {
        m_prayer->set_focus(vezaz()->prayer_mgr()->focus_end_date(), false);
        focusButton->setChecked(true);
        // The clock icon lasts as long as the timer and shows that another press will ask for a
        // date; focus_timer puts the bookmark back.
        focusButton->setIcon(QIcon(":/LibGui/images/32/Clock.png"));
        m_focusTimer.start(kFocusPressMs);
    } else if (!m_focusTimer.isActive()) {
        m_prayer->end_focus();
        focusButton->setChecked(false);
    } else {
        // The click itself has just switched the button off, but the focus is still on, so the
        // check is restored before the date is asked for.
        focusButton->setChecked(true);
        const HVDate initial = HVDate::from_expression("Now +6Hours 23:59");
        if (is_error(HVDateTimeSelectQt::pick_date(this, &HVDPrayerViewQt::focus_set, true, initial, this)))
            return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDPrayerViewQt::focus_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step([this] { return do_focus(); }, HV_LOCATION);
}

void HVDPrayerViewQt::focus_set(HVDate date) {
    // An invalid date leaves the focus as do_focus set it.
    if (!has_prayer() || !date.is_valid()) return;
    m_prayer->set_focus(date, false);
    focusButton->setChecked(true);
}

void HVDPrayerViewQt::focus_timer() { focusButton->setIcon(QIcon(":/LibGui/images/32/Bookmark.png")); }

// A repeating schedule steps its interval; otherwise the urgency moves by one,
// never down to 1.0 or below.
int HVDPrayerViewQt::step_schedule(int step) {
    if (m_prayer->schedule().repeat().is_repeating()) {
        // The schedule is read through schedule() and changed through edit_schedule(), here and in
        // the urgency branch.
        m_prayer->edit_schedule().repeat().step_interval(step);
    } else {
        const double urgency = m_prayer->schedule().urgency();
        if (step > 0 || urgency > 1.0) m_prayer->edit_schedule().set_urgency(urgency + step);
    }
    return redraw();
}

void HVDPrayerViewQt::on_subtractButton_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step([this] { return step_schedule(-1); }, HV_LOCATION);
}

void HVDPrayerViewQt::on_addButton_pressed() {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step([this] { return step_schedule(1); }, HV_LOCATION);
}

// Reached only by the user's own change, since update_display blocks the checkbox's signals. The
// redraw brings the state text, the count and its label into line with the new selection.
void HVDPrayerViewQt::on_prayCheckbox_toggled(bool checked) {
    if (!has_prayer()) return;
    HVDEntryEditQt::show_step(
        [this, checked] {
            vezaz()->prayer_mgr()->set_prayer_selection(checked ? 1 : 2, m_prayer);
            return redraw();
        },
        HV_LOCATION);
}

// ---------------------------------------------------------------- notes

void HVDPrayerViewQt::quick_note() {
    // Needs only a database, as the note does not belong to the prayer. Without an application,
    // window or notes toolbar the press has no effect.
    if (m_database == nullptr) return;
    HVApplicationQt* application = HVApplicationQt::instance();
    HVDBManagerQt* window = application != nullptr ? application->find_window(m_database) : nullptr;
    if (window != nullptr && window->notes_toolbar() != nullptr) window->notes_toolbar()->add_note(dialog_parent(this));
}

// ---------------------------------------------------------------- shortcuts

// The button or menu action reports from inside its own event handling, and
// the redraw that follows deletes the shortcut row with that very button or
// menu: the chain starts once the press has returned.
void HVDPrayerViewQt::shortcut_triggered() {
    // sender() is valid only while the slot is being called, so the text is read now and carried
    // into the queued call by value. The button may be gone before that call ends.
    QString text;
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        text = button->text();
    else if (auto* action = qobject_cast<QAction*>(sender()))
        text = action->text();
    const std::string name = text.toStdString();
    // With the page as context, Qt drops the queued call if the page is destroyed first.
    if (!name.empty()) QMetaObject::invokeMethod(this, [this, name] { run_shortcut(name); }, Qt::QueuedConnection);
}

void HVDPrayerViewQt::run_shortcut(const std::string& name) {
    if (!has_prayer()) return;
    HVPrayerMgr* prayers = vezaz()->prayer_mgr();
    // Looked up again in the prayer now shown, since the page may have changed between the press
    // and this call. A name that leads to no shortcut ends the run quietly.
    const HVIdString shortcuts = prayers->prayer_shortcuts(m_prayer->id());
    HVDPrayerShortcut* shortcut = prayers->find_shortcut(shortcuts.id_of(name).m_id);
    if (shortcut == nullptr) return;
    m_lastShortcut = shortcut;
    // Editing the details, adding an update or moving to a new type is news for the people on the
    // e-mail list. The flag is raised before the shortcut is applied, so the redraws that follow
    // already show it.
    if (shortcut->edit_details() || shortcut->add_update() || shortcut->new_type() >= 0) m_emailDue = true;
    int severity = HVDEntryEditQt::show_step(
        [this, prayers, shortcut] {
            if (is_error(prayers->apply_shortcut(m_prayer, shortcut))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    if (severity > 1) return;
    // Without an edit the chain goes straight on; with one, the editor's callback calls
    // shortcut_update, and the chain waits until then.
    if (!shortcut->edit_details()) {
        shortcut_update();
        return;
    }
    HVDEntryEditQt::show_step(
        [this] {
            if (is_error(HVDEntryEditQt::edit_entry(vezaz(), m_prayer->id(), has_open_widgets(this),
                                                    HVSlotQt(this, "1shortcut_update( )"), dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerViewQt::shortcut_update() {
    // Entered directly or from the editor's callback, so both the prayer and the remembered
    // shortcut are tested anew.
    if (!has_prayer() || m_lastShortcut == nullptr) return;
    if (!m_lastShortcut->add_update()) {
        shortcut_go_next();
        return;
    }
    const int severity =
        HVDEntryEditQt::show_step([this] { return open_journal(HVSlotQt(this, "1update_needed( )"), dialog_parent(this)); },
                                  HV_LOCATION);
    if (stops(severity)) return;
    // open_journal does not hand back its dialog, so the top dialog is taken to be the editor just
    // opened. The chain resumes when it has finished closing; its own callback, update_needed,
    // only redraws.
    HVDialogQt* editor = HVWidgetMgrQt::top_dialog(this);
    if (editor != nullptr) connect(editor, &HVDialogQt::finished_closing, this, &HVDPrayerViewQt::shortcut_go_next);
}

int HVDPrayerViewQt::queue_reviews() {
    if (!has_prayer()) return HVErrC_ok;
    // Brings the database up to date before the review list is read, so that the list reflects
    // what the shortcut has just changed.
    if (is_error(m_database->update(0))) return trace_error(HV_LOCATION);
    const HVIdList reviews = vezaz()->prayer_mgr()->review_list(m_reviewType);
    // Sends one signal for each prayer due; taking them into the paging list is left to the
    // receiver.
    for (int i = 0; i < reviews.size(); ++i) emit do_add_entry(reviews.at(i));
    return HVErrC_ok;
}

void HVDPrayerViewQt::shortcut_go_next() {
    if (!has_prayer()) return;
    // Comes before next_pressed, so that the reviews have been offered to the paging view by the
    // time it moves on.
    if (stops(HVDEntryEditQt::show_step([this] { return queue_reviews(); }, HV_LOCATION))) return;
    // Tested a second time because the database update and the receivers of do_add_entry have run
    // since the first test and may have changed what the page holds.
    if (!has_prayer()) return;
    if (m_lastShortcut != nullptr && m_lastShortcut->go_next()) {
        // No redraw here, as the page is about to move on; a shortcut that stays on its prayer is
        // redrawn below instead.
        next_pressed();
        return;
    }
    if (stops(HVDEntryEditQt::show_step([this] { return redraw(); }, HV_LOCATION))) return;
    hide();
    show();
}
