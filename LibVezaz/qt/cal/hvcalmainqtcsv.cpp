// The calorie main window's CSV import of foods and exercises, its CSV export
// of the lists and the summary, and the exchange through the data buffer.
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QTabWidget>

int HVCalMainQt::open_csv_chooser(const char* slot) {
    return HVFileSelectQt::select_file_to_open("Import CSV File", HVApplication::documents_dir(), "*.csv", false,
                                               false, HVSlotQt(this, slot), this);
}

void HVCalMainQt::on_actionImportMyFoods_triggered() {
    show_step([this] { return open_csv_chooser("1confirm_import_food( string )"); }, HV_LOCATION);
}

void HVCalMainQt::on_actionImportMyExercise_triggered() {
    show_step([this] { return open_csv_chooser("1confirm_import_exercise( string )"); }, HV_LOCATION);
}

void HVCalMainQt::confirm_import_food(string path) { import_csv(path, true); }

void HVCalMainQt::confirm_import_exercise(string path) { import_csv(path, false); }

// A cancelled chooser hands over no path.
void HVCalMainQt::import_csv(const std::string& path, bool food) {
    if (path.empty()) return;
    refresh_after([this, &path, food] { return m_vezaz->cal_mgr()->import_csv(path, food); });
}

// The list's own tab first, so that it is filled as the user sees it.
void HVCalMainQt::export_list(QWidget* tab, QWidget* list) {
    tabWidget->setCurrentWidget(tab);
    if (show_step([this] { return update_after_edit(); }, HV_LOCATION) < 2)
        show_step([list] { return HVTreeWidgetQt::export_csv(list); }, HV_LOCATION);
}

void HVCalMainQt::on_actionExportMyFoods_triggered() { export_list(foodTab, foodList); }

void HVCalMainQt::on_actionExportMyExercise_triggered() { export_list(exerciseTab, exerciseList); }

void HVCalMainQt::on_actionExportSummary_triggered() { export_list(summaryTab, summaryTable); }

// The messages tell only of an exchange that took place.
void HVCalMainQt::on_actionExportBuffer_triggered() {
    if (show_step([this] { return export_buffer(kBufferName); }, HV_LOCATION) == 0)
        HVMessageBoxQt::show_message("Export", "Export of data complete.\nYou can now load this data into another app",
                                     this);
}

void HVCalMainQt::on_actionImportBuffer_triggered() {
    if (show_step([this] { return import_buffer(kBufferName, 0); }, HV_LOCATION) == 0)
        HVMessageBoxQt::show_message("Import", "Database import complete", this);
}
