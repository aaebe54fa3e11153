// The paging entry view: its page table by kind, paging through ids, the sliding pages, links
// and the back list.
#include "LibVezaz/qt/hvdentryviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// Shows entries by id, choosing a page by the entry's kind letter and sliding between pages. Lists
// enter through set_entries and show_index; paging, back and links change the index or the back
// list first. These paths meet in show_entry_id, which finds the entry, sets up the kind's free
// page, has show_page bring it in and then redraws. m_currentPage and m_previousPage tell the
// animation slots which page came and which went. Kinds must be registered before a view is
// constructed, because the constructor builds its pages from the table.
const char kPageColour[] = "rgba(255,255,255,150)";
// Slide directions: next and links come in from the right, previous and back
// from the left; a new list or an in-place edit does not slide.
const int kFromRight = 3;
const int kFromLeft = 2;
// show_page starts no animation for this value, so neither view_opened nor the disabling of the
// page before follows from such a change.
const int kNoSlide = 4;
// The kinds in the order their pages stand in the stack; kinds registered
// beyond these follow in letter order.
const char kStackOrder[] = "AJPDYN";

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files find a ready table whatever order those files start in.
std::map<char, HVDEntryViewQt::PageKind>& page_table() {
    static std::map<char, HVDEntryViewQt::PageKind> table;
    return table;
}

// Turns whatever is_error does not count as an error into HVErrC_ok, so other success codes do not
// travel further up.
int step_status(int status) { return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok; }

}  // namespace

const HVId HVDEntryViewQt::end_marker(-10, -1, -1);

// Returns a value so that a page's source file can register itself through the initialiser of a
// static bool.
bool HVDEntryViewQt::register_pages(char kind, const PageKind& pages) {
    page_table()[kind] = pages;
    return true;
}

HVDatabase* HVDEntryViewQt::as_database(HVVezaz* database) { return database; }

HVDEntryViewQt::HVDEntryViewQt(QWidget* parent)
    : HVWidgetQt(parent),
      m_layout(nullptr),
      m_stack(nullptr),
      m_database(nullptr),
      m_entry(nullptr),
      m_entryId(-1),
      m_index(0),
      m_currentPage(nullptr),
      m_previousPage(nullptr),
      m_nested(false),
      m_keepNavigation(false) {
    build_form();
    build_pages();
}

HVDEntryViewQt::~HVDEntryViewQt() = default;

void HVDEntryViewQt::build_form() {
    setObjectName("HVDEntryViewQt");
    resize(420, 328);
    setWindowTitle("Entry");
    m_layout = new_tight_layout(this, "verticalLayout");
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName("stack");
    m_layout->addWidget(m_stack);
}

void HVDEntryViewQt::build_pages() {
    std::vector<char> kinds;
    for (const char* k = kStackOrder; *k != '\0'; ++k)
        if (page_table().count(*k) != 0) kinds.push_back(*k);
    // Adds the kinds that kStackOrder lacks. With A, B and N registered, the first loop gives A, N
    // and this one appends B.
    for (const auto& row : page_table())
        if (std::find(kinds.begin(), kinds.end(), row.first) == kinds.end()) kinds.push_back(row.first);
    for (char kind : kinds) {
        const PageKind& pages = page_table()[kind];
        // Keeping the address of the row is sound because std::map does not move its elements on
        // later insertions. The pages are made without a parent; adding them to the stack gives
        // them one, which then owns them.
        KindPages built{kind, &pages, pages.make(nullptr), pages.make(nullptr)};
        built.first->setObjectName(QString::fromStdString(pages.name + "Page1"));
        built.second->setObjectName(QString::fromStdString(pages.name + "Page2"));
        for (HVDEntryViewBaseQt* page : {built.first, built.second}) {
            m_stack->addWidget(page);
            connect(page, &HVDEntryViewBaseQt::do_update_display, this, &HVDEntryViewQt::update_display_now);
        }
        m_pages.push_back(built);
    }
}

std::ostream& HVDEntryViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryViewQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDEntryViewQt::update_display() {
    if (m_currentPage == nullptr) return HVErrC_ok;
    return step_status(m_currentPage->update_display());
}

