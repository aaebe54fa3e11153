// The meal editor: its form, its kinds, and the checks and apply of its fields.
#include "LibVezaz/qt/cal/hvdmealeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibVezaz/qt/cal/hvcaleditorrun.h"
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Edits one meal: its fields are loaded once, checked on OK, written back to the meal and
// committed to the vezaz, while Cancel calls cancel_edit instead. open finds or creates the meal
// through open_cal_record_editor, whose callback builds the dialog and then calls set_up. The kind
// takes a path of its own: fill_kinds rebuilds the combo on each display update, and chosen_kind
// decides whether the combo or the stored measurement counts. That choice rests on m_isNew and
// m_kindChanged, which the combo's activated signal sets.
const char kTitle[] = "Meal";
// What the time field gives when it is blank.
const int kNoTimeSeconds = 90000;

QString tr_text(const char* text) { return QCoreApplication::translate("HVDMealEditQt", text); }

// The label starts without text; it is returned so that retranslate_ui can set it through its
// member.
QLabel* add_label(QWidget* parent, const char* name, QGridLayout* grid, int row) {
    auto* label = named(new QLabel(parent), name);
    grid->addWidget(label, row, 0);
    return label;
}

// The box spans both grid columns, as its text serves as its label.
QCheckBox* add_check(QWidget* parent, const char* name, QGridLayout* grid, int row) {
    auto* box = named(new QCheckBox(parent), name);
    grid->addWidget(box, row, 0, 1, 2);
    return box;
}

}  // namespace

// The form is built here, so the widgets exist before set_up connects them or update_display fills
// them.
HVDMealEditQt::HVDMealEditQt(HVVezaz* vezaz, HVDMeal* meal, bool isNew, QWidget* parent)
    : HVDialogQt(parent), m_vezaz(vezaz), m_meal(meal), m_isNew(isNew), m_kindChanged(false), m_shown(false) {
    setupUi(this);
}

HVDMealEditQt::~HVDMealEditQt() {}

void HVDMealEditQt::setupUi(QDialog* dialog) {
    dialog->setObjectName("HVDMealEditQt");
    dialog->resize(275, 285);
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(dialog, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\n  background: white;\n}");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    nameLabel = add_label(mainFrame, "nameLabel", gridLayout, 0);
    nameField = named(new HVLineEditQt(mainFrame), "nameField");
    gridLayout->addWidget(nameField, 0, 1);
    timeLabel = add_label(mainFrame, "timeLabel", gridLayout, 1);
    timeField = named(new HVTimeSelectQt(mainFrame), "timeField");
    gridLayout->addWidget(timeField, 1, 1);
    reminderLabel = add_label(mainFrame, "reminderLabel", gridLayout, 2);
    reminderField = named(new HVTimeSelectQt(mainFrame), "reminderField");
    gridLayout->addWidget(reminderField, 2, 1);
    measureLabel = add_label(mainFrame, "measureLabel", gridLayout, 3);
    measureCombo = named(new HVComboBoxQt(mainFrame), "measureCombo");
    gridLayout->addWidget(measureCombo, 3, 1);
    label = add_label(mainFrame, "label", gridLayout, 4);
    categoryField = named(new HVLineEditQt(mainFrame), "categoryField");
    gridLayout->addWidget(categoryField, 4, 1);
    checkCheckbox = add_check(mainFrame, "checkCheckbox", gridLayout, 6);
    timeNowCheckbox = add_check(mainFrame, "timeNowCheckbox", gridLayout, 7);
    // Row 8 holds no widget and takes the spare height, which keeps the rows above it together at
    // the top.
    gridLayout->setRowStretch(8, 1);
    verticalLayout->addWidget(mainFrame, 1);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // Must follow the creation of the widgets, since it sets texts through their pointers.
    retranslate_ui();
    QMetaObject::connectSlotsByName(dialog);
}

// Sets texts and tooltips only, so a further call leaves the entered values alone. The combo's
// items come from fill_kinds.
void HVDMealEditQt::retranslate_ui() {
    setWindowTitle(tr_text(kTitle));
    nameLabel->setText(tr_text("Name"));
    nameField->setToolTip(tr_text("The name of this meal or exercise session."));
    timeLabel->setText(tr_text("Time"));
    timeField->setToolTip(tr_text("The usual time for this meal or exercise session."));
    reminderLabel->setText(tr_text("Reminder"));
    reminderField->setToolTip(tr_text("Show a reminder to record this (no reminder if blank)."));
    measureLabel->setText(tr_text("Record"));
    label->setText(tr_text("Category"));
    categoryField->setToolTip(tr_text("Search just in this category for the meal/session."));
    checkCheckbox->setText(tr_text("Alert if there are missing records."));
    checkCheckbox->setToolTip(tr_text("Automatically check and report if there are no records for this meal."));
    timeNowCheckbox->setText(tr_text("Set the record time to now."));
    timeNowCheckbox->setToolTip(
        tr_text("If ticked, set the time of the record to the current time (useful for exercise)"));
}

// The creating flag becomes m_isNew, which lets chosen_kind read the combo of a new meal before
// the user has touched it. set_up gets false because the dialog has just been constructed.
int HVDMealEditQt::open(HVVezaz* vezaz, int mealId, QWidget* parent) {
    return open_cal_record_editor<HVDMeal>(vezaz, mealId, &HVCalMgr::new_meal, &HVCalMgr::find_meal,
                                           "Assertion Failed: meal != nullptr",
                                           [parent, vezaz](HVDMeal* meal, bool creating) {
                                               auto* dialog = new HVDMealEditQt(vezaz, meal, creating, parent);
                                               dialog->set_up(false);
                                               return dialog;
                                           });
}

int HVDMealEditQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel("1ok_pressed( )", "1cancel_pressed( )", this);
    buttonBox->add_help_button(this, "cal_meals.html", "This lets you edit the details of a meal and reminder.");
    // The dialog's own reject and accept signals go to the same slots as the buttons, so accepting
    // that way also passes the checks in acceptable.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDMealEditQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDMealEditQt::ok_pressed);
    // Only a choice of the user's changes the kind (see chosen_kind).
    connect(measureCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { m_kindChanged = true; });
    return HVErrC_ok;
}

// With a null meal only the m_meal heading is written before the base class part.
std::ostream& HVDMealEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("MealEditQt", &out, indent);
    d.write_line("m_meal");
    if (m_meal) m_meal->dump(out, indent + 1);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// Can run repeatedly while the dialog is open. The kinds are refilled each time, but the other
// fields are loaded only on the first run, because loading them again would overwrite what the
// user has typed.
int HVDMealEditQt::update_display() {
    // Once closing, a new meal may already be gone again (Cancel removed it).
    if (is_closing()) return HVErrC_ok;
    if (is_error(fill_kinds())) return trace_error(HV_LOCATION);
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    nameField->set_text(m_meal->name(), false, false);
    timeField->set_time_of_day(m_meal->time());
    reminderField->set_time_of_day(m_meal->reminder());
    checkCheckbox->setChecked(m_meal->check());
    timeNowCheckbox->setChecked(m_meal->is_time_now());
    categoryField->set_text(m_meal->category(), false, false);
    return HVErrC_ok;
}

// A refill keeps a choice the user has made.
int HVDMealEditQt::fill_kinds() {
    // Must be read before the clear. If the stored measurement is FoodMeal and the user has picked
    // target 12, this gives 12, which is selected again after the refill; read after the clear,
    // the index would be -1 and the answer FoodMeal.
    const int current = chosen_kind();
    // Holds until the method returns, so clearing, adding and selecting send no signals from the
    // combo.
    const QSignalBlocker blocker(measureCombo);
    measureCombo->clear();
    measureCombo->add_item(HVId(HVDMeal::FoodMeal, -1, -1), "Meal");
    measureCombo->add_item(HVId(HVDMeal::ExerciseSession, -1, -1), "Exercise");
    HVCalMgr* manager = m_vezaz->cal_mgr();
    // A target's id serves as the measurement itself, in the same number as FoodMeal and
    // ExerciseSession.
    for (int id : manager->applying_target_ids(false, false, std::string()))
        measureCombo->add_item(HVId(id, -1, -1), manager->find_target(id)->name());
    // If an existing meal's measurement matches no item, chosen_kind still answers the stored
    // value until the user picks another, so OK does not change the kind unasked.
    measureCombo->select_id(HVId(current, -1, -1));
    return HVErrC_ok;
}

// The combo counts only when the user has picked from it or the meal is new, and only while an
// item is current. On the first fill the combo is still empty, so a new meal starts from its own
// measurement too.
int HVDMealEditQt::chosen_kind() const {
    const bool shown = (m_kindChanged || m_isNew) && measureCombo->currentIndex() >= 0;
    return shown ? measureCombo->current_id().m_id : m_meal->measurement();
}

// Runs before apply, so a refusal leaves the meal unchanged and the dialog open. A blank reminder
// is not refused, since it means no reminder.
bool HVDMealEditQt::acceptable() {
    // 90000 seconds is 25 hours, beyond the 86400 of a day, so no real time of day matches it;
    // midnight, at 0, is accepted.
    if (timeField->time_of_day().equals_seconds(kNoTimeSeconds)) {
        HVMessageBoxQt::show_message(kTitle, "Please enter the usual time of this meal.", this);
        timeField->focus_hours();
        return false;
    }
    // The meal still holds its old measurement here, so the check can compare it with the new
    // kind. An empty text means the change is allowed.
    const std::string refusal = HVDMealListQt::kind_change_refusal(m_vezaz, m_meal, chosen_kind());
    if (refusal.empty()) return true;
    HVMessageBoxQt::show_message(kTitle, refusal, this);
    return false;
}

// Writes the fields into the meal first and commits them together as one edit. With commit false
// the meal is changed but nothing is committed.
int HVDMealEditQt::apply(bool commit) {
    m_meal->set_name(nameField->get_text());
    m_meal->set_time(timeField->time_of_day());
    m_meal->set_reminder(reminderField->time_of_day());
    m_meal->set_measurement(chosen_kind());
    m_meal->set_check(checkCheckbox->isChecked());
    m_meal->set_time_now(timeNowCheckbox->isChecked());
    m_meal->set_category(categoryField->get_text());
    if (!commit) return HVErrC_ok;
    if (is_error(m_vezaz->commit_edit(m_meal->id(), "Edit Meal"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A press while the dialog is closing is ignored, so the edit is not committed twice. A result of
// 2 or more from apply keeps the dialog open with the user's entries; a lower one goes on to close
// it.
void HVDMealEditQt::ok_pressed() {
    if (is_closing() || !acceptable()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDMealEditQt::cancel_pressed() {
    if (is_closing()) return;
    // The edit is cancelled before the dialog closes, and a failure leaves it open. Cancelling can
    // remove a new meal, so m_meal must not be used after this succeeds.
    if (guard_slot([this] { return m_vezaz->cancel_edit(m_meal->id()); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}
