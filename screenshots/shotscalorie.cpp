// The calorie windows' pictures: the food editor on a recipe; the target
// editor, the target list and the meal list.
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvdinputlink.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <string>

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