// A number other than 1 gives the second page.
HVDEntryViewBaseQt* HVDEntryViewQt::page_of_kind(char kind, int number) const {
    for (const KindPages& pages : m_pages)
        if (pages.kind == kind) return number == 1 ? pages.first : pages.second;
    return nullptr;
}

// ---------------------------------------------------------------- lists

int HVDEntryViewQt::set_entries(HVVezaz* database, const HVIdList& ids, int index, bool nested) {
    m_database = database;
    m_list = ids;
    m_nested = nested;
    // The way back belongs to the list being replaced.
    m_backList.clear();
    // The marker goes before the first page is set up, so it is not counted as an entry: a list of
    // 7 and the marker has size 1 but still shows the paging buttons.
    if (m_list.contains(end_marker)) {
        m_keepNavigation = true;
        m_list.remove(end_marker);
    }
    return step_status(show_index(index, kNoSlide, false));
}

int HVDEntryViewQt::set_entry(HVVezaz* database, const HVId& id, bool nested) {
    HVIdList ids;
    ids.add_unique(id);
    return step_status(set_entries(database, ids, 0, nested));
}

int HVDEntryViewQt::page_command(int command) {
    if (m_currentPage == nullptr) return HVErrC_ok;
    return step_status(m_currentPage->view_command(command));
}

// An index outside the list is no error: the page on show stays. An empty list ends here too,
// since index 0 is not below size 0.
int HVDEntryViewQt::show_index(int index, int direction, bool edit) {
    if (m_database == nullptr || index < 0 || index >= m_list.size()) return HVErrC_ok;
    m_index = index;
    return step_status(show_entry_id(m_list.at(index), direction, edit));
}

// Successive entries of one kind alternate between pages 1 and 2; coming from another kind, the
// first one lands on page 1.
HVDEntryViewBaseQt* HVDEntryViewQt::next_page_of(const KindPages& pages) const {
    return pages.first == m_currentPage ? pages.second : pages.first;
}

// Links and back moves leave m_index alone, so next continues from the place in the list where the
// reader left it. When the entry is not found or its kind has no page, the current page stays and
// is redrawn.
int HVDEntryViewQt::show_entry_id(const HVId& id, int direction, bool edit) {
    m_entry = m_database == nullptr ? nullptr : m_database->find_entry(id.m_id);
    // The -1 is what go_id tests before it follows a link.
    m_entryId = m_entry == nullptr ? -1 : id.m_id;
    if (m_entry != nullptr) {
        const char kind = m_entry->kind();
        for (const KindPages& pages : m_pages) {
            if (pages.kind != kind) continue;
            HVDEntryViewBaseQt* page = next_page_of(pages);
            int status = HVErrC_ok;
            // Two results come back: false for an entry or page of the wrong class, which leaves
            // the old page up, and status for a set-up that ran and failed.
            if (!pages.pages->set_up(*page, m_database, m_entry, m_index, m_list.size(), this, status)) break;
            if (is_error(status)) return trace_error(HV_LOCATION);
            if (is_error(show_page(page, direction, edit))) return trace_error(HV_LOCATION);
            break;
        }
    }
    return step_status(update_display());
}

