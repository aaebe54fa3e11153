// The person page's content and commands: contact, groups, prayers and events, marking
// prayers, the contact reminder and URL.
#include "LibVezaz/qt/hvdpersonviewqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QIcon>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each string serves twice: it describes a button to the question box and is then compared in full
// with the answer in confirm_delete_prayer or confirm_delete. The question and the check therefore
// have to share one constant, or a confirmation would not be recognised.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kDelete[] = "Delete#Shortcut:d";
// Backgrounds for the reminder text: a due contact gets red at alpha 120 of 255, and any other
// gets alpha 0, which is fully transparent and so takes the red away again.
const char kDueStyle[] = "background: rgba(255,0,0,120)";
const char kNotDueStyle[] = "background: rgba(255,255,255,0)";

// Initialising this constant is what registers the page, during static initialisation and before
// main runs. The registration ties the key and name to set_person, so it happens only in programs
// that link this object file in.
const bool s_registered =
    HVDEntryViewQt::register_page_class<HVDPersonViewQt, HVDPerson, &HVDPersonViewQt::set_person>('P', "person");

}  // namespace

HVDPersonViewQt::HVDPersonViewQt(QWidget* parent)
    : HVDEntryViewBaseQt(parent),
      m_addButton(nullptr),
      m_deleteButton(nullptr),
      m_editButton(nullptr),
      m_reviewButton(nullptr),
      m_prayButton(nullptr) {
    // This creates the widgets behind m_ui, whose pointers are null until then, so it has to come
    // before everything below.
    build_form();
    m_ui.buttonBox->set_linked_box(m_ui.mButtonBox);
    // These go in before add_buttons, which counts on the selection buttons already being in the
    // bar.
    m_ui.prayerList->add_selection_buttons(m_ui.buttonBox);
    add_buttons();
    // show_buttons chooses the visible buttons from the list's mode, so entering or leaving
    // selection mode has to redraw the page.
    connect(m_ui.prayerList, &HVTreeWidgetQt::mode_changed, this, &HVDPersonViewQt::do_refresh);
    connect(m_ui.contactedButton, &QPushButton::clicked, this, &HVDPersonViewQt::complete_contact);
    connect(m_ui.timeButton, &QPushButton::clicked, this, &HVDPersonViewQt::set_contact_time);
    connect(m_ui.urlButton, &QPushButton::clicked, this, &HVDPersonViewQt::url_pressed);
    // The two list slots have names in Qt's on_object_signal pattern but are connected by hand.
    // Calling connectSlotsByName on this page as well would connect them a second time.
    connect(m_ui.prayerList, &HVTreeWidgetQt::idSelected, this, &HVDPersonViewQt::on_prayerList_idSelected);
    connect(m_ui.eventList, &HVTreeWidgetQt::idSelected, this, &HVDPersonViewQt::on_eventList_idSelected);
    size_lists();
}

HVDPersonViewQt::~HVDPersonViewQt() = default;

std::ostream& HVDPersonViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("PersonDetailsQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

// Each in front of the one before, after the selection buttons' spacer: the
// bar reads Help, Pray, Review, Edit, Delete, Add, then the selection buttons.
void HVDPersonViewQt::add_buttons() {
    HVButtonBoxQt* bar = m_ui.buttonBox;
    m_addButton = bar->add_button_connected(":/LibGui/images/32/Add.png", "Add a prayer for this person.", true,
                                            false, this, &HVDPersonViewQt::addButton_pressed, "Ctrl+I");
    m_deleteButton = bar->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this person.", true, false,
                                               this, &HVDPersonViewQt::delete_pressed, "Del");
    // The edit slot comes from the base class; the other buttons here lead to slots of this page.
    m_editButton = bar->add_button_connected(":/LibGui/images/32/Edit.png", "Edit this person", true, false, this,
                                             &HVDEntryViewBaseQt::edit_pressed, "Ctrl+E");
    m_reviewButton = bar->add_button_connected(":/HVVezazImages/images/32/Review.png",
                                               "Review the selected prayers.", true, false, this,
                                               &HVDPersonViewQt::mark_review, "Shift+R");
    m_prayButton = bar->add_button_connected(":/HVVezazImages/images/32/Pray.png", "Pray for the selected prayers.",
                                             true, false, this, &HVDPersonViewQt::mark_pray, "Shift+Y");
    bar->add_help_button(this, "person_details.html", "This page lets you view the details and prayers for a person.");
}

