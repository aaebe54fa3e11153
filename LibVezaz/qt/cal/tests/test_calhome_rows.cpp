// The calorie home page's list: due meals with their records and buttons,
// plans, target hints with suggestions, quantity fields and the panels' layout.
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/cal/tests/calhometestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QGraphicsView>
#include <QSignalSpy>

using namespace calhome;

namespace {

// A meal is due on the day after its last update: Lunch, last updated two days ago, is due
// yesterday and shows that date, while Breakfast reads "today". The button stores the meal's id
// and due day as properties, and the click sends them on in the signal.
TEST_F(HomePageTest, MealsReadTodayOrTheirDueDayAndTheirButtonsCarryMealAndDate) {
    HVDMeal* lunch = meal_named("Lunch");
    lunch->set_last_update(days_from_today(-2) + HVDuration::from_seconds(12 * 3600));
    refill();
    const HVDate yesterday = days_from_today(-1);
    QTreeWidgetItem* lunchRow = row_starting("Lunch");
    EXPECT_EQ(text_of(lunchRow), "Lunch on " + yesterday.format("%F"));
    QTreeWidgetItem* breakfast = row_starting("Breakfast");
    EXPECT_EQ(text_of(breakfast), "Breakfast today");
    EXPECT_EQ(breakfast->text(0), " ");
    EXPECT_EQ(rows()->item_id(breakfast).m_id, meal_named("Breakfast")->id());
    QPushButton* add = button(lunchRow, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->toolTip(), "Record a food that you ate for Lunch");
    EXPECT_EQ(add->property("Meal").toInt(), lunch->id());
    EXPECT_EQ(add->property("Date").toString().toStdString(), yesterday.format("%D"));
    EXPECT_EQ(add->width(), 30);
    EXPECT_TRUE(add->styleSheet().endsWith("\nQPushButton {\npadding: 0px\n}"));
    EXPECT_EQ(button(lunchRow, 1)->toolTip(), "Mark Lunch as complete.");
    QTreeWidgetItem* workout = row_starting("Workout");
    EXPECT_EQ(button(workout, 0)->toolTip(), "Record an exercise session you completed.");
    EXPECT_EQ(button(workout, 1)->toolTip(), "Mark the exercise session as complete.");

    // The spy has to exist before the click, or the signal would go uncounted.
    QSignalSpy added(&page, &HVDCalHomePageQt::meal_added);
    click(add);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toInt(), lunch->id());
    // The date text names the day; the time of day is the meal's business.
    EXPECT_EQ(added.at(0).at(1).value<HVDate>().start_of_day(), yesterday);
}

