// The base of the read-only entry pages: paging and close buttons, keys, and the shared
// edit and delete.
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

// Ties a page to the entry it shows and turns its buttons into navigation, edit or delete.
// init_view stores the entry and, on first getting an owner, wires the signals and fills the bar;
// later calls just adjust which paging buttons show. A navigation button calls the owner straight,
// or emits a signal when there is none. Delete runs in two halves, delete_pressed asking and
// confirm_delete acting. The text below is both the label offered and the answer compared, so both
// uses must stay the same string.
const char kYes[] = "Yes#Default#Shortcut:y";

// Moves a bar button's window-wide key to a key of the page alone, so that
// pages side by side never make a key ambiguous.
void scope_key(QWidget* page, QPushButton* button) {
    // The key is read before the next line clears it; read afterwards, the page's shortcut would
    // be built from an empty sequence.
    const QKeySequence key = button->shortcut();
    button->setShortcut(QKeySequence());
    auto* shortcut = new QShortcut(key, page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The button is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        // A page shortcut knows nothing of the button's state, and click() still works on a hidden
        // button, so a Next hidden for a one-entry list has to be ruled out here.
        if (button->isVisible() && button->isEnabled()) button->click();
    });
}

}  // namespace

HVDEntryViewBaseQt::HVDEntryViewBaseQt(QWidget* parent)
    : HVWidgetQt(parent),
      m_database(nullptr),
      m_entry(nullptr),
      m_index(0),
      m_count(0),
      m_owner(nullptr),
      m_closeButton(nullptr),
      m_backButton(nullptr),
      m_nextButton(nullptr),
      m_previousButton(nullptr) {}

HVDEntryViewBaseQt::~HVDEntryViewBaseQt() = default;

std::ostream& HVDEntryViewBaseQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryViewBaseQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDEntryViewBaseQt::update_display() { return HVErrC_ok; }

void HVDEntryViewBaseQt::view_opened() {}

int HVDEntryViewBaseQt::view_command(int) { return HVErrC_ok; }

// Runs again whenever the page is given another entry. The owner's back list has to be up to date
// before the call, because the visibility of the back button is worked out here.
int HVDEntryViewBaseQt::init_view(HVDatabase* database, HVDEntry* entry, int index, int count,
                                  HVDEntryViewQt* owner, HVButtonBoxQt* bar) {
    m_database = database;
    m_entry = entry;
    m_index = index;
    m_count = count;
    // Passed once, since m_owner is set inside. A second pass would connect the signals twice, so
    // one link would be followed twice, and would put a second set of buttons in the bar.
    if (m_owner == nullptr && owner != nullptr) {
        m_owner = owner;
        connect(this, &HVDEntryViewBaseQt::go_id, owner, &HVDEntryViewQt::go_id);
        connect(this, &HVDEntryViewBaseQt::do_add_entry, owner, &HVDEntryViewQt::add_entry_id);
        add_buttons(bar);
    }
    // Without an owner add_buttons has not run and the button pointers are still null.
    if (m_owner == nullptr) return HVErrC_ok;
    // One id hides both paging buttons and two ids show them, unless the owner keeps navigation:
    // then one id is enough.
    const bool paging = m_owner->keeps_navigation() || m_owner->list().size() > 1;
    m_previousButton->setVisible(paging);
    m_nextButton->setVisible(paging);
    m_backButton->setVisible(m_owner->back_list().size() > 0);
    return HVErrC_ok;
}

void HVDEntryViewBaseQt::add_buttons(HVButtonBoxQt* bar) {
    m_previousButton = bar->add_button_connected(":/LibGui/images/32/Previous.png",
                                                 "Go to the previous entry in the list", false, true, this,
                                                 &HVDEntryViewBaseQt::previous_pressed, "Left");
    m_nextButton = bar->add_button_connected(":/LibGui/images/32/Next.png", "Go to the next entry in the list",
                                             false, false, this, &HVDEntryViewBaseQt::next_pressed, "Right");
    m_backButton = bar->add_button_connected(":/LibGui/images/32/Back.png", "Go to the last entry.", false, false,
                                             this, &HVDEntryViewBaseQt::back_pressed, "Left");
    m_closeButton = bar->add_close_button_connected(this, &HVDEntryViewBaseQt::close_pressed,
                                                    "Close this window.", false);
    add_page_keys();
}

