// The "Enter Values..." dialog: one row per target of a one-off record, typed straight in,
// and Cancel putting back what it found.
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/qt/cal/hvdinputhistory.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Edits a record and its one-off input in place, row by row, rather than through a working copy. A
// change arrives in form_edited with the row's id, goes to the record or, through edit_target, to
// the input, and update_display then rewrites the rows from the stored data. The constructor keeps
// the opened quantity, time and a copy of the input, from which cancel_pressed restores a record
// that is not new. Amounts are stored per unit of quantity, except on a day record's total rows,
// which store only what the day's other entries lack.
const int kTimeValue = 130;
const int kEnergyValue = 0;

// Formats for the user's locale; form_edited reads the same field back with the locale's
// parse_real, so the two must stay a pair.
std::string quantity_text(double quantity) { return HVLocale::instance()->format_number(quantity, "%g"); }

}  // namespace

// Both record and oneOff are dereferenced in the initialisers, so neither may be null; open checks
// that first. The opened values are taken here, before any row exists that could change them.
HVDValueEditQt::HVDValueEditQt(HVVezaz* db, HVDRecord* record, HVDInput* oneOff, bool newRecord, QWidget* parent)
    : HVDialogQt(parent),
      m_database(db),
      m_record(record),
      m_input(oneOff),
      m_newRecord(newRecord),
      m_startEdited(false),
      m_openedQuantity(record->quantity()),
      m_openedTime(record->time()),
      m_openedInput(new HVDInput(*oneOff)) {
    setupUi(this);
    set_up(false);
}

HVDValueEditQt::~HVDValueEditQt() = default;

int HVDValueEditQt::open(HVVezaz* db, HVDRecord* record, HVDInput* oneOff, bool newRecord, HVSlotQt callback,
                         QWidget* parent) {
    if (db == nullptr || record == nullptr || oneOff == nullptr)
        return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: oneOff != nullptr");
    auto* dialog = new HVDValueEditQt(db, record, oneOff, newRecord, parent);
    // The step passed in does nothing, as the constructor has already built the form and its rows.
    if (is_error(run_cal_dialog(dialog, [] { return HVErrC_ok; }, callback))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDValueEditQt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDValueEditQt");
    dialog->resize(400, 432);
    verticalLayout_3 = new_tight_layout(dialog, "verticalLayout_3");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout_3->addWidget(mButtonBox);
    labelFrame = new_raised_frame(dialog, "labelFrame");
    labelFrame->setStyleSheet("background: white;");
    verticalLayout = named(new QVBoxLayout(labelFrame), "verticalLayout");
    entryLabel = named(new HVLabelQt(labelFrame), "entryLabel");
    entryLabel->setAlignment(Qt::AlignCenter);
    // The name is the user's text, never markup.
    entryLabel->setTextFormat(Qt::PlainText);
    // A placeholder until update_display puts in the input's name.
    entryLabel->setText("Item being edited...");
    verticalLayout->addWidget(entryLabel);
    verticalLayout_3->addWidget(labelFrame);
    scrollArea = named(new HVScrollAreaQt(dialog), "scrollArea");
    scrollArea->setWidgetResizable(true);
    // Has no parent at first; scrollArea->setWidget below takes ownership.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    verticalLayout_2 = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(5, 3, 5, 3);
    m_form = named(new HVFormQt(scrollAreaWidgetContents), "form");
    verticalLayout_2->addWidget(m_form);
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_3->addWidget(scrollArea);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout_3->addWidget(buttonBox);
    dialog->setWindowTitle("Enter Values...");
}

HVCalMgr* HVDValueEditQt::manager() const { return m_database->cal_mgr(); }

// True for a record of either of the two special meals. Such a record gets no Start Time or
// Quantity row and no edit button, and some of its rows show totals for the day.
bool HVDValueEditQt::is_day_record() const {
    const int meal = m_record->meal_id();
    return meal == manager()->daily_meal_id() || meal == manager()->day_meal_id();
}

int HVDValueEditQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    if (!is_day_record())
        buttonBox->add_button_connected(":/LibGui/images/32/Edit.png", "Edit the overall record", false, false, this,
                                        &HVDValueEditQt::edit_pressed, "Ctrl+E");
    buttonBox->add_ok_cancel_connected(this, &HVDValueEditQt::ok_pressed, this, &HVDValueEditQt::cancel_pressed);
    buttonBox->add_help_button(this, "cal_exercise.html", "This lets you enter the details of an exercise session.");
    // The base class's own reject and accept signals run the same handlers as the buttons, so
    // leaving the dialog that way also restores or checks the record.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDValueEditQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDValueEditQt::ok_pressed);
    connect(m_form, &HVFormQt::id_changed, this, &HVDValueEditQt::form_edited);
    // Focus waits for the dialog's opening signal instead of being set while the form is still
    // being built.
    connect(this, &HVDialogQt::finish_opening100, this, &HVDValueEditQt::set_focus);
    m_form->set_layout_mode(2);
    m_form->set_owner(this);
    add_rows();
    return HVErrC_ok;
}