// The tick is disabled in one combination here: the meal's check is on and its slot has no record.
// Turning the check off or adding a record enables it.
TEST_F(HomePageTest, TicksFollowTheRecordsInTheSlotAndTheAlert) {
    HVDMeal* breakfast = meal_named("Breakfast");
    breakfast->set_check(true);
    refill();
    EXPECT_FALSE(button(row_starting("Breakfast"), 1)->isEnabled());
    breakfast->set_check(false);
    refill();
    EXPECT_TRUE(button(row_starting("Breakfast"), 1)->isEnabled());
    breakfast->set_check(true);
    record_today(breakfast, "Apple");
    refill();
    EXPECT_TRUE(button(row_starting("Breakfast"), 1)->isEnabled());
    QTreeWidgetItem* apple = row_starting("  Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(field(apple)->text(), "1");
    EXPECT_EQ(field(apple)->maximumWidth(), 30);
    // The day meal's tick never is.
    if (HVDMeal* day = manager().find_meal(manager().day_meal_id())) {
        // The day meal may have no row in the list, in which case there is nothing to check.
        if (QTreeWidgetItem* row = rows()->find_item(day->make_id(-1))) {
            EXPECT_FALSE(button(row, 1)->isEnabled());
            EXPECT_FALSE(button(row, 0)->icon().isNull());
        }
    }
}

// A one-off food gives the record its own name in place of the listed food's. A record whose food
// id finds nothing gets no row at all, not a blank one.
TEST_F(HomePageTest, ARecordIsListedUnderItsFoodOrOneOffNameAndOtherwiseNotAtAll) {
    HVDMeal* lunch = meal_named("Lunch");
    HVDRecord* oneOff = record_today(lunch, "Pear");
    // A renamed copy, so the Pear in the world keeps its own name.
    HVDInput picnic(*world.input("Pear"));
    picnic.set_name("Picnic Pear");
    oneOff->set_one_off_input(picnic);
    // Placed at Lunch's own time today, so that its unknown food, not its slot, is what keeps it
    // off the list.
    world.add_record(HVDate::now().start_of_day() + lunch->time(), lunch->id(), 99999);
    refill();
    EXPECT_NE(row_starting("  Picnic Pear"), nullptr);
    // Each listed record has a quantity field, so counting fields over the whole list counts
    // records: the one-off makes 1, and the record of food 99999 would make it 2.
    int lunchRecords = 0;
    for (QTreeWidgetItem* row : rows()->all_items())
        if (field(row)) ++lunchRecords;
    EXPECT_EQ(lunchRecords, 1);
}

// The third column is hidden while no listed record is a plan. Its button turns the plan into a
// record in place, keeping the same object, and then asks for a redraw.
TEST_F(HomePageTest, ThePlanColumnShowsOnlyWithAPlanWhoseButtonMakesItARecord) {
    HVDRecord* record = record_today(meal_named("Dinner"), "Rice");
    refill();
    EXPECT_TRUE(rows()->isColumnHidden(2));
    record->set_planned(true);
    refill();
    EXPECT_FALSE(rows()->isColumnHidden(2));
    QPushButton* plan = button(row_starting("  Rice"), 2);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->toolTip(), "Convert to an actual record.");
    EXPECT_EQ(plan->property("Record").toInt(), record->id());
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    click(plan);
    EXPECT_FALSE(record->is_planned());
    EXPECT_EQ(display.count(), 1);
}

// The record is converted before its values form opens, so cancelling the form leaves it a record
// and the redraw is still asked for.
TEST_F(HomePageTest, APlanOfAOneOffFoodOpensItsValuesFormOnceItIsARecord) {
    HVDRecord* record = record_today(meal_named("Dinner"), "Rice");
    HVDInput homeRice(*world.input("Rice"));
    homeRice.set_name("Home Rice");
    record->set_one_off_input(homeRice);
    record->set_planned(true);
    refill();
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    // Starts as true so that the later check fails if the form never opened as well as if it
    // opened before the conversion.
    bool planned = true;
    hvguitest::ModalAnswerer answers;
    // The form is modal and holds up the click until it closes, so its answer has to be queued
    // beforehand.
    answers.then([&](QWidget* form) {
        EXPECT_NE(qobject_cast<HVDValueEditQt*>(form), nullptr);
        planned = record->is_planned();
        // The button may carry its name as text or as the first line of its tooltip, so both are
        // tried.
        for (QPushButton* each : form->findChildren<QPushButton*>())
            if (each->text() == "Cancel" || each->toolTip().split('\n').first() == "Cancel") {
                QTest::mouseClick(each, Qt::LeftButton);
                break;
            }
    });
    EXPECT_EQ(answers.run([&] { click(button(row_starting("  Home Rice"), 2)); }), 1);
    EXPECT_FALSE(planned);
    EXPECT_FALSE(record->is_planned());
    EXPECT_EQ(display.count(), 1);
}

TEST_F(HomePageTest, CompletingAMealSetsItsLastUpdateToTheDueDate) {
    HVDMeal* snack = meal_named("Snack");
    // With the check on and no record in the slot the tick would be disabled, and the click would
    // do nothing.
    snack->set_check(false);
    refill();
    // Any value other than -1 will do: completing the meal must drop the record waiting for the
    // focus.
    page.set_focus_record(5);
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    click(button(row_starting("Snack"), 1));
    // The last update lands on today, the due day, but before the day's end.
    EXPECT_EQ(snack->last_update().start_of_day(), HVDate::now().start_of_day());
    EXPECT_LT(snack->last_update(), HVDate::now().end_of_day());
    EXPECT_EQ(page.focus_record(), -1);
    EXPECT_EQ(display.count(), 1);
}

