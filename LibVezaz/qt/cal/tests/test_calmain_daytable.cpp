// The calorie main window's day table and record commands: quantities typed in
// place, the record's context menu, Delete, Copy, records started for a meal,
// the end of the record flow, the commands per tab and the summary rows the
// graph draws.
#include "LibVezaz/qt/cal/tests/calflowtestsupport.h"
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/base/data/hvtable.h"
#include "LibGui/qt/tests/openingtestsupport.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>


namespace {

using calmain::CalMainTest;
using calmain::note_box;
using calmain::note_then_press;
using calmain::press;
using hvguitest::ModalAnswerer;
using inputedit::PromptAnswerer;

// Works the calorie main window's day table and record commands as a user would, then checks the
// records, the undo label and the widgets. The fixture opens the file on 15 March 2026 with the
// day tab shown and saves what the first update changed, so a later undo label tells what the
// test's own step committed. Rows are found through the id in column 1, looked up as a record or a
// meal. Modal forms are answered by answerers that run the command inside their run call. The last
// tests check when a redraw keeps its cells and when it fills them anew.
class CalMainDayTable : public CalMainTest {
protected:
    void SetUp() override {
        open_file();
        window->show();
        set_day({2026, 3, 15, 12});
        window->tabWidget->setCurrentWidget(window->dayTab);
        redraw();
        // What the pass changed is not the tests' to commit.
        ASSERT_EQ(vezaz->save_changes("Opened"), 0);
        window->busy_user();
    }
    // The vezaz is brought up to date before the window draws from it. A failed ASSERT ends only
    // this helper, so the calling test would go on.
    void redraw() { ASSERT_EQ(vezaz->update(0), 0); ASSERT_EQ(window->update_display(), 0); }
    HVTableWidgetQt* table() { return window->dayTable; }
    // The first row of a record, and of a meal; -1 when there is none.
    int record_row(int skip = 0) {
        // skip goes down only on rows that hold a record, because the test before it fails first
        // on the others. With skip 1 the first record takes it to 0 and the second is returned.
        for (int row = 0; row < table()->rowCount(); ++row)
            if (manager().find_record(table()->cell_id(row, 1).m_id) != nullptr && skip-- == 0) return row;
        return -1;
    }
    int meal_row() {
        for (int row = 0; row < table()->rowCount(); ++row)
            if (manager().find_meal(table()->cell_id(row, 1).m_id) != nullptr) return row;
        return -1;
    }
    HVDRecord* record_at(int row) { return manager().find_record(table()->cell_id(row, 1).m_id); }
    // The point is in the viewport's coordinates, which both the mouse clicks and the context menu
    // slot work with.
    QPoint cell_point(int row, int column) {
        return table()->visualItemRect(table()->item(row, column)).center();
    }
    // Types the text into the quantity cell as a user does.
    void type_quantity(int row, const QString& text) {
        QTableWidgetItem* cell = table()->item(row, 0);
        table()->setCurrentItem(cell);
        table()->editItem(cell);
        QLineEdit* editor = nullptr;
        // The open editor is a line edit inside the viewport. Asking for a visible one passes over
        // an editor that has been closed but not yet deleted.
        for (QLineEdit* field : table()->viewport()->findChildren<QLineEdit*>())
            if (field->isVisible()) editor = field;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the typed text in on its next turn of the event loop.
        QCoreApplication::processEvents();
    }
    std::vector<std::string> menu_at(int row, int column) {
        return calmain::menu_texts([&] { window->on_dayTable_customContextMenuRequested(cell_point(row, column)); });
    }
    // The records of the meal on the day.
    HVPtrArray<HVDRecord> meal_records(int mealId, const HVDate& date) {
        return manager().records_in(HVDateSlot::day_of(date), mealId);
    }
    // A record of the daily meal on the day shown; -1 when none was made.
    int add_daily(int inputId) {
        HVDBObject* made = nullptr;
        // The record is made through the manager, so no form opens. It is committed under its own
        // label so that it is not still pending when the test's command saves.
        EXPECT_EQ(manager().add_record(day(), manager().daily_meal_id(), inputId, false, nullptr, made), 0);
        EXPECT_EQ(vezaz->save_changes("Daily"), 0);
        return made != nullptr ? made->id() : -1;
    }
};

// How the food chooser opened, noted once it has finished opening, then the
// food of that name picked as a user does.
struct ChooserSeen {
    // Whether the choice of planning was on show; the cases expect it only for a meal of today
    // that is not hours ahead.
    bool planFrame = false;
    // Whether planning was chosen, read even when the frame is hidden, since a meal hours ahead is
    // planned without asking.
    bool planned = false;
};

ModalAnswerer::Answer pick_food(const char* name, ChooserSeen* seen) {
    // The lambdas copy the two pointers because they run after this function has returned, so the
    // name and the ChooserSeen must live until the chooser has been answered.
    return [=](QWidget* modal) {
        auto* chooser = qobject_cast<HVDInputSelectQt*>(modal);
        ASSERT_NE(chooser, nullptr) << modal->windowTitle().toStdString();
        hvguitest::after_opening(chooser, [=] {
            seen->planFrame = chooser->findChild<QFrame*>("planFrame")->isVisible();
            seen->planned = chooser->findChild<QRadioButton*>("planRadio")->isChecked();
            // The click comes last, since picking a food carries the flow on and the chooser's
            // state could no longer be noted.
            calflow::click_row(chooser->findChild<HVTreeWidgetQt*>("inputList"), name);
        });
    };
}

TEST_F(CalMainDayTable, ShowsTheDaysMealsThenTheirRecordsWithTheTargetsHeadings) {
    const int meal = meal_row();
    ASSERT_EQ(meal, 0);
    // A meal's row has a button in column 0 where a record's row has its quantity. The button
    // carries the meal's id as a property, which must agree with the id of the row.
    auto* add = qobject_cast<QPushButton*>(table()->cellWidget(meal, 0));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->property("Meal").toInt(), table()->cell_id(meal, 1).m_id);
    const int row = record_row();
    ASSERT_GT(row, meal);
    EXPECT_TRUE(table()->item(row, 0)->flags() & Qt::ItemIsEditable);
    // The question mark stays if the page has no entry for the record, so the comparison below
    // fails instead of passing on two empty texts.
    std::string quantity = "?";
    // The expected text is taken from the page's own entry, found by the record's id through the
    // food groups, so the check covers the formatted quantity and not just its number.
    for (int g = 0; g < manager().day_page().m_food.size(); ++g)
        for (int e = 0; e < manager().day_page().m_food.at(g)->m_entry.size(); ++e)
            if (manager().day_page().m_food.at(g)->m_entry.at(e)->m_id == record_at(row)->id())
                quantity = manager().day_page().m_food.at(g)->m_entry.at(e)->m_quantity;
    EXPECT_EQ(table()->item(row, 0)->text().toStdString(), quantity);
    const std::vector<std::string>& headings = manager().day_page().m_heading;
    ASSERT_FALSE(headings.empty());
    // Columns 0 and 1 hold the quantity and the name, so the first target heading belongs to
    // column 2.
    EXPECT_EQ(table()->horizontalHeaderItem(2)->text().toStdString(), headings[0]);
    ASSERT_EQ(window->measurementList->topLevelItemCount(), 1);
    QTreeWidgetItem* weight = window->measurementList->topLevelItem(0);
    EXPECT_EQ(weight->text(0).toStdString() + "|" + weight->text(1).toStdString() + "|" + weight->text(2).toStdString(),
              "Weight|70 kg|15-Mar-2026 18:00");
    // Each column as wide as the view's own measure of its contents, so the
    // target's name shows whole.
    const QAbstractItemView* measures = window->measurementList;
    // The measure is read through the base class, where sizeHintForColumn is public; the tree view
    // makes it protected.
    for (int column : {0, 1, 2})
        EXPECT_GE(window->measurementList->columnWidth(column), measures->sizeHintForColumn(column)) << column;
}

