// The calorie home page's figures: the total label, the day graph, the target
// table and the home graph.
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibVezaz/qt/cal/tests/calhometestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"

#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>

using namespace calhome;

namespace {

// Every case has a minimum of 8000 and a maximum of 10000. Today, with 6000 eaten, the projection
// picks the answer: 11000 passes the maximum, so 10000 - 6000 = 4000 is the most left; 9000 lies
// between the limits; 7000 misses the minimum, so at least 8000 - 6000 = 2000 is still needed. A
// total of 10500 is over by 500 whatever the projection. A past day is judged on its total alone,
// and its cases pass a projection of 0.
TEST(HomeTotalLabel, StatusAndColourFollowTheDayTheLimitsAndTheProjection) {
    const int kJ = HVUnits::unit_from_name("kJ");
    auto f = [&](double amount) { return HVUnits::format_unit_value(amount, kJ, 4, false, false); };
    const struct {
        bool today;
        double total;
        double projected;
        std::string status;
        std::string colour;
    } cases[] = {
        {true, 6000, 11000, ": < " + f(4000) + " remaining.", "#FFCCCC"},
        {true, 6000, 9000, ": Well done! < " + f(4000) + " remaining.", "#CCFFCC"},
        {true, 6000, 7000, ": > " + f(2000) + " remaining.", "#CCCCFF"},
        {true, 10500, 7000, ": Over by " + f(500), "#FF9999"},
        {true, 10500, 12000, ": Over by " + f(500), "#FF9999"},
        {false, 6000, 0, ": Under by " + f(2000), "#9999FF"},
        {false, 9000, 0, ": Well done!", "#CCFFCC"},
        {false, 10500, 0, ": Over by " + f(500), "#FF9999"},
    };
    // The expected statuses are built with the same formatter as the real ones, so one literal
    // pins its output; otherwise a change of format would pass unnoticed on both sides.
    EXPECT_EQ(f(4000), "4,000");
    for (const auto& c : cases) {
        // The status call hands its colour back through this argument, so each case starts with a
        // fresh one and cannot pass on the colour of the case before.
        HVColour colour(100, 100, 100, 100);
        EXPECT_EQ(HVDCalHomePageQt::total_status(c.today, c.total, 8000, 10000, c.projected, kJ, colour), c.status)
            << c.total << " " << c.projected;
        EXPECT_EQ(colour.to_hex(), c.colour) << c.status;
    }
}

// Reads back what the page drew by looking up its widgets by object name, so renaming a view or
// the label in the page breaks these helpers.
class HomeFigures : public HomePageTest {
protected:
    // The name must belong to a view the page has, since the result is dereferenced at once. The
    // cast gives null if the scene is of another class.
    HVGraphQt* scene_of(const char* view) {
        return dynamic_cast<HVGraphQt*>(page.findChild<QGraphicsView*>(view)->scene());
    }
    // The scene lists its items topmost first, not in drawing order, so callers search, count or
    // sort the texts and do not rely on their positions.
    std::vector<std::string> texts_of(const char* view) {
        std::vector<std::string> texts;
        for (QGraphicsItem* item : scene_of(view)->items())
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts.push_back(text->text().toStdString());
        return texts;
    }
    // The size test comes first because the subtraction is unsigned: with an ending longer than
    // the text it would wrap to a huge position and compare() would throw.
    bool has_text_ending(const char* view, const std::string& end) {
        for (const std::string& text : texts_of(view))
            if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) return true;
        return false;
    }
    QLabel* label() { return page.findChild<QLabel*>("totalLabel"); }
    // Takes the amount as the manager gives it, without converting it first; the target supplies
    // the unit it is shown in.
    std::string figure(double amount, const HVDCalTarget* t) {
        return HVUnits::format_unit_value(amount, t->units(), 4, false, false);
    }
};

