// The entry edit dialog's page for a calorie record: its time, serves and meal, and the input
// or values it opens.
#include "LibVezaz/qt/cal/hvdrecordeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/hvdcalfieldqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Edits one record through a form that can be redrawn at any time without losing what the user
// typed. update_display() fills the form from the record, Ok checks the fields, writes them back
// with apply(false) and passes control to the dialog's own Ok. Two side paths change the record
// before Ok: choosing another food or exercise, and editing the values of a one-off input. Both
// refill the form when they return. m_filled separates the first fill, which takes everything from
// the record, from later ones, which keep the chosen meal and the Planned tick.
const char kExpandIcon[] = ":/LibGui/images/32/Expand.png";

// The record kind's page in the entry edit dialog.
int build_record_pages(HVDEntryEditQt& dialog) {
    // The builder handles records only; for another entry it succeeds without adding a page.
    auto* record = dynamic_cast<HVDRecord*>(dialog.entry());
    if (record == nullptr) return HVErrC_ok;
    dialog.setWindowTitle("Record");
    auto* page = new HVDRecordEditQt(dialog.database(), record, dialog.is_new(), &dialog);
    dialog.set_page(HVDEntryEditQt::RecordPage, page);
    dialog.place_in_stack(page);
    dialog.connect_own_buttons(page);
    return HVErrC_ok;
}

// Registration happens as a side effect of initialising this constant, before any dialog can ask
// for the 'R' pages.
const bool s_registered = HVDEntryEditQt::register_pages('R', &build_record_pages);

// The error code is returned, so a caller can report and leave in one statement. The text goes
// through "%s" so that it is never read as a format.
int missing(const char* text) { return report_error(HVErrC_Assert, HV_LOCATION, "%s", text); }

}  // namespace

// m_filled starts false so that the first fill_form() takes the meal and the Planned tick from the
// record and not from the empty widgets.
HVDRecordEditQt::HVDRecordEditQt(HVDatabase* database, HVDRecord* record, bool isNew, QWidget* parent)
    : HVDEntryEditPageQt(database, record, isNew, parent), m_record(record), m_missingShown(false), m_filled(false) {
    setup_ui(this);
    set_up(false);
}

HVDRecordEditQt::~HVDRecordEditQt() = default;