TEST_F(CalMainDayTable, ATypedQuantityIsStoredCommittedAndEmptiesTheSelection) {
    const int row = record_row();
    ASSERT_GE(row, 0);
    // The id is kept rather than the row, because the edit redraws the table and the record is
    // looked up again afterwards.
    const int id = record_at(row)->id();
    // Clicking the name selects the record without opening an editor, so the empty selection at
    // the end is the work of the edit.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell_point(row, 1));
    EXPECT_EQ(table()->m_selectedIds.first_id(), id);
    type_quantity(row, "2.5");
    EXPECT_DOUBLE_EQ(manager().find_record(id)->quantity(), 2.5);
    EXPECT_EQ(vezaz->undo_label(), "Quantity Changed");
    EXPECT_EQ(table()->m_selectedIds.size(), 0);
}

TEST_F(CalMainDayTable, TextThatIsNoNumberOrNegativePutsTheQuantityBack) {
    const int row = record_row();
    const int id = record_at(row)->id();
    const std::string shown = table()->item(row, 0)->text().toStdString();
    // An unchanged label after each try shows that nothing was committed.
    const std::string label = vezaz->undo_label();
    // Three ways to be refused: no number at all, a number below zero, and a number with something
    // after it, which must not be read as 2.
    for (const char* typed : {"abc", "-2", "2x"}) {
        // The row is looked up again for each text, since a refused edit puts the cell back and
        // the table may have been redrawn.
        type_quantity(record_row(), typed);
        EXPECT_DOUBLE_EQ(manager().find_record(id)->quantity(), 1) << typed;
        EXPECT_EQ(table()->item(record_row(), 0)->text().toStdString(), shown) << typed;
        EXPECT_EQ(vezaz->undo_label(), label) << typed;
    }
}

