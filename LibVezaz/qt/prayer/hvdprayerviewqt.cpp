// The prayer view's making and redraw: the count, history, e-mail button, contact link and
// shortcut buttons.
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

namespace {

// Builds the page that shows one prayer and redraws it from the prayer's current state. A static
// initialiser registers the page class with the paging view, naming set_prayer as the way to hand
// it an HVDPrayer. The constructor makes, arranges and wires the widgets; set_prayer then stores
// the prayer and records its review. update_display repaints the fields and leaves the history,
// e-mail button, contact link and shortcut row to helpers. Those helpers use m_prayer and vezaz()
// unchecked, so they rely on the has_prayer test made before them.
const bool s_registered =
    HVDEntryViewQt::register_page_class<HVDPrayerViewQt, HVDPrayer, &HVDPrayerViewQt::set_prayer>('Y', "prayer");

// A type with more shortcuts than this shows the first three and "More".
const int kShortcutButtons = 4;
// Applies only once the row overflows: four shortcuts give four buttons, while five give three
// buttons and a menu holding the other two.
const int kButtonsBeforeMenu = 3;

// Swapped in by draw_email_button; red marks a prayer whose listed people have yet to be told of a
// change.
const char kDueEmailStyle[] = "QPushButton\n{\nbackground-color: red;\n}\n";
const char kPlainEmailStyle[] = "QPushButton\n{\nbackground-color: transparent;\n}\n";

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

// Details are the user's own text: shown as typed, never read as markup.
void set_plain_keep_scroll(HVTextBrowserQt* browser, const std::string& text) {
    // setPlainText resets the scroll position, so it is read before and put back after; otherwise
    // each redraw would throw the reader back to the top of a long text.
    QScrollBar* bar = browser->verticalScrollBar();
    const int position = bar->sliderPosition();
    browser->setPlainText(qt_text(text));
    bar->setSliderPosition(position);
}

// Picks the form of the history's first column: an entry within today is shown with %T, any other
// with %F. Both ends of the day count as today, since the tests only rule out a start before
// dayStart or after dayEnd. An invalid start takes the %F form.
std::string history_time(const HVDate& start, const HVDate& dayStart, const HVDate& dayEnd) {
    const bool today = start.is_valid() && !(start < dayStart) && !(dayEnd < start);
    return start.format(today ? "%T" : "%F");
}

// Serves events and journals alike; the entry type needs only id(), time().m_start and
// display_name().
template <class Entry>
void add_history_row(HVTreeWidgetQt* list, const Entry* entry, const char* icon, const HVDate& dayStart,
                     const HVDate& dayEnd) {
    // The row carries the entry's id, which history_selected later sends out to open that entry.
    QTreeWidgetItem* row = list->add_item(HVId(entry->id(), -1, -1), history_time(entry->time().m_start, dayStart, dayEnd),
                                          entry->display_name());
    // Column 1 is the name column, so the icon stands beside the name and not beside the time.
    if (row != nullptr) row->setIcon(1, QIcon(icon));
}

}  // namespace

// The widget pointers are not in the initialiser list and hold nothing usable until setup_ui has
// run. It must therefore come first, as setup_page and connect_page both dereference them.
HVDPrayerViewQt::HVDPrayerViewQt(QWidget* parent)
    : HVDEntryViewBaseQt(parent),
      m_prayer(nullptr),
      m_reviewType(-1),
      m_emailPrayer(-1),
      m_emailDue(false),
      m_lastShortcut(nullptr),
      m_shortcutMenu(nullptr) {
    (void)s_registered;
    setup_ui();
    setup_page();
    connect_page();
}

HVDPrayerViewQt::~HVDPrayerViewQt() = default;

// Fills the button box, sets the two history columns and moves the button keys to page shortcuts.
// The shortcut row gets only its minimum button width here, because draw_shortcuts rebuilds its
// buttons at each redraw.
void HVDPrayerViewQt::setup_page() {
    m_emailDue = false;
    mButtonBox->set_min_button_width(60);
    // The leading 1 in these strings is the code that Qt's SLOT macro puts before a slot
    // signature. The slot is looked up by name at run time, so renaming edit_pressed or
    // delete_pressed means changing the string too.
    buttonBox->add_edit_button("1edit_pressed( )", "Edit this prayer.", false, this);
    buttonBox->add_delete_button("1delete_pressed( )", "Delete this prayer.", false, this);
    buttonBox->add_button_connected(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                                    &HVDPrayerViewQt::quick_note, "J");
    buttonBox->add_help_button(this, "prayer_details.html", "This page lets you view the details of a prayer.");
    countField->set_select_on_focus(true);
    historyList->m_columnSpec.set_sizing(true, false, false, 100, 10000, true, false, 50, 10000);
    historyList->m_columnSpec.add_column(true, false, 0, 1000);
    historyList->m_columnSpec.add_column(false, true, 0, 10000);
    // Must follow the creation of the buttons, since scope_keys handles only those that exist when
    // it is called.
    scope_keys(mainFrame);
    scope_keys(buttonBox);
}

