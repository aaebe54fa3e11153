// The entry edit dialog: the page table by kind, its tabs and bar, apply, Ok and Cancel,
// and sequences made from the entry.
#include "LibVezaz/qt/hvdentryeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryeditdetailsqt.h"
#include "LibVezaz/qt/hvdentryeditpageqt.h"
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <QIcon>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace {

// Edits one entry in a dialog whose pages come from a builder looked up by the entry's kind
// letter. Builders register during static initialisation, so the table is a function-local static,
// which exists from the first call whatever the order of the files. Ok asks the pages whether they
// can apply, applies them in a fixed order, commits and closes; Cancel drops the edit and closes
// by the same route. A page can hold Ok back and restart it later with ok_signal. Empty page slots
// are skipped, so a kind fills just the ones it needs.
std::map<char, HVDEntryEditQt::PageBuilder>& page_table() {
    static std::map<char, HVDEntryEditQt::PageBuilder> table;
    return table;
}

// The colour behind the person and group pages, over the window's theme.
const char kPageColour[] = "rgba(255,255,255,150)";

}  // namespace

int HVDEntryEditQt::s_lastEditedId = -1;
HVDEntryEditQt::TypeEditorOpener HVDEntryEditQt::s_typeEditor = nullptr;
// Stays null until set_sequence_opener is called; create_sequence handles that case.
HVDEntryEditQt::SequenceOpener HVDEntryEditQt::s_sequenceOpener = nullptr;

HVDEntryEditQt::HVDEntryEditQt(HVDatabase* database, HVDEntry* entry, bool isNew, const std::string& text,
                               QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_entry(entry),
      m_pages(),
      m_isNew(isNew),
      m_text(text),
      m_layout(nullptr),
      m_topBox(nullptr),
      m_stack(nullptr),
      m_tabPage(nullptr),
      m_tabWidget(nullptr),
      m_buttonBox(nullptr) {
    build_form();
    m_buttonBox->set_linked_box(m_topBox);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDEntryEditQt::cancel_pressed);
    connect(this, &HVDialogQt::finish_opening, this, &HVDEntryEditQt::dialog_open);
    // Comes last, because the builders put tabs and buttons into the widgets made above and read
    // the entry through the dialog.
    build_pages();
}

HVDEntryEditQt::~HVDEntryEditQt() = default;

void HVDEntryEditQt::build_form() {
    if (objectName().isEmpty()) setObjectName("HVDEntryEditQt");
    resize(516, 557);
    setModal(true);
    setWindowTitle("Dialog");
    m_layout = new_tight_layout(this, "verticalLayout");
    m_topBox = new_raised_button_box(this, "mButtonBox");
    m_layout->addWidget(m_topBox);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName("stack");
    m_stack->setStyleSheet("QStackedWidget\n{\nbackground: white;\n}");
    m_tabPage = new QWidget();
    m_tabPage->setObjectName("tabPage");
    QVBoxLayout* tabLayout = new_tight_layout(m_tabPage, "verticalLayout_2");
    m_tabWidget = new QTabWidget(m_tabPage);
    m_tabWidget->setObjectName("tabWidget");
    // A single tab hides the bar, so tabs are seen from the second page on.
    m_tabWidget->setTabBarAutoHide(true);
    tabLayout->addWidget(m_tabWidget);
    // As the first widget in the stack, the tab page is the one shown unless place_in_stack puts
    // another in front.
    m_stack->addWidget(m_tabPage);
    m_layout->addWidget(m_stack);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_layout->addWidget(m_buttonBox);
}

// The pages of the entry's kind, then the connections between pages that
// every kind shares.
void HVDEntryEditQt::build_pages() {
    const PageBuilder builder = pages_of_kind(m_entry->kind());
    // A kind without a builder gives a dialog without pages. A builder's error is traced, and the
    // constructor still completes.
    if (builder != nullptr && is_error(builder(*this))) trace_error(HV_LOCATION);
    if (details_page() != nullptr && repeat_page() != nullptr)
        connect(details_page(), &HVDEntryEditDetailsQt::update_repeat, repeat_page(),
                &HVDEntryEditRepeatQt::reload_repeat);
    // Lets a page resume an Ok it held back, as the details page does after its repeat question.
    for (HVDEntryEditPageQt* page : m_pages)
        if (page != nullptr) connect(page, &HVDEntryEditPageQt::ok_signal, this, &HVDEntryEditQt::ok_pressed);
}