TEST_F(CalMainDayTable, OtherColumnsAndMealRowsStoreNothingNew) {
    // An id is put in the selection by hand, so finding it empty later proves that the slot clears
    // it even when it stores nothing.
    table()->m_selectedIds.add_unique_id(record_at(record_row())->id(), -1, -1);
    const std::string label = vezaz->undo_label();
    // The slot is called directly, first for a record's name and then for column 0 of a meal,
    // where there is no quantity to store.
    window->on_dayTable_cellChanged(record_row(), 1);
    window->on_dayTable_cellChanged(meal_row(), 0);
    EXPECT_EQ(table()->m_selectedIds.size(), 0);
    EXPECT_EQ(vezaz->undo_label(), label);
}

TEST_F(CalMainDayTable, ARightClickOnARecordOffersItsCommandsAndOnAMealNone) {
    EXPECT_TRUE(menu_at(meal_row(), 1).empty());
    // The second record is used, so a menu that selected just the first one would be noticed.
    const int row = record_row(1);
    EXPECT_EQ(menu_at(row, 1), (std::vector<std::string>{"Copy", "Edit", "Delete"}));
    EXPECT_EQ(table()->m_selectedIds.first_id(), record_at(row)->id());
}

TEST_F(CalMainDayTable, DeleteAsksAboutTheRecordsFoodAndRemovesItOnYes) {
    std::string seen;
    // Nothing is selected yet, so the command can only say that a record is needed.
    ModalAnswerer().then(note_box(&seen)).run([&] { window->actionDelete->trigger(); });
    EXPECT_EQ(seen, "Delete Record|Please select a record to delete.");
    HVDRecord* record = record_at(record_row());
    const int id = record->id();
    // A record has no name of its own here; the question names the food it refers to.
    const std::string name = manager().find_input(record->input_id())->name();
    window->record_selected(id);
    // Answer 2 must leave the record in place, while answer 1 further down removes it.
    ModalAnswerer().then(note_box(&seen, 2)).run([&] { window->actionDelete->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(seen, "Remove Record|Are you sure you want to remove " + name + "?");
    EXPECT_NE(manager().find_record(id), nullptr);
    ModalAnswerer().then(note_box(&seen, 1)).run([&] { window->actionDelete->trigger(); });
    // The removal follows from the answer, so the answer is delivered before the record is looked
    // for. The id is used because the record's pointer may no longer be read.
    hvguitest::deliver_answers();
    EXPECT_EQ(manager().find_record(id), nullptr);
    EXPECT_EQ(vezaz->undo_label(), "Delete Record");
}

TEST_F(CalMainDayTable, CopyActsOnlyWhileTheDayTableIsTheCurrentList) {
    const int id = record_at(record_row())->id();
    window->record_selected(id);
    // This makes the measurements the current list, though the day table still has its record;
    // Copy must then add nothing.
    window->on_measurementList_idSelected();
    const int before = manager().records_in(HVDateSlot(), -1).size();
    window->actionCopy->trigger();
    EXPECT_EQ(manager().records_in(HVDateSlot(), -1).size(), before);
    window->record_selected(id);
    // Copying opens a form, which is closed at once. The copy is there all the same, so closing
    // the form does not undo it.
    ModalAnswerer().then(hvguitest::close_it()).run([&] { window->actionCopy->trigger(); });
    EXPECT_EQ(manager().records_in(HVDateSlot(), -1).size(), before + 1);
    // The selection has moved to the copy: the id is another one, yet it belongs to an existing
    // record.
    EXPECT_NE(table()->m_selectedIds.first_id(), id);
    EXPECT_NE(manager().find_record(table()->m_selectedIds.first_id()), nullptr);
}

TEST_F(CalMainDayTable, ANewRecordShowsTheDayTabUnlessTheHomeTabIsShownAndCommitsIt) {
    window->tabWidget->setCurrentWidget(window->foodTab);
    HVDRecord* record = record_at(record_row());
    // The changed quantity gives new_record something to commit, which the undo label then shows.
    record->set_quantity(3);
    window->new_record(record->id());
    EXPECT_EQ(window->tabWidget->currentWidget(), window->dayTab);
    EXPECT_EQ(vezaz->undo_label(), "Add Entry");
    // The second call starts from the home tab, the one tab that must stay in front.
    window->tabWidget->setCurrentWidget(window->homeTab);
    window->new_record(record->id());
    EXPECT_EQ(window->tabWidget->currentWidget(), window->homeTab);
}

TEST_F(CalMainDayTable, ACancelledFlowOnlyEndsTheHoldOnRecalculation) {
    window->tabWidget->setCurrentWidget(window->foodTab);
    // The hold is set by hand, as if a record flow were under way. The id -1 then ends that flow
    // without a record, so the tab and the undo label must stay as they were.
    window->set_defer_recalculate(true);
    const std::string label = vezaz->undo_label();
    window->new_record(-1);
    EXPECT_FALSE(window->deferred());
    EXPECT_EQ(window->tabWidget->currentWidget(), window->foodTab);
    EXPECT_EQ(vezaz->undo_label(), label);
}

struct MealStart {
    const char* meal;
    // Days are taken off as 86400 seconds each, so 1 means the same hour yesterday.
    int daysBack;
    // Expected both of the chooser's choice as it opens and of the record that comes out of it.
    bool planned;
    bool planFrame;
};

TEST_F(CalMainDayTable, AMealHoursAheadStartsAPlanAndAnEarlierDayARecordOfThatDay) {
    HVDMeal* supper = nullptr;
    ASSERT_EQ(manager().new_meal(supper), 0);
    supper->set_name("Supper");
    supper->set_measurement(HVDMeal::FoodMeal);
    // Five hours after now.
    supper->set_time(HVDuration::from_seconds(23 * 3600));
    // Supper is still to come, so it is planned without a choice being offered. Yesterday's lunch
    // is past and can only be a record. Today's lunch offers the choice but starts as a plain
    // record.
    const std::vector<MealStart> cases{
        {"Supper", 0, true, false}, {"Lunch", 1, false, false}, {"Lunch", 0, false, true}};
    const int apple = world.id_of("Apple");
    for (const MealStart& c : cases) {
        // Meals are matched by name because Supper has just been made and its id is not known
        // beforehand. If the name were not found, the id would stay -1.
        int mealId = -1;
        for (int i = 0; i < manager().meal_count(); ++i)
            if (manager().meal_at(i)->name() == c.meal) mealId = manager().meal_at(i)->id();
        const HVDate date = HVDate::now() - HVDuration::from_seconds(86400 * c.daysBack);
        ChooserSeen seen;
        // The wait stands inside the run, because the flow goes on after add_meal returns and the
        // chooser still has to be answered. The hold on recalculation ends with the flow, so its
        // release marks the end, for which up to 20 seconds are allowed.
        PromptAnswerer({pick_food("Apple", &seen)}).run([&] {
            window->add_meal(mealId, date);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->deferred(); }, 20000));
        });
        EXPECT_EQ(seen.planned, c.planned) << c.meal << " " << c.daysBack;
        EXPECT_EQ(seen.planFrame, c.planFrame) << c.meal << " " << c.daysBack;
        const HVPtrArray<HVDRecord> records = meal_records(mealId, date);
        const HVDRecord* made = nullptr;
        // The meal may hold other foods on that day, so the new record is recognised by its food.
        for (int i = 0; i < records.size(); ++i)
            if (records.at(i)->input_id() == apple) made = records.at(i);
        ASSERT_NE(made, nullptr) << c.meal << " " << c.daysBack;
        EXPECT_EQ(made->is_planned(), c.planned) << c.meal << " " << c.daysBack;
        // The window must have moved to the day the meal was started for, which for the second
        // case is the day before.
        EXPECT_EQ(day().start_of_day(), date.start_of_day()) << c.meal << " " << c.daysBack;
        EXPECT_EQ(vezaz->undo_label(), "Add Entry");
    }
}