// The Protein target's figures as the update pass would leave them.
class TargetHints : public HomePageTest {
protected:
    HVDCalTarget* protein() { return target(calworld::CalWorld::kProtein); }
    // The maximum is left at none, so a hint can come from a shortfall alone. Call this after the
    // update pass, which writes the same fields.
    void set_figures(HVDCalTarget* t, double total, double minimum, double projected) {
        t->m_periodTotal = total;
        t->m_periodMinimum = minimum;
        t->m_periodExpected = projected;
        t->m_periodMaximum = -1;
    }
    // The rows alone, on figures set by the test.
    void fill() { ASSERT_EQ(page.fill_rows(), 0); }
    // The amount is what is missing, not the target's minimum.
    std::string need_text(HVDCalTarget* t, double amount) {
        return "You need " + HVUnits::format_unit_value(amount, t->units(), 4, false, true) + " more " + t->name() +
               " today.";
    }
    QTreeWidgetItem* hint(HVDCalTarget* t) { return rows()->find_item(t->make_id(-1)); }
};

// A projection of 60 meets the minimum of 50, so early in the day there is no hint. After Snack,
// the third of four food meals, more than half the day has gone and the total of 30 counts
// instead: 50 - 30 = 20 are asked for.
TEST_F(TargetHints, AFoodTargetAsksOnceItsProjectionFallsShortOrHalfTheDayHasGone) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    set_figures(protein(), 30, 50, 60);
    fill();
    EXPECT_EQ(hint(protein()), nullptr);
    // Lunch is the second of four food meals: half the day, not past it.
    record_today(meal_named("Lunch"), "Bread");
    // Setting the same figures again after each new record leaves the progress of the day as the
    // one thing that changes.
    set_figures(protein(), 30, 50, 60);
    fill();
    EXPECT_EQ(hint(protein()), nullptr);
    record_today(meal_named("Snack"), "Cheese");
    set_figures(protein(), 30, 50, 60);
    fill();
    QTreeWidgetItem* row = hint(protein());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text_of(row), need_text(protein(), 20));
    EXPECT_EQ(button(row, 0)->toolTip(), "Dismiss the target for today.");
    EXPECT_EQ(button(row, 0)->property("Target").toInt(), protein()->id());
    EXPECT_EQ(button(row, 1)->toolTip(), "Go to suggestions for this target.");
    EXPECT_EQ(button(row, 1)->maximumWidth(), 25);
}

// The excess over the energy maximum, 10300 - 10000 = 300, is added to what the exercise target
// itself lacks, here 0, so it asks for 300.
TEST_F(TargetHints, AnEnergyExcessRaisesWhatTheExerciseEnergyTargetAsksFor) {
    HVDCalTarget* energy = energy_target(8000, 10000);
    HVDCalTarget* exercise = target(HVCalValue_ExerciseEnergy);
    ASSERT_NE(exercise, nullptr);
    ASSERT_TRUE(exercise->is_exercise());
    ASSERT_EQ(world.vezaz().update(0), 0);
    energy->m_periodTotal = 10300;
    energy->m_periodMaximum = 10000;
    set_figures(exercise, 0, 0, 0);
    fill();
    EXPECT_EQ(text_of(hint(exercise)), need_text(exercise, 300));
}

