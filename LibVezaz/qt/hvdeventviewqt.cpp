// The event page: its buttons, and acknowledging, completing or turning an event into a
// journal entry.
#include "LibVezaz/qt/hvdeventviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

// Shows one event as a report and offers the actions its state allows. set_event hands the event
// to the base and rebuilds the event's own buttons; update_display then renders the text.
// Acknowledge and complete go through change_and_close to write_event, which wraps the change in a
// begin, commit or cancel of the database edit and closes the page on success. Converting to a
// journal entry asks first, and confirm_event then lets go of the event and has the host show the
// same id again. The text below is both the button offered and the answer tested.
const char kYes[] = "Yes#Default#Shortcut:y";

// Present for its initialiser, which enters the page in the view's table under A during static
// initialisation. The template casts the entry to HVDEvent before set_event is called.
const bool s_registered =
    HVDEntryViewQt::register_page_class<HVDEventViewQt, HVDEvent, &HVDEventViewQt::set_event>('A', "event");

}  // namespace

HVDEventViewQt::HVDEventViewQt(QWidget* parent) : HVDEntryViewBaseQt(parent), m_event(nullptr) {
    m_ui = build_report_form(this, "HVDEventViewQt", 488, 496, true);
    connect(m_ui.textBrowser, &QTextBrowser::anchorClicked, this, &HVDEventViewQt::anchor_clicked);
}

HVDEventViewQt::~HVDEventViewQt() = default;

std::ostream& HVDEventViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEventViewQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

int HVDEventViewQt::set_event(HVDatabase* database, HVDEvent* event, int index, int count, HVDEntryViewQt* owner) {
    m_event = event;
    m_ui.buttonBox->set_linked_box(m_ui.mButtonBox);
    // The base comes first because it stores the entry and, on the first call, fills the bar with
    // the close and paging buttons that the event's own are placed in front of.
    if (is_error(init_view(database, event, index, count, owner, m_ui.buttonBox))) return trace_error(HV_LOCATION);
    // The page is used for one event after another, and the set of buttons depends on the event's
    // state, so the old set goes before a new one is built.
    remove_event_buttons();
    add_event_buttons();
    return HVErrC_ok;
}

// Placed at the start, each in front of the one before: the bar reads Help,
// Edit, Delete, Complete, Acknowledge, Convert from the left.
void HVDEventViewQt::add_event_buttons() {
    HVButtonBoxQt* bar = m_ui.buttonBox;
    // Held as QPointer, which turns null when a button is deleted elsewhere; the loops over the
    // list skip such entries.
    auto place = [this](QPushButton* button) { m_eventButtons.emplace_back(button); };
    place(bar->add_button_connected(":/HVVezazImages/images/32/ToJournal.png", "Convert this entry to a journal.",
                                    true, false, this, &HVDEventViewQt::event_to_journal, ""));
    // An event that is past gets no Acknowledge, but while incomplete it still gets Complete
    // below.
    if (m_event != nullptr && !m_event->is_acknowledged() && !m_event->is_past())
        place(bar->add_button_connected(":/HVVezazImages/images/32/Acknowledge.png",
                                        "Dismiss this warning for the event.", true, false, this,
                                        &HVDEventViewQt::acknowledge, "Ctrl+K"));
    if (m_event != nullptr && !m_event->is_complete())
        place(bar->add_button_connected(":/HVVezazImages/images/32/AppointComplete.png",
                                        "Mark this event as complete.", true, false, this, &HVDEventViewQt::complete,
                                        "Shift+C"));
    place(bar->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this entry.", true, false, this,
                                    &HVDEntryViewBaseQt::delete_pressed, "Del"));
    place(bar->add_button_connected(":/LibGui/images/32/Edit.png", "Edit this entry", true, false, this,
                                    &HVDEntryViewBaseQt::edit_pressed, "Ctrl+E"));
    place(bar->add_help_button(this, "prayer_eventview.html", "This page lets you view the details of an event."));
}

// The buttons of the event shown before leave the bar; the base's stay. A
// button may be the one whose click led here, so it goes once that returns.
void HVDEventViewQt::remove_event_buttons() {
    for (const QPointer<QPushButton>& button : m_eventButtons) {
        if (button.isNull()) continue;
        m_ui.buttonBox->button_layout()->removeWidget(button);
        // Deletion waits for the event loop, so the button is hidden now or it would linger beside
        // the new set.
        button->hide();
        button->deleteLater();
    }
    // Forgets the buttons at once, though they may still exist until the event loop deletes them,
    // so event_buttons does not report them.
    m_eventButtons.clear();
}