TEST_F(CalMainDayTable, TheDailyMealsRecordWithValuesOpensThemInsteadOfASecondRecord) {
    const int daily = manager().daily_meal_id();
    // The daily food gives the record values of its own, which the next line makes sure of. A
    // record of another food takes the other path, tested further down.
    const int id = add_daily(manager().daily_input_id());
    ASSERT_NE(manager().find_record(id)->one_off_input(), nullptr);
    // The form's close ends as a new record does: the day tab is shown.
    window->tabWidget->setCurrentWidget(window->foodTab);
    QString title;
    PromptAnswerer({note_then_press(&title, "Ok")}).run([&] { window->add_meal(daily, day()); });
    hvguitest::deliver_answers();
    EXPECT_EQ(title.toStdString(), "Enter Values...");
    const HVPtrArray<HVDRecord> records = meal_records(daily, day());
    // Still one record with the same id: the form opened on the existing record, and no second one
    // was made beside it.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0)->id(), id);
    EXPECT_EQ(window->tabWidget->currentWidget(), window->dayTab);
}

TEST_F(CalMainDayTable, TheDailyMealsRecordWithoutValuesIsCleanedUpAndANewOneStarted) {
    const int daily = manager().daily_meal_id();
    // An ordinary food leaves the record without values of its own, so there is nothing for the
    // form to open and the record has to be replaced.
    const int id = add_daily(world.id_of("Apple"));
    ASSERT_EQ(manager().find_record(id)->one_off_input(), nullptr);
    QString title;
    std::string labelMeanwhile;
    bool goneMeanwhile = false;
    // The extra step runs while the values form is up. The clean-up must be seen then, because the
    // label has changed to that of the new record by the time the flow ends.
    PromptAnswerer({note_then_press(&title, "Ok", [&] {
                       labelMeanwhile = vezaz->undo_label();
                       goneMeanwhile = manager().find_record(id) == nullptr;
                   })})
        .run([&] { window->add_meal(daily, day()); });
    hvguitest::deliver_answers();
    // The values form is the started flow's, on the daily food.
    EXPECT_EQ(title.toStdString(), "Enter Values...");
    EXPECT_EQ(labelMeanwhile, "Clean Up");
    EXPECT_TRUE(goneMeanwhile);
    const HVPtrArray<HVDRecord> records = meal_records(daily, day());
    ASSERT_EQ(records.size(), 1);
    EXPECT_NE(records.at(0)->id(), id);
    // The replacement uses the daily food, not the apple that the removed record had.
    EXPECT_EQ(records.at(0)->used_input_id(), manager().daily_input_id());
    EXPECT_EQ(vezaz->undo_label(), "Add Entry");
}