TEST_F(TargetHints, ADismissalHoldsUntilItsDateButTheNeverDismissedDefaultDoesNot) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    const HVDate now = HVDate::now();
    // The end of time is the value of a target not yet dismissed and must not be read as a
    // dismissal that lasts for ever. A date of tomorrow or today hides the hint, and one of
    // yesterday has run out.
    const struct {
        HVDate dismissed;
        bool shown;
    } cases[] = {{HVDate::end_of_time(), true}, {days_from_today(1), false}, {now, false},
                 {days_from_today(-1), true}};
    for (const auto& c : cases) {
        protein()->set_dismiss_date(c.dismissed);
        // The projection of 30 is short of 50, so the hint is due in each case and the dismissal
        // date alone decides.
        set_figures(protein(), 30, 50, 30);
        fill();
        EXPECT_EQ(hint(protein()) != nullptr, c.shown) << c.dismissed.format("%F %H:%M");
    }
    protein()->set_dismiss_date(HVDate::end_of_time());
    fill();
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    click(button(hint(protein()), 0));
    // The button dismisses until the end of today, so the target can ask again tomorrow.
    EXPECT_EQ(protein()->dismiss_date(), now.end_of_day());
    EXPECT_EQ(display.count(), 1);
    fill();
    EXPECT_EQ(hint(protein()), nullptr);
}

// The figures stay short throughout, since filling the rows does not change them, so each missing
// hint comes from the setting or date just changed. A suggestion count of 0 removes the child rows
// and leaves the hint.
TEST_F(TargetHints, NoHintsWithoutGoalsOrOnAPastDayAndNoSuggestionsWithACountOfZero) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    manager().set_suggest_count(0);
    set_figures(protein(), 30, 50, 30);
    fill();
    ASSERT_NE(hint(protein()), nullptr);
    EXPECT_EQ(hint(protein())->childCount(), 0);
    manager().set_target_goals(false);
    fill();
    EXPECT_EQ(hint(protein()), nullptr);
    manager().set_target_goals(true);
    manager().day_page().set_date(days_from_today(-1));
    fill();
    EXPECT_EQ(hint(protein()), nullptr);
}

TEST_F(TargetHints, ASuggestionOffersTheServesThatCoverWhatIsMissing) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    manager().set_suggest_count(1);
    // This first fill is there to find out which food gets suggested; the cases then change that
    // food's amount per serve.
    set_figures(protein(), 0, 100, 0);
    fill();
    ASSERT_NE(hint(protein()), nullptr);
    ASSERT_EQ(hint(protein())->childCount(), 1);
    HVDInput* food = manager().find_input(rows()->item_id(hint(protein())->child(0)).m_id);
    ASSERT_NE(food, nullptr);
    const int units = protein()->units();
    auto amount = [&](double a) { return HVUnits::format_unit_value(a, units, 4, false, true); };
    // Serves are rounded up to cover the gap: 100 missing at 40 a serve is 2.5, so 3 serves giving
    // 120. For 30 missing one serve is enough, and the "1x" is left out. A food that gives 0
    // cannot be divided by and is offered as one serve.
    const struct {
        double perServe;
        double missing;
        std::string text;
        int serves;
    } cases[] = {
        {40, 100, "  3x " + food->name() + " would give you " + amount(120), 3},
        {40, 30, "  " + food->name() + " would give you " + amount(40), 1},
        {0, 30, "  " + food->name() + " would give you " + amount(0), 1},
    };
    for (const auto& c : cases) {
        food->set_target_amount(protein()->id(), c.perServe, &manager(), false);
        set_figures(protein(), 0, c.missing, 0);
        fill();
        QTreeWidgetItem* suggestion = hint(protein())->child(0);
        EXPECT_EQ(text_of(suggestion), c.text);
        QPushButton* add = button(suggestion, 1);
        ASSERT_NE(add, nullptr);
        // The button carries the food and the number of serves, so a click needs nothing from the
        // row's text.
        EXPECT_EQ(add->property("Quantity").toInt(), c.serves);
        EXPECT_EQ(add->property("Input").toInt(), food->id());
        EXPECT_EQ(add->toolTip(), "Convert this recommendation to a plan or record.");
    }
    // The row is the one left by the last case, so the quantity sent is 1.
    QSignalSpy taken(&page, &HVDCalHomePageQt::input_added);
    click(button(hint(protein())->child(0), 1));
    ASSERT_EQ(taken.count(), 1);
    EXPECT_EQ(taken.at(0).at(0).toInt(), food->id());
    EXPECT_EQ(taken.at(0).at(1).toDouble(), 1.0);
    EXPECT_EQ(taken.at(0).at(2).value<HVDate>(), HVDate::now());
}