int HVDEntryViewQt::show_page(HVDEntryViewBaseQt* page, int direction, bool edit) {
    m_previousPage = m_currentPage;
    if (HVWidgetMgrQt* manager = find_widget_mgr(this)) apply_background(page, manager->theme(), kPageColour);
    // A page that last slid out had its size fixed for the move.
    page->setMinimumSize(0, 0);
    page->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_stack->setCurrentWidget(page);
    // Pages are reused, and a second connection would report one close twice.
    if (std::find(m_closeConnected.begin(), m_closeConnected.end(), page) == m_closeConnected.end()) {
        connect(page, &HVWidgetQt::widget_closed, this, &HVDEntryViewQt::close_pressed, Qt::QueuedConnection);
        m_closeConnected.push_back(page);
    }
    m_currentPage = page;
    // close_animation_complete disabled the page if it slid out earlier.
    page->setEnabled(true);
    if (direction != kNoSlide) {
        // Hooked up before the move starts, so that its end cannot be missed.
        when_moved(page, &HVDEntryViewQt::open_animation_complete);
        page->slide_in(m_stack->rect(), direction);
        if (m_previousPage != nullptr && m_previousPage != page) {
            when_moved(m_previousPage, &HVDEntryViewQt::close_animation_complete);
            m_previousPage->start_close_animation(direction);
        }
    }
    // The editor opens over the page just shown. Its callback names update_display_now with the
    // leading 1 that Qt's SLOT macro uses.
    if (edit && m_entry != nullptr && m_database != nullptr) {
        if (is_error(HVDEntryEditQt::edit_entry(m_database, m_entry->id(), has_open_widgets(this),
                                                HVSlotQt(this, "1update_display_now( )"),
                                                HVWidgetMgrQt::top_dialog(this))))
            return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDEntryViewQt::when_moved(HVDEntryViewBaseQt* page, void (HVDEntryViewQt::*slot)()) {
    QMetaObject::Connection& pending = m_pendingMoves[page];
    // Drops the slot of a move cut short. A page called back while sliding out would otherwise run
    // close_animation_complete at the end of its slide in, which is meant for the page that left.
    // For a page not seen before, the map supplies an empty connection and this does nothing.
    disconnect(pending);
    pending = connect(page->animation(), &QAbstractAnimation::finished, this, [this, page, slot] {
        // The page's animation object can finish again on a later slide, so the connection is cut
        // after one run.
        disconnect(m_pendingMoves[page]);
        (this->*slot)();
    });
}

// ---------------------------------------------------------------- slots

void HVDEntryViewQt::update_display_now() {
    const int severity = HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION);
    if (severity < 2) emit do_update_display();
}

void HVDEntryViewQt::close_pressed(int result) { emit widget_closed(result); }

void HVDEntryViewQt::next_pressed() {
    // Next on the last entry closes the view: of three entries, index 1 moves to 2, and index 2
    // closes.
    if (m_index >= m_list.size() - 1) {
        emit widget_closed(HVErrC_ok);
        return;
    }
    ++m_index;
    HVDEntryEditQt::show_step([this] { return show_entry_id(m_list.at(m_index), kFromRight, false); },
                              HV_LOCATION);
}

void HVDEntryViewQt::previous_pressed() {
    if (m_index <= 0) {
        emit widget_closed(HVErrC_ok);
        return;
    }
    --m_index;
    HVDEntryEditQt::show_step([this] { return show_entry_id(m_list.at(m_index), kFromLeft, false); },
                              HV_LOCATION);
}

void HVDEntryViewQt::back_pressed() {
    // Taken out before the page is set up, so init_view sees the shortened list and hides the back
    // button once the last id is used.
    const HVId id = m_backList.take_first();
    HVDEntryEditQt::show_step([this, id] { return show_entry_id(id, kFromLeft, false); }, HV_LOCATION);
}

// With no way back the view moves on, so deleting the last entry of the list closes it.
void HVDEntryViewQt::delete_pressed() {
    if (m_backList.size() > 0)
        back_pressed();
    else
        next_pressed();
}

// A nested view opens a plain link in a dialog of its own and an edit link in place. A view that
// is not nested remembers the current entry and slides to the new one.
void HVDEntryViewQt::go_id(HVId id, bool edit) {
    if (m_entryId < 0) return;
    HVDEntryEditQt::show_step(
        [this, id, edit] {
            if (m_nested && !edit)
                return step_status(HVDEntryViewDlgQt::view_entry(m_database, id, has_open_widgets(this), HVSlotQt(),
                                                                 HVDialogQt::find_dialog(this)));
            if (m_nested) return step_status(show_entry_id(id, kNoSlide, true));
            // Stored before the new page is set up, so that init_view already finds a back list
            // and shows the button.
            m_backList.add_unique_id(m_entryId, -1, -1);
            return step_status(show_entry_id(id, kFromRight, edit));
        },
        HV_LOCATION);
}

void HVDEntryViewQt::add_entry_id(HVId id) { m_list.add_unique(id); }

void HVDEntryViewQt::dialog_open() {}

void HVDEntryViewQt::open_animation_complete() {
    if (m_currentPage != nullptr) m_currentPage->view_opened();
}

// Keeps the page that left from taking input until show_page enables it again.
void HVDEntryViewQt::close_animation_complete() {
    if (m_previousPage != nullptr) m_previousPage->setEnabled(false);
}