struct TabCommands {
    const char* tab;
    // Covers the four actions Add, Edit, Delete and Details, which go on and off together.
    bool records;
    bool copy;
    // Covers the next day and missing values actions as well as the day field itself.
    bool days;
    bool addVezaz;
    bool addMyFood;
    // Covers both the find action and the filter field.
    bool find;
    const char* copyText;
};

TEST_F(CalMainDayTable, EachTabHasItsCommandsAndFields) {
    // The tabs are visited one after another in the same window, so what one tab turns off the
    // next must turn on again: Add is off on foodDBTab and back on for exerciseTab. The copy text
    // must likewise return to its short form.
    const std::vector<TabCommands> cases{
        {"homeTab", true, true, true, false, false, false, "Copy"},
        {"dayTab", true, true, true, false, false, false, "Copy"},
        {"foodTab", true, true, false, true, false, true, "Copy"},
        {"foodDBTab", false, true, false, false, true, true, "Copy to My Foods"},
        {"exerciseTab", true, true, false, true, false, true, "Copy"},
        {"summaryTab", false, false, false, false, false, false, "Copy"}};
    for (const TabCommands& c : cases) {
        window->tabWidget->setCurrentWidget(window->tabWidget->findChild<QWidget*>(c.tab));
        for (QAction* action : {window->actionAdd, window->actionEdit, window->actionDelete, window->actionDetails})
            EXPECT_EQ(action->isEnabled(), c.records) << c.tab << " " << action->text().toStdString();
        EXPECT_EQ(window->actionCopy->isEnabled(), c.copy) << c.tab;
        EXPECT_EQ(window->actionCopy->text().toStdString(), c.copyText) << c.tab;
        EXPECT_EQ(window->actionNextDay->isEnabled(), c.days) << c.tab;
        EXPECT_EQ(window->actionAddVezaz->isEnabled(), c.addVezaz) << c.tab;
        EXPECT_EQ(window->actionAddMyFood->isEnabled(), c.addMyFood) << c.tab;
        EXPECT_EQ(window->actionFind->isEnabled(), c.find) << c.tab;
        EXPECT_EQ(window->actionMissingValues->isEnabled(), c.days) << c.tab;
        // isVisible is true only when the parents are shown too, so this check depends on the
        // window having been shown in SetUp.
        EXPECT_EQ(day_field()->isVisible(), c.days) << c.tab;
        EXPECT_EQ(window->findChild<QLineEdit*>("filterField")->isVisible(), c.find) << c.tab;
    }
    // The longer tip is looked at first, so the second check also proves that leaving foodDBTab
    // puts the ordinary tip back.
    window->tabWidget->setCurrentWidget(window->foodDBTab);
    EXPECT_EQ(window->actionCopy->toolTip().toStdString(), "Copy this food from the database to My Foods");
    window->tabWidget->setCurrentWidget(window->foodTab);
    EXPECT_EQ(window->actionCopy->toolTip().toStdString(), "Copy this entry.");
}

