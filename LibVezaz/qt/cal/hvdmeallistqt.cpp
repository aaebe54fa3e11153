// The "Meals" list: adding and editing meals, and the rules on changing and deleting one.
#include "LibVezaz/qt/cal/hvdmeallistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdmealeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QVBoxLayout>

namespace {

// Shows the slots of the day in a sortable list and sends each change through a guarded call, so
// that an error ends in a result code. Add, Edit and an activated row meet in edit(), which runs
// the editor and then refills the list. Deleting takes two steps, with a question between
// delete_pressed() and delete_complete(). The refusal rules count the meals in the calendar
// manager at the moment they are asked, not the rows on screen. A guarded result of 2 or more
// counts as a failure and leaves the list as it was.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kTick[] = ":/LibGui/images/16/Tick.png";
const char kNeedMeal[] = "You need at least 1 meal";
const char kNeedExercise[] = "You need at least 1 exercise";
const char kDeleteMeal[] = "Delete Meal";
const char kDeleteExercise[] = "Delete Exercise";

// The food meals, or the exercise sessions but the built-in meals.
int ordinary_count(const HVCalMgr* manager, bool food) { return manager->meals(food, !food, false, false).size(); }

// Both ids come from the manager, not from a mark on the meal. delete_refusal() tests them one by
// one instead, because each has its own message.
bool is_built_in(const HVCalMgr* manager, int mealId) {
    return mealId == manager->daily_meal_id() || mealId == manager->day_meal_id();
}

}  // namespace

HVDMealListQt::HVDMealListQt(HVVezaz* vezaz, QWidget* parent) : HVDialogQt(parent), m_vezaz(vezaz) {
    setupUi(this);
}

HVDMealListQt::~HVDMealListQt() {}

