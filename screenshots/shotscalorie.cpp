// The calorie windows' pictures: the food editor on a recipe; the food chooser
// over the food table and the serving-size dialog; the daily-values, fasting
// and tracker pages; the target editor, the target list and the meal list;
// and the home page with the day that the main window's pictures show too.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/qt/cal/hvdservesizeqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <string>
#include <vector>

namespace hvshots {

// Each picture starts from a fresh CalWorld whose records are adjusted first, because the window
// or page reads them when it is drawn. Dialogs and container pages are opened through grab_modal,
// which takes the opening call as a function and fills a pixmap; the home page is shown and
// grabbed directly. A grab or save that fails ends the chain with false, so later pictures are not
// drawn while the ones already saved stay in the folder.
bool draw_calorie(const std::string& folder) {
    calworld::CalWorld world(7);
    // A soup of two ingredients, the carrot counted in cups against its grams.
    HVDInput* soup = world.add_recipe("Vegetable Soup", {"Carrot", "Potato"});
    // Link 0 is the carrot, the first name in the list given to add_recipe.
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

// Page can be a class that is built from a null parent and has set_vezaz, as the three settings
// pages are. The page gets its data before the container opens on it; the container is then sized
// and redrawn in the draw step, so the page is laid out at 420 by 560.
template <class Page>
bool grab_page(calworld::CalWorld& world, const char* title, QPixmap& picture) {
    auto* page = new Page(nullptr);
    page->set_vezaz(&world.vezaz());
    const auto open = [&] { HVWidgetContainerQt::open_widget(title, page, false, false, false); };
    // The cast is unchecked, so this step only fits a window that is a HVWidgetContainerQt, the
    // class whose open_widget is called above.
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
    // Sized up front so that each grab can fill its own element by reference. The && chain runs
    // left to right, so the three are filled before they are joined into one picture.
    std::vector<QPixmap> pictures(3);
    return grab_page<HVDCalDailyQt>(world, "Daily Record", pictures[0]) &&
           grab_page<HVDCalFastQt>(world, "Fasting", pictures[1]) &&
           grab_page<HVDTrackerQt>(world, "Tracker", pictures[2]) &&
           save_side_by_side(pictures, folder, "calorie-settings.png");
}

// With month and day counted from zero, 2 and 15 give 16 March 2026, here at 12:00.
HVDate calorie_noon() { return HVDate::from_fields(2026, 2, 15, 12, 0, 0, 0, 0); }

// Works on the day of HVDate::now(), so the world has to be built with the wanted time, as
// draw_calorie_home does with calorie_noon(). It returns false as soon as a target or record is
// refused or the closing update fails, and what was added before that stays in the world.
bool fill_calorie_day(calworld::CalWorld& world) {
    HVCalMgr& manager = world.manager();
    if (is_error(manager.add_default_target("Energy", true, 0, 0, std::string(), false))) return false;
    // Value 0 is the one just given to add_default_target, so this is the Energy target made
    // above. It is switched from calculated to typed-in before its range of 8000 to 10000 is set.
    HVDCalTarget* energy = manager.target_for_value(0);
    energy->set_calculated(false);
    energy->set_minimum(8000);
    energy->set_maximum(10000);
    energy->set_show_graph(true);
    manager.set_main_home(energy->id());
    manager.set_suggest_count(2);
    // Breakfast eaten, lunch planned.
    const HVDate today = HVDate::now().start_of_day();
    // The meal is an index into the world's meal_ids(), not an id: the two foods with 0 go to the
    // first meal and the sandwich to the second.
    const struct {
        int meal;
        const char* food;
        bool planned;
    } records[] = {{0, "Yoghurt", false}, {0, "Banana", false}, {1, "Cheese Sandwich", true}};
    for (const auto& r : records) {
        HVDMeal* meal = manager.find_meal(world.meal_ids()[static_cast<size_t>(r.meal)]);
        HVDBObject* record = nullptr;
        // The meal's time is an offset from midnight, so adding it to the start of the day puts
        // the record at its mealtime whatever the hour is now.
        if (is_error(manager.add_record(today + meal->time(), meal->id(), world.id_of(r.food), r.planned, nullptr,
                                        record)))
            return false;
    }
    // One pass after the last record brings the day up to date, including anything the caller
    // added before this function.
    return !is_error(world.vezaz().update(0));
}

bool draw_calorie_home(const std::string& folder) {
    calworld::CalWorld world(14, calorie_noon());
    if (!fill_calorie_day(world)) return false;
    HVDCalHomePageQt page(&world.vezaz(), nullptr);
    page.resize(1200, 760);
    page.show();
    page.update_display();
    QApplication::processEvents();
    // Drawn a second time because the events just handled can change the page's layout after it is
    // first shown.
    page.update_display();
    return save_picture(page.grab(), folder, "calorie-home-page.png");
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
    // Each dialog is grabbed and saved before the next one opens. If the target list fails,
    // target-editor.png is already written and the meal list is never opened.
    return grab_modal([&] { HVDCalTargetEditQt::open(vezaz, protein->id(), nullptr); }, editor) &&
           save_picture(editor, folder, "target-editor.png") &&
           grab_modal([&] { HVDCalTargetListQt::open(vezaz, nullptr); }, list) &&
           save_picture(list, folder, "target-list.png") &&
           grab_modal([&] { HVDMealListQt::open(vezaz, nullptr); }, meals) &&
           save_picture(meals, folder, "meal-list.png");
}

}  // namespace hvshots

namespace hvshots {

namespace {

// A small food file as the food table, loaded before the chooser opens.
bool load_food_table(calworld::CalWorld& world, const QTemporaryDir& folder) {
    const std::string path = QDir(folder.path()).filePath("foods.csv").toStdString();
    std::ofstream out(path);
    // Names that hold a comma are quoted, so "Quinoa, cooked" stays one field and each row keeps
    // six. The five names start with Quin, to suit the search text "quin" that the chooser is
    // opened with.
    out << "Category,Food Name,Serve Name,Serve Size,Serve Units,protein\n"
           "Grains,\"Quinoa, cooked\",cup,185,g,8\nGrains,Quinoa flakes,cup,90,g,12\n"
           "Grains,Quinoa puffs,cup,15,g,2\nFruit,\"Quince, raw\",piece,90,g,0.4\n"
           "Fruit,\"Quince, stewed\",cup,150,g,0.3\n";
    // Closed before the load starts, so that the buffered rows are in the file when it is read.
    out.close();
    HVNuttab* table = HVNuttab::instance();
    if (table->start_load(world.vezaz(), path) != 0) return false;
    QElapsedTimer timer;
    timer.start();
    // Zero is the only status taken as loaded. Any other value is asked for again every 5 ms for
    // up to 20 seconds, and then counts as failure.
    int status = table->load_status();
    while (status != 0 && timer.elapsed() < 20000) {
        QThread::msleep(5);
        status = table->load_status();
    }
    return status == 0;
}

}  // namespace

bool draw_calorie_chooser(const std::string& folder) {
    calworld::CalWorld world(7);
    QTemporaryDir files;
    if (!files.isValid() || !load_food_table(world, files)) return false;
    QPixmap chooser;
    const auto openChooser = [&] {
        HVDInputSelectQt::open(&world.vezaz(), true, false, false, std::string(), "quin", nullptr, HVSlotQt(),
                               nullptr);
    };
    // The result is kept instead of returned at once, so that the food table is released whether
    // or not the picture succeeded, and while the world it was loaded with still exists.
    const bool drawn = grab_modal(openChooser, chooser) && save_picture(chooser, folder, "food-chooser.png");
    HVNuttab::release_instance();
    QPixmap serve;
    const auto openServe = [] { HVDServeSizeQt::open(250, "Glass", 202, 1.03, nullptr, std::string(), nullptr); };
    return drawn && grab_modal(openServe, serve) && save_picture(serve, folder, "serving-size.png");
}

}  // namespace hvshots