TEST_F(HomeFigures, TheDayGraphRunsFromZeroToTheDaysTotalWithPlansMarkedAndNoDailyPoint) {
    page.show();
    HVDCalTarget* energy = energy_target(8000, 10000);
    record_today(meal_named("Breakfast"), "Rice");
    record_today(meal_named("Lunch"), "Pasta")->set_planned(true);
    HVDBObject* daily = nullptr;
    // The daily record goes in through the manager, next to one eaten and one planned meal, so
    // that the label count below can show it gets no point of its own.
    ASSERT_EQ(manager().add_record(HVDate::now(), manager().daily_meal_id(), manager().daily_input_id(), false,
                                   nullptr, daily),
              0);
    // The totals must take in the three new records before the graph is drawn from them.
    ASSERT_EQ(world.vezaz().update(0), 0);
    ASSERT_EQ(page.draw_day_graph(), 0);
    // A planned record's label ends in " []" after its text. Just the ending is compared, so
    // whatever precedes the colon is left open.
    EXPECT_TRUE(has_text_ending("dayGraphView", ": " + manager().record_text(
                                                          manager().records_in(HVDateSlot::day_of(HVDate::now()),
                                                                               meal_named("Lunch")->id())
                                                              .at(0),
                                                          false) +
                                                          " []"));
    // Point labels are told from the graph's other texts by their ": ". Breakfast and Lunch give
    // two; a point for the daily record would make three.
    int labelled = 0;
    for (const std::string& text : texts_of("dayGraphView"))
        if (text.find(": ") != std::string::npos) ++labelled;
    EXPECT_EQ(labelled, 2);
    // The red line: its first segment leaves 0 at the start of the day, its last
    // reaches the day's total at the end.
    HVGraphQt* graph = scene_of("dayGraphView");
    // Ascending order returns items of equal height in the order they were added, so the front is
    // the first segment drawn and the back the last. The pure red pen tells them from the other
    // lines.
    std::vector<QLineF> lines;
    for (QGraphicsItem* item : graph->items(Qt::AscendingOrder))
        if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
            if (line->pen().color() == QColor(255, 0, 0)) lines.push_back(line->line());
    // Also guards front() and back() below, which must not be called on an empty vector.
    ASSERT_GE(lines.size(), 3u);
    // The graph is scaled in the target's own units while the manager's total is in base units, so
    // it is converted before being mapped to a height.
    const double total = HVUnits::from_base_unit(manager().target_period_total(HVDate::now(), energy), energy->units());
    EXPECT_NEAR(lines.front().p1().y(), graph->map_y(0), 1e-6);
    EXPECT_NEAR(lines.back().p2().y(), graph->map_y(total), 1e-6);
    // rfind with position 0 tests for a prefix. The status after the total depends on the
    // projection, so it is left open here, as is the exact colour below.
    const std::string text = label()->text().toStdString();
    EXPECT_EQ(text.rfind("Total: " + figure(manager().target_period_total(HVDate::now(), energy), energy), 0), 0u)
        << text;
    EXPECT_TRUE(label()->styleSheet().startsWith("background: #")) << label()->styleSheet().toStdString();
    // Statuses can contain "<", which a label left to detect its format could take for markup.
    EXPECT_EQ(label()->textFormat(), Qt::PlainText);
}

// The limits are placed around whatever yesterday's total turns out to be: a minimum 1000 above it
// gives "Under by" 1000, and one 1000 below it gives "Well done!". No update runs between the
// changes and the drawing, so the label has to follow the target's current limits.
TEST_F(HomeFigures, APastDayIsUnderOrWellDone) {
    HVDCalTarget* energy = energy_target(1, 1);
    manager().day_page().set_date(days_from_today(-1));
    ASSERT_EQ(world.vezaz().update(0), 0);
    const double total = manager().target_period_total(days_from_today(-1), energy);
    // Yesterday needs records with energy in them, or the limits below would be set around
    // nothing.
    ASSERT_GT(total, 0);
    energy->set_minimum(total + 1000);
    energy->set_maximum(total + 5000);
    ASSERT_EQ(page.draw_day_graph(), 0);
    EXPECT_EQ(label()->text().toStdString(), "Total: " + figure(total, energy) + ": Under by " + figure(1000, energy));
    EXPECT_EQ(label()->styleSheet(), "background: #9999FF;");
    energy->set_minimum(total - 1000);
    ASSERT_EQ(page.draw_day_graph(), 0);
    EXPECT_EQ(label()->text().toStdString(), "Total: " + figure(total, energy) + ": Well done!");
    EXPECT_EQ(label()->styleSheet(), "background: #CCFFCC;");
}

// A missing energy target is no error: the drawing calls still return 0, the label goes and the
// scene stays empty.
TEST_F(HomeFigures, WithoutAnEnergyTargetTheDayGraphIsEmptyAndTheLabelHidden) {
    // Qt also counts a child as hidden while its window has not been shown, so without this the
    // label check would pass on its own.
    page.show();
    ASSERT_EQ(target(HVCalValue_Energy), nullptr);
    ASSERT_EQ(page.draw_day_graph(), 0);
    EXPECT_TRUE(label()->isHidden());
    EXPECT_TRUE(scene_of("dayGraphView")->items().isEmpty());
    EXPECT_EQ(page.fill_target_table(), 0);
    EXPECT_EQ(page.draw_home_graph(), 0);
}