void HVDRecordEditQt::setup_ui(QWidget* page) {
    if (page->objectName().isEmpty()) page->setObjectName("HVDRecordEditQt");
    page->resize(481, 336);
    page->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    page->setWindowTitle("Daily Record");
    verticalLayout = new_tight_layout(page, "verticalLayout");
    mainFrame = new_raised_frame(page, "mainFrame");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    gridLayout->setContentsMargins(12, 6, 12, 6);
    // A null name leaves the first column empty, as in the Planned row, where the check box
    // carries its own text. The lambda uses mainFrame and gridLayout, so both must be made before
    // it is called.
    const auto add_row = [this](int row, const char* name, const char* text, QWidget* field) {
        if (name != nullptr) {
            auto* label = named(new QLabel(text, mainFrame), name);
            gridLayout->addWidget(label, row, 0);
        }
        gridLayout->addWidget(field, row, 1);
    };
    mealCombo = named(new HVComboBoxQt(mainFrame), "mealCombo");
    add_row(0, "mealLabel", "Meal", mealCombo);
    timeField = named(new HVLineEditQt(mainFrame), "timeField");
    add_row(1, "timeLabel", "Time", timeField);
    quantityField = named(new HVLineEditQt(mainFrame), "quantityField");
    add_row(2, "quantityLabel", "Quantity", quantityField);
    foodField = named(new HVLineEditQt(mainFrame), "foodField");
    // The name can be changed only through the chooser behind the field's button, so apply() never
    // reads this field.
    foodField->setReadOnly(true);
    add_row(3, "foodLabel", "Food", foodField);
    plannedCheckBox = named(new QCheckBox("Planned", mainFrame), "plannedCheckBox");
    add_row(4, nullptr, nullptr, plannedCheckBox);
    gridLayout->addItem(new QSpacerItem(20, 147, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 1);
    verticalLayout->addWidget(mainFrame);
    // add_row() does not hand its labels back, so they are found again by object name. A name
    // changed in one place only would leave a null pointer here.
    mealLabel = mainFrame->findChild<QLabel*>("mealLabel");
    timeLabel = mainFrame->findChild<QLabel*>("timeLabel");
    quantityLabel = mainFrame->findChild<QLabel*>("quantityLabel");
    foodLabel = mainFrame->findChild<QLabel*>("foodLabel");
}

void HVDRecordEditQt::set_up(bool /*again*/) {
    HVButtonBoxQt* box = dialog_button_box();
    if (box != nullptr) {
        box->add_ok_cancel_connected(this, &HVDRecordEditQt::ok_pressed, this, &HVDRecordEditQt::cancel_pressed);
        // The button is added only if the record has a one-off input when the page is built; a
        // later change does not add or remove it.
        if (m_record->one_off_input() != nullptr)
            box->add_button_connected("Edit Values", "Edit the values for a one-off record.", true, false, this,
                                      &HVDRecordEditQt::editValues_pressed, std::string());
        box->add_help_button(this, "cal_add.html", "This lets you edit a single vezaz record.");
    }
    // In this class date_browsed() opens the picker and date_selected() takes its answer. The slot
    // is given as text, so the compiler will not notice a wrong name.
    timeField->add_inline_button(kExpandIcon, "1date_browsed( )", this)->setAccessibleName(tr("Choose the time"));
    foodField->add_inline_button(kExpandIcon, "1edit_input_pressed( )", this)
        ->setAccessibleName(tr("Choose what was eaten or done"));
}

HVVezaz* HVDRecordEditQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

std::ostream& HVDRecordEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("RecordEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// The record's food or exercise and meal, or the internal error that says which is gone.
int HVDRecordEditQt::check_record(const HVDInput*& input, const HVDMeal*& meal) const {
    HVCalMgr* manager = vezaz()->cal_mgr();
    // The input found by id comes first, and the one-off input counts only when that lookup finds
    // nothing.
    input = manager->find_input(m_record->input_id());
    if (input == nullptr) input = m_record->one_off_input();
    meal = manager->find_meal(m_record->meal_id());
    // When both are gone, only the missing input is reported.
    if (input == nullptr) return missing("Assertion Failed: input != nullptr");
    if (meal == nullptr) return missing("Assertion Failed: meal != nullptr");
    return HVErrC_ok;
}

// This makes the same tests as check_record() but reports nothing. The two must change together,
// or update_display() would repeat an error or hide one.
bool HVDRecordEditQt::is_complete() const {
    HVCalMgr* manager = vezaz()->cal_mgr();
    return (manager->find_input(m_record->input_id()) != nullptr || m_record->one_off_input() != nullptr) &&
           manager->find_meal(m_record->meal_id()) != nullptr;
}

// A record whose food or meal is gone shows the error once and nothing else:
// the dialog stays open, so that it can be cancelled.
int HVDRecordEditQt::update_display() {
    const bool complete = is_complete();
    if (complete || !m_missingShown) HVDEntryEditQt::show_step([this] { return fill_form(); }, HV_LOCATION);
    // After one report the flag silences further redraws, until a complete record clears it.
    m_missingShown = !complete;
    return HVErrC_ok;
}

int HVDRecordEditQt::fill_form() {
    const HVDInput* input = nullptr;
    const HVDMeal* meal = nullptr;
    if (is_error(check_record(input, meal))) return trace_error(HV_LOCATION);
    HVCalMgr* manager = vezaz()->cal_mgr();
    // The user's choice must be read before clear() empties the combo. The first fill has no
    // choice yet and takes the record's meal.
    const HVId chosenMeal = m_filled ? mealCombo->current_id() : HVId(meal->id(), -1, -1);
    mealCombo->clear();
    for (int i = 0; i < manager->meal_count(); ++i) {
        const HVDMeal* each = manager->meal_at(i);
        // Only meals of the same kind as the record's are offered, so a food record cannot be
        // moved to an exercise session here.
        if (each != nullptr && each->measurement() == meal->measurement())
            mealCombo->add_item(HVId(each->id(), -1, -1), each->name());
    }
    mealCombo->select_id(chosenMeal);
    HVDCalFieldQt::show_unless_changed(timeField, m_record->time().to_text("%C"));
    // The %g form drops trailing zeros: two serves show as 2 and one and a half as 1.5.
    HVDCalFieldQt::show_unless_changed(quantityField,
                                       HVLocale::instance()->format_number(m_record->quantity(), "%g"));
    foodField->set_text(input->name(), true, false);
    // Only the first fill sets the tick. Later redraws leave it alone, since a check box is not
    // covered by the test for changed text.
    if (!m_filled) plannedCheckBox->setChecked(m_record->is_planned());
    // This is reached only after the record passed its check, so a failed first fill still counts
    // as not filled and the next one reads the record.
    m_filled = true;
    return HVErrC_ok;
}

// The time is tested first and one message is shown per attempt. The results may be used only
// after true.
bool HVDRecordEditQt::read_fields(HVDate& time, double& serves) {
    time = HVDate::parse_expression(timeField->get_text());
    if (!time.is_valid()) {
        HVMessageBoxQt::show_message("Invalid Date", "Please enter a valid date/time for this record.", this);
        return false;
    }
    if (!HVDCalFieldQt::read_serves(quantityField->get_text(), serves)) {
        HVMessageBoxQt::show_message("Invalid Quantity", "Please enter the number of serves.", this);
        return false;
    }
    return true;
}

// Fields that cannot be read leave the record as it is: Ok refuses them first.
int HVDRecordEditQt::apply(bool ok) {
    m_record->set_meal_id(mealCombo->current_id().m_id);
    const HVDate time = HVDate::parse_expression(timeField->get_text());
    // An unreadable time or quantity keeps the stored one, while the meal and the Planned tick are
    // written in any case.
    if (time.is_valid()) m_record->set_time(HVDateSlot::from_date(time));
    double serves = 0;
    if (HVDCalFieldQt::read_serves(quantityField->get_text(), serves)) m_record->set_quantity(serves);
    m_record->set_planned(plannedCheckBox->isChecked());
    // ok_pressed() calls with false, which stores the fields and leaves the commit to a call with
    // true.
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_database->commit_edit(m_record->id(), "Edit Record"))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDRecordEditQt::ok_pressed() {
    const HVDInput* input = nullptr;
    const HVDMeal* meal = nullptr;
    // The input and meal are filled in only because the check returns them; what counts here is
    // that both exist.
    if (HVDEntryEditQt::show_step([&] { return check_record(input, meal); }, HV_LOCATION) >= 2) return;
    HVDate time;
    double serves = 0;
    // This pass only refuses bad text. apply() parses the fields again when it stores them.
    if (!read_fields(time, serves)) return;
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    // The dialog finishes the edit. Without one, the record holds the new fields but no commit is
    // made here.
    if (m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDRecordEditQt::cancel_pressed() { HVDEntryEditPageQt::cancel_pressed(); }

// The picker opens at the time now in the field and returns its choice as text, which
// date_selected() puts in unchanged.
void HVDRecordEditQt::date_browsed() {
    HVDEntryEditQt::show_step(
        [this] {
            return HVDateTimeSelectQt::pick_date_text(this, &HVDRecordEditQt::date_selected, true,
                                                      HVDate::parse_expression(timeField->get_text()), this);
        },
        HV_LOCATION);
}

void HVDRecordEditQt::date_selected(string text) { HVDCalFieldQt::put_for_user(timeField, text); }

// Food meals choose foods, every other kind exercises; the chooser's own
// Planned and Actual stay hidden, this page's box decides.
void HVDRecordEditQt::edit_input_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            // The stored meal is used, not the one selected in the combo. The choice between foods
            // and exercises is the same for both, because the combo lists one kind only.
            const HVDMeal* meal = vezaz()->cal_mgr()->find_meal(m_record->meal_id());
            if (meal == nullptr) return missing("Assertion Failed: meal != nullptr");
            return HVDInputSelectQt::open(vezaz(), meal->is_food_meal(), m_record->is_planned(), true,
                                          meal->category(), std::string(), nullptr,
                                          HVSlotQt(this, "1input_selected( int )"), this);
        },
        HV_LOCATION);
}

void HVDRecordEditQt::input_selected(int id) {
    HVDEntryEditQt::show_step(
        [this, id] {
            HVCalMgr* manager = vezaz()->cal_mgr();
            // The result may be negative, so -12 and 12 both mean input 12.
            const int chosen = std::abs(id);
            // The sign says Planned or Actual in the chooser; this page's box decides.
            if (m_record->one_off_input() != nullptr) {
                // A one-off record has its own input replaced from the chosen food and keeps its
                // input id. If the lookup finds nothing, the record stays as it is.
                if (const HVDInput* food = manager->find_input(chosen)) m_record->replace_one_off(*food, manager);
            } else if (chosen != 0) {
                // Other records simply point to the chosen input; 0 is left out so that the
                // present one is kept.
                m_record->set_input_id(chosen);
            }
            // The record has already changed at this point, before Ok. The refill shows the new
            // name, while a time or quantity the user has edited stays.
            return fill_form();
        },
        HV_LOCATION);
}

// The values form writes into the record under this dialog's edit; Cancel
// there leaves this page open with nothing committed.
void HVDRecordEditQt::editValues_pressed() {
    HVDEntryEditQt::show_step(
        [this] {
            // The input is fetched again on each press, and a record that no longer has a one-off
            // input is not an error: nothing opens.
            HVDInput* oneOff = m_record->one_off_input();
            if (oneOff == nullptr) return HVErrC_ok;
            return HVDValueEditQt::open(vezaz(), m_record, oneOff, false, HVSlotQt(this, "1values_closed( int )"),
                                        m_dialog != nullptr ? static_cast<QWidget*>(m_dialog) : parentWidget());
        },
        HV_LOCATION);
}

void HVDRecordEditQt::values_closed(int result) {
    // A negative result leaves before the marks below are cleared, so text typed on this page
    // survives.
    if (result < 0) return;
    // The values form had the last word on the serves and the time.
    timeField->setModified(false);
    // Both marks must be cleared before the refill. Otherwise old typed text would stay in the
    // fields, and ok_pressed() would write it over what the values form has just stored.
    quantityField->setModified(false);
    if (HVDEntryEditQt::show_step([this] { return fill_form(); }, HV_LOCATION) >= 2) return;
    // Accepting the values form also accepts this page, through the same checks as a press on Ok.
    // If the refill failed, the page stays open instead.
    ok_pressed();
}