TEST_F(CalMainDayTable, TheSummaryDrawsEachSelectedRowOnceInSelectionOrder) {
    window->tabWidget->setCurrentWidget(window->summaryTab);
    redraw();
    EXPECT_EQ(window->summaryPeriod->currentText().toStdString(), "Weeks");
    HVTableWidgetQt* summary = window->summaryTable;
    // The selection below uses row 3 and column 1, so at least four rows and two columns must be
    // there.
    ASSERT_GE(summary->rowCount(), 4);
    ASSERT_GE(summary->columnCount(), 2);
    summary->clearSelection();
    // Each call adds a cell to the selection. The rows come as 3, 1 and 3 again, so the result
    // must be 3 and 1: the repeat is dropped and the order is neither sorted nor turned round.
    for (const auto& cell : std::vector<std::pair<int, int>>{{3, 0}, {1, 0}, {3, 1}})
        summary->selectionModel()->select(summary->model()->index(cell.first, cell.second), QItemSelectionModel::Select);
    EXPECT_EQ(window->summary_rows().ids(), (std::vector<int>{3, 1}));
}

TEST_F(CalMainDayTable, AnotherPeriodRedrawsTheSummary) {
    window->tabWidget->setCurrentWidget(window->summaryTab);
    redraw();
    const int weeks = window->summaryTable->columnCount();
    // Setting the text is the only step, so the change of period must redraw the summary by
    // itself. Days cut the time finer than weeks, so there must be more columns.
    window->summaryPeriod->setCurrentText("Days");
    EXPECT_GT(window->summaryTable->columnCount(), weeks);
}

