// The calorie windows against plain Qt widgets doing the same work, under the
// offscreen platform.
//
// Home page: on one and ten years of data (20 targets, 8 records a day, a weekly
// weight) the full redraw and one keystroke in a quantity field, with 7 home
// days and with 0 (the whole history). The peers: a plain QTreeWidget given the
// same row texts and buttons, and a plain QGraphicsScene in a QGraphicsView given
// the same polygon, lines and texts (and the 3,650 points of ten years).
#include "LibGui/qt/hvlineeditqt.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const int kTargets = 20;

// The calorie world of the given years with 20 targets, 8 records a day and a
// weekly weight, and a record of today whose quantity field is typed in.
class HomeWorld {
public:
    explicit HomeWorld(int years) : m_world(365 * years) {
        HVCalMgr& mgr = m_world.manager();
        mgr.add_default_target("Energy", true, HVCalValue_Energy, 0, std::string(), false);
        for (int value = HVCalValue_SaturatedFat; mgr.target_count() < kTargets && value < 100; ++value)
            mgr.add_default_target("Value " + std::to_string(value), true, value, 100, std::string(), false);
        add_records(365 * years);
        m_today = add_today();
        mgr.update_input_targets();
        m_world.vezaz().update(0);
    }
    HVVezaz& vezaz() { return m_world.vezaz(); }
    HVCalMgr& manager() { return m_world.manager(); }
    int today_record() const { return m_today; }

private:
    // Three more records a day (8 with the world's five) and a weight each week.
    void add_records(int days) {
        HVCalMgr& mgr = m_world.manager();
        const HVDate today = HVDate::now().start_of_day();
        const std::vector<int>& meals = m_world.meal_ids();
        const std::vector<int>& foods = m_world.food_ids();
        for (int day = 1; day <= days; ++day) {
            const HVDate date = today - HVDuration::from_seconds(86400LL * day);
            for (int extra = 0; extra < 3; ++extra) {
                HVDMeal* meal = mgr.find_meal(meals[static_cast<size_t>(extra)]);
                m_world.add_record(date + meal->time() + HVDuration::from_seconds(600),
                                   meal->id(), foods[static_cast<size_t>(day * 7 + extra) % foods.size()]);
            }
            if (day % 7 == 0) {
                HVDMeasurement* weight = nullptr;
                mgr.add_measurement(date + HVDuration::from_seconds(8 * 3600), weight,
                                    m_world.target_id(calworld::CalWorld::kWeight), 70000 + day % 50 * 10);
            }
        }
    }
    int add_today() {
        HVCalMgr& mgr = m_world.manager();
        HVDMeal* breakfast = mgr.find_meal(m_world.meal_ids()[0]);
        HVDBObject* record = nullptr;
        mgr.add_record(HVDate::now().start_of_day() + breakfast->time(), breakfast->id(), m_world.id_of("Milk"),
                       false, nullptr, record);
        return record ? record->id() : -1;
    }

    calworld::CalWorld m_world;
    int m_today = -1;
};

// One world at a time: each holds the clock while it lives.
HomeWorld& home_world(int years) {
    static std::unique_ptr<HomeWorld> world;
    static int held = 0;
    if (held != years) {
        world.reset();
        world.reset(new HomeWorld(years));
        held = years;
    }
    return *world;
}

// The page shown at 1200 pixels, fully drawn once.
struct HomePage {
    HVDCalHomePageQt page;
    HomePage(HomeWorld& world, int days) : page(&world.vezaz(), nullptr) {
        world.manager().set_home_days(days);
        page.resize(1200, 900);
        page.show();
        page.update_display();
    }
    HVLineEditQt* quantity_field(int recordId) {
        for (HVLineEditQt* field : page.findChildren<HVLineEditQt*>())
            if (field->property("Record").toInt() == recordId) return field;
        return nullptr;
    }
};

void BM_HomeRedraw(benchmark::State& state) {
    HomeWorld& world = home_world(static_cast<int>(state.range(0)));
    HomePage home(world, static_cast<int>(state.range(1)));
    for (auto _ : state) home.page.update_display();
}
BENCHMARK(BM_HomeRedraw)->Args({1, 7})->Args({10, 7})->Args({1, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);

// A keystroke: the field's text changes, the figures follow.
void BM_HomeKeystroke(benchmark::State& state) {
    HomeWorld& world = home_world(static_cast<int>(state.range(0)));
    HomePage home(world, static_cast<int>(state.range(1)));
    HVLineEditQt* field = home.quantity_field(world.today_record());
    if (!field) {
        state.SkipWithError("no quantity field");
        return;
    }
    bool two = false;
    for (auto _ : state) {
        two = !two;
        field->setText(two ? "2" : "1");
    }
}
BENCHMARK(BM_HomeKeystroke)->Args({1, 7})->Args({10, 7})->Args({1, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);

// The peer of the list: the same number of rows, texts and buttons in a plain tree.
void BM_PlainTreeRows(benchmark::State& state) {
    HomeWorld& world = home_world(1);
    HomePage home(world, 7);
    auto* rows = home.page.findChild<HVTreeWidgetQt*>("rowsList");
    std::vector<QString> texts;
    for (QTreeWidgetItem* row : rows->all_items()) texts.push_back(row->text(3));
    QTreeWidget tree;
    tree.setColumnCount(4);
    tree.resize(600, 400);
    tree.show();
    for (auto _ : state) {
        tree.clear();
        for (const QString& text : texts) {
            auto* row = new QTreeWidgetItem(&tree, QStringList{" ", " ", " ", text});
            tree.setItemWidget(row, 0, new QPushButton);
            tree.setItemWidget(row, 1, new QPushButton);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTreeRows)->Unit(benchmark::kMillisecond);

// The peer of the graphs: a band, a line of points with their texts, in a view.
void BM_PlainScene(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(600, 300);
    view.show();
    for (auto _ : state) {
        scene.clear();
        scene.addPolygon(QPolygonF({{0, 0}, {0, 300}, {600, 200}, {600, 100}}), QPen(QColor(100, 255, 100)),
                         QBrush(QColor(100, 255, 100, 30)));
        for (int i = 1; i < points; ++i) {
            const double x = 600.0 * i / points;
            scene.addLine(600.0 * (i - 1) / points, 150 + (i - 1) % 50, x, 150 + i % 50, QPen(Qt::red));
            scene.addRect(x - 1, 149 + i % 50, 3, 3);
            if (points < 100) scene.addSimpleText(QString::number(i * 100) + ": Food")->setPos(x, 150 + i % 50);
        }
        view.fitInView(scene.sceneRect());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainScene)->Arg(10)->Arg(3650)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks<QApplication>(argc, argv); }