void HVDPersonViewQt::size_lists() {
    for (HVTreeWidgetQt* list : {m_ui.prayerList, m_ui.eventList}) {
        list->m_columnSpec.add_column(true, false, 0, 10000);
        list->m_columnSpec.add_column(true, false, 0, 10000);
        list->m_columnSpec.add_column(true, true, 0, 10000);
    }
    m_ui.eventList->m_columnSpec.set_sizing(true, false, false, 100, 10000, true, false, 10, 10000);
}

int HVDPersonViewQt::set_person(HVDatabase* database, HVDPerson* person, int index, int count,
                                HVDEntryViewQt* owner) {
    // The entry is stored before init_view runs, so person() already gives the new person to any
    // code that init_view reaches. It stays stored if init_view then fails.
    m_entry = person;
    try {
        if (is_error(init_view(database, person, index, count, owner, m_ui.buttonBox)))
            return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Null when no entry is set or when the entry is not a person, so callers have to test it before
// use.
HVDPerson* HVDPersonViewQt::person() const { return dynamic_cast<HVDPerson*>(m_entry); }

// Null when the database is missing or is of another type. update_display, person_step and
// delete_pressed test for this before they go on.
HVVezaz* HVDPersonViewQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

// This and prayer_mgr use vezaz() without a test, so call them only where it is known not to be
// null, such as inside a step run by person_step.
HVPersonMgr* HVDPersonViewQt::person_mgr() const { return vezaz()->person_mgr(); }

HVPrayerMgr* HVDPersonViewQt::prayer_mgr() const { return vezaz()->prayer_mgr(); }

// Without a person or a vezaz the step does not run and the result is 0. A caller that looks only
// for a severity of 2 or more cannot tell that from a step that succeeded.
int HVDPersonViewQt::person_step(const std::function<int()>& step, const std::string& location) {
    if (!has_entry(person()) || vezaz() == nullptr) return 0;
    return HVDEntryEditQt::show_step(step, location);
}

// ---------------------------------------------------------------- redraw

int HVDPersonViewQt::update_display() {
    // A redraw that comes before set_person has supplied a person changes nothing and still counts
    // as a success.
    if (!has_entry(person()) || vezaz() == nullptr) return HVErrC_ok;
    show_buttons();
    HVDPerson* shown = person();
    HVLabelQt::set_text(m_ui.nameField, shown->full_name());
    HVLabelQt::set_text(m_ui.emailLabel, shown->email());
    m_ui.emailLabel->setVisible(!shown->email().empty());
    show_contact();
    show_groups();
    // A failure here returns before fill_events, so the event list then keeps what it showed
    // before.
    try {
        if (is_error(fill_prayers())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    fill_events();
    return HVErrC_ok;
}

void HVDPersonViewQt::show_buttons() {
    // A refused link still shows the button: pressing it tells the user why.
    HVErrorSilence silence;
    // The silence has to be in place before this call, because its latest status is what tells a
    // refused link from a person who has none: both give an empty string, but only the refusal
    // leaves an error. With no link and no error the button is hidden.
    const bool hasLink = !person_mgr()->contact_url(person(), std::string()).empty();
    m_ui.urlButton->setVisible(hasLink || is_error(silence.latest_status()));
    // Mode 0 is ordinary browsing. In any other mode Pray and Review, which work on the ticked
    // prayers, replace Edit and Add. Delete stays in both because delete_pressed chooses its
    // target from the same mode.
    const bool selecting = m_ui.prayerList->mode() != 0;
    m_prayButton->setVisible(selecting);
    m_reviewButton->setVisible(selecting);
    m_editButton->setVisible(!selecting);
    m_addButton->setVisible(!selecting);
    m_deleteButton->setVisible(true);
}

void HVDPersonViewQt::show_contact() {
    HVDPerson* shown = person();
    const bool contact = shown->contact_enabled();
    // There are three cases: with contact off both rows are hidden, with contact on but not
    // repeating only the reminder row shows, and with a repeating contact both show.
    const bool repeats = contact && shown->encouragement().is_repeating();
    m_ui.encLabel->setVisible(repeats);
    m_ui.encField->setVisible(repeats);
    if (repeats) HVLabelQt::set_text(m_ui.encField, shown->encouragement().description(shown));
    m_ui.reminderLabel->setVisible(contact);
    // The frame also holds the contacted, time and link buttons, so hiding it hides them too, even
    // when show_buttons has just made the link button visible.
    m_ui.reminderGroup->setVisible(contact);
    HVLabelQt::set_text(m_ui.reminderField, shown->reminder().format(" %F"));
    // The style is set in both cases because the label keeps its last one; otherwise the red would
    // stay after the contact is no longer due.
    m_ui.reminderField->setStyleSheet(shown->contact_due() ? kDueStyle : kNotDueStyle);
}

void HVDPersonViewQt::show_groups() {
    const std::vector<int>& groups = person()->groups();
    std::string names;
    // The separator goes in front of each name but the first, so groups Family and Work give
    // "Family, Work." once the full stop is added. With no groups the text is a lone full stop,
    // which the early return below keeps off the page.
    for (size_t i = 0; i < groups.size(); ++i) names += (i == 0 ? "" : ", ") + person_mgr()->group_name(groups[i]);
    names += ".";
    const bool any = !groups.empty();
    m_ui.groupLabel->setVisible(any);
    m_ui.groupField->setVisible(any);
    if (!any) return;
    HVLabelQt::set_text(m_ui.groupLabel, groups.size() == 1 ? "Group" : "Groups");
    HVLabelQt::set_text(m_ui.groupField, names);
}

// The rows come from the filling routine of HVDPrayerListQt, called with this person's id, so a
// change to that routine shows here too.
int HVDPersonViewQt::fill_prayers() {
    if (is_error(HVDPrayerListQt::fill_prayer_tree(m_ui.prayerList, vezaz(), person()->id(), -1, true, false, true,
                                                   false, true, false, false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The open events of the person's prayers, the latest first.
void HVDPersonViewQt::fill_events() {
    const int personId = person()->id();
    HVPrayerMgr* prayers = prayer_mgr();
    std::vector<HVDEvent*> events;
    // This walks through the manager's whole prayer list on each redraw, skipping empty places and
    // other people's prayers.
    for (int i = 0; i < prayers->prayer_count(); ++i) {
        const HVDPrayer* prayer = prayers->prayer_at(i);
        if (prayer == nullptr || prayer->person_id() != personId) continue;
        // The array is freed at the end of each pass while the event pointers taken from it are
        // used further down, so this relies on the array not owning its events. A null array
        // counts as no events.
        std::unique_ptr<HVPtrArray<HVDEvent>> open(prayer->event_list(false));
        for (int e = 0; open != nullptr && e < open->size(); ++e) events.push_back(open->at(e));
    }
    // Sorting is by time only, earliest first, and the reversal below puts the latest first.
    // Events with equal times end up in the opposite order to the one they were collected in:
    // times 3a, 1b, 3c sort to 1b, 3a, 3c and reverse to 3c, 3a, 1b.
    std::stable_sort(events.begin(), events.end(),
                     [](const HVDEvent* a, const HVDEvent* b) { return a->time() < b->time(); });
    std::reverse(events.begin(), events.end());
    HVTreeWidgetQt* list = m_ui.eventList;
    list->setVisible(!events.empty());
    if (events.empty()) return;
    list->headerItem()->setIcon(1, QIcon(":/LibGui/images/32/Appointment.png"));
    // new_list builds its lists with the header hidden, so the date and event headings have to be
    // turned on here.
    list->setHeaderHidden(false);
    list->begin_fill();
    for (const HVDEvent* event : events)
        list->add_item(HVId(event->id(), -1, -1), event->time().m_start.format("%C"), event->display_name());
    list->end_fill();
}

// ---------------------------------------------------------------- slots

int HVDPersonViewQt::do_refresh() {
    // This goes straight to show_step, not through person_step, because update_display makes the
    // same checks itself.
    return HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION);
}

void HVDPersonViewQt::addButton_pressed() {
    person_step(
        [this] {
            // The slot is named as text, with the leading 1 that Qt's SLOT macro adds, so the
            // compiler will not notice if do_refresh is renamed.
            if (is_error(HVDEntryEditQt::edit_prayer(vezaz(), -1, -1, person()->id(), has_open_widgets(this),
                                                     HVSlotQt(this, "1do_refresh( )"), dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPersonViewQt::delete_pressed() {
    // These are the checks person_step makes, written out because the code below uses person() and
    // its manager outside a step.
    if (!has_entry(person()) || vezaz() == nullptr) return;
    HVTreeWidgetQt* list = m_ui.prayerList;
    // While prayers are being selected, Delete means the ticked prayers, and this branch returns
    // before the person can be considered.
    if (list->mode() != 0) {
        const HVIdList ticked = list->m_tickedIds;
        HVMessageBoxQt::ask_id_list(ticked, this, &HVDPersonViewQt::confirm_delete_prayer, "Delete Prayer",
                                    "Are you sure you want to delete " + std::to_string(ticked.size()) +
                                        " prayers?",
                                    kYes, "No#Escape#Shortcut:n", this);
        return;
    }
    // One remaining prayer is enough to stop here with a message, so the prayers have to be
    // deleted first, for instance by ticking them in the list.
    if (person_mgr()->prayer_count_for_person(person()->id()) > 0) {
        HVMessageBoxQt::show_message("Delete Person", "You can only delete people with no prayers.", this);
        return;
    }
    HVMessageBoxQt::ask(this, &HVDPersonViewQt::confirm_delete, "Delete Person",
                        "Are you sure you want to delete " + person()->full_name() + "?", kDelete, "Cancel#Escape",
                        this);
}

void HVDPersonViewQt::confirm_delete(string answer) {
    // Any answer other than the full kDelete string, including Cancel, leaves the person and the
    // page alone.
    if (answer != kDelete) return;
    const int severity = person_step(
        [this] {
            if (is_error(person_mgr()->delete_person(person()))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // A severity of 2 or more is a failure, which the step has already shown, and the page stays
    // open. Below that the page reports itself closed and does not redraw, since its person has
    // been deleted.
    if (severity < 2) emit widget_closed(HVErrC_ok);
}

void HVDPersonViewQt::confirm_delete_prayer(string answer, HVIdList ids) {
    person_step(
        [this, &answer, &ids] {
            // Only the deletion depends on the answer: after a No the list still leaves selection
            // mode and the page redraws. The answer and ids are captured by reference, so the step
            // has to finish before this slot returns.
            if (answer == kYes) {
                for (const HVId& id : ids) {
                    HVDPrayer* prayer = prayer_mgr()->find_prayer(id.m_id);
                    // An id that no longer leads to a prayer is passed over and the rest are still
                    // handled.
                    if (prayer == nullptr) continue;
                    const int status = prayer_mgr()->delete_prayer(prayer);
                    // A serious failure ends the loop at once. Prayers deleted before it stay
                    // deleted, and the list remains in selection mode without a redraw.
                    if (status_severity(status) >= 2) return trace_error(HV_LOCATION);
                }
            }
            m_ui.prayerList->set_mode(0, 0);
            return update_display();
        },
        HV_LOCATION);
}

void HVDPersonViewQt::on_prayerList_idSelected() {
    person_step(
        [this] {
            // The viewer receives the whole list along with the place to start, so the user can
            // page on from the prayer clicked. With prayers 4, 7 and 9 shown and 7 selected, the
            // index is 1; with nothing selected it is -1.
            const HVIdList shown = m_ui.prayerList->top_level_ids();
            const HVIdList& selected = m_ui.prayerList->m_selectedIds;
            const int index = selected.size() > 0 ? shown.index_of(selected.first()) : -1;
            const int status = HVDEntryViewDlgQt::view_entries(vezaz(), shown, index, has_open_widgets(this),
                                                               HVSlotQt(), dialog_parent(this));
            if (status_severity(status) >= 2) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

void HVDPersonViewQt::on_eventList_idSelected() {
    person_step(
        [this] {
            // Unlike a click on a prayer, this opens the one event alone, and an empty selection
            // does nothing.
            const HVIdList& selected = m_ui.eventList->m_selectedIds;
            if (selected.size() == 0) return HVErrC_ok;
            const int status = HVDEntryViewDlgQt::view_entry(vezaz(), selected.first(), has_open_widgets(this),
                                                             HVSlotQt(), dialog_parent(this));
            if (status_severity(status) >= 2) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

int HVDPersonViewQt::mark_ticked(bool review) {
    // The loop reads the list's own ticked ids and not a copy, so set_mode, which ends the
    // selection, has to wait until the loop is done.
    for (const HVId& id : m_ui.prayerList->m_tickedIds) {
        HVDPrayer* prayer = prayer_mgr()->find_prayer(id.m_id);
        if (prayer == nullptr) continue;
        if (review) prayer->request_review();
        prayer_mgr()->set_prayer_selection(1, prayer);
    }
    m_ui.prayerList->set_mode(0, 0);
    return update_display();
}

void HVDPersonViewQt::mark_review() {
    // Reviewing includes praying: mark_ticked selects the prayers in both cases, and true only
    // adds the review request.
    person_step([this] { return mark_ticked(true); }, HV_LOCATION);
}

void HVDPersonViewQt::mark_pray() {
    person_step([this] { return mark_ticked(false); }, HV_LOCATION);
}

void HVDPersonViewQt::complete_contact() {
    person_step(
        [this] {
            // The redraw then shows the reminder date and due colour as mark_contacted left them.
            person()->mark_contacted();
            return update_display();
        },
        HV_LOCATION);
}

void HVDPersonViewQt::set_contact_time() {
    person_step(
        [this] {
            const HVDate reminder = person()->reminder();
            // The chosen date arrives in reminder_set, so nothing has changed yet and there is no
            // redraw here. The picker starts from the current reminder.
            if (is_error(HVDateTimeSelectQt::pick_date(this, &HVDPersonViewQt::reminder_set, false, reminder, this)))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPersonViewQt::reminder_set(HVDate date) {
    person_step(
        [this, &date] {
            // The picker's blank date leaves the reminder as it was.
            if (date.is_valid()) person()->set_reminder(date);
            return update_display();
        },
        HV_LOCATION);
}

void HVDPersonViewQt::url_pressed() {
    person_step(
        [this] {
            person()->mark_contacted();
            const std::string url = person_mgr()->contact_url(person(), std::string());
            // A link the person's record may not open comes back empty, its refusal reported.
            if (url.empty() && is_error(current_error_status())) return trace_error(HV_LOCATION);
            // The link is held as UTF-8 and is converted as such. Tolerant mode lets QUrl repair
            // small slips, such as encoding a bare space as %20. An empty link without an error
            // opens nothing, and the page just redraws.
            if (!url.empty()) HVUrlOpener::open(QUrl(QString::fromUtf8(url.c_str()), QUrl::TolerantMode));
            return update_display();
        },
        HV_LOCATION);
}