std::ostream& HVDEntryEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- the table

bool HVDEntryEditQt::register_pages(char kind, PageBuilder builder) {
    // Registering a kind twice keeps the later builder. The fixed result lets the call initialise
    // a constant at file scope.
    page_table()[kind] = builder;
    return true;
}

HVDEntryEditQt::PageBuilder HVDEntryEditQt::pages_of_kind(char kind) {
    // find() is used because operator[] would add an empty record for an unknown kind.
    const auto found = page_table().find(kind);
    return found == page_table().end() ? nullptr : found->second;
}

int HVDEntryEditQt::last_edited_id() { return s_lastEditedId; }

void HVDEntryEditQt::set_type_editor(TypeEditorOpener opener) { s_typeEditor = opener; }

void HVDEntryEditQt::set_sequence_opener(SequenceOpener opener) { s_sequenceOpener = opener; }

// ---------------------------------------------------------------- what builders use

HVDEntryEditDetailsQt* HVDEntryEditQt::details_page() const {
    // Null both for an empty slot and for a page of another class, so callers test the result.
    return qobject_cast<HVDEntryEditDetailsQt*>(m_pages[DetailsPage]);
}

HVDEntryEditRepeatQt* HVDEntryEditQt::repeat_page() const {
    return qobject_cast<HVDEntryEditRepeatQt*>(m_pages[RepeatPage]);
}

// The slot is a plain pointer; the page belongs to its Qt parent.
void HVDEntryEditQt::set_page(PageSlot slot, HVDEntryEditPageQt* page) { m_pages[slot] = page; }

void HVDEntryEditQt::add_tab(HVDEntryEditPageQt* page, const std::string& icon, const std::string& name) {
    // The tab shows the icon only; the page and its tab are read by one name.
    page->setAccessibleName(QString::fromStdString(name));
    const int tab = m_tabWidget->addTab(page, QIcon(QString::fromStdString(icon)), QString());
    m_tabWidget->tabBar()->setAccessibleTabName(tab, page->accessibleName());
}