// The summary table's cell texts, and those of the summary built afresh.
std::vector<std::string> shown_texts(const HVTableWidgetQt& table) {
    std::vector<std::string> texts;
    // Read row by row, the same order as fresh_texts uses, so that the two lists can be compared
    // directly.
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column) texts.push_back(table.cell_text(row, column));
    return texts;
}

std::vector<std::string> fresh_texts(HVVezaz* vezaz) {
    HVTable table;
    EXPECT_EQ(build_cal_summary_page(vezaz, table, 1, 0), 0);
    std::vector<std::string> texts;
    // The built table takes the column before the row in its cell call, the other way round from
    // the widget, while the walk itself is still row by row.
    for (int row = 0; row < table.row_count(); ++row)
        for (int column = 0; column < table.column_count(); ++column) texts.push_back(table.cell(column, row).m_text);
    return texts;
}

TEST_F(CalMainDayTable, TheSummaryKeepsItsCellsUntilAChangeThenShowsIt) {
    HVDRecord* record = record_at(record_row());
    ASSERT_NE(record, nullptr);
    window->tabWidget->setCurrentWidget(window->summaryTab);
    redraw();
    // The first fits of a new table move what the next one reads.
    for (int settle = 0; settle < 2; ++settle) ASSERT_EQ(window->update_display(), 0);
    // The item's address serves as a mark: a refill would put a new item there. It is only
    // compared, so it does no harm if the item is gone by then.
    const QTableWidgetItem* kept = window->summaryTable->item(0, 0);
    ASSERT_EQ(window->update_display(), 0);
    EXPECT_EQ(window->summaryTable->item(0, 0), kept) << "nothing changed: no refill";
    const std::vector<std::string> before = shown_texts(*window->summaryTable);
    EXPECT_EQ(before, fresh_texts(vezaz.get()));

    // The vezaz is not updated by the test here, so update_display alone has to notice the changed
    // record.
    record->set_quantity(record->quantity() + 5);
    ASSERT_EQ(window->update_display(), 0);
    const std::vector<std::string> after = shown_texts(*window->summaryTable);
    EXPECT_NE(after, before);
    // Compared with a summary built afresh, so a cell that was left out of the refill would show
    // up.
    EXPECT_EQ(after, fresh_texts(vezaz.get()));
}