// The same button leads to foods for a food target and to exercises for an exercise target. The
// first click must raise just the food signal, along with one request for a redraw.
TEST_F(TargetHints, TheSuggestButtonGoesToFoodsOrExercises) {
    ASSERT_EQ(world.vezaz().update(0), 0);
    set_figures(protein(), 30, 50, 30);
    fill();
    QSignalSpy foods(&page, &HVDCalHomePageQt::go_food);
    QSignalSpy exercises(&page, &HVDCalHomePageQt::go_exercise);
    QSignalSpy display(&page, &HVDCalHomePageQt::display_needed);
    click(button(hint(protein()), 1));
    EXPECT_EQ(foods.count(), 1);
    EXPECT_EQ(exercises.count(), 0);
    EXPECT_EQ(display.count(), 1);
    HVDCalTarget* exercise = target(HVCalValue_ExerciseEnergy);
    ASSERT_NE(exercise, nullptr);
    set_figures(exercise, 0, 500, 0);
    fill();
    ASSERT_NE(hint(exercise), nullptr);
    click(button(hint(exercise), 1));
    EXPECT_EQ(exercises.count(), 1);
}

// Each valid edit reaches the record at once without a refill, so the field being typed in
// survives. Text that is no number leaves the last good quantity, here 2. Return refills the list
// and clears the focus record.
TEST_F(HomePageTest, TypingAQuantityChangesTheRecordAndReturnRedrawsTheList) {
    HVDRecord* record = record_today(meal_named("Breakfast"), "Milk");
    refill();
    HVLineEditQt* quantity = field(row_starting("  Milk"));
    type_into(quantity, "2");
    EXPECT_EQ(record->quantity(), 2);
    EXPECT_EQ(field(row_starting("  Milk")), quantity);
    type_into(quantity, "abc");
    EXPECT_EQ(record->quantity(), 2);
    type_into(quantity, "3");
    page.set_focus_record(record->id());
    QTest::keyClick(quantity, Qt::Key_Return);
    EXPECT_EQ(record->quantity(), 3);
    EXPECT_EQ(page.focus_record(), -1);
    // Fetched again, because the refill on Return may have replaced the old field.
    EXPECT_EQ(field(row_starting("  Milk"))->text(), "3");
}

TEST_F(HomePageTest, TheFocusRecordsFieldTakesTheFocusAtEveryRefillUntilTheUserActs) {
    page.show();
    // A widget has the keyboard focus just while its window is active, so showing the page is not
    // enough.
    QApplication::setActiveWindow(&page);
    HVDRecord* record = record_today(meal_named("Lunch"), "Rice");
    page.set_focus_record(record->id());
    refill();
    HVLineEditQt* quantity = field(row_starting("  Rice"));
    EXPECT_TRUE(quantity->hasFocus());
    // The whole quantity is selected, so typing replaces it.
    EXPECT_EQ(quantity->selectedText(), "1");
    // A second refill builds the list anew and must give the focus again; the focus record is not
    // used up by the first.
    refill();
    EXPECT_TRUE(field(row_starting("  Rice"))->hasFocus());
    EXPECT_EQ(page.focus_record(), record->id());
}

// The field's text has to be read with the same decimal sign it was written with. Return without
// any typing sends "1,5" back through the parser, and one that expects a point would stop at the
// comma and store 1.
TEST_F(HomePageTest, AQuantityWithADecimalCommaKeepsItsValue) {
    CommaLocale comma;
    HVDRecord* record = record_today(meal_named("Breakfast"), "Milk");
    record->set_quantity(1.5);
    refill();
    HVLineEditQt* quantity = field(row_starting("  Milk"));
    EXPECT_EQ(quantity->text(), "1,5");
    QTest::keyClick(quantity, Qt::Key_Return);
    EXPECT_EQ(record->quantity(), 1.5);
    EXPECT_EQ(field(row_starting("  Milk"))->text(), "1,5");
}