// Figures set on a target as the update pass leaves them.
struct Figures {
    // The order matters, as the cases fill these by position. A limit of -1 stands for none.
    double total, minimum, maximum, projected;
};

// Puts exact figures straight on a target, so that rows can be checked against round numbers
// instead of sums over foods. Tests run the update first and set figures afterwards, because the
// pass writes the same fields.
class TargetTable : public HomeFigures {
protected:
    HVDCalTarget* protein() { return target(calworld::CalWorld::kProtein); }
    // The week flag picks the weekly set of four fields instead of the daily one; the other set
    // keeps its values.
    void set(HVDCalTarget* t, const Figures& f, bool week = false) {
        (week ? t->m_weekTotal : t->m_periodTotal) = f.total;
        (week ? t->m_weekMinimum : t->m_periodMinimum) = f.minimum;
        (week ? t->m_weekMaximum : t->m_periodMaximum) = f.maximum;
        (week ? t->m_weekExpected : t->m_periodExpected) = f.projected;
    }
    // Null when the target has no row, which several tests rely on.
    QTreeWidgetItem* row_of(const HVDCalTarget* t) { return table()->find_item(t->make_id(-1)); }
};

// A total of 50 under a maximum of 100 leaves "< 50" when 120 is projected; 30 against a minimum
// of 50 needs "> 20". A maximum of -999 shows as blank like -1, yet 50 still counts as OVER
// against it, so -1 alone removes the limit.
TEST_F(TargetTable, RowsShowTotalsLimitsAndAStatusInTheirColour) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    HVDCalTarget* t = protein();
    auto f = [&](double amount) { return figure(amount, t); };
    const struct {
        Figures figures;
        // Within its limits a target is listed just when flagged for the home page, as the two
        // cases of 50 between 10 and 100 show. Over, short or heading over, it is listed without
        // the flag.
        bool flagged;
        bool row;
        std::string minimum, maximum, status;
        QColor colour;
    } cases[] = {
        {{150, 10, 100, 150}, false, true, f(10), f(100), "OVER", QColor(255, 153, 153)},
        {{50, 10, -999, 50}, false, true, f(10), "", "OVER", QColor(255, 153, 153)},
        {{50, 10, 100, 120}, false, true, f(10), f(100), "< " + f(50), QColor(255, 204, 204)},
        {{30, 50, -1, 30}, false, true, f(50), "", "> " + f(20), QColor(204, 204, 255)},
        {{50, 10, 100, 50}, true, true, f(10), f(100), "< " + f(50), QColor(204, 255, 204)},
        {{50, 10, 100, 50}, false, false, "", "", "", QColor()},
        {{50, 10, -1, 50}, true, true, f(10), "", "", QColor(204, 255, 204)},
        // Below a minimum of none: neutral.
        {{-20, -1, -1, -20}, true, true, "", "", "", QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        t->set_show_home(c.flagged);
        set(t, c.figures);
        ASSERT_EQ(page.fill_target_table(), 0);
        // Looked up again after each fill, since a row from an earlier fill may no longer exist.
        QTreeWidgetItem* row = row_of(t);
        ASSERT_EQ(row != nullptr, c.row) << c.figures.total << " " << c.figures.maximum;
        if (!row) continue;
        EXPECT_EQ(row->text(0).toStdString(), t->name());
        EXPECT_EQ(row->text(1).toStdString(), f(c.figures.total));
        EXPECT_EQ(row->text(2).toStdString(), c.minimum);
        EXPECT_EQ(row->text(3).toStdString(), c.maximum);
        EXPECT_EQ(row->text(4).toStdString(), c.status);
        // The colour belongs to the whole row, so all five columns must carry it.
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(row->background(column).color(), c.colour) << c.status << " column " << column;
    }
    EXPECT_EQ(table()->headerItem()->text(0), "Target");
    EXPECT_EQ(table()->headerItem()->text(4), "Remaining");
}