// Needs the four buttons in place, since it takes over their keys.
void HVDEntryViewBaseQt::add_page_keys() {
    scope_key(this, m_nextButton);
    scope_key(this, m_closeButton);
    // Previous and back share Left: it goes to back while back shows.
    m_previousButton->setShortcut(QKeySequence());
    m_backButton->setShortcut(QKeySequence());
    auto* left = new QShortcut(QKeySequence(Qt::Key_Left), this);
    left->setContext(Qt::WidgetWithChildrenShortcut);
    connect(left, &QShortcut::activated, this, &HVDEntryViewBaseQt::left_key);
}

// Visibility is tested at the moment of the key press, so the choice follows what init_view last
// set; with both buttons hidden the key does nothing.
void HVDEntryViewBaseQt::left_key() {
    if (m_backButton->isVisible())
        m_backButton->click();
    else if (m_previousButton->isVisible())
        m_previousButton->click();
}

bool HVDEntryViewBaseQt::has_entry(const void* typedEntry) const {
    return typedEntry != nullptr && m_database != nullptr && m_entry != nullptr;
}

int HVDEntryViewBaseQt::refresh_window() {
    if (m_owner == nullptr) return HVErrC_ok;
    if (is_error(update_display_all(true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDEntryViewBaseQt::close_pressed() { emit widget_closed(HVErrC_ok); }

void HVDEntryViewBaseQt::next_pressed() {
    if (m_owner != nullptr)
        m_owner->next_pressed();
    else
        emit do_go_next();
}

void HVDEntryViewBaseQt::previous_pressed() {
    if (m_owner != nullptr)
        m_owner->previous_pressed();
    else
        emit do_go_previous();
}

void HVDEntryViewBaseQt::back_pressed() {
    if (m_owner != nullptr)
        m_owner->back_pressed();
    else
        emit do_go_back();
}

void HVDEntryViewBaseQt::edit_pressed() {
    if (m_database == nullptr || m_entry == nullptr) return;
    auto* vezaz = dynamic_cast<HVVezaz*>(m_database);
    const int id = m_entry->id();
    HVDEntryEditQt::show_step(
        [this, vezaz, id] {
            // The cast gives null for a database of another class; the step then ends as a success
            // with no editor opened.
            if (vezaz == nullptr) return HVErrC_ok;
            if (is_error(HVDEntryEditQt::edit_entry(vezaz, id, has_open_widgets(this), HVSlotQt(),
                                                    dialog_parent(this))))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDEntryViewBaseQt::delete_pressed() {
    if (m_database == nullptr || m_entry == nullptr) return;
    HVMessageBoxQt::ask(this, &HVDEntryViewBaseQt::confirm_delete, "Delete Entry",
                        "Are you sure you want to delete " + m_entry->display_name() + "?", kYes,
                        "No#Escape#Shortcut:n", this);
}

// The answer arrives in a call of its own, so the pointers are tested again. An answer other than
// the exact kYes text changes nothing.
void HVDEntryViewBaseQt::confirm_delete(string button) {
    if (m_database == nullptr || m_entry == nullptr || button != kYes) return;
    const int id = m_entry->id();
    const int severity = HVDEntryEditQt::show_step(
        [this, id] {
            if (is_error(m_database->delete_object(id, "Delete Entry"))) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
    // Severity 2 or more leaves the page where it is; 0 or 1 counts as deleted, and the owner goes
    // back or on to the next entry.
    if (severity >= 2) return;
    if (m_owner != nullptr)
        m_owner->delete_pressed();
    else
        emit do_delete();
}