void HVDMealListQt::setupUi(QDialog* dialog) {
    dialog->setObjectName("HVDMealListQt");
    dialog->resize(508, 351);
    dialog->setWindowTitle("Meals");
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mealList = named(new HVTreeWidgetQt(dialog), "mealList");
    mealList->setRootIsDecorated(false);
    mealList->setSortingEnabled(true);
    mealList->setHeaderLabels({"Event", "Time", "Record", "Check Missing"});
    verticalLayout->addWidget(mealList, 1);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

int HVDMealListQt::open(HVVezaz* vezaz, QWidget* parent) {
    try {
        // The pointer is tested before the dialog is built, because update_display() uses it
        // unchecked.
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* list = new HVDMealListQt(vezaz, parent);
        list->set_up(false);
        run_dialog(list);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDMealListQt::set_up(bool again) {
    if (again) initialise_dialog();
    mealList->sortByColumn(1, Qt::AscendingOrder);
    buttonBox->set_linked_box(mButtonBox);
    // The leading 1 is the code that Qt's SLOT macro puts before a signature. The compiler does
    // not check these texts, so a renamed slot must be renamed here as well.
    buttonBox->add_delete_button("1delete_pressed( )", "Delete this meal", true, this);
    buttonBox->add_edit_button("1edit_pressed( )", "Edit this meal", false, this);
    buttonBox->add_add_button("1add_pressed( )", "Add a new meal/exercise session.", false, this);
    buttonBox->add_close_button_connected(this, &HVDMealListQt::close_pressed, "Close this dialog.", true);
    buttonBox->add_help_button(this, "cal_meals.html", "This lets you add or edit meals.");
    mealList->m_columnSpec.set_mode(1);
    connect(mealList, &HVTreeWidgetQt::idActivated, this, [this](HVId id) { id_activated(id.m_id); });
    return HVErrC_ok;
}

std::ostream& HVDMealListQt::dump(std::ostream& out, int indent) const {
    HVDump d("MealListQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

int HVDMealListQt::update_display() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    // A meal's time is an offset into the day. Adding it to the start of today only makes a date
    // that can be formatted: seven and a half hours become today at 07:30.
    const HVDate today = HVDate::now().start_of_day();
    mealList->begin_fill();
    for (int i = 0; i < manager->meal_count(); ++i) {
        const HVDMeal* meal = manager->meal_at(i);
        if (meal == nullptr) continue;
        // Two-digit hours keep the times in order even when they are compared as text: 07:30 comes
        // before 18:00.
        mealList->add_item(meal->make_id(-1), meal->name(), (today + meal->time()).format("%H:%M"),
                           HVDMeal::kind_text(m_vezaz, meal->measurement()), meal->check() ? kTick : "");
    }
    mealList->end_fill();
    return HVErrC_ok;
}

void HVDMealListQt::refresh() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// The count includes the meal itself, so 1 means that it is the last of its kind. With two food
// meals the first may change; the second then finds a count of 1 and is refused. A slot that is
// neither food nor exercise passes both tests.
std::string HVDMealListQt::kind_change_refusal(HVVezaz* vezaz, const HVDMeal* meal, int newKind) {
    const HVCalMgr* manager = vezaz->cal_mgr();
    if (newKind == meal->measurement() || is_built_in(manager, meal->id())) return std::string();
    if (meal->is_food_meal() && ordinary_count(manager, true) <= 1) return kNeedMeal;
    if (meal->is_exercise() && ordinary_count(manager, false) <= 1) return kNeedExercise;
    return std::string();
}

// The built-in meals hold the daily and day records whatever the targets count;
// a session's records need another ordinary session to move to.
bool HVDMealListQt::delete_refusal(const HVDMeal* meal, std::string& title, std::string& text) const {
    const HVCalMgr* manager = m_vezaz->cal_mgr();
    // Only the branch for the last food meal replaces this title. The built-in ids are tested
    // before any counting, so they get their own message however many sessions there are.
    title = kDeleteExercise;
    if (meal->id() == manager->daily_meal_id())
        text = "You cannot delete the daily record";
    else if (meal->id() == manager->day_meal_id())
        text = "You cannot delete the ongoing day record";
    else if (!meal->is_food_meal() && ordinary_count(manager, false) <= 1)
        text = kNeedExercise;
    else if (meal->is_food_meal() && ordinary_count(manager, true) <= 1) {
        title = kDeleteMeal;
        text = kNeedMeal;
    }
    // The text doubles as the answer, so the caller must pass it in empty: leftover text would
    // read as a refusal.
    return !text.empty();
}

// ---------------------------------------------------------------- slots

// The editor runs modally: the refresh shows what it did.
void HVDMealListQt::edit(int mealId) {
    if (guard_slot([&] { return HVDMealEditQt::open(m_vezaz, mealId, this); }, HV_LOCATION) < 2) refresh();
}

// This goes past id_activated(), which would take the -1 for a missing selection and only refresh.
void HVDMealListQt::add_pressed() { edit(-1); }

void HVDMealListQt::edit_pressed() { id_activated(mealList->m_selectedIds.first_id()); }

// A negative id must not reach edit(), where it would make a new meal.
void HVDMealListQt::id_activated(int id) {
    if (id >= 0)
        edit(id);
    else
        refresh();
}

void HVDMealListQt::delete_pressed() {
    const HVDMeal* meal = m_vezaz->cal_mgr()->find_meal(mealList->m_selectedIds.first_id());
    if (meal == nullptr) return;
    std::string title, text;
    if (delete_refusal(meal, title, text)) {
        HVMessageBoxQt::show_message(title, text, this);
        return;
    }
    // The question carries the meal's id and not its pointer, so delete_complete() does not depend
    // on the object still being there when the answer comes.
    HVMessageBoxQt::ask_id(HVId(meal->id(), -1, -1), this, &HVDMealListQt::delete_complete, kDeleteMeal,
                           "Are you sure you want to delete " + meal->name() + "?", kYes, kNo, this);
}

void HVDMealListQt::delete_complete(string button, HVId id) {
    // The answer is compared with the whole coded button text, shortcut part included, so the
    // question and this test must share the constant.
    if (button == kYes &&
        guard_slot([&] { return m_vezaz->cal_mgr()->delete_meal(id.m_id); }, HV_LOCATION) >= 2)
        return;
    refresh();
}

void HVDMealListQt::close_pressed() {
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}