void HVDEntryEditQt::place_in_stack(HVDEntryEditPageQt* page) {
    m_tabPage->hide();
    // The stack becomes the page's parent. The page still finds its dialog, since it took m_dialog
    // from the original parent when it was constructed.
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void HVDEntryEditQt::add_ok_cancel() {
    m_buttonBox->add_ok_cancel_connected(this, &HVDEntryEditQt::ok_pressed, this, &HVDEntryEditQt::cancel_pressed);
}

void HVDEntryEditQt::connect_own_buttons(HVDEntryEditPageQt* page) {
    // The base's dialog_finished only reports a close; a page's request must end the dialog.
    connect(page, &HVDEntryEditPageQt::close_dialog, this, [this](int result) { close_dialog(result, false); });
    connect(page, &HVDEntryEditPageQt::show_hide_toolbar_sig, this, &HVDEntryEditQt::show_hide_toolbar);
}

// The pages are built before the dialog joins a manager: the manager that
// will hold it is the one of the window it is opened from.
void HVDEntryEditQt::apply_theme(HVDEntryEditPageQt* page) {
    HVWidgetMgrQt* manager = widget_mgr();
    if (manager == nullptr && parentWidget() != nullptr) manager = find_widget_mgr(parentWidget());
    // With no manager on either path there is no theme, and the page keeps its own background.
    if (manager == nullptr) return;
    apply_background(page, manager->theme(), kPageColour);
}

int HVDEntryEditQt::show_step(const std::function<int()>& step, const std::string& location) {
    // Gives the pages the same guard as the dialog's own slots. The result is a severity, and
    // callers treat 2 and above as failure.
    return guard_slot(step, location);
}

// ---------------------------------------------------------------- Ok and Cancel

bool HVDEntryEditQt::can_apply() {
    // Stops at the first page that refuses, so later pages are not asked. A refusal can also mean
    // that a question is still open.
    for (HVDEntryEditPageQt* page : m_pages)
        if (page != nullptr && !page->can_apply()) return false;
    return true;
}

int HVDEntryEditQt::apply(bool ok) {
    // The repeat page goes first: the details page's question reads the rule it applied.
    static const PageSlot order[] = {RepeatPage,      DetailsPage, PrayerPage, PersonPage,
                                     TransactionPage, GroupPage,   RecordPage, MeasurementPage};
    // A page that fails stops those after it and leaves the edit uncommitted.
    for (PageSlot slot : order)
        if (m_pages[slot] != nullptr && is_error(m_pages[slot]->apply(ok))) return trace_error(HV_LOCATION);
    // apply(false) passes the values on to the pages without committing.
    if (!ok) return HVErrC_ok;
    const char kind = m_entry->kind();
    // The commit here is for events and journal entries; other kinds end after their pages have
    // applied.
    if (kind != 'A' && kind != 'J') return HVErrC_ok;
    if (is_error(m_database->commit_edit(m_entry->id(), kind == 'A' ? "Edit Event" : "Edit Journal")))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::close_with(int status, int result) {
    // From severity 2 the dialog stays open after the error is shown, so the user's input is not
    // lost.
    if (display_error_status(status, 2) >= 2) return status;
    setFixedSize(size());
    return close_dialog(result, false);
}

void HVDEntryEditQt::ok_pressed() {
    if (!can_apply()) return;
    int status = HVErrC_ok;
    try {
        // A thrown HVErrDetails becomes a status like a returned error, so it does not escape into
        // Qt's event loop and close_with can show it.
        status = apply(true);
        if (is_error(status)) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    close_with(status, HVErrC_ok);
}

void HVDEntryEditQt::cancel_pressed() {
    s_lastEditedId = -1;
    int status = HVErrC_ok;
    try {
        status = m_database->cancel_edit(m_entry->id());
        if (is_error(status)) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    // The separate result lets the opener tell Cancel from Ok.
    close_with(status, HVErrC_okCancel);
}

// ---------------------------------------------------------------- the other slots

void HVDEntryEditQt::create_sequence(int count) {
    // The entry is applied and committed before a sequence is made from it; a failure ends here
    // with the dialog open.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) > 1) return;
    // The edit is committed now: without a sequence dialog the dialog ends as
    // it would when that dialog closed.
    if (s_sequenceOpener == nullptr) {
        sequence_created();
        return;
    }
    guard_slot(
        [this, count] {
            // The leading "1" is the mark Qt's SLOT macro puts before a slot name. The slot is
            // found by this text, so renaming sequence_created means changing it here too.
            return s_sequenceOpener(m_database, m_entry, count, HVSlotQt(this, "1sequence_created( )"), this);
        },
        HV_LOCATION);
}

void HVDEntryEditQt::sequence_created() { close_dialog(HVErrC_ok, false); }

// Waits 150 milliseconds after opening, so that focus and size are handled once the window is up.
void HVDEntryEditQt::dialog_open() { QTimer::singleShot(150, this, &HVDEntryEditQt::dialog_rendered); }

void HVDEntryEditQt::dialog_rendered() {
    // The first page present in this order gets the focus, and the search stops there.
    for (PageSlot slot : {DetailsPage, PrayerPage, PersonPage, TransactionPage})
        if (m_pages[slot] != nullptr) {
            m_pages[slot]->focus_first();
            break;
        }
    const QSize settled = size();
    // Qt ignores a resize to the current size, so the width goes down by one and back, say 516 to
    // 515 to 516, to make the layout run again.
    resize(settled.width() - 1, settled.height());
    resize(settled);
}

void HVDEntryEditQt::summary_to_details() {
    const int severity = guard_slot(
        [this] {
            // The display name is read before the summary is cleared, in case it is drawn from it.
            m_entry->set_text(m_entry->display_name());
            m_entry->set_summary(std::string());
            return update_display();
        },
        HV_LOCATION);
    // Called directly, without the opening delay, since the window is already showing.
    if (severity < 2) dialog_rendered();
}

void HVDEntryEditQt::initialise_repeat() {
    // Kinds without a repeat page have nothing to set up.
    if (repeat_page() == nullptr) return;
    guard_slot([this] { return repeat_page()->initialise(m_entry, m_entry->time(), true); }, HV_LOCATION);
}

void HVDEntryEditQt::show_hide_toolbar(bool visible) { m_buttonBox->setVisible(visible); }

int HVDEntryEditQt::update_display() {
    // The first page that fails ends the redraw, and the pages after it keep what they showed.
    for (HVDEntryEditPageQt* page : m_pages)
        if (page != nullptr && is_error(page->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
