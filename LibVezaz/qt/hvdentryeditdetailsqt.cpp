// The entry edit dialog's page of an event's or journal entry's fields: its form, default
// times, the details text and the written fields.
#include "LibVezaz/qt/hvdentryeditdetailsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Edits an event's or journal entry's fields directly in the entry, then redraws the form from the
// entry, so the screen follows what the entry holds. A field change runs through
// titleform_modified, which writes the value, adjusts the times and redraws; the details text and
// the resource row have slots of their own. The constructor builds empty widgets, and load() must
// follow to fill them and set the default times. At Ok, can_apply checks the typed dates and may
// put a question about repeats, which stops that Ok; confirm_repeat takes the answer and starts Ok
// again.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kHomeIcon[] = ":/LibGui/images/32/Home.png";
const char kRepeatIcon[] = ":/LibGui/images/32/Repeat.png";
// Below this screen width the form's labels go above their fields.
const int kNarrowScreen = 1000;

// Events ('A') and journal entries ('J') have start and end rows, default times and a kept length.
bool is_dated_kind(char kind) { return kind == 'A' || kind == 'J'; }

// The dialog is passed as parent so that the page's base constructor can cast it and fill
// m_dialog. Without that, can_apply could not reach the repeat page.
HVDEntryEditDetailsQt* add_details_page(HVDEntryEditQt& dialog) {
    auto* details =
        new HVDEntryEditDetailsQt(dialog.database(), dialog.entry(), dialog.is_new(), dialog.text(), &dialog);
    dialog.set_page(HVDEntryEditQt::DetailsPage, details);
    QObject::connect(details, &HVDEntryEditPageQt::show_hide_toolbar_sig, &dialog, &HVDEntryEditQt::show_hide_toolbar);
    return details;
}

