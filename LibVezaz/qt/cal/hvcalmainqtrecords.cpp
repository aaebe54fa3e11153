// The calorie main window's record, list and search commands. Until the day
// table, the lists and the search are filled, their commands do nothing; the
// refresh slots refresh, and a record entered ends the hold on the timed
// recalculation that a quick note started.
#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"

#include <QTabWidget>

void HVCalMainQt::on_actionAdd_triggered() {}
void HVCalMainQt::on_actionCopy_triggered() {}
void HVCalMainQt::on_actionEdit_triggered() {}
void HVCalMainQt::on_actionDelete_triggered() {}
void HVCalMainQt::remove_record(string /*answer*/, HVId /*id*/) {}
void HVCalMainQt::remove_input(string /*answer*/, HVId /*id*/) {}
void HVCalMainQt::on_actionFind_triggered() {}
void HVCalMainQt::confirm_search(string /*text*/) {}
void HVCalMainQt::on_actionAddVezaz_triggered() {}
void HVCalMainQt::on_actionAddMyFood_triggered() {}
void HVCalMainQt::fix_missing() {}
void HVCalMainQt::complete_fix_missing(string /*answer*/) {}
void HVCalMainQt::fix_missing_finished(int /*result*/) {}
void HVCalMainQt::filter_modified(QString /*text*/) {}
void HVCalMainQt::summary_changed(QString /*text*/) { do_update_display(); }
void HVCalMainQt::on_dayTable_cellClicked(int /*row*/, int /*column*/) {}
void HVCalMainQt::on_dayTable_cellDoubleClicked(int /*row*/, int /*column*/) {}
void HVCalMainQt::on_dayTable_cellChanged(int /*row*/, int /*column*/) {}
void HVCalMainQt::on_dayTable_enterPressed() {}
void HVCalMainQt::on_dayTable_customContextMenuRequested(QPoint /*pos*/) {}
void HVCalMainQt::on_measurementList_idSelected() {}
void HVCalMainQt::on_measurementList_idActivated(HVId /*id*/) {}
void HVCalMainQt::on_measurementList_customContextMenuRequested(QPoint /*pos*/) {}
void HVCalMainQt::food_list_selected() {}
void HVCalMainQt::food_list_activated(HVId /*id*/) {}
void HVCalMainQt::on_foodList_customContextMenuRequested(QPoint /*pos*/) {}
void HVCalMainQt::fooddb_list_selected() {}
void HVCalMainQt::fooddb_list_activated(HVId /*id*/) {}
void HVCalMainQt::on_foodDBList_customContextMenuRequested(QPoint /*pos*/) {}
void HVCalMainQt::exercise_list_selected() {}
void HVCalMainQt::exercise_list_activated(HVId /*id*/) {}
void HVCalMainQt::on_exerciseList_customContextMenuRequested(QPoint /*pos*/) {}
void HVCalMainQt::on_summaryTable_cellClicked(int /*row*/, int /*column*/) {}
void HVCalMainQt::on_summaryTable_itemSelectionChanged() {}
void HVCalMainQt::add_pressed() {}
void HVCalMainQt::on_actionDetails_triggered() {}
void HVCalMainQt::plan_changed(bool /*planned*/) {}
void HVCalMainQt::record_measurement() {}
void HVCalMainQt::go_missing(int /*mealId*/) {}
void HVCalMainQt::fix_missing_continue(int /*result*/) {}
void HVCalMainQt::record_selected(int /*id*/) {}
void HVCalMainQt::add_meal(int /*mealId*/, HVDate /*date*/) {}
void HVCalMainQt::add_input(int /*inputId*/, double /*quantity*/, HVDate /*time*/) {}
void HVCalMainQt::serve_selected(int /*result*/) {}

void HVCalMainQt::new_record(int /*id*/) {
    set_defer_recalculate(false);
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVCalMainQt::edit_completed(int /*result*/) { do_update_display(); }

void HVCalMainQt::do_update_display() { HVDBManagerQt::do_update_display(); }

void HVCalMainQt::go_food_tab() { tabWidget->setCurrentWidget(foodTab); }

void HVCalMainQt::go_exercise_tab() { tabWidget->setCurrentWidget(exerciseTab); }
