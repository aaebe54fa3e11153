// The "Select a Meal" dialog: its list of slots, Planned or Actual, and the result it gives.
#include "LibVezaz/qt/cal/hvdmealselectqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Lets the user pick one slot and packs the pick into a single signed number. open() builds the
// dialog and hands set_up() over to be run, update_display() lists the kinds of slot that the
// flags ask for, and selecting a row closes the dialog at once, without an Ok button.
// chosen_result() puts the plan into the sign, which leaves 0 free to mean cancelled. m_planned
// carries the radio choice from one redraw to the next.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDMealSelectQt", text); }

QRadioButton* new_radio(QWidget* parent, const char* name, const char* text, const char* icon) {
    auto* radio = named(new QRadioButton(tr_text(text), parent), name);
    radio->setIcon(QIcon(icon));
    return radio;
}

}  // namespace

// This only stores the flags and builds the widgets. The buttons, the cancel path and the tracking
// of the radio choice need set_up().
HVDMealSelectQt::HVDMealSelectQt(HVVezaz* db, bool foodMeals, bool exerciseSessions, bool measurementSlots,
                                 bool planned, bool hidePlan, QWidget* parent)
    : HVDialogQt(parent),
      m_database(db),
      m_foodMeals(foodMeals),
      m_exerciseSessions(exerciseSessions),
      m_measurementSlots(measurementSlots),
      m_planned(planned),
      m_hidePlan(hidePlan),
      m_mealId(-1) {
    setupUi(this);
}

HVDMealSelectQt::~HVDMealSelectQt() {}

void HVDMealSelectQt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDMealSelectQt");
    dialog->resize(323, 306);
    dialog->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = named(new HVButtonBoxQt(dialog), "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    // The name is part of the wiring: connectSlotsByName() pairs it with on_mealList_idSelected(),
    // so under another name a selected row would do nothing.
    mealList = named(new HVTreeWidgetQt(dialog), "mealList");
    mealList->setColumnCount(1);
    mealList->setHeaderLabels({tr_text("Meal")});
    verticalLayout->addWidget(mealList, 1);
    planFrame = named(new QFrame(dialog), "planFrame");
    planFrame->setStyleSheet("QFrame { background-color: white; }");
    horizontalLayout = named(new QHBoxLayout(planFrame), "horizontalLayout");
    planRadio = new_radio(planFrame, "planRadio", "Planned", ":/images/32/Todo.png");
    horizontalLayout->addWidget(planRadio);
    actualRadio = new_radio(planFrame, "actualRadio", "Actual", ":/images/32/TodoComplete.png");
    horizontalLayout->addWidget(actualRadio);
    verticalLayout->addWidget(planFrame);
    buttonBox = named(new HVButtonBoxQt(dialog), "buttonBox");
    verticalLayout->addWidget(buttonBox);
    dialog->setWindowTitle(tr_text("Select a Meal"));
    // Qt looks the children up by object name at this moment, so they must all have been created
    // and named before.
    QMetaObject::connectSlotsByName(dialog);
}

int HVDMealSelectQt::open(HVVezaz* db, bool foodMeals, bool exerciseSessions, bool measurementSlots, bool planned,
                          bool hidePlan, QObject* receiver, const std::string& slot, QWidget* parent) {
    if (!db) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
    push_open_mode(0);
    auto* dialog = new HVDMealSelectQt(db, foodMeals, exerciseSessions, measurementSlots, planned, hidePlan, parent);
    if (is_error(run_cal_dialog(dialog, [dialog] { return dialog->set_up(false); }, HVSlotQt(receiver, slot))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDMealSelectQt::set_up(bool again) {
    if (again) initialise_dialog();
    // No row has been picked yet; on_mealList_idSelected() sets the id.
    m_mealId = -1;
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_close_button_connected(this, &HVDMealSelectQt::cancel_pressed, "Cancel the meal", false);
    buttonBox->add_help_button(this, "cal_meals.html", "This lets you select a meal to add for.");
    // A rejected dialog takes the same way out as the Cancel button, so it also closes with 0.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDMealSelectQt::cancel_pressed);
    // The choice is the user's as soon as it is made: a redraw shows it again.
    connect(planRadio, &QRadioButton::toggled, this, [this](bool checked) { m_planned = checked; });
    return HVErrC_ok;
}

std::ostream& HVDMealSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("MealSelectQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

int HVDMealSelectQt::update_display() {
    if (is_closing()) return HVErrC_ok;
    mealList->begin_fill();
    const HVPtrArray<HVDMeal> meals =
        m_database->cal_mgr()->meals(m_foodMeals, m_exerciseSessions, false, m_measurementSlots);
    // The id stored with each row is the one that on_mealList_idSelected() reads back as the
    // meal's id.
    for (int i = 0; i < meals.size(); ++i) mealList->add_item(meals.at(i)->make_id(-1), meals.at(i)->name());
    if (is_error(mealList->end_fill())) return trace_error(HV_LOCATION);
    // With the frame hidden, Actual is checked even when m_planned is true, so chosen_result()
    // does not follow a choice that the user cannot see. With the frame shown, m_planned decides.
    planFrame->setVisible(!m_hidePlan);
    (m_planned && !m_hidePlan ? planRadio : actualRadio)->setChecked(true);
    return HVErrC_ok;
}

// A meal still four hours or more ahead on the day shown is a plan, whatever
// the radio buttons say.
int HVDMealSelectQt::chosen_result(int mealId) const {
    // Planned settles it without a lookup: meal 7 gives -7.
    if (planRadio->isChecked()) return -mealId;
    HVCalMgr* manager = m_database->cal_mgr();
    const HVDMeal* meal = manager->find_meal(mealId);
    // With Actual checked, meal 7 gives -7 when it is still far enough ahead and 7 otherwise. The
    // date is that of the page the manager shows, which need not be today. A meal that is not
    // found keeps its positive id.
    return meal != nullptr && meal->is_future_on(manager->day_page().date()) ? -mealId : mealId;
}

// An empty selection gives no result, and one made while the dialog is closing is ignored, so the
// result already given stands.
void HVDMealSelectQt::on_mealList_idSelected() {
    if (is_closing() || mealList->m_selectedIds.size() == 0) return;
    m_mealId = mealList->m_selectedIds.first_id();
    const int result = chosen_result(m_mealId);
    guard_slot([this, result] { return close_dialog(result, false); }, HV_LOCATION);
}

// Both the button and a rejected dialog come here. The test keeps a late call from closing the
// dialog again with 0 after a meal was chosen.
void HVDMealSelectQt::cancel_pressed() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(0, false); }, HV_LOCATION);
}
