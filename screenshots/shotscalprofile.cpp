// The profile pictures: the Your Details dialog on its Weight tab, and the
// weight goal page with a plan begun three weeks ago.
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/cal/hvdcaluserqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QTabWidget>

#include <string>

namespace hvshots {

namespace {

const long long kDay = 86400;

// The world's profile with a height, an Energy target, and a weight measured
// every other day for three weeks, going down from 71 kg.
void add_profile(calworld::CalWorld& world) {
    HVCalMgr& manager = world.manager();
    manager.add_default_target("Energy", true, HVCalValue_Energy, 1, std::string(), false);
    manager.add_default_target("Height", false, HVCalValue_Height, 301, std::string(), true);
    for (int valueId : {HVCalValue_Weight, HVCalValue_Height}) manager.target_for_value(valueId)->set_scope(0);
    HVDMeasurement* measured = nullptr;
    manager.add_measurement(HVDate::now() - HVDuration::from_seconds(30 * kDay), measured,
                            manager.target_id_for_value(HVCalValue_Height), 1.68);
    for (int day = 22; day >= 0; day -= 2)
        manager.add_measurement(HVDate::now() - HVDuration::from_seconds(day * kDay + 3600), measured,
                                manager.target_id_for_value(HVCalValue_Weight), 71000 - (22 - day) * 80.0);
    manager.recalculate_targets(HVDate::now());
}

// A plan to 64 kg at 500 g a week that started three weeks ago.
void begin_plan(calworld::CalWorld& world) {
    HVDWeightGoal& goal = world.manager().edit_goal();
    goal.set_final_weight(64000);
    goal.rebuild_steps(&world.vezaz(), true, -1);
    goal.set_enabled(true);
    for (int i = 0; i < goal.step_count(); ++i)
        goal.set_step_date(i, goal.step_date(i) - HVDuration::from_seconds(21 * kDay));
}

}  // namespace

bool draw_calprofile(const std::string& folder) {
    calworld::CalWorld world(21);
    add_profile(world);
    QPixmap details;
    const auto open = [&] { HVDCalUserQt::open(&world.vezaz(), nullptr); };
    const auto weightTab = [](QWidget* dialog) {
        QTabWidget* tabs = dialog->findChild<QTabWidget*>("tabWidget");
        tabs->setCurrentWidget(dialog->findChild<QWidget*>("weightTab"));
    };
    if (!grab_modal(open, details, weightTab) || !save_picture(details, folder, "your-details-weight.png"))
        return false;
    begin_plan(world);
    HVWidgetContainerQt container(nullptr);
    auto* page = new HVDWeightGoalQt(nullptr);
    container.set_page("Weight Goal", page, false);
    page->set_vezaz(&world.vezaz());
    container.resize(560, 620);
    QPixmap goal;
    return grab_dialog(&container, goal) && save_picture(goal, folder, "weight-goal.png");
}

}  // namespace hvshots