std::vector<QPushButton*> HVDEventViewQt::event_buttons() const {
    std::vector<QPushButton*> buttons;
    for (const QPointer<QPushButton>& button : m_eventButtons)
        if (!button.isNull()) buttons.push_back(button.data());
    return buttons;
}

int HVDEventViewQt::update_display() {
    // After a conversion confirm_event has cleared both entry pointers, and a redraw that comes
    // then ends here.
    if (m_database == nullptr || m_event == nullptr || m_entry == nullptr) return HVErrC_ok;
    auto* vezaz = dynamic_cast<HVVezaz*>(m_database);
    if (vezaz == nullptr) return HVErrC_ok;
    HVMarkupPage page(false);
    fill_report(page, vezaz, *m_event, true);
    m_ui.textBrowser->set_markup_keep_scroll(page);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- actions

int HVDEventViewQt::write_event(const std::function<int(HVDEvent&)>& change) {
    const int id = m_event->id();
    if (is_error(m_database->begin_edit(id, false, -1))) return trace_error(HV_LOCATION);
    int status = HVErrC_ok;
    try {
        status = change(*m_event);
        // A change that reports an error is not committed; it falls through to the cancel below.
        if (!is_error(status)) status = m_database->commit_edit(id, "Edit Event");
    } catch (...) {
        // The lock is released before the exception travels on to the caller.
        if (m_event->is_locked()) m_database->cancel_edit(id);
        throw;
    }
    if (!is_error(status)) return HVErrC_ok;
    // Recorded before cancel_edit runs, so the status returned belongs to the failure itself and
    // not to the clean-up.
    const int failed = trace_error(HV_LOCATION);
    // A failed commit leaves the event restored and free, never half written.
    if (m_event->is_locked()) m_database->cancel_edit(id);
    return failed;
}

void HVDEventViewQt::change_and_close(const std::function<int(HVDEvent&)>& change, const std::string& location) {
    if (m_event == nullptr || m_database == nullptr) return;
    const int severity = HVDEntryEditQt::show_step([this, &change] { return write_event(change); }, location);
    // Closes on severity 0 or 1. From 2 upwards the page stays open with the event still on it.
    if (severity < 2) emit widget_closed(HVErrC_ok);
}

void HVDEventViewQt::acknowledge() {
    change_and_close(
        [](HVDEvent& event) {
            // This call gives no status to test, so the step reports success and a failure can
            // come from the edit around it.
            event.acknowledge();
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDEventViewQt::complete() {
    change_and_close(
        [](HVDEvent& event) {
            if (is_error(event.complete(HVDate::now()))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDEventViewQt::event_to_journal() {
    if (m_event == nullptr) return;
    HVMessageBoxQt::ask(this, &HVDEventViewQt::confirm_event, "Event to Journal",
                        "Are you sure you want to convert \"" + m_event->display_name() + "\" to a journal?", kYes,
                        "No#Escape#Shortcut:n", this);
}

void HVDEventViewQt::confirm_event(string button) {
    if (m_event == nullptr || m_database == nullptr || button != kYes) return;
    auto* vezaz = dynamic_cast<HVVezaz*>(m_database);
    if (vezaz == nullptr) return;
    // Read before the conversion, which removes the event object; the id is what finds the journal
    // entry afterwards.
    const int id = m_event->id();
    const int severity = HVDEntryEditQt::show_step(
        [vezaz, id] {
            if (is_error(vezaz->journal_mgr()->event_to_journal(id))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // The event object is gone: the journal entry under its id takes its place.
    if (severity >= 2) return;
    // Both pointers are cleared before the signal goes out, so code that runs during it meets null
    // and not a deleted event.
    m_event = nullptr;
    m_entry = nullptr;
    // The true asks for the editor. A nested host shows the journal entry in place, without a
    // slide, and opens the editor on it.
    emit go_id(HVId(id, -1, -1), true);
}

void HVDEventViewQt::anchor_clicked(QUrl url) { follow_record_link(this, url); }