// With today's date, 120 projected against a maximum of 100 would list the unflagged target. On a
// past day the projection gives way to the total of 50, which is within 10 to 100, so there is no
// row.
TEST_F(TargetTable, OnAPastDayTheProjectionIsTheTotalAndTheWeekGivesAllFourValues) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    HVDCalTarget* t = protein();
    set(t, {50, 10, 100, 120});
    manager().day_page().set_date(days_from_today(-1));
    ASSERT_EQ(page.fill_target_table(), 0);
    EXPECT_EQ(row_of(t), nullptr);
    // The weekly figures also lie within their limits, 200 and a projected 250 between 20 and 300,
    // so the row needs the flag. Each differs from its daily counterpart, so a mix-up of the two
    // sets would show.
    t->set_show_home(true);
    set(t, {200, 20, 300, 250}, true);
    page.set_weekly(true);
    ASSERT_EQ(page.fill_target_table(), 0);
    EXPECT_EQ(table()->headerItem()->text(0), "Target (Weekly)");
    ASSERT_NE(row_of(t), nullptr);
    EXPECT_EQ(row_of(t)->text(1).toStdString(), figure(200, t));
    EXPECT_EQ(row_of(t)->text(2).toStdString(), figure(20, t));
    EXPECT_EQ(row_of(t)->text(3).toStdString(), figure(300, t));
    EXPECT_EQ(row_of(t)->text(4).toStdString(), "< " + figure(100, t));
}

// A total of 500 over a maximum of 100 would list a food target without the flag; an exercise
// target still stays out until it is flagged.
TEST_F(TargetTable, AnExerciseTargetIsListedOnlyWhenFlagged) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    HVDCalTarget* exercise = target(HVCalValue_ExerciseEnergy);
    ASSERT_NE(exercise, nullptr);
    set(exercise, {500, 10, 100, 500});
    exercise->set_show_home(false);
    ASSERT_EQ(page.fill_target_table(), 0);
    EXPECT_EQ(row_of(exercise), nullptr);
    exercise->set_show_home(true);
    ASSERT_EQ(page.fill_target_table(), 0);
    EXPECT_NE(row_of(exercise), nullptr);
}

TEST_F(HomeFigures, TheHomeGraphDrawsTheMainTargetFirstThenTheChosenOnesElseTheFirst) {
    page.show();
    ASSERT_EQ(world.vezaz().update(0), 0);
    const HVPtrArray<HVDCalTarget> targets = manager().targets_in_order();
    ASSERT_GE(targets.size(), 3);
    // Keeps the scene texts that equal a target's name, and sorts them because the scene does not
    // return them in drawing order. The checks therefore cover which targets are drawn.
    auto legend = [&] {
        std::vector<std::string> names;
        for (const std::string& text : texts_of("homeGraphView"))
            for (int i = 0; i < targets.size(); ++i)
                if (text == targets.at(i)->name()) names.push_back(text);
        std::sort(names.begin(), names.end());
        return names;
    };
    // With no target chosen and no main one, the graph falls back to the first in order instead of
    // staying empty.
    for (int i = 0; i < targets.size(); ++i) targets.at(i)->set_show_graph(false);
    manager().set_main_home(-1);
    ASSERT_EQ(page.draw_home_graph(), 0);
    EXPECT_EQ(legend(), std::vector<std::string>{targets.at(0)->name()});
    // Once there is a main target and a chosen one, the first target has to disappear: the
    // fallback is not added to them.
    targets.at(1)->set_show_graph(true);
    manager().set_main_home(targets.at(2)->id());
    ASSERT_EQ(page.draw_home_graph(), 0);
    std::vector<std::string> both{targets.at(1)->name(), targets.at(2)->name()};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(legend(), both);
}

// One call fills the list, the target table and both graphs, while the third graph's scene stays
// empty.
TEST_F(HomeFigures, TheFullRedrawFillsEveryPart) {
    page.show();
    energy_target(8000, 10000);
    ASSERT_EQ(world.vezaz().update(0), 0);
    // Watches both calls below. The count of 1 at the end means that the redraw and the switch to
    // weekly figures ask for a display once between them.
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    ASSERT_EQ(page.update_display(), 0);
    EXPECT_GT(rows()->topLevelItemCount(), 0);
    EXPECT_FALSE(page.findChild<QWidget*>("rowsPanel")->isHidden());
    EXPECT_GT(table()->topLevelItemCount(), 0);
    EXPECT_FALSE(scene_of("dayGraphView")->items().isEmpty());
    EXPECT_FALSE(scene_of("homeGraphView")->items().isEmpty());
    EXPECT_TRUE(scene_of("thirdGraphView")->items().isEmpty());
    page.set_weekly(true);
    EXPECT_TRUE(page.is_weekly());
    EXPECT_EQ(display.count(), 1);
}

}  // namespace