// An event: the details page and the repeat page as two tabs.
int build_event_pages(HVDEntryEditQt& dialog) {
    HVDEntry* entry = dialog.entry();
    // The kind letter picks the builder, but the object's class decides: an entry that is not an
    // HVDEvent gets no pages here, and that is not reported as an error.
    if (dynamic_cast<HVDEvent*>(entry) == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Event");
    HVDEntryEditDetailsQt* details = add_details_page(dialog);
    dialog.add_tab(details, kHomeIcon, "Details");
    if (is_error(details->load())) return trace_error(HV_LOCATION);
    auto* repeat = new HVDEntryEditRepeatQt(dialog.database(), entry, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::RepeatPage, repeat);
    dialog.add_tab(repeat, kRepeatIcon, "Repeat");
    // load() has already given a new event its default times, so the repeat page starts from those
    // rather than from an empty slot.
    if (is_error(repeat->initialise(entry, entry->time(), true))) return trace_error(HV_LOCATION);
    dialog.add_ok_cancel();
    QObject::connect(repeat, &HVDEntryEditPageQt::show_hide_toolbar_sig, &dialog, &HVDEntryEditQt::show_hide_toolbar);
    // A details edit may have moved the event, so each modified signal also runs the repeat page's
    // reset_seed.
    QObject::connect(details, &HVDEntryEditPageQt::modified, repeat, &HVDEntryEditRepeatQt::reset_seed);
    QObject::connect(repeat, &HVDEntryEditRepeatQt::create_sequence_sig, &dialog, &HVDEntryEditQt::create_sequence);
    return HVErrC_ok;
}

// A journal entry: the details page alone, in the stack.
int build_journal_pages(HVDEntryEditQt& dialog) {
    if (dynamic_cast<HVDJournal*>(dialog.entry()) == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Journal Entry");
    HVDEntryEditDetailsQt* details = add_details_page(dialog);
    // With no repeat page in its slot, can_apply goes straight to comparing the entry's own rule.
    dialog.place_in_stack(details);
    if (is_error(details->load())) return trace_error(HV_LOCATION);
    dialog.add_ok_cancel();
    return HVErrC_ok;
}

// Runs during static initialisation, before a dialog can look up its kind. The second registration
// is reached because register_pages returns true.
const bool s_registered = HVDEntryEditQt::register_pages('A', &build_event_pages) &&
                          HVDEntryEditQt::register_pages('J', &build_journal_pages);

}  // namespace

HVDEntryEditDetailsQt::HVDEntryEditDetailsQt(HVDatabase* database, HVDEntry* entry, bool isNew,
                                             const std::string& placeholder, QWidget* parent)
    : HVDEntryEditPageQt(database, entry, isNew, parent),
      m_layout(nullptr),
      m_detailsScroll(nullptr),
      m_detailsWidget(nullptr),
      m_detailsFrame(nullptr),
      m_variableForm(nullptr),
      m_resourceFrame(nullptr),
      m_resourceLabel(nullptr),
      m_resourceCombo(nullptr),
      m_entryDetails(nullptr),
      m_duration(),
      m_repeat(),
      m_confirmed(false) {
    // Comes first: the lines below use the widgets it creates.
    build_form();
    connect(m_variableForm, &HVFormQt::value_changed, this, &HVDEntryEditDetailsQt::titleform_modified);
    m_entryDetails->setFont(QApplication::font());
    // The wide layout is set before fit_to_screen, which may replace it with mode 1 but does not
    // set mode 2 itself.
    m_variableForm->set_layout_mode(2);
    m_variableForm->set_owner(this);
    fit_to_screen();
    // A copy of the rule as it stood at opening. can_apply compares against it to tell a rule the
    // user edited from one that is merely out of step with a moved start.
    m_repeat = m_entry->repeat();
    if (!placeholder.empty()) m_entryDetails->setPlaceholderText(QString::fromStdString(placeholder));
}

HVDEntryEditDetailsQt::~HVDEntryEditDetailsQt() = default;

// Nests scroll area, content widget and frame, with the form, the resource row and the details
// text stacked in the frame. The object names of the combo and the text are part of the wiring,
// see the last line.
void HVDEntryEditDetailsQt::build_form() {
    if (objectName().isEmpty()) setObjectName("HVDEntryEditDetailsQt");
    resize(766, 681);
    setWindowTitle("Form");
    m_layout = new_tight_layout(this, "verticalLayout");
    m_detailsScroll = new HVScrollAreaQt(this);
    m_detailsScroll->setObjectName("detailsScroll");
    m_detailsScroll->setFocusPolicy(Qt::NoFocus);
    m_detailsScroll->setFrameShape(QFrame::NoFrame);
    m_detailsScroll->setFrameShadow(QFrame::Plain);
    m_detailsScroll->setLineWidth(0);
    m_detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_detailsScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_detailsScroll->setWidgetResizable(false);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    m_detailsWidget = new QWidget();
    m_detailsWidget->setObjectName("detailsWidget");
    m_detailsWidget->setGeometry(0, 0, 529, 609);
    QVBoxLayout* widgetLayout = new_tight_layout(m_detailsWidget, "verticalLayout_10");
    m_detailsFrame = new QFrame(m_detailsWidget);
    m_detailsFrame->setObjectName("detailsFrame");
    m_detailsFrame->setFrameShape(QFrame::NoFrame);
    auto* frameLayout = new QVBoxLayout(m_detailsFrame);
    frameLayout->setObjectName("verticalLayout_11");
    frameLayout->setSpacing(2);
    frameLayout->setContentsMargins(3, 3, 3, 3);
    m_variableForm = new HVFormQt(m_detailsFrame);
    m_variableForm->setObjectName("variableForm");
    m_variableForm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_variableForm->setMinimumSize(16, 41);
    m_variableForm->setFocusPolicy(Qt::StrongFocus);
    frameLayout->addWidget(m_variableForm);
    m_resourceFrame = new QFrame(m_detailsFrame);
    m_resourceFrame->setObjectName("resourceFrame");
    m_resourceFrame->setMinimumSize(0, 0);
    m_resourceFrame->setFrameShape(QFrame::StyledPanel);
    m_resourceFrame->setFrameShadow(QFrame::Raised);
    auto* resourceLayout = new QHBoxLayout(m_resourceFrame);
    resourceLayout->setObjectName("horizontalLayout_6");
    resourceLayout->setSpacing(0);
    resourceLayout->setContentsMargins(0, 0, 0, 0);
    m_resourceLabel = new QLabel("Person", m_resourceFrame);
    m_resourceLabel->setObjectName("resourceLabel");
    resourceLayout->addWidget(m_resourceLabel);
    m_resourceCombo = new HVComboBoxQt(m_resourceFrame);
    // on_resourceCombo_idSelected is connected through this name, so the two must change together.
    m_resourceCombo->setObjectName("resourceCombo");
    m_resourceCombo->setToolTip("The name of the resource to assign to this task.");
    resourceLayout->addWidget(m_resourceCombo);
    frameLayout->addWidget(m_resourceFrame);
    m_entryDetails = new HVTextEditQt(m_detailsFrame);
    m_entryDetails->setObjectName("entryDetails");
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With a stretch of 1 against the form's 0, spare height goes to the details text first.
    expanding.setVerticalStretch(1);
    m_entryDetails->setSizePolicy(expanding);
    m_entryDetails->setInputMethodHints(Qt::ImhMultiLine);
    // Tab moves on to the next widget instead of putting a tab character in the text.
    m_entryDetails->setTabChangesFocus(true);
    m_entryDetails->setAcceptRichText(false);
    frameLayout->addWidget(m_entryDetails);
    widgetLayout->addWidget(m_detailsFrame);
    m_detailsScroll->setWidget(m_detailsWidget);
    m_layout->addWidget(m_detailsScroll);
    setTabOrder(m_variableForm, m_resourceCombo);
    setTabOrder(m_resourceCombo, m_entryDetails);
    // Finds the children by object name and connects the on_<name>_<signal> slots. It has to come
    // after setWidget, because until then the combo and the text are not descendants of this page.
    QMetaObject::connectSlotsByName(this);
}

// Runs at construction and on each resize. A primary screen 800 wide switches the form to mode 1,
// one 1000 wide leaves the mode as it is, and so does having no screen.
void HVDEntryEditDetailsQt::fit_to_screen() {
    m_detailsScroll->set_scroll_mode(1, 0, 600);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && screen->geometry().width() < kNarrowScreen) m_variableForm->set_layout_mode(1);
}