// Decides both which rows add_rows creates and which update_display refreshes, so the two agree.
// Null targets and the energy value get no row; the rest must apply to the input's kind, food or
// exercise, and to its category.
bool HVDValueEditQt::has_row(HVDCalTarget* target) const {
    return target != nullptr && target->value_id() != kEnergyValue &&
           target->applies_to(m_input->is_food(), !m_input->is_food(), m_input->category());
}

void HVDValueEditQt::add_rows() {
    // For an input that derives its energy, the time row takes the place of Quantity: it is the
    // one passed 0 below, and no Quantity row is added.
    const bool timed = m_input->derives_energy(manager());
    HVPtrArray<HVDCalTarget> targets = manager()->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        HVDCalTarget* target = targets.at(i);
        if (!has_row(target)) continue;
        auto* item = new HVFormItemQt(target->name() + " (" + HVUnits::unit_name(target->units()) + ")",
                                      amount_text(target), false);
        // The id comes back in form_edited to say which target was edited, so kStartTimeRow and
        // kQuantityRow must not equal the id of any target.
        item->set_id(target->id());
        m_form->add_item(item, timed && target->value_id() == kTimeValue ? 0 : -1);
    }
    if (is_day_record()) return;
    auto* start = new HVFormItemQt("Start Time", m_record->time().m_start);
    start->set_id(kStartTimeRow);
    m_form->add_item(start, -1);
    if (timed) return;
    auto* quantity = new HVFormItemQt("Quantity", quantity_text(m_record->quantity()), false);
    quantity->set_id(kQuantityRow);
    m_form->add_item(quantity, 0);
}

// The day record's rows hold the day's whole total for the targets that count
// the "Daily" or "Day so far" exercises: the record holds what the others lack.
bool HVDValueEditQt::is_day_row(const HVDCalTarget* target) const {
    return is_day_record() &&
           (target->applies_to(false, true, "Day so far") || target->applies_to(false, true, "Daily"));
}

// Returns 0 for an ordinary row, so callers can pass the offset on without a test. amount_text
// hands it over for display and edit_target takes it off again, which keeps the typed and shown
// totals in step.
double HVDValueEditQt::day_offset(const HVDCalTarget* target) const {
    if (!is_day_row(target)) return 0;
    return manager()->slot_total(HVDateSlot::day_of(m_record->time().m_start), true, true, -99, target->id(),
                                 false);
}

std::string HVDValueEditQt::amount_text(const HVDCalTarget* target) const {
    return m_input->scaled_amount_text(target->id(), target->units(), m_record->quantity(), day_offset(target));
}