TEST_F(HomePageTest, SelectingARowSendsItsId) {
    page.show();
    refill();
    QApplication::processEvents();  // the shown panel is laid out
    QSignalSpy selected(&page, &HVDCalHomePageQt::select_record);
    QTreeWidgetItem* breakfast = row_starting("Breakfast");
    // The row has to be in view, or its rectangle would lie outside the viewport and the click
    // would miss it.
    rows()->scrollToItem(breakfast);
    const QRect cell = rows()->visualItemRect(breakfast);
    // Aims at the fourth column, since buttons and fields sit in the first three and would take
    // the click themselves.
    QTest::mouseClick(rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rows()->header()->sectionPosition(3) + 5, cell.center().y()));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), meal_named("Breakfast")->id());
}

// The widths sit on either side of each limit: 800 still gives one column and 801 two, 1500 still
// two and 1501 three.
TEST_F(HomePageTest, PanelsFillOneTwoOrThreeColumnsByWidth) {
    page.show();
    refill();
    auto* grid = qobject_cast<QGridLayout*>(page.findChild<QWidget*>("container")->layout());
    ASSERT_NE(grid, nullptr);
    const struct {
        int width;
        int columns;
    } cases[] = {{800, 1}, {801, 2}, {1500, 2}, {1501, 3}};
    for (const auto& c : cases) {
        // A hidden widget gets its resize event when it is next shown, so the page must be visible
        // for the panels to move at once.
        page.resize(c.width, 700);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(page.findChild<QWidget*>("dayPanel")), &row, &column, &rowSpan,
                              &columnSpan);
        // Row times columns plus column gives a panel's place in reading order, which must not
        // change with the width. The graph panel at place 3 sits in row 1, column 1 of two columns
        // and in row 1, column 0 of three.
        EXPECT_EQ(row * c.columns + column, 1) << c.width;
        grid->getItemPosition(grid->indexOf(page.findChild<QWidget*>("graphPanel")), &row, &column, &rowSpan,
                              &columnSpan);
        EXPECT_EQ(row * c.columns + column, 3) << c.width;
        EXPECT_EQ(column, 3 % c.columns) << c.width;
        grid->getItemPosition(grid->indexOf(page.findChild<QWidget*>("lastWidget")), &row, &column, &rowSpan,
                              &columnSpan);
        EXPECT_EQ(row * c.columns + column, 4) << c.width;
        // The last widget stretches over the rest of its row: with three columns it starts in
        // column 1 and spans 2.
        EXPECT_EQ(column + columnSpan, c.columns) << c.width;
    }
}

// A missing resource gives a null pixmap and no error, so a lost image would otherwise show up
// just as a blank button.
TEST(HomePageAlone, ItsThreeImagesAreBuiltIn) {
    for (const char* image :
         {":/images/32/Steps.png", ":/images/32/Suggest.png", ":/HVVezazImages/images/32/Todo.png"})
        EXPECT_FALSE(QPixmap(image).isNull()) << image;
}

// The page can be built with nothing behind it. Filling and drawing then return 0, as on success,
// and callers need no check of their own.
TEST(HomePageAlone, WithoutAVezazNothingIsFilledOrDrawn) {
    HVDCalHomePageQt page(nullptr, nullptr);
    EXPECT_EQ(page.fill_rows(), 0);
    EXPECT_EQ(page.fill_target_table(), 0);
    EXPECT_EQ(page.draw_day_graph(), 0);
    EXPECT_EQ(page.draw_home_graph(), 0);
    EXPECT_TRUE(page.findChild<QWidget*>("rowsPanel")->isHidden());
}

}  // namespace
