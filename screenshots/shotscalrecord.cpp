// The calorie record windows' pictures: the values form of a timed exercise
// and the history of a food recorded five times.
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/hvdinputhistory.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QEventLoop>
#include <QTimer>

#include <string>

namespace hvshots {

namespace {

// Draws two dialogs over records made for them: a timed exercise with its own one-off input, and a
// food recorded on five days. record_of stores each record before its quantity is set. The manager
// is recalculated once the records are complete and before the dialog opens, so that the dialog
// shows figures that match them.
const int kTimeValue = 130;
const int kClockUnit = 404;

// A one-off record of the input at the time, with the serves.
HVDRecord* record_of(calworld::CalWorld& world, const HVDate& time, int mealId, const std::string& input,
                     double serves, bool oneOff) {
    auto* record = new HVDRecord(time, mealId, world.id_of(input), 1, nullptr, false);
    // A refused record gives null, which the callers check for before they open a dialog on it.
    if (world.vezaz().add_object(record, &world.vezaz(), "x", "x", -1, std::string(), -1) != 0) return nullptr;
    record->set_quantity(serves);
    if (oneOff) record->set_one_off_input(*world.input(input));
    return record;
}

// Skips empty places and returns the first meal of that name, or -1 when there is none.
int meal_named(HVCalMgr& manager, const std::string& name) {
    for (int i = 0; i < manager.meal_count(); ++i)
        if (manager.meal_at(i) != nullptr && manager.meal_at(i)->name() == name) return manager.meal_at(i)->id();
    return -1;
}

bool draw_timed_exercise(const std::string& folder) {
    calworld::CalWorld world(7);
    HVCalMgr& manager = world.manager();
    // The Time target must exist before the inputs are updated and before target_id(kTimeValue) is
    // used for the jog's amount below.
    manager.add_default_target("Time", false, kTimeValue, kClockUnit, std::string(), false);
    manager.update_input_targets();
    // 5400 seconds puts the start an hour and a half before now.
    const HVDate start = HVDate::now() - HVDuration::from_seconds(5400);
    HVDRecord* jog = record_of(world, start, meal_named(manager, "Workout"), "Easy Jog", 1, true);
    if (jog == nullptr) return false;
    jog->one_off_input()->set_target_amount(world.target_id(kTimeValue), 2700, &manager, true);
    manager.recalculate(0);
    QPixmap picture;
    const auto open = [&] {
        HVDValueEditQt::open(&world.vezaz(), jog, jog->one_off_input(), false, HVSlotQt(), nullptr);
    };
    return grab_modal(open, picture) && save_picture(picture, folder, "values-form.png");
}

bool draw_food_history(const std::string& folder) {
    calworld::CalWorld world(0);
    const double serves[] = {1, 2, 2, 3, 0.5};
    HVDRecord* shown = nullptr;
    for (int day = 0; day < 5; ++day) {
        // Gives noon on each of the last five days, oldest first. For day 0 it takes 432000 -
        // 43200 = 388800 seconds, or 4.5 days, from today's midnight, which is noon five days ago;
        // for day 4 it takes 43200, which is noon yesterday.
        const HVDate time = HVDate::now().start_of_day() - HVDuration::from_seconds(86400LL * (5 - day) - 12 * 3600);
        HVDRecord* made = record_of(world, time, world.meal_ids().at(1), "Mango", serves[day], false);
        // The history is opened from the second record, the one of four days ago with 2 serves.
        if (day == 1) shown = made;
    }
    if (shown == nullptr) return false;
    world.manager().recalculate(0);
    QPixmap picture;
    const auto open = [&] { HVDInputHistory::open(&world.vezaz(), shown->id(), nullptr, nullptr); };
    // The graph is fitted to its view again once the layout has settled.
    const auto settle = [](QWidget*) {
        // A local event loop instead of a sleep, so that layout and paint events are still handled
        // during the 700 ms.
        QEventLoop loop;
        QTimer::singleShot(700, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return grab_modal(open, picture, settle) && save_picture(picture, folder, "record-history.png");
}

}  // namespace

bool draw_calorie_records(const std::string& folder) {
    return draw_timed_exercise(folder) && draw_food_history(folder);
}

}  // namespace hvshots