void HVDEntryEditDetailsQt::resizeEvent(QResizeEvent* event) {
    HVDEntryEditPageQt::resizeEvent(event);
    fit_to_screen();
}

std::ostream& HVDEntryEditDetailsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryEditDetailsQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- loading

int HVDEntryEditDetailsQt::load() {
    // A database that is not an HVVezaz gives an empty list, which hides the resource row.
    const auto* vezaz = dynamic_cast<const HVVezaz*>(m_database);
    const HVIdString resources = vezaz == nullptr ? HVIdString() : vezaz->resource_list(*m_entry);
    // One resource leaves nothing to choose, so the row needs at least two.
    m_resourceFrame->setVisible(resources.size() > 1);
    if (resources.size() > 1) m_resourceCombo->fill_choices(resources, HVId(m_entry->person_id(), -1, -1));
    m_variableForm->clear();
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    m_variableForm->focus_first();
    // The form's editors exist only after update_display has built them, so the tab order is laid
    // again here: last form field, resource, details text. A form without editors keeps the order
    // from build_form.
    if (QWidget* last = m_variableForm->last_editor()) {
        setTabOrder(last, m_resourceCombo);
        setTabOrder(m_resourceCombo, m_entryDetails);
    }
    set_default_times();
    return HVErrC_ok;
}

int HVDEntryEditDetailsQt::set_default_times() {
    HVDateSlot slot = m_entry->time();
    // One valid bound is enough to count as having times. The length is measured after
    // fill_open_end, on the same slot that is then stored.
    if (slot.m_start.is_valid() || slot.m_end.is_valid()) {
        slot.fill_open_end();
        m_duration = slot.m_end.duration_since(slot.m_start);
        m_entry->set_time(slot);
        return HVErrC_ok;
    }
    // An entry without times gets a length of one hour. An existing entry is not given times here,
    // but a start typed later, say 09:00, gets its end at 10:00 through keep_length.
    m_duration = HVDuration::from_seconds(3600);
    if (!m_isNew) return HVErrC_ok;
    const char kind = m_entry->kind();
    if (is_dated_kind(kind)) {
        const HVDate hour = HVDate::now().start_of_hour();
        // At 14:25 the hour starts at 14:00: a new event runs from 15:00 to 16:00, the next full
        // hour, while a journal entry runs from 14:00 to 15:00.
        slot.m_start = kind == 'A' ? hour + HVDuration::from_seconds(3600) : hour;
        slot.m_end = slot.m_start + m_duration;
    }
    m_entry->set_time(slot);
    return HVErrC_ok;
}

