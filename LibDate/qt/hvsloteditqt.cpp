// Editing a time slot by its start, end and length, each following the others.
#include "LibDate/qt/hvsloteditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kBrowseIcon = ":/LibGui/images/32/Appointment.png";
const char* const kDatePattern = "%E";

QString translated(const char* text) { return QCoreApplication::translate("HVSlotEditQt", text); }

// Without two valid ends there is no length to measure, so the field shows empty text.
std::string length_text(const HVDateSlot& slot) {
    if (!slot.m_start.is_valid() || !slot.m_end.is_valid()) return std::string();
    return slot.m_end.duration_since(slot.m_start).to_clock_text(false);
}

}  // namespace

// The slot is only stored here; the fields get their text from update_display(). The default
// length matters until a second field is edited, and the id is carried along untouched for
// sig_complete_id().
HVSlotEditQt::HVSlotEditQt(const HVDateSlot& slot, const HVDuration& defaultLength, const HVId& id, QWidget* parent)
    : HVDialogQt(parent),
      m_slot(slot),
      m_duration(defaultLength),
      m_id(id),
      m_lastEdited(nullptr),
      m_previousEdited(nullptr),
      m_mButtonBox(nullptr),
      m_gridLayout(nullptr),
      m_startField(nullptr),
      m_endField(nullptr),
      m_durationField(nullptr),
      m_buttonBox(nullptr) {
    // Has to come first, as the connections and buttons below use the widgets it creates.
    form();
    // Only the user's edits run the edit slots: the display writes the fields too.
    connect(m_startField, &QLineEdit::textEdited, this, &HVSlotEditQt::start_edited);
    connect(m_endField, &QLineEdit::textEdited, this, &HVSlotEditQt::end_edited);
    connect(m_durationField, &QLineEdit::textEdited, this, &HVSlotEditQt::duration_edited);
    // The leading 1 is what Qt's SLOT() macro puts before a slot's signature. The slot is found by
    // this text at run time, so renaming start_browsed() or end_browsed() means changing the
    // string as well.
    m_startField->add_inline_button(kBrowseIcon, "1start_browsed( )", this);
    m_endField->add_inline_button(kBrowseIcon, "1end_browsed( )", this);
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVSlotEditQt::ok_pressed, this, &HVSlotEditQt::cancel_pressed);
}

HVSlotEditQt::~HVSlotEditQt() = default;

// Takes the parent from the grid, so form() must have installed m_gridLayout on its frame before
// the first row is added.
HVLineEditQt* HVSlotEditQt::add_row(const char* labelName, const char* labelText, const char* fieldName, int row) {
    QWidget* frame = m_gridLayout->parentWidget();
    auto* label = new QLabel(translated(labelText), frame);
    label->setObjectName(labelName);
    auto* field = new HVLineEditQt(frame);
    field->setObjectName(fieldName);
    m_gridLayout->addWidget(label, row, 0);
    m_gridLayout->addWidget(field, row, 1);
    return field;
}

void HVSlotEditQt::form() {
    if (objectName().isEmpty()) setObjectName("HVSlotEditQt");
    resize(320, 180);
    setWindowTitle(translated("Time Slot"));
    auto* vertical = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    auto* frame = new_raised_frame(this, "mainFrame");
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_gridLayout = new QGridLayout(frame);
    m_gridLayout->setObjectName("gridLayout");
    m_startField = add_row("startLabel", "Start", "startField", 0);
    m_endField = add_row("endLabel", "End", "endField", 1);
    m_durationField = add_row("durationLabel", "Length", "durationField", 2);
    // The expanding spacer in the row below the fields takes up spare height and keeps the three
    // rows together at the top.
    m_gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    vertical->addWidget(m_mButtonBox);
    vertical->addWidget(frame);
    vertical->addWidget(m_buttonBox);
}

std::ostream& HVSlotEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSlotEditQt", &out, indent);
    d.write_line("m_slot");
    m_slot.dump(out, indent + 1);
    d.add("m_duration", m_duration.to_clock_text(true));
    d.write_line("m_id");
    m_id.dump(out, indent + 1);
    // Fields are named by their object names; null means that no field, or no second field, has
    // been edited yet.
    d.add("m_lastEdited", m_lastEdited ? m_lastEdited->objectName().toStdString() : "null");
    d.add("m_previousEdited", m_previousEdited ? m_previousEdited->objectName().toStdString() : "null");
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// The field being typed in (the last edited, while it has the keyboard) keeps
// its text: a start that does not read yet ("tomor") is not replaced by the
// old start at each key.
int HVSlotEditQt::update_display() {
    m_startField->set_text(m_slot.m_start.format(kDatePattern), true, m_startField == m_lastEdited);
    m_endField->set_text(m_slot.m_end.format(kDatePattern), true, m_endField == m_lastEdited);
    // The length is derived from the slot's two ends at each display, never stored, so it follows
    // whichever end moved.
    m_durationField->set_text(length_text(m_slot), true, m_durationField == m_lastEdited);
    return HVErrC_ok;
}

// Further keys in the same field change nothing, so m_previousEdited stays the field edited before
// this one. Typing a length and then a start of five characters leaves the length field as the
// previous one for all five.
void HVSlotEditQt::note_edited(HVLineEditQt* field) {
    if (field == m_lastEdited) return;
    m_previousEdited = m_lastEdited;
    m_lastEdited = field;
}