void HVDPrayerViewQt::connect_page() {
    connect(emailButton, &QPushButton::clicked, this, &HVDPrayerViewQt::email_pressed);
    connect(urlButton, &QPushButton::clicked, this, &HVDPrayerViewQt::url_pressed);
    connect(focusButton, &QPushButton::clicked, this, &HVDPrayerViewQt::focus_pressed);
    connect(contactButton, &QPushButton::clicked, this, &HVDPrayerViewQt::contact_pressed);
    connect(goPersonButton, &QPushButton::clicked, this, &HVDPrayerViewQt::go_person_pressed);
    connect(addJournalButton, &QPushButton::clicked, this, &HVDPrayerViewQt::journal_pressed);
    connect(addEventButton, &QPushButton::clicked, this, &HVDPrayerViewQt::event_pressed);
    connect(historyList, &HVTreeWidgetQt::idSelected, this, &HVDPrayerViewQt::history_selected);
    connect(countField, &QLineEdit::textChanged, this, &HVDPrayerViewQt::count_set);
    m_focusTimer.setSingleShot(true);
    connect(&m_focusTimer, &QTimer::timeout, this, &HVDPrayerViewQt::focus_timer);
    // Queued, so that paging starts from the event loop after the swipe's own event handling has
    // returned.
    connect(this, &HVWidgetQt::swipe_left, this, &HVDEntryViewBaseQt::next_pressed, Qt::QueuedConnection);
    connect(this, &HVWidgetQt::swipe_right, this, &HVDEntryViewBaseQt::previous_pressed, Qt::QueuedConnection);
    // Connects slots named on_object_signal to children with that object name, so the children
    // must exist and be named by now. It is what wires on_subtractButton_pressed,
    // on_addButton_pressed and on_prayCheckbox_toggled, none of which is connected above.
    QMetaObject::connectSlotsByName(this);
}

// A button's own key acts anywhere in its window, where the page's twin (the
// paging view holds two prayer pages) or a page beside it has the same keys:
// the keys move to shortcuts of this page alone.
void HVDPrayerViewQt::scope_keys(QWidget* holder) {
    for (QPushButton* button : holder->findChildren<QPushButton*>()) {
        const QKeySequence keys = button->shortcut();
        if (keys.isEmpty()) continue;
        // The button's own key is cleared first; left in place, it would compete with the new
        // shortcut and Qt would report the key as ambiguous.
        button->setShortcut(QKeySequence());
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        // The button is the connection's context, so the connection ends with the button. The key
        // itself is a child of the page and would live on.
        connect(key, &QShortcut::activated, button, [button] {
            // A shortcut of the page knows nothing of the button's state, so a hidden or disabled
            // button has to be ruled out here.
            if (button->isVisible() && button->isEnabled()) button->click();
        });
        // Only the row's keys are remembered, because only that row is torn down and rebuilt;
        // drop_shortcut_row deletes them.
        if (holder == mButtonBox) m_shortcutKeys.push_back(key);
    }
}

std::ostream& HVDPrayerViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerDetailsQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

void HVDPrayerViewQt::view_opened() {
    historyList->scrollToTop();
    // The keys made by scope_keys answer only while the focus is within the page, so the focus
    // goes to the next button when there is one.
    if (m_nextButton != nullptr) m_nextButton->setFocus(Qt::OtherFocusReason);
}

// Null when no database is set or when it is of another kind; has_prayer covers both cases.
HVVezaz* HVDPrayerViewQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

// The guard that the redraw and the commands test before they touch m_prayer or vezaz().
bool HVDPrayerViewQt::has_prayer() const { return has_entry(m_prayer) && vezaz() != nullptr; }