std::ostream& HVDValueEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("ValueEditQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// The row being typed in keeps its text: the form rewrites no focused editor
// and sends nothing while it refreshes.
int HVDValueEditQt::update_display() {
    // Signals can still arrive while the dialog closes; this and the slots below then leave the
    // record and the form alone.
    if (is_closing()) return HVErrC_ok;
    entryLabel->setText(QString::fromStdString(m_input->name()));
    HVPtrArray<HVDCalTarget> targets = manager()->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        HVDCalTarget* target = targets.at(i);
        // Looked up by id rather than position, because skipped targets and the extra rows make
        // the form's order differ from the target list.
        HVFormItemQt* item = has_row(target) ? m_form->find_item_by_id(target->id()) : nullptr;
        if (item != nullptr) item->set_value(amount_text(target));
    }
    if (HVFormItemQt* start = m_form->find_item_by_id(kStartTimeRow)) start->set_value(m_record->time().to_text("%C"));
    if (HVFormItemQt* quantity = m_form->find_item_by_id(kQuantityRow))
        quantity->set_value(quantity_text(m_record->quantity()));
    // Runs once all the values are set, so the form is refreshed in a single step.
    if (is_error(m_form->build())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDValueEditQt::form_edited(int id, QString text) {
    if (is_closing()) return;
    const std::string typed = text.toStdString();
    guard_slot(
        [&] {
            if (id == kStartTimeRow) {
                // From now on edit_target leaves the time alone, so a later change of length
                // cannot overwrite the start the user gave.
                m_startEdited = true;
                m_record->set_time(HVDateSlot::from_date(HVDate::parse_expression(typed)));
            } else if (id == kQuantityRow) {
                // The stored amounts are per unit and stay as they are; the redraw below shows
                // them for the new quantity. An amount of 15 goes from 15 at quantity 1 to 30 at
                // quantity 2.
                m_record->set_quantity(HVLocale::instance()->parse_real(typed));
            } else if (is_error(edit_target(id, typed))) {
                return trace_error(HV_LOCATION);
            }
            // Every row is refreshed, not just the edited one, since a new quantity alters the
            // amounts and a typed length can move the start time.
            return update_display();
        },
        HV_LOCATION);
}

int HVDValueEditQt::edit_target(int targetId, const std::string& text) {
    const HVDCalTarget* target = manager()->find_target(targetId);
    // An id that matches no target is ignored without an error.
    if (target == nullptr) return HVErrC_ok;
    // A new timed exercise ends now: its time says when it started, until the user gives a start.
    if (target->value_id() == kTimeValue && m_newRecord && !m_startEdited) {
        HVDuration length;
        length.parse_user_text(text, 0);
        // Counts back from the present: a length of 45 minutes entered at 10:00 gives a start of
        // 9:15. Typing another length works from the current time again, not from the earlier
        // start.
        m_record->set_time(HVDateSlot::from_date(HVDate::now() - length));
    }
    const double typed = HVUnits::parse_unit_value(text, target->units(), true);
    // An emptied row is unknown (-1); on a day row it leaves the day as the others made it (0).
    double amount = -1;
    if (is_day_row(target)) {
        // The min keeps the result from going below 0. With 6000 from the others, typing 10000
        // stores 4000 and typing 5000 stores 5000 - 5000 = 0; a negative value for an emptied row
        // also gives -1 - (-1) = 0.
        amount = typed - std::min(typed, day_offset(target));
    } else if (typed >= 0) {
        const double quantity = m_record->quantity();
        // Turns the typed total into an amount per unit: 30 at quantity 2 is stored as 15. A
        // quantity below 0.0001 counts as 1, which avoids dividing by zero or blowing the amount
        // up.
        amount = typed / (quantity < 0.0001 ? 1 : quantity);
    }
    m_input->set_target_amount(targetId, amount, manager(), true);
    return HVErrC_ok;
}

void HVDValueEditQt::ok_pressed() {
    if (is_closing()) return;
    // form_edited stores whatever the typed start parses to, so an invalid time can be in the
    // record by now; the dialog stays open for another try.
    if (!m_record->time().is_valid()) {
        HVMessageBoxQt::show_message("Invalid Date", "Please enter a valid date/time for this record.", this);
        return;
    }
    // A status of 2 or more also keeps the dialog open, with the edits still in the record.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    // Only the day_meal_id() meal is stamped with the time of this update; a record of the
    // daily_meal_id() meal passes by, although is_day_record treats both alike.
    if (m_record->meal_id() == manager()->day_meal_id())
        if (HVDMeal* day = manager()->find_meal(m_record->meal_id())) day->set_last_update(HVDate::now());
    // The details follow only when the setting is "1" and the record is an ordinary one: not
    // planned, not a day record, and with a one-off input to show.
    const bool details = HVParam::instance()->system_value("ShowDetails", std::string()) == "1" &&
                         !m_record->is_planned() && m_record->one_off_input() != nullptr && !is_day_record();
    if (!details) {
        guard_slot([this] { return close_dialog(m_record->id(), false); }, HV_LOCATION);
        return;
    }
    set_replace(true);
    // This dialog stays open underneath and closes in details_finished. The leading 1 in the slot
    // text is the code Qt's SLOT() macro puts before a slot's signature.
    guard_slot(
        [this] {
            return HVDInputHistory::open(m_database, m_record->id(), new HVSlotQt(this, "1details_finished( )"),
                                         this);
        },
        HV_LOCATION);
}

void HVDValueEditQt::details_finished() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(m_record->id(), true); }, HV_LOCATION);
}

void HVDValueEditQt::cancel_pressed() {
    if (is_closing()) return;
    // A field that finishes its edit as the form closes must not write again.
    m_form->blockSignals(true);
    // A new record has no earlier state worth going back to, so it is left as typed. Closing with
    // -1, where Ok closes with the record's id, marks the outcome as cancelled.
    if (!m_newRecord) restore_opened();
    guard_slot([this] { return close_dialog(-1, false); }, HV_LOCATION);
}

// The quantity, time and amounts the form was opened on.
void HVDValueEditQt::restore_opened() {
    m_record->set_quantity(m_openedQuantity);
    m_record->set_time(m_openedTime);
    // Walks the entries as they are now, which covers those added by typing: an entry with no
    // counterpart in the opened copy is set to -1, unknown. Amounts go back as stored, without
    // scaling by quantity.
    for (int i = 0; i < m_input->target_entry_count(); ++i) {
        const HVDInputTarget* entry = m_input->target_entry_at(i);
        if (entry == nullptr) continue;
        const HVDInputTarget* opened = m_openedInput->find_target_entry(entry->target());
        m_input->set_target_amount(entry->target(), opened ? opened->amount() : -1, manager(), false);
    }
}

void HVDValueEditQt::set_focus() { m_form->focus_first(); }

void HVDValueEditQt::edit_pressed() {
    if (is_closing()) return;
    // The database, id and parent are copied first because closing may destroy this dialog, after
    // which its members could not be read. For the same reason the next editor gets the parent
    // window and not this dialog.
    HVVezaz* database = m_database;
    const int id = m_record->id();
    QWidget* parent = parentWidget();
    // Changes already typed stay in the record, as nothing is restored on this path, so the full
    // editor opens on them. If closing fails with 2 or more, the second editor is not opened.
    if (guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION) >= 2) return;
    guard_slot([&] { return HVDEntryEditQt::edit_entry(database, id, false, HVSlotQt(), parent); }, HV_LOCATION);
}