int HVDEntryEditDetailsQt::focus_first() {
    m_variableForm->focus_first();
    return HVErrC_ok;
}

// ---------------------------------------------------------------- redraw

int HVDEntryEditDetailsQt::show_row(const std::string& tag, const std::string& toolTip) {
    if (is_error(HVDBManagerQt::add_variable_item(m_database, m_entry, false, tag, toolTip, false, m_variableForm,
                                                  false, false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Called by load(), after field and text edits, and by the dialog. It reads the entry afresh, so a
// change that follows from an edit, such as an end moved along with its start, shows up too.
int HVDEntryEditDetailsQt::update_display() {
    const char kind = m_entry->kind();
    const bool event = kind == 'A';
    if (is_error(show_row("Title", "The title of the entry."))) return trace_error(HV_LOCATION);
    if (is_dated_kind(kind)) {
        if (is_error(show_row("Start_Time",
                              event ? "The start time for the event." : "The start time of the journal entry.")) ||
            is_error(
                show_row("End_Time", event ? "The end time for the event." : "The end time of the journal entry.")))
            return trace_error(HV_LOCATION);
        if (event && is_error(show_row("Complete", "The percent complete for the event.")))
            return trace_error(HV_LOCATION);
    }
    if (is_error(HVDBManagerQt::add_variable_items(m_database, m_entry, false, false, false, m_variableForm)))
        return trace_error(HV_LOCATION);
    // Text being typed is left alone, since replacing it would disturb the cursor. The blocker
    // keeps set_text from firing on_entryDetails_textChanged, which would call this method again.
    if (!m_entryDetails->hasFocus()) {
        const QSignalBlocker quiet(m_entryDetails);
        m_entryDetails->set_text(m_entry->text());
    }
    {
        // Without the blocker, a selection made by code could be taken for the user's choice and
        // reported as modified.
        const QSignalBlocker quiet(m_resourceCombo);
        m_resourceCombo->select_id(HVId(m_entry->person_id(), -1, -1));
        m_resourceCombo->model()->sort(0, Qt::AscendingOrder);
    }
    if (is_error(m_variableForm->build())) return trace_error(HV_LOCATION);
    m_detailsScroll->update();
    return HVErrC_ok;
}

// ---------------------------------------------------------------- changes

void HVDEntryEditDetailsQt::titleform_modified(QString tag, QString value) {
    // Changes signalled while the page is closing, or without the lock on the entry, are dropped.
    if (is_closing() || !m_entry->is_locked()) return;
    const std::string name = tag.toStdString();
    const int severity = HVDEntryEditQt::show_step(
        [&] {
            // The order matters: keep_length reads the times that write_field has just stored, and
            // the redraw shows the result of both. A failing step skips those after it.
            if (is_error(write_field(name, value.toStdString()))) return trace_error(HV_LOCATION);
            if (is_error(keep_length(name))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
    // Severity 2 and above counts as failure, so the repeat page does not hear of an edit that was
    // not taken.
    if (severity <= 1) emit modified();
}

int HVDEntryEditDetailsQt::write_field(const std::string& tag, const std::string& text) {
    std::string error;
    const int status = HVDBManagerQt::set_variable_from_text(tag, text, m_entry, false, error);
    if (is_error(status)) {
        // A message about the value goes out as a warning, otherwise the error is passed up. The
        // message is given as an argument to "%s", so a percent sign in the typed text is not read
        // as a format.
        if (!error.empty()) return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", error.c_str());
        return trace_error(HV_LOCATION);
    }
    // The entry's own fields (title, times, progress) are kept by the entry
    // itself, not as variables; other names leave the fields alone.
    m_entry->set_field(tag, std::string(), text);
    if (is_error(m_entry->evaluate_variables())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Takes 10:00 to 11:30, a length of 90 minutes. Moving the start to 13:00 puts the end at 14:30;
// setting the end to 14:00 then makes the length 60 minutes, which the next move of the start
// keeps.
int HVDEntryEditDetailsQt::keep_length(const std::string& tag) {
    if (!is_dated_kind(m_entry->kind())) return HVErrC_ok;
    HVDateSlot slot = m_entry->time();
    // A cleared or invalid start leaves both the end and the remembered length alone.
    if (tag == "Start_Time" && slot.m_start.is_valid()) {
        slot.m_end = slot.m_start + m_duration;
        m_entry->set_time(slot);
        // write_field evaluated the variables before the end moved, so they are evaluated again.
        if (is_error(m_entry->evaluate_variables())) return trace_error(HV_LOCATION);
    } else if (tag == "End_Time") {
        m_duration = slot.m_end.duration_since(slot.m_start);
    }
    return HVErrC_ok;
}

void HVDEntryEditDetailsQt::on_entryDetails_textChanged() {
    const int severity = HVDEntryEditQt::show_step(
        [this] {
            // Stored before the redraw; the redraw then leaves the editor alone as long as it has
            // the focus.
            m_entry->set_text(m_entryDetails->get_text());
            return update_display();
        },
        HV_LOCATION);
    if (severity < 2) emit modified();
}

void HVDEntryEditDetailsQt::on_resourceCombo_idSelected(HVId id) {
    // No redraw is needed, as the combo already shows the choice.
    m_entry->set_person_id(id.m_id);
    emit modified();
}

// ---------------------------------------------------------------- the repeat question

// A field edit the entry could not take was passed over as it was typed: at Ok
// the user is told, and the dialog stays open on that field.
bool HVDEntryEditDetailsQt::fields_readable() {
    for (int i = 0; i < m_variableForm->count(); ++i) {
        HVFormItemQt* item = m_variableForm->item(i);
        const HVLineEditQt* field = item == nullptr ? nullptr : item->line_edit();
        // An item without a line edit, a null item included, stops at the first test, so item is
        // not used when null. Of the rest, just the date fields are checked.
        if (field == nullptr || item->data_type() != HVFormItemQt::TypeDate) continue;
        const std::string typed = field->text().trimmed().toStdString();
        std::string error;
        // An empty date is accepted. Other text is put to the entry again, which supplies the
        // message if it refuses.
        if (typed.empty() || m_entry->validate_variable(item->label(), typed, error)) continue;
        // The user knows the field by the label the form shows, not by its stored name.
        if (error.compare(0, item->label().size(), item->label()) == 0)
            error = item->shown_label() + error.substr(item->label().size());
        // A message that began with the stored name now begins with the shown label: with
        // Start_Time shown as "Start", "Start_Time is wrong" reads "Start is wrong".
        HVMessageBoxQt::show_message("Details", error, this);
        item->take_focus();
        return false;
    }
    return true;
}

bool HVDEntryEditDetailsQt::can_apply() {
    if (!fields_readable()) return false;
    // The repeat question has been answered, so this second pass goes through without asking
    // again. The date fields are still checked first.
    if (m_confirmed) return true;
    // The rule the repeat tab shows now is the one checked, so that the
    // answer keeps what the user changed there.
    HVDEntryEditRepeatQt* repeatPage = m_dialog == nullptr ? nullptr : m_dialog->repeat_page();
    if (repeatPage != nullptr && HVDEntryEditQt::show_step([&] { return repeatPage->apply(true); }, HV_LOCATION) >= 2)
        return false;
    HVDateRepeat& rule = m_entry->repeat();
    // The question is for a repeating rule the user left alone. A rule edited in this dialog is
    // taken as meant.
    if (!(rule == m_repeat) || !rule.is_repeating()) return true;
    // Called with true for its answer alone; confirm_repeat makes the call with false once the
    // user has agreed.
    if (!rule.sync_offset_with_slot(m_entry->time(), true)) return true;
    // The answer arrives later in confirm_repeat. Returning false ends this Ok and keeps the
    // dialog open until then.
    HVMessageBoxQt::ask(this, &HVDEntryEditDetailsQt::confirm_repeat, "Repeats",
                        "Do you want to update the time of future repeats?", kYes, "No#Escape#Shortcut:n", this);
    return false;
}

void HVDEntryEditDetailsQt::confirm_repeat(string answer) {
    // The answer is compared with the whole button text, options included, so the question and
    // this test must share kYes.
    if (answer == kYes) {
        m_entry->repeat().sync_offset_with_slot(m_entry->time(), false);
        // The repeat page is applied again during the coming Ok, so it has to take up the changed
        // rule first.
        emit update_repeat();
    }
    // Set before the signal, which leads straight back to can_apply; the other way round, the
    // question would come up again. "No" also goes on to Ok, with the rule unchanged.
    m_confirmed = true;
    emit ok_signal();
}