// A null prayer leaves m_reviewType at the type shown before. The type is kept apart from the
// prayer because a shortcut may move the prayer to another type, while queue_reviews goes on with
// the type it had when shown.
int HVDPrayerViewQt::set_prayer(HVDatabase* database, HVDPrayer* prayer, int index, int count,
                                HVDEntryViewQt* owner) {
    m_prayer = prayer;
    if (is_error(init_view(database, prayer, index, count, owner, buttonBox))) return trace_error(HV_LOCATION);
    if (prayer != nullptr) m_reviewType = prayer->type_id();
    if (is_error(record_review())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDPrayerViewQt::record_review() {
    if (!has_prayer()) return HVErrC_ok;
    try {
        // Tested before mark_reviewed, while the prayer still stands as unreviewed. Selection 1 is
        // the value that ticking the pray checkbox sets, so an automatic choice becomes a definite
        // one.
        if (m_prayer->needs_review() && m_prayer->auto_selected())
            vezaz()->prayer_mgr()->set_prayer_selection(1, m_prayer);
        m_prayer->mark_reviewed();
        // Undo shows the label: it names the prayer whose review it takes back.
        if (is_error(m_database->save_changes("Review of \"" + m_prayer->display_name() + "\"")))
            return trace_error(HV_LOCATION);
        if (is_error(refresh_window())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------- redraw

int HVDPrayerViewQt::update_display() {
    // Without a prayer the page keeps what it last showed and reports success.
    if (!has_prayer()) return HVErrC_ok;
    HVVezaz* database = vezaz();
    HVPrayerMgr* prayers = database->prayer_mgr();
    HVLabelQt::set_text(summaryField, m_prayer->display_name());
    HVLabelQt::set_text(typeField, prayers->type_name(m_prayer->type_id()));
    HVLabelQt::set_text(personField, database->person_mgr()->person_name(m_prayer->person_id()));
    HVLabelQt::set_text(scheduleLabel, m_prayer->schedule().urgency_label());
    HVLabelQt::set_text(scheduleField, m_prayer->schedule().urgency_text());
    const bool due = m_prayer->to_pray_now(true, true);
    prayCheckbox->setText(qt_text(m_prayer->state_text()));
    {
        // setChecked emits toggled when the state changes, and on_prayCheckbox_toggled would then
        // write a selection the user never made and start another redraw from inside this one.
        const QSignalBlocker blocker(prayCheckbox);
        prayCheckbox->setChecked(due);
    }
    countField->setVisible(due);
    countLabel->setVisible(due);
    show_count_label();
    std::string count;
    countField->set_text(format_text(count, "%d", m_prayer->remaining_count()), true, true);
    set_plain_keep_scroll(detailsField, m_prayer->text());
    std::string created;
    // m_index counts from zero, so index 0 of 3 reads "1/3".
    format_text(created, "%d/%d", m_index + 1, m_count);
    if (m_prayer->create_time().is_valid()) created += "  Created: " + m_prayer->create_time().format("%c");
    HVLabelQt::set_text(creationLabel, created);
    if (is_error(draw_history())) return trace_error(HV_LOCATION);
    draw_email_button();
    // These two buttons need no signal blocker: their slots hang on clicked, which setChecked does
    // not emit.
    focusButton->setChecked(m_prayer->in_focus());
    contactButton->setChecked(m_prayer->has_contact_flag());
    draw_contact_link();
    if (is_error(draw_shortcuts())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Kept apart from the full redraw so that count_set can refresh the wording alone while the user
// types. A count of 2 gives " times today.", a count of 1 " time today.".
void HVDPrayerViewQt::show_count_label() {
    countLabel->setText(m_prayer->remaining_count() > 1 ? " times today." : " time today.");
}

// Lists open events first, then updates, then completed events, which is why the events are walked
// twice. One reading of the clock serves all rows, so a redraw at midnight cannot judge them by
// different days.
int HVDPrayerViewQt::draw_history() {
    const HVDate now = HVDate::now();
    const HVDate dayStart = now.start_of_day();
    const HVDate dayEnd = now.end_of_day();
    // Both lists are handed over to the caller; the unique_ptr frees them on the error return as
    // well.
    std::unique_ptr<HVPtrArray<HVDEvent>> events(m_prayer->event_list(true));
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(m_prayer->update_list());
    historyList->begin_fill();
    for (int i = 0; i < events->size(); ++i)
        if (!events->at(i)->is_complete())
            add_history_row(historyList, events->at(i), ":/HVVezazImages/images/32/Appointment.png", dayStart, dayEnd);
    for (int i = 0; i < updates->size(); ++i)
        add_history_row(historyList, updates->at(i), ":/HVVezazImages/images/32/Journal.png", dayStart, dayEnd);
    for (int i = 0; i < events->size(); ++i)
        if (events->at(i)->is_complete())
            add_history_row(historyList, events->at(i), ":/HVVezazImages/images/32/AppointComplete.png", dayStart,
                            dayEnd);
    if (is_error(historyList->end_fill())) return trace_error(HV_LOCATION);
    // An empty history takes no room on the page.
    historyList->setVisible(historyList->topLevelItemCount() > 0);
    return HVErrC_ok;
}

void HVDPrayerViewQt::draw_email_button() {
    // The flag alone is not enough: a prayer with an empty e-mail list has nobody waiting for
    // news, so its button stays plain.
    const bool due = m_emailDue && !m_prayer->email_list().empty();
    emailButton->setStyleSheet(due ? kDueEmailStyle : kPlainEmailStyle);
    emailButton->setFlat(!due);
}

// A refused link keeps the button, so that pressing it tells the user why
// the link does not open.
void HVDPrayerViewQt::draw_contact_link() {
    int refused = HVErrC_ok;
    const bool shown = !contact_link(std::string(), refused).empty() || refused != HVErrC_ok;
    // The warning arose from painting and not from a press, so it is taken back off the error
    // record; otherwise every redraw of such a person would leave one behind.
    if (refused != HVErrC_ok) HVError::instance()->pop_detail();
    urlButton->setVisible(shown);
}

std::string HVDPrayerViewQt::contact_link(const std::string& details, int& refused) const {
    refused = HVErrC_ok;
    HVPersonMgr* people = vezaz()->person_mgr();
    const HVDPerson* person = people->find_person(m_prayer->person_id());
    if (person == nullptr) return std::string();
    // An empty link may mean that there is none or that it was refused. The error record tells
    // them apart: if its current detail differs after the call, contact_url has added a warning,
    // and that status goes into refused.
    const HVErrDetails* before = HVError::instance()->current_detail();
    const std::string link = people->contact_url(person, details);
    if (link.empty() && HVError::instance()->current_detail() != before) refused = current_error_status();
    return link;
}

// Takes down all that draw_shortcuts puts up. The keys can be deleted outright because
// shortcut_triggered queues its work, so none of them is still delivering its signal here.
void HVDPrayerViewQt::drop_shortcut_row() {
    for (QShortcut* key : m_shortcutKeys) delete key;
    m_shortcutKeys.clear();
    mButtonBox->clear_buttons();
    // Its action may be the one now reporting.
    if (m_shortcutMenu != nullptr) m_shortcutMenu->deleteLater();
    m_shortcutMenu = nullptr;
}

// Rebuilds the whole row at each redraw, as the shortcuts may differ from one prayer to the next.
// The menu is made only when the first shortcut beyond the buttons turns up, so a null
// m_shortcutMenu after the loop means that no "More" button is needed.
int HVDPrayerViewQt::draw_shortcuts() {
    drop_shortcut_row();
    HVPrayerMgr* prayers = vezaz()->prayer_mgr();
    const HVIdString shortcuts = prayers->prayer_shortcuts(m_prayer->id());
    const int count = shortcuts.size();
    mButtonBox->setVisible(count > 0);
    const int buttons = count > kShortcutButtons ? kButtonsBeforeMenu : count;
    std::vector<QKeySequence> keysUsed;
    for (int i = 0; i < count; ++i) {
        const HVDPrayerShortcut* shortcut = prayers->find_shortcut(shortcuts.id_at(i).m_id);
        if (shortcut == nullptr)
            return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: shortcut != nullptr");
        if (i < buttons) {
            if (is_error(add_shortcut_button(i, shortcut, shortcuts.name_at(i), keysUsed)))
                return trace_error(HV_LOCATION);
            continue;
        }
        if (m_shortcutMenu == nullptr) m_shortcutMenu = new QMenu(this);
        QAction* action = m_shortcutMenu->addAction(qt_text(shortcuts.name_at(i)));
        action->setToolTip(qt_text(shortcut->description()));
        connect(action, SIGNAL(triggered()), this, SLOT(shortcut_triggered()));
    }
    if (m_shortcutMenu != nullptr) {
        // No slot is given: the button only opens the menu, and its actions report for themselves.
        QPushButton* more = mButtonBox->add_button("More", std::string(), "More shortcuts...", false, true,
                                                   std::string(), std::string(), nullptr);
        more->setMenu(m_shortcutMenu);
    }
    // The new buttons arrive with window-wide keys, so they are scoped again after every rebuild.
    scope_keys(mButtonBox);
    return HVErrC_ok;
}

// Two names of the same first letter would share one key, and a shared key
// works for neither: only the first of them gets it.
int HVDPrayerViewQt::add_shortcut_button(int index, const HVDPrayerShortcut* shortcut, const std::string& name,
                                         std::vector<QKeySequence>& keysUsed) {
    const QString label = qt_text(name);
    std::string key;
    if (!label.isEmpty()) {
        // A two-step key: Shift+M, then the first letter of the name. Sequences are compared
        // rather than letters, so "healed" and "Hold" count as the same key; the first gets
        // Shift+M,H and the second a button without a key.
        const QKeySequence sequence(QString("Shift+M,") + label.at(0));
        if (std::find(keysUsed.begin(), keysUsed.end(), sequence) == keysUsed.end()) {
            keysUsed.push_back(sequence);
            key = "Shift+M," + QString(label.at(0)).toStdString();
        }
    }
    // The name becomes the button's text, and shortcut_triggered reads that text back to find the
    // shortcut.
    QPushButton* button = mButtonBox->add_button(name, std::string(), shortcut->description(), index == 0, true,
                                                 "1shortcut_triggered( )", key, this);
    if (button == nullptr) return report_warning(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
    return HVErrC_ok;
}
