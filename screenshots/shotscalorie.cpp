// The calorie windows' pictures: the food editor on a recipe, the food chooser
// over the food table and the serving-size dialog.
#include "LibGui/qt/hvslotqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvdservesizeqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/hvnuttab.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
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

namespace {

// A small food file as the food table, loaded before the chooser opens.
bool load_food_table(calworld::CalWorld& world, const QTemporaryDir& folder) {
    const std::string path = QDir(folder.path()).filePath("foods.csv").toStdString();
    std::ofstream out(path);
    out << "Category,Food Name,Serve Name,Serve Size,Serve Units,protein\n"
           "Grains,\"Quinoa, cooked\",cup,185,g,8\nGrains,Quinoa flakes,cup,90,g,12\n"
           "Grains,Quinoa puffs,cup,15,g,2\nFruit,\"Quince, raw\",piece,90,g,0.4\n"
           "Fruit,\"Quince, stewed\",cup,150,g,0.3\n";
    out.close();
    HVNuttab* table = HVNuttab::instance();
    if (table->start_load(world.vezaz(), path) != 0) return false;
    QElapsedTimer timer;
    timer.start();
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
    const bool drawn = grab_modal(openChooser, chooser) && save_picture(chooser, folder, "food-chooser.png");
    HVNuttab::release_instance();
    QPixmap serve;
    const auto openServe = [] { HVDServeSizeQt::open(250, "Glass", 202, 1.03, nullptr, std::string(), nullptr); };
    return drawn && grab_modal(openServe, serve) && save_picture(serve, folder, "serving-size.png");
}

}  // namespace hvshots