// Every heading and cell with its id, flags and selection, the widths, the
// current cell and the buttons, as the day table shows them.
std::vector<std::string> day_table_state(HVTableWidgetQt& table) {
    std::vector<std::string> out;
    // A missing item still gets an entry, so each later text keeps its place and a difference
    // points to the right cell.
    const auto add = [&out, &table](QTableWidgetItem* item) {
        out.push_back(item == nullptr ? "-"
                                      : item->text().toStdString() + "|" + std::to_string(table.item_id(item).m_id) +
                                            "|" + std::to_string(item->flags()) + (item->isSelected() ? "|on" : ""));
    };
    for (int column = 0; column < table.columnCount(); ++column) {
        add(table.horizontalHeaderItem(column));
        out.push_back(std::to_string(table.columnWidth(column)));
    }
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column) {
            add(table.item(row, column));
            // A cell with a button adds a second entry after its item, so a button that is lost or
            // has changed its state makes the lists differ.
            if (auto* button = qobject_cast<QPushButton*>(table.cellWidget(row, column)))
                out.push_back(button->text().toStdString() + (button->isChecked() ? " checked" : ""));
        }
    out.push_back(std::to_string(table.currentRow()) + "," + std::to_string(table.currentColumn()));
    for (int i = 0; i < table.m_selectedIds.size(); ++i) out.push_back(std::to_string(table.m_selectedIds.at(i).m_id));
    return out;
}

// A change of texts alone sets the cells that differ and keeps the buttons;
// the table then shows what a whole new fill shows.
TEST_F(CalMainDayTable, ARedrawWithoutAChangeKeepsTheTableAndAChangeOfTextsSetsThoseCells) {
    const int row = record_row();
    const int meal = meal_row();
    ASSERT_GE(row, 0);
    ASSERT_GE(meal, 0);
    // The first fits of a new table move what the next one reads.
    for (int settle = 0; settle < 2; ++settle) ASSERT_EQ(window->update_display(), 0);
    // The addresses of the name cell and of the meal's button tell later whether they were kept or
    // made anew.
    const QTableWidgetItem* name = table()->item(row, 1);
    const QWidget* add = table()->cellWidget(meal, 0);
    ASSERT_NE(add, nullptr);
    ASSERT_EQ(window->update_display(), 0);
    EXPECT_EQ(table()->item(row, 1), name) << "nothing changed: no refill";
    EXPECT_EQ(table()->cellWidget(meal, 0), add);

    HVDRecord* record = record_at(row);
    const QString before = table()->item(row, 0)->text();
    // The current cell is part of the compared state, so it is put on the record here to see that
    // the later refill keeps it.
    table()->setCurrentCell(row, 1);
    // Only the quantity changes, not the food or the number of records, so the rows stay the same
    // and just the texts differ.
    record->set_quantity(record->quantity() + 2);
    redraw();
    EXPECT_EQ(table()->cellWidget(meal, 0), add) << "the same rows: the buttons stay";
    EXPECT_EQ(table()->item(row, 1), name) << "the same name: the cell stays";
    // The record is looked up by its id, so the check on the new quantity does not depend on the
    // row it had before.
    int shown = -1;
    for (int r = 0; r < table()->rowCount(); ++r)
        if (table()->cell_id(r, 1).m_id == record->id()) shown = r;
    ASSERT_GE(shown, 0);
    EXPECT_NE(table()->item(shown, 0)->text(), before);
    // The state after setting single cells is kept here as the one that a whole new fill must
    // match.
    const std::vector<std::string> set = day_table_state(*table());

    // A cell changed and put back asks for a whole new fill of the same page.
    const QString text = table()->item(row, 1)->text();
    // The text ends as it was, but the cell has been changed outside a redraw, so the table may
    // not rely on its last fill.
    table()->item(row, 1)->setText("changed");
    table()->item(row, 1)->setText(text);
    ASSERT_EQ(window->update_display(), 0);
    // Another button address proves that the refill took place; without that, the comparison below
    // would only set the table against itself.
    EXPECT_NE(table()->cellWidget(meal, 0), add) << "refilled";
    EXPECT_EQ(day_table_state(*table()), set);
}

}  // namespace