// With no earlier field edited and a default length of 30 minutes, a start of 11:00 puts the end
// at 11:30. If the length was edited before, a slot from 9:00 to 10:00 moves to 11:00 to 12:00. In
// the other cases the end stays at 10:00.
int HVSlotEditQt::move_start(const HVDate& start) {
    // Measured before either end is changed, since afterwards the old length could no longer be
    // had from the slot.
    const HVDuration length = m_slot.m_end.duration_since(m_slot.m_start);
    if (m_previousEdited == nullptr && m_duration != HVDuration::s_zero)
        m_slot.m_end = start + m_duration;
    else if (m_previousEdited == m_durationField)
        m_slot.m_end = start + length;
    m_slot.m_start = start;
    return HVErrC_ok;
}

// The mirror of move_start(): with a default length of one hour and no earlier field, an end of
// 15:00 puts the start at 14:00. After an edit of the length the start moves along by the same
// length, and after an edit of the start it stays.
int HVSlotEditQt::move_end(const HVDate& end) {
    const HVDuration length = m_slot.m_end.duration_since(m_slot.m_start);
    if (m_previousEdited == nullptr && m_duration != HVDuration::s_zero)
        m_slot.m_start = end - m_duration;
    else if (m_previousEdited == m_durationField)
        m_slot.m_start = end - length;
    m_slot.m_end = end;
    return HVErrC_ok;
}

// The end edited last is the one that holds. If that was an end of 17:00, a length of two hours
// puts the start at 15:00. If it was a start of 9:00, or no end was edited yet, the start holds
// and the end becomes 11:00.
int HVSlotEditQt::change_length(const QString& text) {
    const HVDuration length = HVDuration::from_user_text(text.toStdString());
    if (m_previousEdited == m_endField)
        m_slot.m_start = m_slot.m_end - length;
    else
        m_slot.m_end = m_slot.m_start + length;
    return HVErrC_ok;
}

// Text that is no date changes nothing, but the field still counts as edited.
// An emptied field reads as the end of time, which is no date either: moving
// the other end by a length from it would give a corrupt date.
bool HVSlotEditQt::read_date(const QString& text, HVDate& date) {
    return date.set_from_expression(text.toStdString(), nullptr, nullptr) && date.is_valid();
}

// Shared by both ends, with move as the step that differs. The field is noted before the move
// because move_start() and move_end() choose what to keep from m_previousEdited. Text that does
// not read skips the move but still reaches update_display(), while a failed move returns its
// error without a new display.
void HVSlotEditQt::date_edited(HVLineEditQt* field, const QString& text, int (HVSlotEditQt::*move)(const HVDate&)) {
    note_edited(field);
    guard_slot(
        [this, text, move] {
            HVDate date;
            if (read_date(text, date) && is_error((this->*move)(date))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

void HVSlotEditQt::start_edited(QString text) { date_edited(m_startField, text, &HVSlotEditQt::move_start); }

void HVSlotEditQt::end_edited(QString text) { date_edited(m_endField, text, &HVSlotEditQt::move_end); }

void HVSlotEditQt::duration_edited(QString text) {
    // Noted before change_length() runs, which decides from m_previousEdited which end to hold.
    note_edited(m_durationField);
    guard_slot(
        [this, text] {
            if (is_error(change_length(text))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}

// The picker is given the slot's present value for that end, and complete is the member that takes
// the picked text.
void HVSlotEditQt::browse(const HVDate& date, void (HVSlotEditQt::*complete)(string)) {
    guard_slot([this, &date, complete] { return HVDateTimeSelectQt::pick_date_text(this, complete, true, date, this); },
               HV_LOCATION);
}

void HVSlotEditQt::start_browsed() { browse(m_slot.m_start, &HVSlotEditQt::start_browse_complete); }

void HVSlotEditQt::end_browsed() { browse(m_slot.m_end, &HVSlotEditQt::end_browse_complete); }

// A blank pick (empty text) leaves the field and the slot alone.
void HVSlotEditQt::complete_browse(HVLineEditQt* field, const std::string& text) {
    if (text.empty()) return;
    // The last argument is false, unlike for the last edited field in update_display(), since the
    // picked text is meant to replace what was typed. Text set by code does not emit textEdited,
    // so the edit slot is called by hand below and the pick then counts as an edit like any other.
    field->set_text(text, true, false);
    if (field == m_startField)
        start_edited(QString::fromStdString(text));
    else
        end_edited(QString::fromStdString(text));
}

void HVSlotEditQt::start_browse_complete(string text) { complete_browse(m_startField, text); }

void HVSlotEditQt::end_browse_complete(string text) { complete_browse(m_endField, text); }

// Ok and Cancel both end here and both signals go out each time, so a receiver connected to both
// is told twice. The slot is sent before the dialog closes.
void HVSlotEditQt::finish(int result) {
    emit sig_complete(m_slot);
    emit sig_complete_id(m_slot, m_id);
    close_dialog(result, false);
}

void HVSlotEditQt::ok_pressed() { finish(HVErrC_ok); }

// A receiver tells a cancelled edit by the empty slot.
void HVSlotEditQt::cancel_pressed() {
    // Must come before finish(), which sends m_slot as it then stands.
    m_slot.clear();
    finish(HVErrC_okCancel);
}
