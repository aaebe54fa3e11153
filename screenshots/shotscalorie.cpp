// The calorie windows' pictures: the food editor on a recipe; the daily-values,
// fasting and tracker pages; the target editor, the target list and the meal list.
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/vezaz/cal/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/hvdtracker.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvdinputlink.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <string>
#include <vector>

namespace hvshots {

bool draw_calorie(const std::string& folder) {
    calworld::CalWorld world(7);
    // A soup of two ingredients, the carrot counted in cups against its grams.
    HVDInput* soup = world.add_recipe("Vegetable Soup", {"Carrot", "Potato"});
    soup->link_at(0)->set_units("cups");
    soup->set_serving_name("Bowl");
    QPixmap picture;
    const auto open = [&] {
        HVDInputEditQt::open(&world.vezaz(), soup->id(), false, true, false, false, false, nullptr, std::string(),
                             nullptr);
    };
    return grab_modal(open, picture) && save_picture(picture, folder, "food-editor.png");
}

namespace {

// A tracker worn all day that gives steps, sleep and the day's energy.
void wear_tracker(HVDTracker& tracker) {
    tracker.set_use_tracker(true);
    tracker.set_name("Band");
    tracker.set_all_day(true);
    tracker.set_record_steps(true);
    tracker.set_record_sleep(true);
    tracker.set_record_total(true);
    tracker.set_record_active(true);
    tracker.set_calc_mode(2);
}

template <class Page>
bool grab_page(calworld::CalWorld& world, const char* title, QPixmap& picture) {
    auto* page = new Page(nullptr);
    page->set_vezaz(&world.vezaz());
    const auto open = [&] { HVWidgetContainerQt::open_widget(title, page, false, false, false); };
    const auto draw = [](QWidget* container) {
        container->resize(420, 560);
        static_cast<HVWidgetContainerQt*>(container)->update_display();
    };
    return grab_modal(open, picture, draw);
}

}  // namespace

bool draw_calorie_settings(const std::string& folder) {
    calworld::CalWorld world(7);
    world.manager().add_default_target("Energy", true, 0, HVUnits::unit_from_name("cal"), std::string(), false);
    world.manager().edit_fast().set_enabled(true, world.manager().is_male());
    wear_tracker(world.manager().edit_tracker());
    std::vector<QPixmap> pictures(3);
    return grab_page<HVDCalDailyQt>(world, "Daily Record", pictures[0]) &&
           grab_page<HVDCalFastQt>(world, "Fasting", pictures[1]) &&
           grab_page<HVDTrackerQt>(world, "Tracker", pictures[2]) &&
           save_side_by_side(pictures, folder, "calorie-settings.png");
}

}  // namespace hvshots

namespace hvshots {

bool draw_calgoals(const std::string& folder) {
    calworld::CalWorld world(7);
    // A typed-in protein target balanced over the week, limited to two categories.
    HVDCalTarget* protein = world.manager().find_target(world.target_id(calworld::CalWorld::kProtein));
    protein->set_calculated(false);
    protein->set_period(100, false);
    protein->set_minimum(50);
    protein->set_maximum(90);
    protein->set_categories({"Dairy", "Meals"});
    HVVezaz* vezaz = &world.vezaz();
    QPixmap editor, list, meals;
    return grab_modal([&] { HVDCalTargetEditQt::open(vezaz, protein->id(), nullptr); }, editor) &&
           save_picture(editor, folder, "target-editor.png") &&
           grab_modal([&] { HVDCalTargetListQt::open(vezaz, nullptr); }, list) &&
           save_picture(list, folder, "target-list.png") &&
           grab_modal([&] { HVDMealListQt::open(vezaz, nullptr); }, meals) &&
           save_picture(meals, folder, "meal-list.png");
}

}  // namespace hvshots
