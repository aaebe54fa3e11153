// The calorie windows' pictures: the food editor on a recipe.
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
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
